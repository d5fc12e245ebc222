/*
 * Supplies the test rows that list which windows each kind of person can open, and opens such a
 * list one window at a time. The table function belongs in a test's data function; the test
 * fetches "kinds" and hands it to openEachWindow.
 */
#include "support/personwindows.h"

#include "support/driving.h"
#include "support/fixture.h"

#include "shell/navigation.h"
#include "shell/windowkind.h"

#include <QTest>
#include <QWidget>
#include <initializer_list>

namespace vt {

using varnelo::WindowKind;

namespace {

// The kinds travel as plain int, the element type of the "kinds" column; openEachWindow casts them
// back.
QList<int> kindsOf(std::initializer_list<WindowKind> list)
{
    QList<int> out;
    for (WindowKind kind : list)
        out << int(kind);
    return out;
}

}  // namespace

void addEachPersonsWindows()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QList<int>>("kinds");
    QTest::newRow("student") << 0
                             << kindsOf({WindowKind::StudentHome, WindowKind::Hub, WindowKind::Compulsory,
                                         WindowKind::Limited, WindowKind::Public, WindowKind::PhysicalEducation,
                                         WindowKind::ScoreQuery, WindowKind::StudentRecords, WindowKind::TeacherRecords});
    QTest::newRow("teacher") << 1
                             << kindsOf({WindowKind::TeacherHome, WindowKind::Roster, WindowKind::StudentRecords,
                                         WindowKind::TeacherRecords});
    QTest::newRow("administrator") << 2
                                   << kindsOf({WindowKind::StudentRecords, WindowKind::TeacherRecords,
                                               WindowKind::CourseStatistics});
}

void openEachWindow(const QList<int> &kinds, const MessageScript &boxes)
{
    for (int kind : kinds) {
        QWidget *window = varnelo::openWindow(WindowKind(kind), false);
        QVERIFY2(window, qPrintable(QString::number(kind)));
        settle();
        // Compares the whole list of boxes so far, so an extra box fails the test, and so does a
        // missing login box. The first failure returns, leaving the remaining kinds unopened.
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("登录成功!")});  // no error report, no refusal
        window->close();
    }
}

}  // namespace vt
