// Roster and grade entry window: term, course and class lists by mouse and
// keyboard, the roster with its counts and make-up marks, loading a student,
// the score field, the grade update of exactly the clicked row, and what the
// user reads: the grade column, whole course names, plain text.
#include "data/connection.h"
#include "grades/rosterwindow.h"
#include "grades/scorehistorywindow.h"
#include "support/dbsuite.h"
#include "support/fixture.h"
#include "support/pages/rosterpage.h"
#include "support/seed.h"

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolTip>

using namespace varnelo;

namespace {

// The three students are told apart by number. In the roster kC comes before kA and kB because
// 2008020101 sorts below 2009010101, although it is stored last.
const QString kA = QStringLiteral("2009010101");  // 软件工程 2009 class 1
const QString kB = QStringLiteral("2009010201");  // 软件工程 2009 class 2
const QString kC = QStringLiteral("2008020101");  // 网络工程 2008 class 1

// The width a column's widest cell needs to be shown whole.
int neededWidth(QAbstractItemView *grid, int column)
{
    // QTableView makes this function protected, so the grid is passed as its base class, where it
    // is public.
    return grid->sizeHintForColumn(column);
}

// Whether the label's text, as laid out by the label, fits its size.
bool drawnWhole(const QLabel *label)
{
    // A wrapping label reports a size hint that says little about one line, so the test is whether
    // the text broken at the present width fits the height. Without wrapping, the width of the
    // single line decides.
    if (label->wordWrap())
        return label->heightForWidth(label->width()) <= label->height();
    return label->sizeHint().width() <= label->width();
}

// Whether any pixel of the widget, as drawn, has the colour.
bool drawsColour(QWidget *widget, const QColor &colour)
{
    // One rendering serves the whole scan. Pixels must match the colour exactly, so partly blended
    // ones are passed over.
    const QImage image = widget->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).rgb() == colour.rgb())
                return true;
    return false;
}

}  // namespace

// The suite drives the window through its page: the controls and what a
// teacher does are the page's (support/pages/rosterpage.h).
class TestGradesRoster : public vt::DbSuite, vt::RosterPage {
    Q_OBJECT

    RosterWindow *form = nullptr;

    void addCourse(const QString &cno, const QString &name) { vt::addCourse(*db, {cno, name}); }
    void addOffering(const QString &cno, const QString &tno, const QString &speciality, const QString &year,
                     int semester)
    {
        // The values are positional and must follow the member order of the helper's type. Room R1
        // is fixed here and is stored by init() before the first offering.
        vt::addOffering(*db, {cno, tno, QStringLiteral("R1"), QStringLiteral("计算机学院"), speciality, year, semester});
    }
    void addReport(const QString &sno, const QString &cno, const QString &tno, const QString &year, int semester,
                   const QVariant &score, const QString &passed)
    {
        // The teacher is a parameter because the suite needs records of several teachers: one that
        // the signed-in teacher does not teach must stay out of the roster.
        vt::addEnrolment(*db, {.student = sno, .course = cno, .year = year, .semester = semester, .teacher = tno,
                               .score = score, .passed = passed});
    }
    // Score and flag of one enrolment row, "score|flag".
    QString stored(const QString &sno, const QString &cno, const QString &year, int semester, const QString &passed)
    {
        // The five conditions together pick one enrolment. The result is "85|1" for a graded
        // normal record, "|1" for one without a grade and an empty string when no such record
        // exists, so a lost row is not mistaken for an ungraded one.
        return db->rows(QStringLiteral("SELECT Sscore, Spassed FROM VOQ_Reports WHERE Sno=:a AND Cno=:b AND Cyear=:c "
                                       "AND Csemester=:d AND Spassed=:e"),
                        {sno, cno, year, semester, passed})
            .join(QLatin1Char(';'));
    }
    QStringList allReports()
    {
        // Ordering by all parts of the key keeps the list comparable between calls. A changed
        // grade leaves its line in the same place, so a test can replace that line in an earlier
        // snapshot and compare the whole table.
        return db->rows(QStringLiteral("SELECT Sno, Cno, Cyear, Csemester, Sscore, Spassed FROM VOQ_Reports "
                                       "ORDER BY Sno, Cno, Cyear, Csemester, Spassed"));
    }

    void open(const QString &tno = QStringLiteral("1001"), const QString &name = QStringLiteral("李娜"))
    {
        // The session has to be set before the window is built, since the window already shows
        // this teacher's courses and classes when it opens.
        vt::setUser(QStringLiteral("Teacher"), tno, name);
        form = new RosterWindow;
        attach(form);
        form->show();
        form->activateWindow();
        // Several tests give a field the focus and leave it with Tab. That needs an active window,
        // so the helper waits for it before any key is sent.
        QVERIFY(QTest::qWaitForWindowActive(form));
    }

    static QStringList itemsOf(QComboBox *list)
    {
        // The first entry, which stands for all courses or all classes, is included. Tests that
        // want the real entries cut it off with mid(1).
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        return items;
    }
    static QStringList itemsOf(QListWidget *list)
    {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->item(i)->text();
        return items;
    }
    // A click on the grid's empty space loads no student.
    void verifyClickLoadsNothing()
    {
        // For a grid without rows, either before the first listing or after a listing that found
        // nothing. The click must leave the edit group as it was when the window opened and must
        // not raise a message.
        vt::clickWidget(rosterGrid()->viewport());
        QCOMPARE(numberField()->text(), QString());
        QVERIFY(!scoreField()->isEnabled());
        QVERIFY(!enterButton()->isEnabled());
        QVERIFY(boxes->shown().isEmpty());
    }
    static QStringList sorted(QStringList l)
    {
        l.sort();
        return l;
    }

private slots:
    void initTestCase() { vt::initTestProcess(); }

    void init()
    {
        // Teachers, students, the classroom and the courses are stored before the offerings and
        // enrolments that name them, and an added test record has to respect the same order.
        openDatabase();
        db->addUsers();
        db->addTeacher(QStringLiteral("1001"), QStringLiteral("李娜"), QStringLiteral("计算机学院"), QStringLiteral("软件教研室"));
        db->addTeacher(QStringLiteral("1002"), QStringLiteral("王芳"), QStringLiteral("计算机学院"), QStringLiteral("网络教研室"));
        const QString college = QStringLiteral("计算机学院");
        db->addStudent(kA, QStringLiteral("张伟"), college, QStringLiteral("软件工程"), QStringLiteral("2009"),
                       QStringLiteral("1"), QStringLiteral("男"));
        db->addStudent(kB, QStringLiteral("王丽"), college, QStringLiteral("软件工程"), QStringLiteral("2009"),
                       QStringLiteral("2"), QStringLiteral("女"));
        db->addStudent(kC, QStringLiteral("赵强"), college, QStringLiteral("网络工程"), QStringLiteral("2008"),
                       QStringLiteral("1"), QStringLiteral("男"));
        vt::addClassroom(*db, {"R1", "一教", "A", "101", 60});
        addCourse(QStringLiteral("C01"), QStringLiteral("数据结构"));
        addCourse(QStringLiteral("C02"), QStringLiteral("操作系统"));
        addCourse(QStringLiteral("C03"), QStringLiteral("编译原理"));
        addCourse(QStringLiteral("C04"), QStringLiteral("离散数学"));
        const QString year = QStringLiteral("2008/2009");
        addOffering(QStringLiteral("C01"), QStringLiteral("1001"), QStringLiteral("软件工程"), year, 1);
        // 操作系统 is offered to two specialities by the same teacher in the same term, but the course
        // list must show it once.
        addOffering(QStringLiteral("C02"), QStringLiteral("1001"), QStringLiteral("软件工程"), year, 1);
        addOffering(QStringLiteral("C02"), QStringLiteral("1001"), QStringLiteral("网络工程"), year, 1);
        addOffering(QStringLiteral("C03"), QStringLiteral("1001"), QStringLiteral("软件工程"), year, 2);
        // Belongs to the other teacher. 离散数学 must not appear in the lists of teacher 1001, nor the
        // enrolment in it below in that teacher's roster.
        addOffering(QStringLiteral("C04"), QStringLiteral("1002"), QStringLiteral("软件工程"), year, 1);
        // The record most grading tests work on: normal, not graded yet, with the key kA, C01,
        // 2008/2009, semester 1 and flag "1". Changing it here affects their expected values "|1"
        // and "85|1".
        addReport(kA, QStringLiteral("C01"), QStringLiteral("1001"), year, 1, QVariant(), QStringLiteral("1"));
        addReport(kB, QStringLiteral("C01"), QStringLiteral("1001"), year, 1, 82.0, QStringLiteral("1"));
        addReport(kA, QStringLiteral("C02"), QStringLiteral("1001"), year, 1, 66.0, QStringLiteral("1"));
        // The one make-up record of the fixture, still without a grade. With the three records
        // above it makes the four rows teacher 1001 sees in the first term.
        addReport(kC, QStringLiteral("C02"), QStringLiteral("1001"), year, 1, QVariant(), QStringLiteral("0"));
        // The single enrolment of the second term, so switching to that term leaves one course,
        // 编译原理, and one class, 软件工程092.
        addReport(kB, QStringLiteral("C03"), QStringLiteral("1001"), year, 2, QVariant(), QStringLiteral("1"));
        addReport(kA, QStringLiteral("C04"), QStringLiteral("1002"), year, 1, 70.0, QStringLiteral("1"));
    }

    void cleanup()
    {
        // The window is not deleted by this class. Clearing the pointer just ends its use until
        // the next open().
        form = nullptr;
        closeDatabase();
    }

    void opensOnFirstTermWithAllEntries()
    {
        open();
        QCOMPARE(form->windowTitle(), QStringLiteral("学生选课查询"));
        QCOMPARE(teacherLabel()->text(), QStringLiteral("李娜"));
        QCOMPARE(termBox()->currentText(), QStringLiteral("2008/2009(1)"));
        QCOMPARE(termBox()->count(), 5);
        // On opening, both lists already stand on their entry for everything, so a listing works
        // at once. After a later choice of term this is no longer so: the texts are emptied and
        // have to be chosen again.
        QCOMPARE(courseBox()->currentText(), QStringLiteral("—全部课程—"));
        QCOMPARE(sorted(itemsOf(courseBox())), sorted({"—全部课程—", "数据结构", "操作系统"}));
        QCOMPARE(courseBox()->itemText(0), QStringLiteral("—全部课程—"));
        QCOMPARE(classBox()->currentText(), QStringLiteral("—全部班级—"));
        QCOMPARE(rosterGrid()->model()->rowCount(), 0);
        QCOMPARE(listedCourseLabel()->text(), QStringLiteral("全部课程"));
        QCOMPARE(listedClassLabel()->text(), QStringLiteral("全部"));
        QCOMPARE(countLabel()->text(), QStringLiteral("0人"));
        QVERIFY(!scoreField()->isEnabled());
        QVERIFY(!enterButton()->isEnabled());
        QCOMPARE(enterButton()->text(), QStringLiteral("录入"));
        // The lookup is by type and name, so it fails if a line edit carries this name. The group
        // itself is enabled at the start, unlike the one for the sex, which the teacher cannot
        // change.
        QVERIFY(child<QLineEdit>("RadioGroup2") == nullptr);
        QVERIFY(makeUpGroup()->isEnabled());
        QVERIFY(!sexGroup()->isEnabled());
        QVERIFY(boxes->shown().isEmpty());
    }

    // 确定 is its caption and its picture.
    void listingAtOnceShowsTheWholeFirstTerm_data()
    {
        QTest::addColumn<QString>("clicked");
        QTest::newRow("caption") << "Label20";
        QTest::newRow("picture") << "Image7";
    }

    void listingAtOnceShowsTheWholeFirstTerm()
    {
        QFETCH(QString, clicked);
        open();
        // The label is found by the object name from the table, so the caption and the picture go
        // through the same checks and must have the same effect.
        vt::clickWidget(form->findChild<QLabel *>(clicked));
        QVERIFY(boxes->shown().isEmpty());
        // The expected order is by student number first, which puts kC in front. Of the two rows
        // of kA, 操作系统 comes before 数据结构.
        QCOMPARE(rosterRows(), (QStringList{kC + "|操作系统", kA + "|操作系统", kA + "|数据结构", kB + "|数据结构"}));
        QCOMPARE(vt::headerTexts(rosterGrid()),
                 (QStringList{"课程名称", "姓名", "学号", "学院", "专业", "年级", "班级", "成绩", "备注"}));
        QCOMPARE(countLabel()->text(), QStringLiteral("4人"));
        QCOMPARE(listedCourseLabel()->text(), QStringLiteral("全部课程"));
        QCOMPARE(listedClassLabel()->text(), QStringLiteral("全部"));
        QCOMPARE(rosterGrid()->currentIndex().row(), 0);
        // The list beside the roster repeats the class box without its first entry, duplicates
        // included, as they were when the roster was listed.
        QCOMPARE(itemsOf(classesList()), itemsOf(classBox()).mid(1));
    }

    void classListPerCourseThenDistinct()
    {
        open();
        // After the term: course by course, so the class taking both courses is there twice.
        QCOMPARE(classBox()->itemText(0), QStringLiteral("—全部班级—"));
        // 数据结构 contributes 软件工程091 and 软件工程092, 操作系统 contributes 软件工程091 and 网络工程081. That makes
        // four entries for three classes.
        QCOMPARE(sorted(itemsOf(classBox()).mid(1)), sorted({"软件工程091", "软件工程091", "软件工程092", "网络工程081"}));
        // Choosing the entry that is already shown still counts as a choice. It rebuilds the class
        // list, this time without repeats, and empties the class text, so a class has to be chosen
        // again before listing.
        vt::chooseItem(courseBox(), QStringLiteral("—全部课程—"));
        QCOMPARE(sorted(itemsOf(classBox()).mid(1)), sorted({"软件工程091", "软件工程092", "网络工程081"}));
        QCOMPARE(classBox()->currentText(), QString());
        vt::chooseItem(courseBox(), QStringLiteral("操作系统"));
        QCOMPARE(sorted(itemsOf(classBox()).mid(1)), sorted({"软件工程091", "网络工程081"}));
    }

    void filters_data()
    {
        // The label of the listed class shows just the class number: 软件工程092 becomes 2班, and both
        // 软件工程091 and 网络工程081 become 1班.
        QTest::addColumn<QString>("course");  // "" keeps the list as the window opened
        QTest::addColumn<QString>("klass");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("courseShown");
        QTest::addColumn<QString>("classShown");
        QTest::newRow("one course, all classes") << "数据结构" << "—全部班级—" << QStringList{kA + "|数据结构", kB + "|数据结构"}
                                                 << "数据结构" << "全部";
        QTest::newRow("one course, one class") << "数据结构" << "软件工程092" << QStringList{kB + "|数据结构"}
                                               << "数据结构" << "2班";
        QTest::newRow("other course, other class") << "操作系统" << "网络工程081" << QStringList{kC + "|操作系统"}
                                                   << "操作系统" << "1班";
        QTest::newRow("all courses chosen again, a class of the distinct list")
            << "—全部课程—" << "网络工程081" << QStringList{kC + "|操作系统"} << "全部课程" << "1班";
        QTest::newRow("all courses chosen again, class of two courses")
            << "—全部课程—" << "软件工程091" << QStringList{kA + "|操作系统", kA + "|数据结构"} << "全部课程" << "1班";
        // With no course step, the class is taken from the list built course by course at opening.
        // Its entries must filter as well as those of the distinct list.
        QTest::newRow("class from the list the window opened with")
            << "" << "网络工程081" << QStringList{kC + "|操作系统"} << "全部课程" << "1班";
    }

    void filters()
    {
        QFETCH(QString, course);
        QFETCH(QString, klass);
        QFETCH(QStringList, rows);
        QFETCH(QString, courseShown);
        QFETCH(QString, classShown);
        open();
        // The course has to be chosen before the class, because choosing a course empties the
        // class text.
        if (!course.isEmpty())
            vt::chooseItem(courseBox(), course);
        vt::chooseItem(classBox(), klass);
        listRoster();
        QVERIFY(boxes->shown().isEmpty());
        QCOMPARE(rosterRows(), rows);
        QCOMPARE(listedCourseLabel()->text(), courseShown);
        QCOMPARE(listedClassLabel()->text(), classShown);
        QCOMPARE(countLabel()->text(), QStringLiteral("%1人").arg(rows.size()));
        // One less than the class box, which has the extra entry for all classes. The list follows
        // the course, not the chosen class, so it stays as long when a single class is listed.
        QCOMPARE(classesList()->count(), classBox()->count() - 1);
    }

    // Six courses in the term and six classes in one course: every class entry
    // filters the roster to exactly that class.
    void manyCoursesAndClasses()
    {
        const QString year = QStringLiteral("2008/2009");
        db->addTeacher(QStringLiteral("1003"), QStringLiteral("孙涛"), QStringLiteral("理学院"), QStringLiteral("物理教研室"));
        // Each course gets one chemistry student, and student k is in class k, so the six of them
        // form six classes. The offering names 物理学 while these students study 化学: a class enters
        // the list through its enrolments.
        for (int k = 1; k <= 6; ++k) {
            const QString cno = QStringLiteral("K%1").arg(k);
            addCourse(cno, QStringLiteral("课程%1").arg(k));
            addOffering(cno, QStringLiteral("1003"), QStringLiteral("物理学"), year, 1);
            const QString sno = QStringLiteral("20100%1").arg(k);
            db->addStudent(sno, QStringLiteral("学生%1").arg(k), QStringLiteral("理学院"), QStringLiteral("化学"),
                           QStringLiteral("2010"), QString::number(k));
            addReport(sno, cno, QStringLiteral("1003"), year, 1, QVariant(), QStringLiteral("1"));
        }
        // Seven physics classes with one student each, enrolled in K6 alone. Together with the
        // chemistry student of that course, K6 has eight classes and the other five courses one
        // each.
        for (int c = 1; c <= 7; ++c) {
            const QString sno = QStringLiteral("20096%1").arg(c);
            db->addStudent(sno, QStringLiteral("物理%1").arg(c), QStringLiteral("理学院"), QStringLiteral("物理学"),
                           QStringLiteral("2009"), QString::number(c));
            addReport(sno, QStringLiteral("K6"), QStringLiteral("1003"), year, 1, QVariant(), QStringLiteral("1"));
        }
        open(QStringLiteral("1003"), QStringLiteral("孙涛"));
        QCOMPARE(courseBox()->count(), 7);
        QCOMPARE(classBox()->count(), 1 + 5 + 8);  // 课程6 has its chemistry class and seven more

        // Each class entry, as the window opened (course by course) and after a course choice.
        for (const QString &course : {QString(), QStringLiteral("课程6"), QStringLiteral("—全部课程—")}) {
            // The empty course leaves the list as the window built it. The other two rounds
            // rebuild it, with 8 classes for 课程6 and 13 distinct ones for all courses.
            if (!course.isEmpty())
                vt::chooseItem(courseBox(), course);
            for (int i = 1; i < classBox()->count(); ++i) {
                const QString entry = classBox()->itemText(i);
                classBox()->setCurrentIndex(i);
                // setCurrentIndex() does not emit activated(), which Qt reserves for a choice by
                // the user, so the signal is raised by hand. Going by index visits each entry in
                // turn.
                emit classBox()->activated(i);
                listRoster();
                QVERIFY2(rosterGrid()->model()->rowCount() == 1, qPrintable(course + entry));  // one student per class
                for (int r = 0; r < rosterGrid()->model()->rowCount(); ++r) {
                    auto cell = [&](int c) { return rosterGrid()->model()->index(r, c).data().toString(); };
                    // Rebuilds the class name from the row: speciality, the third and fourth digit
                    // of the year, and the class number. 物理学, 2009 and 3 give 物理学093, which must
                    // be the entry chosen.
                    QCOMPARE(cell(4) + cell(5).mid(2, 2) + cell(6), entry);
                    if (course == QStringLiteral("课程6"))
                        QCOMPARE(cell(0), course);
                }
            }
        }
    }

    void missingChoiceIsRefused_data()
    {
        QTest::addColumn<QString>("steps");
        // The term chosen is the one already shown. It still empties course and class, so the
        // listing that worked a moment ago is refused.
        QTest::newRow("term chosen again") << "term";
        QTest::newRow("course chosen, class not") << "course";
    }

    void missingChoiceIsRefused()
    {
        QFETCH(QString, steps);
        open();
        listRoster();
        // The roster of the first, valid listing. A refused one must leave these rows on the grid
        // and not clear it.
        const QStringList before = rosterRows();
        if (steps == QLatin1String("term"))
            vt::chooseItem(termBox(), QStringLiteral("2008/2009(1)"));
        else
            vt::chooseItem(courseBox(), QStringLiteral("数据结构"));
        listRoster();
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("请选择查询条件后继续！")});
        QCOMPARE(boxes->shown().first().title, QStringLiteral("提示"));
        QCOMPARE(boxes->shown().first().icon, QMessageBox::Information);
        QCOMPARE(rosterRows(), before);
    }

    void emptyTermEntryKeepsThePreviousTerm()
    {
        open();
        vt::chooseItem(termBox(), QStringLiteral("2008/2009(2)"));
        QCOMPARE(itemsOf(courseBox()), (QStringList{"—全部课程—", "编译原理"}));
        vt::chooseItem(courseBox(), QStringLiteral("—全部课程—"));
        vt::chooseItem(classBox(), QStringLiteral("—全部班级—"));
        // Counted after the lists are filled, so that the empty entry alone is measured. It may
        // not read anything.
        const qint64 statements = connection().statementCount();
        vt::chooseItem(termBox(), QString());
        QCOMPARE(connection().statementCount(), statements);
        QCOMPARE(itemsOf(courseBox()), (QStringList{"—全部课程—", "编译原理"}));
        QCOMPARE(itemsOf(classBox()), (QStringList{"—全部班级—", "软件工程092"}));
        // The box now shows an empty term, yet the roster is that of 2008/2009(2). The window goes
        // on with the last real term, its lists and the choices made in them, and raises no
        // message.
        listRoster();
        QVERIFY(boxes->shown().isEmpty());
        QCOMPARE(rosterRows(), QStringList{kB + "|编译原理"});
    }

    void teacherWithoutCoursesInTerm()
    {
        // Teacher 1002 has a course in the first term only. In the second, both lists shrink to
        // their entry for everything, which can still be chosen and gives a roster of zero without
        // a message.
        open(QStringLiteral("1002"), QStringLiteral("王芳"));
        vt::chooseItem(termBox(), QStringLiteral("2008/2009(2)"));
        QCOMPARE(itemsOf(courseBox()), QStringList{"—全部课程—"});
        QCOMPARE(itemsOf(classBox()), QStringList{"—全部班级—"});
        vt::chooseItem(courseBox(), QStringLiteral("—全部课程—"));
        vt::chooseItem(classBox(), QStringLiteral("—全部班级—"));
        listRoster();
        QVERIFY(boxes->shown().isEmpty());
        QCOMPARE(rosterGrid()->model()->rowCount(), 0);
        QCOMPARE(countLabel()->text(), QStringLiteral("0人"));
        verifyClickLoadsNothing();  // nothing to load from an empty roster
    }

    void clickBeforeListingLoadsNothing()
    {
        open();
        verifyClickLoadsNothing();
    }

    void clickLoadsStudent_data()
    {
        QTest::addColumn<QString>("sno");
        QTest::addColumn<QString>("course");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("sex");   // 男 0, 女 1
        QTest::addColumn<int>("flag");  // 是 0 (make-up), 否 1
        QTest::addColumn<QString>("score");
        QTest::addColumn<QString>("caption");
        // The button's caption tells the two cases apart: 录入 when the record has no score yet and
        // 修改 when there is one to change.
        QTest::newRow("not graded") << kA << "数据结构" << "张伟" << 0 << 1 << "" << "录入";
        QTest::newRow("graded") << kB << "数据结构" << "王丽" << 1 << 1 << "82" << "修改";
        QTest::newRow("make-up record") << kC << "操作系统" << "赵强" << 0 << 0 << "" << "录入";
    }

    void clickLoadsStudent()
    {
        QFETCH(QString, sno);
        QFETCH(QString, course);
        QFETCH(QString, name);
        QFETCH(int, sex);
        QFETCH(int, flag);
        QFETCH(QString, score);
        QFETCH(QString, caption);
        open();
        listRoster();
        // The student number alone would not do, since kA has two rows in this term. Number and
        // course together name the row.
        clickStudent(sno, course);
        QCOMPARE(numberField()->text(), sno);
        QCOMPARE(nameField()->text(), name);
        QCOMPARE(courseField()->text(), course);
        QVERIFY(sexItem(sex)->isChecked());
        // The item index runs against the stored flag's look: item 0 is 是 for flag "0", a make-up,
        // and item 1 is 否 for flag "1", so the index equals the flag.
        QVERIFY(makeUpItem(flag)->isChecked());
        QVERIFY(!makeUpItem(1 - flag)->isChecked());
        QCOMPARE(scoreField()->text(), score);
        QCOMPARE(enterButton()->text(), caption);
        QVERIFY(scoreField()->isEnabled());
        QVERIFY(enterButton()->isEnabled());
        QVERIFY(!numberField()->isEnabled());
        // A new listing disables the button until the next click.
        listRoster();
        QVERIFY(!enterButton()->isEnabled());
        // Only the button is switched off by a new listing. The score field stays enabled from the
        // earlier click.
        QVERIFY(scoreField()->isEnabled());
    }

    // A normal and a make-up record of one course in the term, and a retake in
    // another year: the grade goes to the clicked row only.
    // A roster longer than a few pages (read a page at a time): the count
    // shows every row, the last row loads when clicked, and grading it shows
    // the new score in place.
    void longRosterIsReadAPageAtATime()
    {
        const QString year = QStringLiteral("2008/2009");
        for (int i = 0; i < 300; ++i) {
            // The counter is padded to six digits, so 0 gives 2009000000 and 299 gives 2009000299.
            // Equal lengths keep the numbers in their natural order when they are sorted as text.
            const QString sno = QStringLiteral("2009%1").arg(i, 6, 10, QLatin1Char('0'));
            db->addStudent(sno, QStringLiteral("学生%1").arg(i), QStringLiteral("计算机学院"), QStringLiteral("软件工程"),
                           QStringLiteral("2009"), QStringLiteral("3"));
            addReport(sno, QStringLiteral("C03"), QStringLiteral("1001"), year, 2, QVariant(), QStringLiteral("1"));
        }
        open();
        vt::chooseItem(termBox(), QStringLiteral("2008/2009(2)"));
        vt::chooseItem(courseBox(), QStringLiteral("—全部课程—"));
        // Both choices are needed again, as choosing the term emptied the course and choosing the
        // course emptied the class.
        vt::chooseItem(classBox(), QStringLiteral("—全部班级—"));
        listRoster();
        QCOMPARE(countLabel()->text(), QStringLiteral("301人"));  // and one of the fixture's
        const QString last = QStringLiteral("2009000299");
        // The student wanted is far down, so the grid is scrolled before the row is looked up and
        // clicked.
        rosterGrid()->scrollToBottom();
        clickStudent(last, QStringLiteral("编译原理"));
        QCOMPARE(numberField()->text(), last);
        vt::typeText(scoreField(), QStringLiteral("77"));
        vt::click(enterButton());
        QCOMPARE(stored(last, QStringLiteral("C03"), year, 2, QStringLiteral("1")), QStringLiteral("77|1"));
        // The row is searched for with its new score, which proves that the grid was updated as
        // well as the table. The count after it must still be 301: grading neither adds nor loses
        // a row.
        QVERIFY(rowOf(last, QStringLiteral("编译原理"), QStringLiteral("77")) >= 0);
        QCOMPARE(countLabel()->text(), QStringLiteral("301人"));
    }

    void gradeGoesToTheClickedRowOnly()
    {
        const QString year = QStringLiteral("2008/2009");
        // kA now has three records of C01: normal and ungraded, make-up with 40, and one in the
        // next year with 50. An update that left the flag or the year out of its condition would
        // change more than one of them.
        addReport(kA, QStringLiteral("C01"), QStringLiteral("1001"), year, 1, 40.0, QStringLiteral("0"));
        addReport(kA, QStringLiteral("C01"), QStringLiteral("1001"), QStringLiteral("2009/2010"), 1, 50.0,
                  QStringLiteral("1"));
        open();
        listRoster();
        // Taken before the first grade. Each step below replaces one line of it, so comparing the
        // whole table also proves that the other records were not touched.
        QStringList expected = allReports();
        clickStudent(kA, QStringLiteral("数据结构"), QString());  // the normal record, not graded yet
        vt::typeText(scoreField(), QStringLiteral("85"));
        vt::click(enterButton());
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("学生成绩录入成功！")});
        QCOMPARE(boxes->shown().first().icon, QMessageBox::Information);
        QCOMPARE(stored(kA, QStringLiteral("C01"), year, 1, QStringLiteral("1")), QStringLiteral("85|1"));
        // In the line for flag "1" the empty score becomes 85. The make-up and the record of
        // 2009/2010 stay in the list as they were.
        expected.replace(expected.indexOf(kA + "|C01|2008/2009|1||1"), kA + "|C01|2008/2009|1|85|1");
        QCOMPARE(allReports(), expected);

        // The grid shows the new score; the graded row (after the student's
        // make-up record) stays the grid's current row, and the edit group
        // still shows the student just graded.
        const int graded = rowOf(kA, QStringLiteral("数据结构"), QStringLiteral("85"));
        QVERIFY(graded > 0);
        QCOMPARE(rosterGrid()->currentIndex().row(), graded);
        QCOMPARE(numberField()->text(), kA);
        QCOMPARE(scoreField()->text(), QStringLiteral("85"));
        QVERIFY(enterButton()->isEnabled());

        // The make-up record, changed on its own.
        boxes->clear();
        // The third argument picks the row by its score, since number and course fit two rows of
        // this roster.
        clickStudent(kA, QStringLiteral("数据结构"), QStringLiteral("40"));
        QCOMPARE(enterButton()->text(), QStringLiteral("修改"));
        vt::typeText(scoreField(), QStringLiteral("45.5"));
        vt::click(enterButton());
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("学生成绩录入成功！")});
        expected.replace(expected.indexOf(kA + "|C01|2008/2009|1|40|0"), kA + "|C01|2008/2009|1|45.5|0");
        QCOMPARE(allReports(), expected);
    }

    void flagIsWrittenAndFollowed()
    {
        open();
        listRoster();
        clickStudent(kC, QStringLiteral("操作系统"));
        // The record was loaded as a make-up. Choosing 否 changes its flag, which is part of its
        // key, together with the grade.
        vt::click(makeUpItem(1));  // 否: a normal record
        vt::typeText(scoreField(), QStringLiteral("60"));
        vt::click(enterButton());
        QCOMPARE(stored(kC, QStringLiteral("C02"), QStringLiteral("2008/2009"), 1, QStringLiteral("1")),
                 QStringLiteral("60|1"));
        // Changed again from the same loaded row, which now carries the new flag.
        vt::typeText(scoreField(), QStringLiteral("61"));
        // No row is clicked in between. The second update has to look for flag "1": searching with
        // the "0" that was loaded at first would match nothing.
        vt::click(enterButton());
        QCOMPARE(boxes->texts(), QStringList(2, QStringLiteral("学生成绩录入成功！")));
        QCOMPARE(stored(kC, QStringLiteral("C02"), QStringLiteral("2008/2009"), 1, QStringLiteral("1")),
                 QStringLiteral("61|1"));
        // One record remains, so the change of flag was made on the row itself and did not leave
        // an old copy beside a new one.
        QCOMPARE(db->count(QStringLiteral("SELECT COUNT(*) FROM VOQ_Reports WHERE Sno=:a"), {kC}), 1);
    }

    void rowChangedElsewhereIsNotReportedAsSuccess()
    {
        open();
        listRoster();
        clickStudent(kA, QStringLiteral("数据结构"));
        // Changes the flag behind the window's back, after the row was loaded with "1". The update
        // that follows finds no row under the loaded key.
        db->exec(QStringLiteral("UPDATE VOQ_Reports SET Spassed='0' WHERE Sno=:a AND Cno='C01'"), {kA});
        vt::typeText(scoreField(), QStringLiteral("90"));
        vt::click(enterButton());
        QCOMPARE(boxes->shown().size(), 1);
        // The wording is left open, but it may not be the success message, and the icon must be a
        // warning. The stored "|0" below confirms that the grade did not land on the changed
        // record.
        QVERIFY(boxes->last() != QStringLiteral("学生成绩录入成功！"));
        QCOMPARE(boxes->shown().first().icon, QMessageBox::Warning);
        QCOMPARE(stored(kA, QStringLiteral("C01"), QStringLiteral("2008/2009"), 1, QStringLiteral("0")),
                 QStringLiteral("|0"));
    }

    void emptyScoreIsRefused()
    {
        open();
        listRoster();
        clickStudent(kB, QStringLiteral("数据结构"));
        // An empty field has its own message with an information icon. It is treated as a missing
        // entry and not as a wrong number, for which a warning is shown.
        scoreField()->clear();
        const QStringList before = allReports();
        vt::click(enterButton());
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("请输入学生成绩！")});
        QCOMPARE(boxes->shown().first().icon, QMessageBox::Information);
        QCOMPARE(allReports(), before);
    }

    // The roster's popup acts on the row it is opened on: after a click on
    // one student, a right click on another loads that one, as a click does,
    // and 成绩修改记录 shows that one's history.
    void popupActsOnTheRowItOpensOn()
    {
        open();
        listRoster();
        clickStudent(kA, QStringLiteral("数据结构"));
        QCOMPARE(numberField()->text(), kA);
        const int row = rowOf(kB, QStringLiteral("数据结构"));
        QVERIFY(row >= 0);
        // The right click must first make this row current and load its student. If the menu still
        // used the row clicked before, the history would be that of kA.
        vt::rightClickCell(rosterGrid(), row, 1);
        QCOMPARE(rosterGrid()->currentIndex().row(), row);
        QCOMPARE(numberField()->text(), kB);
        QCOMPARE(courseField()->text(), QStringLiteral("数据结构"));
        vt::chooseMenuText(QStringLiteral("成绩修改记录"));
        // The history window is waited for and not expected at once, so the check also holds if it
        // opens after the menu has closed.
        QTRY_VERIFY(vt::topLevel<ScoreHistoryWindow>());
        const QString caption =
            vt::topLevel<ScoreHistoryWindow>()->findChild<QLabel *>(QStringLiteral("HistoryCaption"))->text();
        // The blank is part of the test: it ends the number, so a longer number starting with the
        // same digits would not pass.
        QVERIFY2(caption.startsWith(kB + u' '), qPrintable(caption));
    }

    void scoreRange_data()
    {
        QTest::addColumn<QString>("score");  // pasted into the field
        QTest::addColumn<QString>("onLeaving");
        QTest::addColumn<QString>("storedAfter");  // "" when nothing may be written
        QTest::newRow("0 passes") << "0" << "" << "0";
        QTest::newRow("100 passes") << "100" << "" << "100";
        QTest::newRow("100.5 is over") << "100.5" << "成绩大于100分，请核实！" << "";
        // A minus sign is still a decimal number, so -1 gets the message for too small a score,
        // while -inf below is refused as no number at all.
        QTest::newRow("-1 is under") << "-1" << "成绩小于0分，请核实！" << "";
        QTest::newRow("99.5 passes") << "99.5" << "" << "99.5";
        // A missing leading zero is accepted and the value is stored as 0.5.
        QTest::newRow(".5 passes") << ".5" << "" << "0.5";
        // The value is far beyond what a double can hold, but it is written in plain digits. It
        // has to be reported as over 100 and not as something that is no number.
        QTest::newRow("400 digits are over") << QString(400, QLatin1Char('9')) << "成绩大于100分，请核实！" << "";
        // Only decimal numbers: what a number conversion would also take is
        // no score (NaN would erase the grade or store NaN).
        const QString noNumber = QStringLiteral("成绩必须是0到100之间的数字，请核实！");
        QTest::newRow("nan") << "nan" << noNumber << "";
        QTest::newRow("NaN") << "NaN" << noNumber << "";
        QTest::newRow("inf") << "inf" << noNumber << "";
        QTest::newRow("-inf") << "-inf" << noNumber << "";
        QTest::newRow("1e400") << "1e400" << noNumber << "";
        // Its value would be exactly 100 and so within range. It is refused for its form, because
        // an exponent is not accepted.
        QTest::newRow("1e2, an exponent") << "1e2" << noNumber << "";
        QTest::newRow("hex") << "0x10" << noNumber << "";
        QTest::newRow("full-width digits") << "８５" << noNumber << "";
        QTest::newRow("two points") << "1.2.3" << noNumber << "";
        QTest::newRow("newline inside") << "8\n5" << noNumber << "";
    }

    void scoreRange()
    {
        QFETCH(QString, score);
        QFETCH(QString, onLeaving);
        QFETCH(QString, storedAfter);
        open();
        listRoster();
        clickStudent(kA, QStringLiteral("数据结构"));
        scoreField()->setFocus();
        // setText() stands for a paste: it bypasses the check on single keys, which would have
        // stopped letters and the minus sign before they reached the range check.
        scoreField()->setText(score);

        // Leaving the field.
        QTest::keyClick(scoreField(), Qt::Key_Tab);
        // An accepted score lets the focus move on without a message. A refused one raises a
        // single warning, brings the focus back and keeps the text, so the teacher can correct it.
        if (onLeaving.isEmpty()) {
            QVERIFY(boxes->shown().isEmpty());
            QVERIFY(form->focusWidget() != scoreField());
        } else {
            QCOMPARE(boxes->texts(), QStringList{onLeaving});
            const auto &box = boxes->shown().first();
            QCOMPARE(box.title, QStringLiteral("提示"));
            QCOMPARE(box.icon, QMessageBox::Warning);
            QVERIFY(box.systemModal);
            QCOMPARE(form->focusWidget(), scoreField());
            QCOMPARE(scoreField()->text(), score);
        }

        // 录入: checked again, one message for one click.
        boxes->clear();
        // The click also takes the focus from the field, so the check on leaving and the check of
        // the button could both speak. The single expected text makes sure that one of them does.
        vt::click(enterButton());
        const QString row = stored(kA, QStringLiteral("C01"), QStringLiteral("2008/2009"), 1, QStringLiteral("1"));
        if (storedAfter.isEmpty()) {
            QCOMPARE(boxes->texts(), QStringList{onLeaving});
            QCOMPARE(form->focusWidget(), scoreField());
            // The record was ungraded in the fixture, so "|1" means that nothing was written, not
            // even an empty or converted value.
            QCOMPARE(row, QStringLiteral("|1"));
        } else {
            QCOMPARE(boxes->texts(), QStringList{QStringLiteral("学生成绩录入成功！")});
            // The flag stays "1" and the score is compared as stored, for example "99.5|1".
            QCOMPARE(row, storedAfter + QStringLiteral("|1"));
        }
    }

    void scoreWithTwoPointsIsNotANumber()
    {
        open();
        listRoster();
        clickStudent(kA, QStringLiteral("数据结构"));
        scoreField()->setFocus();
        // The key check looks at one character at a time, and digits and points are allowed, so
        // the text builds up without a message. Only the check of the whole text, on leaving or on
        // the button, finds that it is no number.
        QTest::keyClicks(scoreField(), QStringLiteral("1.2.3"));  // every key is allowed
        QVERIFY(boxes->shown().isEmpty());
        QTest::keyClick(scoreField(), Qt::Key_Tab);
        const QStringList refused{QStringLiteral("成绩必须是0到100之间的数字，请核实！")};
        QCOMPARE(boxes->texts(), refused);
        QCOMPARE(boxes->shown().first().icon, QMessageBox::Warning);
        const QStringList before = allReports();
        boxes->clear();
        vt::click(enterButton());
        QCOMPARE(boxes->texts(), refused);
        QCOMPARE(allReports(), before);
    }

    void scoreFieldTakesDigitsPointAndBackspace()
    {
        open();
        listRoster();
        clickStudent(kA, QStringLiteral("数据结构"));
        scoreField()->setFocus();
        QTest::keyClicks(scoreField(), QStringLiteral("8a5-"));
        QCOMPARE(scoreField()->text(), QStringLiteral("85"));
        // 8 and 5 get in, while "a" and "-" are each refused with a message, which makes two. A
        // negative score can therefore come from a paste but not from typing.
        QCOMPARE(boxes->texts(), QStringList(2, QStringLiteral("成绩必须为数字！")));
        const auto &box = boxes->shown().first();
        QCOMPARE(box.title, QStringLiteral("提醒"));
        QCOMPARE(box.icon, QMessageBox::Warning);
        QVERIFY(box.systemModal);
        boxes->clear();
        // The text grows to 85.5, Backspace takes the last 5 and leaves "85.", and the arrow key
        // just moves the cursor. None of these keys may be taken for a wrong character.
        QTest::keyClicks(scoreField(), QStringLiteral(".5"));
        QTest::keyClick(scoreField(), Qt::Key_Backspace);
        QTest::keyClick(scoreField(), Qt::Key_Left);
        QCOMPARE(scoreField()->text(), QStringLiteral("85."));
        QVERIFY(boxes->shown().isEmpty());
    }

    // Nothing typed or pasted gets into a list; the keyboard chooses term,
    // course and class as the mouse does, each choice running its handler once.
    void listsChooseByKeyboardOnly()
    {
        open();
        // A term the list does not offer, so a paste that worked would be seen in the text.
        QApplication::clipboard()->setText(QStringLiteral("2010/2011(2)"));
        const qint64 before = connection().statementCount();
        for (QComboBox *combo : {termBox(), courseBox(), classBox()}) {
            const QString was = combo->currentText();
            combo->setFocus();
            // 2 is the first character of the terms, which a plain combo box would use to jump to
            // an entry. The text must be the same after it and after the paste with Shift+Insert.
            QTest::keyClicks(combo, QStringLiteral("2o"));
            QTest::keyClick(combo, Qt::Key_Insert, Qt::ShiftModifier);
            QCOMPARE(combo->currentText(), was);
        }
        QCOMPARE(connection().statementCount(), before);

        // The term: its course list and, for its one course, the class list.
        termBox()->setFocus();
        QTest::keyClick(termBox(), Qt::Key_Down);
        QCOMPARE(termBox()->currentText(), QStringLiteral("2008/2009(2)"));
        // Two statements for one key: one for the courses of the term and one for the classes of
        // its single course. A handler run twice would give four.
        QCOMPARE(connection().statementCount(), before + 2);
        QCOMPARE(itemsOf(courseBox()), (QStringList{"—全部课程—", "编译原理"}));
        QCOMPARE(courseBox()->currentText(), QString());

        // The course by arrow, the class through the opened list.
        courseBox()->setFocus();
        // The choice of term left the course text empty, and Down from there reaches the first
        // entry. It counts as a full choice, so the class list is rebuilt at once.
        QTest::keyClick(courseBox(), Qt::Key_Down);
        QCOMPARE(courseBox()->currentText(), QStringLiteral("—全部课程—"));
        QCOMPARE(itemsOf(classBox()), (QStringList{"—全部班级—", "软件工程092"}));
        classBox()->setFocus();
        QTest::keyClick(classBox(), Qt::Key_Down, Qt::AltModifier);
        QVERIFY(classBox()->view()->isVisible());
        // Keys for an opened list go to its view. Enter has to choose the entry and close the
        // list.
        QTest::keyClick(classBox()->view(), Qt::Key_Down);
        QTest::keyClick(classBox()->view(), Qt::Key_Return);
        QVERIFY(!classBox()->view()->isVisible());
        QCOMPARE(classBox()->currentText(), QStringLiteral("软件工程092"));
        listRoster();
        QVERIFY(boxes->shown().isEmpty());
        QCOMPARE(rosterRows(), QStringList{kB + "|编译原理"});
        QCOMPARE(listedClassLabel()->text(), QStringLiteral("2班"));
    }

    // More students than the grid shows at once: with the scroll bar the
    // grade and its mark stay in view.
    void gradeColumnStaysInViewWithScrollBar()
    {
        const QString year = QStringLiteral("2008/2009");
        // Thirty more students with the numbers 2009010110 to 2009010139, all in the class of kA.
        // With the fixture's four rows the roster has 34.
        for (int n = 10; n < 40; ++n) {
            const QString sno = QStringLiteral("20090101%1").arg(n);
            db->addStudent(sno, QStringLiteral("学生%1").arg(n), QStringLiteral("计算机学院"), QStringLiteral("软件工程"),
                           QStringLiteral("2009"), QStringLiteral("1"));
            // n % 30 runs from 10 to 29 and then from 0 to 9, so the scores lie between 70 and 99.
            // All have two digits and fill the column alike.
            addReport(sno, QStringLiteral("C01"), QStringLiteral("1001"), year, 1, 70.0 + n % 30, QStringLiteral("1"));
        }
        open();
        listRoster();
        vt::settle();
        QVERIFY(rosterGrid()->verticalScrollBar()->isVisible());
        QHeaderView *titles = rosterGrid()->horizontalHeader();
        // 成绩 and 备注 are the last two columns and would be the first to slide out when the vertical
        // scroll bar narrows the viewport. The other columns have to give way.
        for (int column : {7, 8})
            QVERIFY2(titles->sectionViewportPosition(column) + titles->sectionSize(column)
                         <= rosterGrid()->viewport()->width(),
                     qPrintable(vt::headerTexts(rosterGrid()).value(column)));
        QVERIFY(!rosterGrid()->horizontalScrollBar()->isVisible());
        // Staying inside the viewport is not enough, as a column could be squeezed to get there.
        // It must also be as wide as its widest cell needs.
        QVERIFY(titles->sectionSize(7) >= neededWidth(rosterGrid(), 7));  // 成绩 whole
    }

    // 备注 tells a make-up or retake record from a normal one.
    void makeUpRecordsAreMarked()
    {
        // Puts a make-up beside the ungraded normal record of the same course and term, so two
        // rows differ in score and mark alone.
        addReport(kA, QStringLiteral("C01"), QStringLiteral("1001"), QStringLiteral("2008/2009"), 1, 40.0,
                  QStringLiteral("0"));
        open();
        listRoster();
        QStringList marks;
        for (int r = 0; r < rosterGrid()->model()->rowCount(); ++r) {
            auto cell = [&](int c) { return rosterGrid()->model()->index(r, c).data().toString(); };
            marks << cell(2) + QLatin1Char('|') + cell(0) + QLatin1Char('|') + cell(7) + QLatin1Char('|') + cell(8);
        }
        // Two of the five rows carry the mark: one without a score and one with 40. The ungraded
        // normal record has none, so an empty score does not lead to a mark.
        QCOMPARE(sorted(marks), sorted({kC + "|操作系统||补考", kA + "|操作系统|66|", kA + "|数据结构||",
                                        kA + "|数据结构|40|补考", kB + "|数据结构|82|"}));
    }

    // The make-up flag is part of a record's key: changing it where the
    // student already has a record of the course in the term with that flag is
    // refused in the program's words, and nothing is written.
    void flagMeetingAnotherRecordIsRefused_data()
    {
        QTest::addColumn<QString>("clickedScore");  // the row clicked
        QTest::addColumn<int>("newFlag");           // 是 0 (make-up), 否 1
        QTest::addColumn<QString>("message");
        // The two rows cover both directions. An empty score clicks the normal record and moves it
        // to make-up, and 40 clicks the make-up and moves it to normal; each meets the other
        // record under the new key.
        QTest::newRow("normal marked as make-up")
            << "" << 0 << "该学生本学期的这门课程已有一条补考记录，不能再将这条记录标为补考！";
        QTest::newRow("make-up marked as normal")
            << "40" << 1 << "该学生本学期的这门课程已有一条正常考试记录，不能再将这条记录标为非补考！";
    }

    void flagMeetingAnotherRecordIsRefused()
    {
        QFETCH(QString, clickedScore);
        QFETCH(int, newFlag);
        QFETCH(QString, message);
        // Supplies the counterpart of the normal record in init(). Without it the change of flag
        // would succeed, as it does in flagIsWrittenAndFollowed().
        addReport(kA, QStringLiteral("C01"), QStringLiteral("1001"), QStringLiteral("2008/2009"), 1, 40.0,
                  QStringLiteral("0"));
        open();
        listRoster();
        const QStringList before = allReports();
        clickStudent(kA, QStringLiteral("数据结构"), clickedScore);
        vt::click(makeUpItem(newFlag));
        vt::typeText(scoreField(), QStringLiteral("77"));
        vt::click(enterButton());
        QCOMPARE(boxes->texts(), QStringList{message});
        QCOMPARE(boxes->shown().first().icon, QMessageBox::Warning);
        // The score of 77 is not stored under the old flag either: grade and flag are written
        // together or not at all.
        QCOMPARE(allReports(), before);
        QCOMPARE(scoreField()->text(), QStringLiteral("77"));  // the teacher's entry stays
    }

    // A course name longer than its label and its grid column is read whole:
    // in the statistics, and in the tooltip of its cut-short cell.
    void longCourseNameIsReadWhole()
    {
        const QString name = QStringLiteral("毛泽东思想和中国特色社会主义理论体系概论");
        addCourse(QStringLiteral("C09"), name);
        addOffering(QStringLiteral("C09"), QStringLiteral("1001"), QStringLiteral("软件工程"), QStringLiteral("2008/2009"), 1);
        addReport(kA, QStringLiteral("C09"), QStringLiteral("1001"), QStringLiteral("2008/2009"), 1, QVariant(),
                  QStringLiteral("1"));
        open();
        // Choosing the course makes its one enrolment the whole roster, which is why the tooltip
        // test below can use row 0 without searching.
        vt::chooseItem(courseBox(), name);
        vt::chooseItem(classBox(), QStringLiteral("—全部班级—"));
        listRoster();
        QCOMPARE(listedCourseLabel()->text(), name);
        // The label may break the name over several lines but must show all of it, and the next
        // check makes sure that the added height does not reach the label below.
        QVERIFY(drawnWhole(listedCourseLabel()));
        // The statistics below it are not covered.
        QVERIFY(listedCourseLabel()->geometry().bottom() < listedClassLabel()->geometry().top());

        vt::settle();
        QToolTip::hideText();
        // Column 0 is 课程名称. The tooltip event is sent to the viewport at the middle of this cell,
        // since item views look up the cell from viewport coordinates.
        const QRect cell = rosterGrid()->visualRect(rosterGrid()->model()->index(0, 0));
        QHelpEvent hover(QEvent::ToolTip, cell.center(), rosterGrid()->viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(rosterGrid()->viewport(), &hover);
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText(), name);
    }

    // Names are shown as they are stored, never as formatting.
    void dataIsShownAsPlainText()
    {
        // Both names carry a green font tag. If a label took them as markup, the tag would vanish
        // from view and the text would be painted in the green searched for below.
        const QString teacher = QStringLiteral("<font color=#00ff00>李娜</font>");
        const QString course = QStringLiteral("<font color=#00ff00>数据</font>结构");
        // The course is renamed before the window opens, because its lists are read on opening.
        db->exec(QStringLiteral("UPDATE VOQ_Courses SET Cname=:a WHERE Cno='C01'"), {course});
        // The name goes into the session, while the teacher's record still says 李娜. The label is
        // therefore expected to show the session's name.
        open(QStringLiteral("1001"), teacher);
        vt::chooseItem(courseBox(), course);
        vt::chooseItem(classBox(), QStringLiteral("—全部班级—"));
        listRoster();
        vt::settle();
        // The start alone is compared here, which leaves room for a shortened text. The course
        // label is compared in full, as it must show the whole name.
        QVERIFY(teacherLabel()->text().startsWith(QStringLiteral("<font")));
        QCOMPARE(listedCourseLabel()->text(), course);
        for (QLabel *label : {teacherLabel(), listedCourseLabel()})
            QVERIFY2(!drawsColour(label, QColor(0, 255, 0)), qPrintable(label->objectName()));
    }

    // In a roster of several pages, the row just graded stays the grid's
    // current row and in view: graded where it was clicked, and graded again
    // as a make-up (its key changes, the rows on screen are read again) after
    // the grid was scrolled back to the top.
    void gradedRowStaysCurrentAndInView()
    {
        const QString year = QStringLiteral("2008/2009");
        // The same 300 students as in longRosterIsReadAPageAtATime(), again with the padded
        // numbers that sort in order.
        for (int i = 0; i < 300; ++i) {
            const QString sno = QStringLiteral("2009%1").arg(i, 6, 10, QLatin1Char('0'));
            db->addStudent(sno, QStringLiteral("学生%1").arg(i), QStringLiteral("计算机学院"), QStringLiteral("软件工程"),
                           QStringLiteral("2009"), QStringLiteral("3"));
            addReport(sno, QStringLiteral("C03"), QStringLiteral("1001"), year, 2, QVariant(), QStringLiteral("1"));
        }
        open();
        vt::chooseItem(termBox(), QStringLiteral("2008/2009(2)"));
        vt::chooseItem(courseBox(), QStringLiteral("—全部课程—"));
        vt::chooseItem(classBox(), QStringLiteral("—全部班级—"));
        listRoster();
        const QString student = QStringLiteral("2009000200");
        const int listed = rowOf(student, QStringLiteral("编译原理"));
        // 200 of the added students have a smaller number than this one, so a row beyond 150 is a
        // modest demand. It makes sure that the row is far from the top, otherwise scrolling back
        // would not hide it.
        QVERIFY(listed > 150);
        rosterGrid()->scrollTo(rosterGrid()->model()->index(listed, 0));
        clickStudent(student, QStringLiteral("编译原理"));
        auto currentRowInView = [this] {
            const QModelIndex current = rosterGrid()->currentIndex();
            // contains() wants the whole cell inside the viewport, so a row cut off at the edge
            // does not count as in view.
            return current.isValid() && rosterGrid()->viewport()->rect().contains(rosterGrid()->visualRect(current));
        };

        vt::typeText(scoreField(), QStringLiteral("77"));
        vt::click(enterButton());
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("学生成绩录入成功！")});
        QCOMPARE(rosterGrid()->currentIndex().row(), rowOf(student, QStringLiteral("编译原理"), QStringLiteral("77")));
        // Changing the score alone leaves the key as it is, so the row must also keep its position
        // in the roster.
        QCOMPARE(rosterGrid()->currentIndex().row(), listed);
        QVERIFY(currentRowInView());
        QCOMPARE(numberField()->text(), student);

        // Scrolling moves the view but not the current row. The check after it confirms that the
        // row is really hidden, so that finding it in view later is the work of the update.
        rosterGrid()->scrollToTop();
        QVERIFY(!currentRowInView());
        vt::click(makeUpItem(0));  // 是: a make-up record
        vt::typeText(scoreField(), QStringLiteral("81"));
        vt::click(enterButton());
        QCOMPARE(stored(student, QStringLiteral("C03"), year, 2, QStringLiteral("0")), QStringLiteral("81|0"));
        // The row is looked up anew and not compared with its earlier position, because the change
        // of flag may place it elsewhere when the rows are read again.
        QCOMPARE(rosterGrid()->currentIndex().row(), rowOf(student, QStringLiteral("编译原理"), QStringLiteral("81")));
        QVERIFY(currentRowInView());
        QCOMPARE(numberField()->text(), student);
        QCOMPARE(scoreField()->text(), QStringLiteral("81"));
    }
};

// Creates main() with a QApplication, which the widgets need. The moc file follows because the
// test class is declared in this source file.
QTEST_MAIN(TestGradesRoster)
#include "tst_grades_roster.moc"
