// What the four course selection windows share, one table row per window.
// A graded choice is kept: neither deleted nor chosen again, also when
// another desk grades it meanwhile.
// The term box offers only its list: no paste or drop puts a term into it,
// and the keyboard chooses from it.
// Names are shown as plain text.
// Course names fit the grids.
#include "data/connection.h"
#include "selection/compulsoryselectionwindow.h"
#include "selection/limitedelectivewindow.h"
#include "selection/physicaleducationwindow.h"
#include "selection/publicelectivewindow.h"
#include "selection/selectionhubwindow.h"
#include "selection/statements.h"
#include "support/dbsuite.h"
#include "support/school.h"
#include "support/seed.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QStyle>
#include <QToolTip>

using namespace varnelo;
using seed::Me;

namespace {

enum Kind { Compulsory, Limited, Public, Physical };

const QString FirstTerm = QStringLiteral("2008/2009(1)");
const QString SecondTerm = QStringLiteral("2008/2009(2)");
const QString PastedTerm = QStringLiteral("2010/2011(2)");

QString gradedDeletion()
{
    return QStringLiteral("该课程已有成绩，不能退选！");
}

QString gradedChange()
{
    return QStringLiteral("该课程已有成绩，不能更改选择！");
}

void addKinds()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("compulsory") << int(Compulsory);
    QTest::newRow("limited") << int(Limited);
    QTest::newRow("public") << int(Public);
    QTest::newRow("physical") << int(Physical);
}

// The text of a grid cell can be read: it fits the cell, or the cell's
// tooltip holds the whole text.
bool readable(QTableView *grid, int row, int column)
{
    const QModelIndex index = grid->model()->index(row, column);
    const QString text = index.data().toString();
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    const QRect cell = grid->visualRect(index);
    if (grid->fontMetrics().horizontalAdvance(text) + 2 * margin <= cell.width())
        return true;
    QHelpEvent help(QEvent::ToolTip, cell.center(), grid->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(grid->viewport(), &help);
    const bool whole = vt::shownToolTip() == text;
    QToolTip::hideText();
    return whole;
}

}  // namespace

class TestSelectionWindows : public seed::SchoolSuite {
    Q_OBJECT

    vt::SelectionPage open(int kind)
    {
        QWidget *w = nullptr;
        switch (kind) {
        case Compulsory: w = new CompulsorySelectionWindow; break;
        case Limited: w = new LimitedElectiveWindow; break;
        case Public: w = new PublicElectiveWindow; break;
        default: w = new PhysicalEducationWindow; break;
        }
        w->show();
        QApplication::setActiveWindow(w);  // the keys a test sends go to the window's focus
        return vt::SelectionPage{w};
    }

    // What 确定 lists for the term the box shows.
    static QStringList listedAfterOk(const vt::SelectionPage &ui)
    {
        ui.pressOk();
        return seed::sorted(ui.courseNames());
    }

private slots:
    void initTestCase() { vt::initTestProcess(); }

    void init()
    {
        openSchool();
    }

    void cleanup()
    {
        connection().setStatementRecorder({});
        QGuiApplication::clipboard()->clear();
        closeSchool();
    }

    // A choice that holds a score is neither deleted (cleared) nor chosen
    // again. Another desk grades the choice while the student reads the
    // question of 删除: the statement spares the graded row and the student
    // is told. Once graded, 删除 is refused before the question, and another
    // offering (of the course, or another PE course) is refused too.
    void gradedChoiceIsKept_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("course");      // Cno of the student's choice in 2008/2009(1)
        QTest::addColumn<QString>("courseName");
        QTest::addColumn<QStringList>("choice");  // Tno, Tname, Clno, Clname
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("otherName");   // the offering chosen afterwards
        QTest::addColumn<QString>("otherTeacher");
        const QString compulsoryQuestion = QStringLiteral("确定删除记录，重新选择 ?");
        const QString electiveQuestion = QStringLiteral("确定删除记录?");
        QTest::newRow("compulsory") << int(Compulsory) << "C101" << "高等数学"
                                    << QStringList{"1001", "李娜", "R1", "一教A101"} << compulsoryQuestion << "高等数学"
                                    << "赵强";
        QTest::newRow("limited") << int(Limited) << "C201" << "软件测试" << QStringList{"1001", "李娜", "R1", "一教A101"}
                                 << electiveQuestion << "软件测试" << "赵强";
        QTest::newRow("public") << int(Public) << "C301" << "音乐欣赏" << QStringList{"2001", "陈静", "R2", "二教B202"}
                                << electiveQuestion << "音乐欣赏" << "赵强";
        QTest::newRow("physical") << int(Physical) << "C401" << "篮球" << QStringList{"3001", "刘洋", "", ""}
                                  << electiveQuestion << "游泳" << "刘洋";
    }

    void gradedChoiceIsKept()
    {
        QFETCH(int, kind);
        QFETCH(QString, course);
        QFETCH(QString, courseName);
        QFETCH(QStringList, choice);
        QFETCH(QString, question);
        QFETCH(QString, otherName);
        QFETCH(QString, otherTeacher);
        vt::addEnrolment(*db, {Me, course, "2008/2009", 1, choice[0], choice[1], choice[2], choice[3]});
        vt::SelectionPage ui = open(kind);
        ui.pressOk();
        QCOMPARE(ui.courseNames().count(courseName), 1);

        // The teacher's desk grades the course while the question is open.
        QList<MessageRequest> shown;
        QStringList graded;
        setMessageHandler([&](const MessageRequest &box) {
            shown << box;
            if (!(box.buttons & QMessageBox::Yes))
                return QMessageBox::Ok;
            db->exec(QStringLiteral("UPDATE VOQ_Reports SET Sscore=94 WHERE Sno=:a AND Cno=:b"), {Me, course});
            graded = seed::rowsOf(*db, Me);
            return QMessageBox::Yes;
        });
        vt::SelectionPage::clickRow(ui.courses(), courseName);
        ui.remove();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].text, question);
        QCOMPARE(shown[1].text, gradedDeletion());
        QCOMPARE(shown[1].title, QStringLiteral("提示"));
        QCOMPARE(shown[1].icon, QMessageBox::Information);
        QVERIFY(graded.contains(QStringLiteral("%1|%2|2008/2009|1|94|1").arg(course, choice.join(QLatin1Char('|')))));
        QCOMPARE(seed::rowsOf(*db, Me), graded);
        QCOMPARE(ui.courseNames().count(courseName), 1);

        // Graded: refused before the question; another offering is refused too.
        boxes.reset();
        boxes = std::make_unique<vt::MessageScript>();
        vt::SelectionPage::clickRow(ui.courses(), courseName);
        ui.remove();
        QCOMPARE(boxes->texts(), QStringList{gradedDeletion()});
        if (kind == Compulsory)
            vt::SelectionPage::clickRow(ui.courses(), courseName);  // lists the course's offerings
        else
            ui.pressOk();
        ui.clickOffering(otherName, otherTeacher);
        ui.choose();
        QCOMPARE(boxes->texts(), (QStringList{gradedDeletion(), gradedChange()}));
        QCOMPARE(boxes->shown().last().title, QStringLiteral("提示"));
        QCOMPARE(seed::rowsOf(*db, Me), graded);
        QCOMPARE(ui.courseNames().count(courseName), 1);
    }

    // The term box offers only its list. A paste (Shift+Insert, the middle
    // button) or a drop changes nothing, and whatever the box shows is the
    // term 确定 lists. The arrow keys, and Alt+Down with Enter, choose a term
    // as the mouse does: the listing follows at once, listed once.
    void termBoxOffersOnlyItsList_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("first");   // Cno the student has in 2008/2009(1) ("" for the compulsory window)
        QTest::addColumn<QString>("second");  // and in 2008/2009(2)
        QTest::addColumn<QStringList>("firstNames");
        QTest::addColumn<QStringList>("secondNames");
        QTest::newRow("compulsory") << int(Compulsory) << "" << "" << QStringList{"大学英语", "数据结构", "高等数学"}
                                    << QStringList{"操作系统"};
        QTest::newRow("limited") << int(Limited) << "C201" << "C202" << QStringList{"软件测试"} << QStringList{"人工智能"};
        QTest::newRow("public") << int(Public) << "C301" << "C302" << QStringList{"音乐欣赏"} << QStringList{"电影艺术"};
        QTest::newRow("physical") << int(Physical) << "C401" << "C402" << QStringList{"篮球"} << QStringList{"游泳"};
    }

    void termBoxOffersOnlyItsList()
    {
        QFETCH(int, kind);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QStringList, firstNames);
        QFETCH(QStringList, secondNames);
        if (!first.isEmpty()) {
            vt::addEnrolment(*db, {Me, first, "2008/2009", 1, "1001", "李娜"});
            vt::addEnrolment(*db, {Me, second, "2008/2009", 2, "1001", "李娜"});
        }
        const QMap<QString, QStringList> namesOf{{FirstTerm, firstNames}, {SecondTerm, secondNames}, {PastedTerm, {}}};
        vt::SelectionPage ui = open(kind);
        QComboBox *box = ui.termBox();
        QWindow *window = ui.window()->windowHandle();
        QCOMPARE(box->currentText(), FirstTerm);
        QCOMPARE(listedAfterOk(ui), firstNames);

        // Pasted and dropped text: the box still shows a term of its list,
        // and 确定 lists the term it shows.
        QGuiApplication::clipboard()->setText(PastedTerm);
        if (QGuiApplication::clipboard()->supportsSelection())
            QGuiApplication::clipboard()->setText(PastedTerm, QClipboard::Selection);
        auto expectShownTermListed = [&](const char *how) {
            const QString shownTerm = box->currentText();
            QVERIFY2(box->findText(shownTerm) >= 0, qPrintable(QStringLiteral("%1: \"%2\"").arg(how, shownTerm)));
            QVERIFY2(listedAfterOk(ui) == namesOf.value(shownTerm), how);
        };
        box->setFocus();
        QTest::keyClick(window, Qt::Key_Insert, Qt::ShiftModifier);
        expectShownTermListed("Shift+Insert");

        const QPoint middle = box->mapTo(ui.window(), box->rect().center());
        QTest::mouseClick(window, Qt::MiddleButton, Qt::NoModifier, middle);
        box->hidePopup();
        expectShownTermListed("middle button");

        QWidget *target = box->childAt(box->rect().center());
        if (!target)
            target = box;
        QMimeData dropped;
        dropped.setText(PastedTerm);
        const QPointF at = QPointF(target->rect().center());
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        expectShownTermListed("drop");

        // Arrow down: the next term, listed at once by one run of the term choice.
        const QString listingSql = kind == Physical ? selection::kCourseListingWithoutRoom : selection::kCourseListing;
        int listings = 0;
        connection().setStatementRecorder([&](const QString &sql, const QVector<Connection::Binding> &, bool) {
            listings += sql == listingSql;
        });
        box->setFocus();
        QTest::keyClick(window, Qt::Key_Down);
        QCOMPARE(box->currentText(), SecondTerm);
        QCOMPARE(seed::sorted(ui.courseNames()), secondNames);
        QCOMPARE(listings, 1);

        // Alt+Down opens the list; arrow up and Enter choose the first term.
        listings = 0;
        QTest::keyClick(window, Qt::Key_Down, Qt::AltModifier);
        QVERIFY(box->view()->isVisible());
        QWindow *list = box->view()->window()->windowHandle();
        QTest::keyClick(list, Qt::Key_Up);
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(!box->view()->isVisible());
        QCOMPARE(box->currentText(), FirstTerm);
        QCOMPARE(seed::sorted(ui.courseNames()), firstNames);
        QCOMPARE(listings, 1);
        connection().setStatementRecorder({});

        // A composed text picks the term it names from the list.
        QInputMethodEvent composed;
        composed.setCommitString(PastedTerm);
        QApplication::sendEvent(target, &composed);
        expectShownTermListed("input method");
    }

    // Names are plain text in every label of the window: a student name with
    // markup shows the markup as it stands.
    void namesShownAsPlainText_data()
    {
        addKinds();
        QTest::newRow("hub") << -1;
    }

    void namesShownAsPlainText()
    {
        QFETCH(int, kind);
        const QString name = QStringLiteral("<font color=red>张伟</font>[2009010101]<font size=1 color=#efefef>");
        vt::user().name = name;
        QWidget *window = nullptr;
        QStringList labels;
        if (kind < 0) {
            window = new SelectionHubWindow;
            window->show();
            labels = QStringList{"Label1", "Label6", "Label7", "Label8", "Label9"};
        } else {
            vt::SelectionPage ui = open(kind);
            window = ui.window();
            QCOMPARE(ui.label("Label2")->text(), name + QStringLiteral(" [2006010101]"));
            labels = QStringList{"LinkLabel1", "Label1", "Label2", "Label3", "Label5"};
        }
        for (const QString &objectName : labels) {
            auto *label = window->findChild<QLabel *>(objectName);
            QVERIFY2(label, qPrintable(objectName));
            QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(objectName));
        }
    }

    // A long course name fits the student's listing, where the grid has
    // spare width, and can be read in the offerings.
    void courseNamesFit_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("type");
        QTest::newRow("compulsory") << int(Compulsory) << "必修课";
        QTest::newRow("limited") << int(Limited) << "限选课";
        QTest::newRow("public") << int(Public) << "公选课";
        QTest::newRow("physical") << int(Physical) << "体育课";
    }

    void courseNamesFit()
    {
        QFETCH(int, kind);
        QFETCH(QString, type);
        const QString longName = QStringLiteral("面向对象程序设计与软件工程综合实践");
        vt::addCourse(*db, {"C900", longName, type, 3});
        const bool physical = kind == Physical;
        vt::addOffering(*db, {"C900", physical ? "3001" : "1001", physical ? "" : "R1", "计算机学院", "软件工程",
                              "2008/2009", 1});
        if (kind != Compulsory)
            vt::addEnrolment(*db, {Me, "C900", "2008/2009", 1, physical ? "3001" : "1001", physical ? "刘洋" : "李娜",
                                   physical ? "" : "R1", physical ? "" : "一教A101"});
        vt::SelectionPage ui = open(kind);
        ui.pressOk();
        const int listed = vt::SelectionPage::rowOf(ui.courses(), 0, longName);
        QVERIFY(listed >= 0);
        const QModelIndex cell = ui.courses()->model()->index(listed, 0);
        const int margin = ui.courses()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, ui.courses()) + 1;
        QVERIFY2(ui.courses()->fontMetrics().horizontalAdvance(longName) + 2 * margin
                     <= ui.courses()->visualRect(cell).width(),
                 qPrintable(QString::number(ui.courses()->visualRect(cell).width())));

        if (kind == Compulsory)
            vt::SelectionPage::clickRow(ui.courses(), longName);
        const int offered = vt::SelectionPage::rowOf(ui.offerings(), 0, longName);
        QVERIFY(offered >= 0);
        QVERIFY(readable(ui.offerings(), offered, 0));
    }
};

QTEST_MAIN(TestSelectionWindows)
#include "tst_selection_windows.moc"
