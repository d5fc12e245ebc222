// Grade statistics: the figures the database computes for a course in a term
// (empty class, no grades yet, one student, all failed, a mixed class with
// make-ups, one teacher's rows or all, one class or the whole course), the
// statistics window the roster opens for its listed course and class (the
// figures shown, the chart's bars, saving the chart as PNG) and the
// administrators' course-wide statistics.
#include "grades/rosterwindow.h"
#include "grades/scorestatistics.h"
#include "grades/scorestatisticswindow.h"
#include "grades/statements.h"
#include "shell/chrome.h"
#include "shell/navigation.h"
#include "support/dbsuite.h"
#include "support/fixture.h"
#include "support/pages/rosterpage.h"
#include "support/seed.h"

#include <QAction>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace varnelo;

// Declares QList<int> to Qt's meta-type system; a data-driven test carries its columns as typed
// values, so the bar counts pass from addColumn to QFETCH this way.
Q_DECLARE_METATYPE(QList<int>)

namespace {

const QString kYear = QStringLiteral("2008/2009");
const QString kCourse = QStringLiteral("数据结构");

// The expected figures of one scope and kind of record.
struct Expected {
    // Enrolled counts the records of the scope with or without a score, graded only those that
    // have one. Class 5 has eight normal records of teacher 1001, one of them without a score, so
    // it expects 8 and 7.
    int enrolled, graded;
    // All five are taken over the graded records only. The deviation divides by the number of
    // scores, not by one less, and the median of an even count is the mean of the two middle
    // scores.
    double mean, median, deviation, highest, lowest;
    // Scores of 60 or more, judged by the score itself: class 4 is stored with the passed column
    // at "1" and still expects 0 here.
    int passes;
    // Graded records per band: below 60, from 60, from 70, from 80, and 90 up to 100. A score on a
    // limit belongs to the upper band, so 60 and 69.5 share the second and 70 opens the third.
    QList<int> bands;
};

// Brings a bar set into the form of the expected lists. A bar set holds floating-point values, and
// the cast loses nothing because the bars stand for whole counts.
QList<int> barsOf(QBarSet *set)
{
    QList<int> values;
    for (int i = 0; i < set->count(); ++i)
        values << int(set->at(i));
    return values;
}

}  // namespace

// Has to stand at global scope and after the complete struct, so it follows the closing of the
// unnamed namespace that holds Expected.
Q_DECLARE_METATYPE(Expected)

class TestGradesStatistics : public vt::DbSuite {
    Q_OBJECT


    // A student of 软件工程, year of entry 2009, in the class given, graded
    // (or not: an invalid score) in 数据结构 in 2008/2009(1).
    void grade(const QString &sno, const QString &klass, const QVariant &score, const QString &passed = QStringLiteral("1"),
               const QString &teacher = QStringLiteral("1001"))
    {
        // A student may get several records, as 2009010501 does with a normal one and a make-up,
        // so the student row is inserted only at the first call for a number.
        if (db->count(QStringLiteral("SELECT COUNT(*) FROM VOQ_Students WHERE Sno=:a"), {sno}) == 0)
            db->addStudent(sno, QStringLiteral("学生") + sno.right(2), QStringLiteral("计算机学院"),
                           QStringLiteral("软件工程"), QStringLiteral("2009"), klass);
        // The record always lies in C01 and the first semester. The passed value also decides
        // which kind of record it is counted as: rows with "1" appear in the normal figures, rows
        // with "0" in the make-up figures.
        vt::addEnrolment(*db, {.student = sno, .course = "C01", .year = kYear, .semester = 1, .teacher = teacher,
                               .score = score, .passed = passed});
    }

    // Builds the scope for the data rows. Both narrowing members start as nullopt, and each one
    // left that way widens the figures: no class means the whole course, no teacher means the
    // records of every teacher.
    static grades::StatisticsScope scope(const QString &klass, bool ofTeacher)
    {
        grades::StatisticsScope s{kCourse, Term{kYear, QStringLiteral("1")}, std::nullopt, std::nullopt};
        if (ofTeacher)
            s.teacher = QStringLiteral("1001");
        // The class number alone does not name a class; it goes together with the major and the
        // year of entry. The roster writes the same three as one label, for instance 软件工程095 for
        // entry 2009, class 5.
        if (!klass.isEmpty())
            s.classEntry = grades::ClassEntry{QStringLiteral("软件工程"), QStringLiteral("2009"), klass};
        return s;
    }

    // A table widget returns null for a cell that was never filled. Reading it as empty text lets
    // the comparison of the whole column fail instead of ending the test program.
    static QString cell(QTableWidget *table, int row, int column)
    {
        const QTableWidgetItem *item = table->item(row, column);
        return item ? item->text() : QString();
    }

    static ScoreStatisticsWindow *statisticsWindow() { return vt::topLevel<ScoreStatisticsWindow>(); }
    // Index 0 is the set of the normal records and 1 that of the make-ups. The result is null when
    // the chart has no series, when its first series is not a bar series, or when the index is out
    // of range.
    static QBarSet *bars(ScoreStatisticsWindow *window, int index)
    {
        auto *view = window->findChild<QChartView *>(QStringLiteral("StatisticsChart"));
        auto *series = qobject_cast<QBarSeries *>(view->chart()->series().value(0));
        return series ? series->barSets().value(index) : nullptr;
    }

    // The roster of teacher 1001 listing 数据结构 for a class (or every class).
    RosterWindow *listRoster(const QString &className)
    {
        vt::setUser(QStringLiteral("Teacher"), QStringLiteral("1001"), QStringLiteral("李娜"));
        auto *roster = new RosterWindow;
        roster->show();
        const vt::RosterPage page{roster};
        // Course and class are chosen first and take effect with listRoster; the statistics
        // command then works for what was listed.
        page.chooseCourse(kCourse);
        page.chooseClass(className);
        page.listRoster();
        return roster;
    }

private slots:
    void initTestCase() { vt::initTestProcess(); }

    // QtTest calls this before every test function and before every data row, so the records below
    // are set up anew for each row of expected figures.
    void init()
    {
        openDatabase();
        db->addUsers();
        db->addTeacher(QStringLiteral("1001"), QStringLiteral("李娜"), QStringLiteral("计算机学院"), QStringLiteral("软件教研室"));
        // The second teacher exists so that one teacher's figures and those of all teachers differ
        // for class 5.
        db->addTeacher(QStringLiteral("1002"), QStringLiteral("王芳"), QStringLiteral("计算机学院"), QStringLiteral("软件教研室"));
        vt::addCourse(*db, {"C01", "数据结构", "必修课", 3});
        // The second course gives the course box of the administrators' window two entries for the
        // first semester, and gives a record that the figures of C01 must leave out.
        vt::addCourse(*db, {"C02", "操作系统", "必修课", 3});
        vt::addOffering(*db, {"C01", "1001", "", "计算机学院", "软件工程", kYear, 1});
        // Class 1: students, none enrolled.
        db->addStudent(QStringLiteral("2009010101"), QStringLiteral("空班"), QStringLiteral("计算机学院"),
                       QStringLiteral("软件工程"), QStringLiteral("2009"), QStringLiteral("1"));
        // Class 2: enrolled, no grades yet.
        grade(QStringLiteral("2009010201"), QStringLiteral("2"), QVariant());
        grade(QStringLiteral("2009010202"), QStringLiteral("2"), QVariant());
        // Class 3: one student.
        grade(QStringLiteral("2009010301"), QStringLiteral("3"), 75.0);
        // Class 4: every one failed.
        const double failed[] = {30, 45, 50, 59.5};
        // Numbers 2009010401 to 2009010404. The last score, 59.5, lies just under the limit, so
        // figures that rounded before judging would count a pass and break the expected zero.
        for (int i = 0; i < 4; ++i)
            grade(QStringLiteral("200901040%1").arg(i + 1), QStringLiteral("4"), failed[i]);
        // Class 5: mixed, one not graded, a make-up passed and a retake not yet
        // graded, and a student of another teacher.
        const QVariant mixed[] = {52.0, 60.0, 69.5, 70.0, 85.0, 90.0, 100.0, QVariant()};
        // Numbers 2009010501 to 2009010508 in the order of the scores. 60, 70 and 90 sit exactly
        // on band limits and 69.5 just below one, which pins down the side each limit belongs to.
        for (int i = 0; i < 8; ++i)
            grade(QStringLiteral("200901050%1").arg(i + 1), QStringLiteral("5"), mixed[i]);
        // The student who got 52 in the normal record. The 76 must show among the make-ups and
        // leave the normal 52 and its failure as they are.
        grade(QStringLiteral("2009010501"), QStringLiteral("5"), 76.0, QStringLiteral("0"));
        // Counts as enrolled but not graded, which makes the make-up figures of class 5 two
        // records with one score.
        grade(QStringLiteral("2009010503"), QStringLiteral("5"), QVariant(), QStringLiteral("0"));
        // Same class and term under the other teacher: it adds one to enrolled and graded only
        // when the scope names no teacher.
        grade(QStringLiteral("2009010509"), QStringLiteral("5"), 88.0, QStringLiteral("1"), QStringLiteral("1002"));
        // Outside every scope: another course, another term.
        db->exec(QStringLiteral("INSERT INTO VOQ_Reports (Sno,Cno,Tno,Cyear,Csemester,Sscore,Spassed) VALUES "
                                "('2009010301','C02','1001',:a,1,10,'1'), ('2009010301','C01','1001',:a,2,99,'1')"),
                 {kYear});
    }

    // QtTest runs this after each data row, also when a check in the row has failed, so the next
    // init starts with the database closed.
    void cleanup()
    {
        closeDatabase();
    }

    void figuresOfEachScope_data()
    {
        QTest::addColumn<QString>("klass");  // empty: the whole course
        QTest::addColumn<bool>("ofTeacher");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Expected>("expected");
        const QString normal = grades::kNormalRecord;
        const QString makeUp = grades::kMakeUpRecord;
        const QList<int> none = {0, 0, 0, 0, 0};
        // Where graded is 0 the five zeros for mean to lowest are placeholders; the test returns
        // before it compares them.
        QTest::newRow("empty class") << "1" << true << normal << Expected{0, 0, 0, 0, 0, 0, 0, 0, none};
        QTest::newRow("no grades yet") << "2" << true << normal << Expected{2, 0, 0, 0, 0, 0, 0, 0, none};
        QTest::newRow("no make-ups") << "2" << true << makeUp << Expected{0, 0, 0, 0, 0, 0, 0, 0, none};
        // The same student also has 10 in C02 and 99 in the second semester. Either one slipping
        // in would change the counts and move the mean away from 75.
        QTest::newRow("one student") << "3" << true << normal << Expected{1, 1, 75, 75, 0, 75, 75, 1, {0, 0, 1, 0, 0}};
        // The scores add up to 184.5, and divided by 4 that is 46.125. The squared distances from
        // it add up to 455.1875; a quarter of that is about 113.797, whose root is 10.6676. The
        // median lies midway between 45 and 50.
        QTest::newRow("all failed, even count")
            << "4" << true << normal << Expected{4, 4, 46.125, 47.5, 10.6676, 59.5, 30, 0, {4, 0, 0, 0, 0}};
        // Seven scores adding up to 526.5 give 75.2143, and the fourth in order, 70, is the
        // median. Every score except 52 passes.
        QTest::newRow("mixed, the teacher's")
            << "5" << true << normal << Expected{8, 7, 75.2143, 70, 15.8517, 100, 52, 6, {1, 2, 1, 1, 2}};
        QTest::newRow("mixed, make-ups apart")
            << "5" << true << makeUp << Expected{2, 1, 76, 76, 0, 76, 76, 1, {0, 0, 1, 0, 0}};
        // The 88 joins the seven scores: 614.5 over 8 is 76.8125, the median moves between 70 and
        // 85 to 77.5, and the fourth band grows from 1 to 2.
        QTest::newRow("mixed, every teacher")
            << "5" << false << normal << Expected{9, 8, 76.8125, 77.5, 15.419, 100, 52, 7, {1, 2, 1, 2, 2}};
        // The classes together: enrolled 2 + 1 + 4 + 9 = 16, graded 0 + 1 + 4 + 8 = 13, and 75 +
        // 184.5 + 614.5 = 874 over 13 gives 67.2308. The students of class 1 add nothing, since
        // they have no record.
        QTest::newRow("whole course")
            << "" << false << normal << Expected{16, 13, 67.2308, 69.5, 19.4814, 100, 30, 8, {5, 2, 2, 2, 2}};
        QTest::newRow("whole course, make-ups")
            << "" << false << makeUp << Expected{2, 1, 76, 76, 0, 76, 76, 1, {0, 0, 1, 0, 0}};
    }

    void figuresOfEachScope()
    {
        QFETCH(QString, klass);
        QFETCH(bool, ofTeacher);
        QFETCH(QString, kind);
        QFETCH(Expected, expected);
        const grades::ScoreFigures f = grades::readScoreFigures(scope(klass, ofTeacher), kind);
        QCOMPARE(f.enrolled, expected.enrolled);
        QCOMPARE(f.graded, expected.graded);
        QCOMPARE(f.passes, expected.passes);
        QCOMPARE(QList<int>(f.bands.begin(), f.bands.end()), expected.bands);
        // Without a score only the counts and the bands have a meaning to check, so the row ends
        // here.
        if (f.graded == 0)
            return;
        // The expected values are written with at most four decimals, so an exact comparison would
        // fail on the rounding alone; 15.8517, for example, stands for a longer root.
        const auto near = [](double a, double b) { return std::abs(a - b) < 0.0005; };
        QVERIFY2(near(f.mean, expected.mean), qPrintable(QString::number(f.mean)));
        QVERIFY2(near(f.median, expected.median), qPrintable(QString::number(f.median)));
        QVERIFY2(near(f.deviation, expected.deviation), qPrintable(QString::number(f.deviation)));
        QCOMPARE(f.highest, expected.highest);
        QCOMPARE(f.lowest, expected.lowest);
    }

    // 成绩统计 on the roster's grid: the figures of the listed course, class
    // and term, normal and make-up side by side, and the same counts in the
    // chart's bars.
    void rosterOpensTheListedClassStatistics_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QStringList>("normalColumn");
        QTest::addColumn<QStringList>("makeUpColumn");
        QTest::addColumn<QList<int>>("normalBars");
        QTest::addColumn<QList<int>>("makeUpBars");
        // The column of a kind with no records: the two counts read 0, and mean, median,
        // deviation, highest, lowest and pass rate show a dash instead of a zero.
        const QStringList nothing = {"0", "0", "—", "—", "—", "—", "—", "—"};
        // The pass rate is taken over the graded records: 6 of 7 is 85.7%, while 6 of the 8
        // enrolled would be 75%.
        QTest::newRow("mixed") << "软件工程095"
                               << QStringList{"8", "7", "75.21", "70.00", "15.85", "100.00", "52.00", "85.7%（6人）"}
                               << QStringList{"2", "1", "76.00", "76.00", "0.00", "76.00", "76.00", "100.0%（1人）"}
                               << QList<int>{1, 2, 1, 1, 2} << QList<int>{0, 0, 1, 0, 0};
        QTest::newRow("no grades yet") << "软件工程092" << QStringList{"2", "0", "—", "—", "—", "—", "—", "—"}
                                       << nothing << QList<int>{0, 0, 0, 0, 0} << QList<int>{0, 0, 0, 0, 0};
        QTest::newRow("one student") << "软件工程093"
                                     << QStringList{"1", "1", "75.00", "75.00", "0.00", "75.00", "75.00", "100.0%（1人）"}
                                     << nothing << QList<int>{0, 0, 1, 0, 0} << QList<int>{0, 0, 0, 0, 0};
    }

    void rosterOpensTheListedClassStatistics()
    {
        QFETCH(QString, className);
        QFETCH(QStringList, normalColumn);
        QFETCH(QStringList, makeUpColumn);
        QFETCH(QList<int>, normalBars);
        QFETCH(QList<int>, makeUpBars);
        RosterWindow *roster = listRoster(className);
        vt::chooseContextCommand(vt::RosterPage{roster}.rosterGrid(), 0,
                                 QStringLiteral("StatisticsAction"));
        ScoreStatisticsWindow *window = statisticsWindow();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("成绩统计"));
        QCOMPARE(window->findChild<QLabel *>(QStringLiteral("StatisticsCaption"))->text(),
                 QStringLiteral("数据结构  %1  2008/2009(1)").arg(className));
        auto *table = window->findChild<QTableWidget *>(QStringLiteral("StatisticsTable"));
        QStringList normal, makeUp;
        // Runs over the rows the table really has, so a row too many or too few also fails the
        // comparison with the eight expected texts.
        for (int row = 0; row < table->rowCount(); ++row) {
            normal << cell(table, row, 0);
            makeUp << cell(table, row, 1);
        }
        QCOMPARE(normal, normalColumn);
        QCOMPARE(makeUp, makeUpColumn);
        QCOMPARE(bars(window, 0)->label(), QStringLiteral("正常考试"));
        QCOMPARE(barsOf(bars(window, 0)), normalBars);
        QCOMPARE(barsOf(bars(window, 1)), makeUpBars);
        QVERIFY(boxes->shown().isEmpty());
    }

    // Every course listed at once: the statistics want one course.
    void rosterOfEveryCourseAsksForOne()
    {
        vt::setUser(QStringLiteral("Teacher"), QStringLiteral("1001"), QStringLiteral("李娜"));
        auto *roster = new RosterWindow;
        roster->show();
        vt::RosterPage{roster}.listRoster();
        vt::chooseContextCommand(vt::RosterPage{roster}.rosterGrid(), 0,
                                 QStringLiteral("StatisticsAction"));
        // The command must stop at the message: exactly one box, and no statistics window left
        // behind it.
        QVERIFY(!statisticsWindow());
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("请先选择一门课程，点击“确定”列出学生后再统计！")});
    }

    // 保存图表 asks where, and writes the chart there as a PNG picture.
    void chartIsSavedAsPng()
    {
        listRoster(QStringLiteral("软件工程095"));
        vt::chooseContextCommand(vt::RosterPage{vt::topLevel<RosterWindow>()}.rosterGrid(), 0,
                                 QStringLiteral("StatisticsAction"));
        ScoreStatisticsWindow *window = statisticsWindow();
        QVERIFY(window);
        vt::click(window->findChild<QPushButton *>(QStringLiteral("SaveChartButton")));
        // The click returns while the dialog is still open, so the dialog can be looked up as a
        // child of the window and operated like any other widget.
        auto *dialog = window->findChild<QFileDialog *>(QStringLiteral("SaveChartDialog"));
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("distribution.png"));
        // This object name and "buttonBox" below belong to the widgets inside Qt's own file
        // dialog; a native dialog of the platform would not offer them.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        dialog->setDirectory(dir.path());  // the folder the user went to
        vt::typeText(name, QStringLiteral("distribution.png"));
        auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        QVERIFY(buttons && buttons->button(QDialogButtonBox::Save));
        vt::click(buttons->button(QDialogButtonBox::Save));
        // Accepting may need further turns of the event loop; the check is repeated until the
        // dialog is hidden or the time limit of QtTest runs out.
        QTRY_VERIFY(!dialog->isVisible());
        const QImage saved(file, "PNG");
        QVERIFY(!saved.isNull());
        // The picture has the pixel size of the chart view as it stands on the screen, so it is
        // compared with a fresh grab of that view.
        QCOMPARE(saved.size(), window->findChild<QChartView *>(QStringLiteral("StatisticsChart"))->grab().toImage().size());
        QVERIFY(boxes->shown().isEmpty());
    }

    // An administrator's 公共管理 > 课程成绩统计: a course in a term across
    // every class and teacher, both chosen in the window. Nobody else has it.
    void administratorsSeeAWholeCourse()
    {
        vt::setUser(QStringLiteral("Manager"), QStringLiteral("admin"), QStringLiteral("系统管理员"));
        auto *records = qobject_cast<ChromeWindow *>(openWindow(WindowKind::StudentRecords, false));
        QVERIFY(records);
        QAction *command = records->findChild<QAction *>(QStringLiteral("CourseStatisticsAction"));
        QVERIFY(command && command->isVisible() && command->isEnabled());
        QVERIFY(records->menu(3)->actions().contains(command));
        command->trigger();
        ScoreStatisticsWindow *window = statisticsWindow();
        QVERIFY(window);
        auto *courses = window->findChild<QComboBox *>(QStringLiteral("StatisticsCourseBox"));
        // The other term comes first to show that the term refills the course box: the second
        // semester holds only the C01 record with 99, the first one holds C01 and C02.
        vt::chooseItem(window->findChild<QComboBox *>(QStringLiteral("StatisticsTermBox")), QStringLiteral("2008/2009(2)"));
        QCOMPARE(courses->count(), 1);  // the other term's course only
        vt::chooseItem(window->findChild<QComboBox *>(QStringLiteral("StatisticsTermBox")), QStringLiteral("2008/2009(1)"));
        QCOMPARE(courses->count(), 2);
        // Chosen after the term, because changing the term replaces the entries of this box.
        vt::chooseItem(courses, kCourse);
        vt::click(window->findChild<QPushButton *>(QStringLiteral("StatisticsButton")));
        auto *table = window->findChild<QTableWidget *>(QStringLiteral("StatisticsTable"));
        // Row 0 is the number enrolled and row 2 the mean, the same 16 and 67.23 that the
        // whole-course row of figuresOfEachScope works out.
        QCOMPARE(cell(table, 0, 0), QStringLiteral("16"));
        QCOMPARE(cell(table, 2, 0), QStringLiteral("67.23"));
        QCOMPARE(window->findChild<QLabel *>(QStringLiteral("StatisticsCaption"))->text(),
                 QStringLiteral("数据结构  全部班级  2008/2009(1)"));
        QCOMPARE(barsOf(bars(window, 0)), (QList<int>{5, 2, 2, 2, 2}));
        QCOMPARE(barsOf(bars(window, 1)), (QList<int>{0, 0, 1, 0, 0}));
        QVERIFY(boxes->shown().isEmpty());

        vt::closeAllWindows();
        vt::setUser(QStringLiteral("Teacher"), QStringLiteral("1001"), QStringLiteral("李娜"));
        auto *home = qobject_cast<ChromeWindow *>(openWindow(WindowKind::TeacherHome, false));
        QVERIFY(home);
        // For a teacher the action still exists in the window but is hidden, so its visibility is
        // checked and not its absence.
        QVERIFY(!home->findChild<QAction *>(QStringLiteral("CourseStatisticsAction"))->isVisible());
        // Hiding the command is not the only barrier: opening the window directly also yields null
        // and the message about missing rights.
        QVERIFY(!openWindow(WindowKind::CourseStatistics, false));
        QCOMPARE(boxes->last(), QStringLiteral("对不起，您没有使用该功能的权限！"));
    }
};

// Supplies main with a QApplication and runs the private slots. The moc output is included after
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestGradesStatistics)
#include "tst_grades_statistics.moc"
