// The printed documents, written as PDF files (the rendering the print
// preview uses) and read back with pdftotext: the transcript of the demo
// student, the grade sheet of a demo class, a grade sheet of several pages,
// and the preview opened from the score query's context menu.
#include "grades/rosterwindow.h"
#include "home/studenthomewindow.h"
#include "grades/scorequerywindow.h"
#include "reports/gradesheet.h"
#include "reports/transcript.h"
#include "support/fixture.h"
#include "support/programs.h"
#include "support/seed.h"
#include "tools/database.h"
#include "tools/demodata.h"
#include "widgets/printdocument.h"

#include <QDir>
#include <QMap>
#include <QLabel>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <cmath>

using namespace varnelo;

namespace {

// The shared subject of the transcript and student window tests: initTestCase() makes sure this
// student has a make-up record, and later tests log in under this number or bind it in their
// queries.
const QString kStudent = QStringLiteral("2006010101");

// The text of the PDF as pdftotext reads it (in its layout: a table row is a
// line), and the same without any blank.
struct PdfText {
    // Keeps the form feeds between pages and the line layout, so page splitting and counting of
    // headings work on this one.
    QString text;
    QString compact;
};

// A non-zero exit status gives an empty PdfText, so a failed conversion shows up in the callers as
// missing text. The final "-" sends the text to standard output, where reader.out picks it up.
PdfText pdfText(const QString &pdf)
{
    const vt::ProgramRun reader = vt::runProgram(
        QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (reader.status != 0)
        return {};
    PdfText t;
    t.text = reader.out;
    t.compact = t.text;
    // With the blanks gone, the cells of a table row stand directly side by side, and a whole row
    // can be checked as one substring whatever the column widths. U+3000, the ideographic space,
    // is named because \s does not match it without Unicode properties. Form feeds go too, so page
    // borders cannot be found in compact.
    t.compact.remove(QRegularExpression(QStringLiteral("[\\s\\x{3000}]")));
    return t;
}

// Strips an expected text exactly as pdfText() strips compact. Names from the database may hold
// blanks, and a search in compact would then fail without this step.
QString withoutBlanks(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("[\\s\\x{3000}]")));
}

// A number as the documents print it: at most two decimals, no trailing zeros.
QString shortText(double value)
{
    // Fixed two decimals come first, so there is always a point that shields the zeros of the
    // integer part: 40 becomes "40.00" and then "40", 1.5 becomes "1.50" and then "1.5", 72.25
    // stays as it is.
    return QString::number(value, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

// Returns the path of the written file, or an empty string when writing fails.
QString pdfOf(const QTextDocument &document, const QTemporaryDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    // With VARNELO_KEEP_PDF set to a folder, a second copy is written there for looking at by eye.
    // The result of that write is ignored, so it does not change the outcome of the test.
    if (const QString keep = qEnvironmentVariable("VARNELO_KEEP_PDF"); !keep.isEmpty())
        writePdf(document, QDir(keep).filePath(name));
    return writePdf(document, path) ? path : QString();
}

}  // namespace

// The tests share the one database that initTestCase() fills, and Qt Test runs them in the order
// of declaration. Rows added by one test are therefore visible to the later ones unless it deletes
// them: the class of course P900 stays, while P901 to P903 are removed again. Document tests
// compute the expected figures from the records themselves; window tests go through menus to the
// preview.
class TestPrint : public QObject {
    Q_OBJECT

    std::unique_ptr<vt::DbFixture> db;
    QTemporaryDir dir;
    // A member because the environment variables set in initTestCase() point into this folder for
    // the whole run.
    QTemporaryDir m_config;

private slots:
    void initTestCase()
    {
        // The PDF folder goes to the user's state file: a file of this run's own.
        QVERIFY(m_config.isValid());
        // Both variables are set before initTestProcess(), so that what the process looks up from
        // there on already lands in the temporary folder.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        qputenv("XDG_STATE_HOME", QFile::encodeName(m_config.filePath(QStringLiteral("state"))));
        if (!vt::initTestProcess())
            return;  // skipped: no server
        db = std::make_unique<vt::DbFixture>();
        admin::makeDemoDatabase(admin::existingTables());
        // Checked once up front, so that a missing tool is reported here and not as missing text
        // in the document tests.
        QVERIFY(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty());
        // The demo student gets a make-up record of a failed course, if the demo has none.
        if (db->count(QStringLiteral("SELECT COUNT(*) FROM VOQ_Reports WHERE Sno = :a AND Spassed = '0'"), {kStudent}) == 0) {
            const QStringList first = db->rows(QStringLiteral(
                "SELECT Cno, Tno, Cyear, Csemester FROM VOQ_Reports WHERE Sno = :a AND Sscore IS NOT NULL ORDER BY Cyear, Csemester, Cno"),
                {kStudent});
            QVERIFY(!first.isEmpty());
            // rows() delivers the columns of a record joined by '|', so r holds course, teacher,
            // year and semester, in the order of the SELECT. The first row is the student's
            // earliest scored record.
            const QStringList r = first.first().split(QLatin1Char('|'));
            // The normal score drops to 45, under the pass mark of 60, and the make-up of 72 goes
            // into the same course and term. The transcript must then show both scores in one row
            // and count 72.
            db->exec(QStringLiteral("UPDATE VOQ_Reports SET Sscore = 45 WHERE Sno = :a AND Cno = :b AND Spassed = '1'"),
                     {kStudent, r[0]});
            vt::addEnrolment(*db, {.student = kStudent, .course = r[0], .year = r[2], .semester = r[3].toInt(),
                                   .teacher = r[1], .score = 72, .passed = "0"});
        }
    }
    void cleanupTestCase() { db.reset(); }
    // Qt Test calls this after each test function, also after a failed one. The windows are
    // created with plain new and a failed check returns early, so this keeps a leftover window or
    // preview from being found by the next test.
    void cleanup() { vt::closeAllWindows(); }

    // Every course of every term with its kind, credits, score and make-up
    // score; each term's and the overall credits earned and credit-weighted
    // average, computed here from the records.
    void transcriptOfTheDemoStudent()
    {
        const QString pdf = pdfOf(*transcriptDocument(kStudent), dir, QStringLiteral("transcript.pdf"));
        QVERIFY(!pdf.isEmpty());
        const PdfText t = pdfText(pdf);
        QVERIFY2(!t.text.isEmpty(), "pdftotext read nothing");
        QVERIFY(t.compact.contains(withoutBlanks(db->scalar(QStringLiteral("SELECT Sname FROM VOQ_Students WHERE Sno = :a"), {kStudent}))));
        QVERIFY(t.compact.contains(kStudent));

        // course -> scores of its records, by term
        struct Course {
            QString name, kind;
            double credit = 0;
            QString score, makeUp;
            // An empty score alone cannot tell a record that is not graded yet from a record that
            // does not exist, and the two print differently.
            bool hasNormal = false, hasMakeUp = false;
        };
        QMap<QString, QMap<QString, Course>> terms;
        for (const QString &row : db->rows(QStringLiteral(
                 "SELECT Cyear, Csemester, Cname, Ctype, Ccredit, Sscore, Spassed FROM VOQ_Reports, VOQ_Courses "
                 "WHERE VOQ_Reports.Cno = VOQ_Courses.Cno AND Sno = :a"),
                 {kStudent})) {
            const QStringList f = row.split(QLatin1Char('|'));
            // The outer key looks like "2008/2009(1)", the inner one is the course name. The first
            // access creates the entry and a second record of the same course and term fills the
            // same one, so normal and make-up score end up in one expected row, whichever the
            // query returns first.
            Course &c = terms[f[0] + QLatin1Char('(') + f[1] + QLatin1Char(')')][f[2]];
            c.name = f[2];
            c.kind = f[3];
            c.credit = f[4].toDouble();
            if (f[6] == QLatin1String("0")) {
                c.hasMakeUp = true;
                c.makeUp = f[5];
            } else {
                c.hasNormal = true;
                c.score = f[5];
            }
        }
        QVERIFY(!terms.isEmpty());
        double allEarned = 0, allWeighted = 0, allCredits = 0;
        bool makeUpSeen = false;
        for (auto term = terms.cbegin(); term != terms.cend(); ++term) {
            double earned = 0, weighted = 0, credits = 0;
            for (const Course &c : term.value()) {
                // A graded make-up replaces the normal score, 45 and 72 giving 72, even if it is
                // lower. A make-up without a score leaves the normal one in force.
                const QString finalScore = c.hasMakeUp && !c.makeUp.isEmpty() ? c.makeUp : c.score;
                // The course's row: name, kind, credits, score, make-up score
                // (未录入 for a record without a score, nothing without a record).
                QString row = c.name + c.kind + shortText(c.credit);
                // The order of the appended parts follows the printed columns. A 必修课 of 3 credits
                // with scores 45 and 72 is expected as its name followed by "必修课34572".
                if (c.hasNormal)
                    row += c.score.isEmpty() ? QStringLiteral("未录入") : shortText(c.score.toDouble());
                if (c.hasMakeUp) {
                    row += c.makeUp.isEmpty() ? QStringLiteral("未录入") : shortText(c.makeUp.toDouble());
                    makeUpSeen = true;
                }
                QVERIFY2(t.compact.contains(withoutBlanks(row)), qPrintable(row));
                // Courses without a final score stay out of both sums, so they do not pull the
                // average down. With 3 credits at 72 and 2 credits at 50, weighted is 316, credits
                // is 5, the average 63.20, and only 3 credits are earned.
                if (!finalScore.isEmpty()) {
                    weighted += c.credit * finalScore.toDouble();
                    credits += c.credit;
                    if (finalScore.toDouble() >= 60)
                        earned += c.credit;
                }
            }
            // Credits are shortened but the average keeps two decimals, "63.20" and not "63.2". A
            // term in which no course is graded has no average and shows a dash, which also avoids
            // dividing by zero.
            const QString totals = QStringLiteral("本学期获得学分：%1学分加权平均分：%2")
                                       .arg(shortText(earned), credits > 0 ? QString::number(weighted / credits, 'f', 2)
                                                                           : QStringLiteral("—"));
            QVERIFY2(t.compact.contains(totals), qPrintable(term.key() + QLatin1Char(' ') + totals));
            allEarned += earned;
            allWeighted += weighted;
            allCredits += credits;
        }
        // Guards the loop above: without a make-up record in the data, the make-up column would go
        // unchecked unnoticed.
        QVERIFY(makeUpSeen);
        // The overall average comes from the summed weights, not from the averages of the terms:
        // 10 credits at 80 and 2 credits at 50 give 900 / 12 = 75.00, not 65.00.
        const QString overall = QStringLiteral("总计：获得学分：%1学分加权平均分：%2")
                                    .arg(shortText(allEarned), QString::number(allWeighted / allCredits, 'f', 2));
        QVERIFY2(t.compact.contains(overall), qPrintable(overall));
        QVERIFY(t.compact.contains(QStringLiteral("第1页/共1页")));
    }

    // A demo class with a make-up record: its students, scores, the 补考 mark
    // and the figures over the normal records.
    void gradeSheetOfADemoClass()
    {
        // Finds a class by one of its make-up records. The ORDER BY makes the choice of the first
        // row repeatable, and the positions in k below follow the column order here.
        const QStringList found = db->rows(QStringLiteral(
            "SELECT VOQ_Reports.Tno, Cname, Sspeciality, Syear, Sclass, Cyear, Csemester, Tname "
            "FROM VOQ_Reports, VOQ_Students, VOQ_Courses WHERE VOQ_Reports.Sno = VOQ_Students.Sno "
            "AND VOQ_Reports.Cno = VOQ_Courses.Cno AND Spassed = '0' AND VOQ_Reports.Tno IS NOT NULL "
            "ORDER BY VOQ_Reports.Sno, Cname"));
        QVERIFY(!found.isEmpty());
        const QStringList k = found.first().split(QLatin1Char('|'));
        // The teacher's name is a made-up text passed in with the choice; the sheet has to print
        // it as given, which the 任课教师 check below relies on.
        GradeSheetChoice choice{k[0], QStringLiteral("任课老师"), Term{k[5], k[6]}, k[1], k[2], k[3], k[4]};
        const QString pdf = pdfOf(*gradeSheetDocument(choice), dir, QStringLiteral("sheet.pdf"));
        const PdfText t = pdfText(pdf);
        QVERIFY(t.compact.contains(withoutBlanks(QStringLiteral("课程：") + k[1])));
        QVERIFY(t.compact.contains(QStringLiteral("任课教师：任课老师")));
        QVERIFY(t.compact.contains(QStringLiteral("学期：%1学年第%2学期").arg(k[5], k[6])));

        // Repeats the restrictions of the choice in SQL, so the expected rows come from the tables
        // and not from the document code.
        const QStringList rows = db->rows(QStringLiteral(
            "SELECT VOQ_Reports.Sno, Sname, Ssex, Sscore, Spassed FROM VOQ_Reports, VOQ_Students, VOQ_Courses "
            "WHERE VOQ_Reports.Sno = VOQ_Students.Sno AND VOQ_Reports.Cno = VOQ_Courses.Cno AND VOQ_Reports.Tno = :a "
            "AND Cname = :b AND Sspeciality = :c AND Syear = :d AND Sclass = :e AND Cyear = :f AND Csemester = :g"),
            {k[0], k[1], k[2], k[3], k[4], k[5], k[6].toInt()});
        // A set, because a student with a normal and a make-up record fills two rows but counts
        // once in 人数.
        QSet<QString> students;
        int graded = 0, passed = 0;
        // The starting values lie outside the score range of 0 to 100, so the first score replaces
        // both.
        double sum = 0, high = -1, low = 101;
        for (const QString &row : rows) {
            const QStringList f = row.split(QLatin1Char('|'));
            students << f[0];
            const bool makeUp = f[4] == QLatin1String("0");
            // A record without a score adds nothing between the sex and the 补考 mark, unlike the
            // transcript, where 未录入 is expected.
            const QString line = f[0] + f[1] + f[2] + (f[3].isEmpty() ? QString() : shortText(f[3].toDouble()))
                                 + (makeUp ? QStringLiteral("补考") : QString());
            QVERIFY2(t.compact.contains(withoutBlanks(line)), qPrintable(line));
            // Make-up scores do not enter the figures: a student with 45 and a make-up of 72 still
            // lowers the average and counts as not passed.
            if (!makeUp && !f[3].isEmpty()) {
                const double s = f[3].toDouble();
                ++graded;
                sum += s;
                high = qMax(high, s);
                low = qMin(low, s);
                passed += s >= 60;
            }
        }
        QVERIFY(graded > 0);
        // The first arg() fills %1, and the second call fills the four markers left, %2 to %5, in
        // one go. The last percent sign is literal text. The pass rate has one decimal, so 2 of 3
        // gives 66.7%.
        const QString figures = QStringLiteral("人数：%1平均分：%2最高分：%3最低分：%4及格率：%5%")
                                    .arg(students.size())
                                    .arg(shortText(sum / graded), shortText(high), shortText(low),
                                         QString::number(100.0 * passed / graded, 'f', 1));
        QVERIFY2(t.compact.contains(figures), qPrintable(figures + QLatin1Char('\n') + t.text));
        QVERIFY(t.compact.contains(QStringLiteral("任课教师签名：")));
    }

    // Every course and class of a term: a sheet each, each from a new page.
    void sheetsOfEveryCourseAndClassStartOnTheirOwnPages()
    {
        // A sheet is expected for each distinct pair of course and class, the class being college,
        // speciality, year and class number together.
        const int sheets = db->count(QStringLiteral(
            "SELECT COUNT(*) FROM (SELECT DISTINCT VOQ_Reports.Cno, Scollege, Sspeciality, Syear, Sclass "
            "FROM VOQ_Reports, VOQ_Students WHERE VOQ_Reports.Sno = VOQ_Students.Sno AND Tno = '1001' "
            "AND Cyear = '2008/2009' AND Csemester = 1) sheets"));
        // With a single sheet the page checks below would prove nothing.
        QVERIFY(sheets > 1);
        // Course, speciality, year and class are left empty, which leaves the choice open to all
        // of them in this teacher's term.
        GradeSheetChoice choice{QStringLiteral("1001"), QStringLiteral("教师"),
                                Term{QStringLiteral("2008/2009"), QStringLiteral("1")}, {}, {}, {}, {}};
        const PdfText t = pdfText(pdfOf(*gradeSheetDocument(choice), dir, QStringLiteral("all.pdf")));
        QCOMPARE(t.text.count(QStringLiteral("学生成绩单")), sheets);
        // pdftotext ends each page with a form feed, so the empty part after the last one is
        // dropped.
        const QStringList pages = t.text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        // A long sheet may run over several pages, hence no equality. The total number of headings
        // together with at most one heading on a page shows that no two sheets start on the same
        // page.
        QVERIFY(pages.size() >= sheets);
        for (const QString &page : pages)
            QVERIFY(page.count(QStringLiteral("学生成绩单")) <= 1);
        QCOMPARE(t.text.count(QStringLiteral("任课教师签名")), sheets);
    }

    // A class of 120 students fills several pages: each page is numbered
    // with the count, and every student is printed once.
    void gradeSheetOfSeveralPages()
    {
        vt::addCourse(*db, {"P900", "长名单课程", "必修课", 3});
        // The recursive query counts from 1 to 120 and creates the student numbers 2099000001 to
        // 2099000120, in a college and class of their own by which the next statement finds them
        // again.
        db->exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 120) "
                                "INSERT INTO VOQ_Students SELECT CAST(2099000000 + i AS VARCHAR(20)), '长' || CAST(i AS VARCHAR(20)), "
                                "'测试学院', '测试专业', '2009', '9', '女', 20, 'x' FROM n"));
        // The last three digits of the number spread the scores from 40 to 100: 001 gives 41, 060
        // gives 100, 061 wraps round to 40. The teacher is the same MIN(Tno) that the choice below
        // uses; with another one the sheet would not find these records.
        db->exec(QStringLiteral("INSERT INTO VOQ_Reports (Sno, Cno, Tno, Cyear, Csemester, Sscore, Spassed) "
                                "SELECT Sno, 'P900', (SELECT MIN(Tno) FROM VOQ_Teachers), '2009/2010', 1, 40 + CAST(SUBSTR(Sno, 8, 3) AS INTEGER) % 61, '1' "
                                "FROM VOQ_Students WHERE Sclass = '9' AND Scollege = '测试学院'"));
        const QString teacher = db->scalar(QStringLiteral("SELECT MIN(Tno) FROM VOQ_Teachers"));
        GradeSheetChoice choice{teacher, QStringLiteral("某老师"), Term{QStringLiteral("2009/2010"), QStringLiteral("1")},
                                QStringLiteral("长名单课程"), {}, {}, {}};
        const std::unique_ptr<QTextDocument> document = gradeSheetDocument(choice);
        const QString pdf = pdfOf(*document, dir, QStringLiteral("long.pdf"));
        const PdfText t = pdfText(pdf);
        // Counts the page footers in the layout text, allowing for blanks that pdftotext may put
        // between the characters.
        const int pages = t.text.count(QRegularExpression(QStringLiteral("第\\s*\\d+\\s*页\\s*/\\s*共")));
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
        for (int p = 1; p <= pages; ++p)
            QVERIFY2(t.compact.contains(QStringLiteral("第%1页/共%2页").arg(p).arg(pages)), qPrintable(QString::number(p)));
        // The search runs on the layout text, where blanks separate the cells. A count of 1
        // catches both a student lost at a page break and one printed on two pages.
        for (int i = 1; i <= 120; ++i) {
            const QString number = QString::number(2099000000 + i);
            QCOMPARE(t.text.count(number), 1);
        }
        QVERIFY(t.compact.contains(QStringLiteral("人数：120")));
    }

    // The roster prints the grade sheets of what it lists, once it lists.
    void rosterPrintsWhatItLists()
    {
        vt::MessageScript boxes;
        vt::setUser(QStringLiteral("Teacher"), QStringLiteral("1001"), QStringLiteral("教师"));
        auto *window = new RosterWindow;
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto *grid = window->findChild<QTableView *>(QStringLiteral("DBGrid1"));
        QVERIFY(grid);
        // Nothing has been queried yet, so the command must answer with the message and open no
        // preview.
        vt::chooseContextCommand(grid, -1, QStringLiteral("PrintGradeSheet"));
        QCOMPARE(boxes.last(), QStringLiteral("请先查询学生名单，再打印成绩单！"));
        QVERIFY(!vt::topLevel<QPrintPreviewDialog>());

        // The query is started by a clickable label, so it is looked up as a QLabel.
        vt::clickWidget(window->findChild<QLabel *>(QStringLiteral("Label20")));  // 确定
        QVERIFY(grid->model()->rowCount() > 0);
        vt::chooseContextCommand(grid, -1, QStringLiteral("PrintGradeSheet"));
        QPrintPreviewDialog *preview = nullptr;
        // The macro repeats the expression while events are processed, because the preview need
        // not be there as soon as the command returns. The assignment inside keeps the window that
        // was found.
        QTRY_VERIFY((preview = vt::topLevel<QPrintPreviewDialog>()) != nullptr);
        auto *pages = preview->findChild<QPrintPreviewWidget *>();
        QVERIFY(pages);
        // An open dialog is not enough: the page count rises above zero only when the document has
        // been laid out for the preview.
        QTRY_VERIFY(pages->pageCount() > 0);
        preview->close();
    }

    // The student home's 学生管理 menu prints the transcript while the
    // permission string allows the score query (its seventh command).
    void studentHomeMenuFollowsTheScoreQuery_data()
    {
        QTest::addColumn<QString>("permissions");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("allowed") << "11111111111111" << true;
        // Only the seventh character differs from the row above, so the result depends on this one
        // permission.
        QTest::newRow("score query disabled") << "11111101111111" << false;
    }
    void studentHomeMenuFollowsTheScoreQuery()
    {
        QFETCH(QString, permissions);
        QFETCH(bool, enabled);
        vt::MessageScript boxes;
        vt::setUser(QStringLiteral("Student"), kStudent, QStringLiteral("学生"), permissions);
        auto *window = new StudentHomeWindow;
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QAction *print = window->menu(1)->findChild<QAction *>(QStringLiteral("PrintTranscript"));
        QVERIFY(print);
        QCOMPARE(print->isEnabled(), enabled);
        // A disabled QAction ignores trigger(), so there is no preview to wait for.
        if (!enabled)
            return;
        print->trigger();
        QTRY_VERIFY(vt::topLevel<QPrintPreviewDialog>() != nullptr);
        vt::topLevel<QPrintPreviewDialog>()->close();
    }

    // The score query's context menu opens the transcript in a print preview.
    void scoreQueryOpensThePreview()
    {
        vt::MessageScript boxes;
        vt::setUser(QStringLiteral("Student"), kStudent, QStringLiteral("学生"));
        auto *window = new ScoreQueryWindow;
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto *grid = window->findChild<QTableView *>(QStringLiteral("DBGrid1"));
        QVERIFY(grid);
        vt::chooseContextCommand(grid, -1, QStringLiteral("PrintTranscript"));
        QPrintPreviewDialog *preview = nullptr;
        QTRY_VERIFY((preview = vt::topLevel<QPrintPreviewDialog>()) != nullptr);
        // ungradedRecordsPrintAsNotEntered() saves its PDF through this same action.
        QVERIFY(preview->findChild<QAction *>(QStringLiteral("SaveAsPdf")));
        QVERIFY(boxes.shown().isEmpty());
        preview->close();
    }

    // The student prints the transcript as a PDF from the score query's
    // context menu: a course not graded yet and a make-up not graded yet
    // both print 未录入 in their column; a course with a make-up or retake
    // record only prints no normal score.
    void ungradedRecordsPrintAsNotEntered()
    {
        vt::MessageScript boxes;
        const QString teacher = db->scalar(QStringLiteral("SELECT MIN(Tno) FROM VOQ_Teachers"));
        // P901 gets a normal record without a score, P902 a normal 41 and a make-up without a
        // score, P903 only a make-up record with 73.
        db->exec(QStringLiteral("INSERT INTO VOQ_Courses (Cno, Cname, Ctype, Ccredit) VALUES "
                                "('P901', '待评课程', '限选课', 2), ('P902', '补考待评', '必修课', 3), "
                                "('P903', '重修课程', '公选课', 1.5)"));
        // The empty QVariant passed for :d below stores NULL, which is what marks a record as not
        // graded.
        const QString enrol = QStringLiteral("INSERT INTO VOQ_Reports (Sno, Cno, Tno, Cyear, Csemester, Sscore, Spassed) "
                                             "VALUES (:a, :b, :c, '2010/2011', 1, :d, :e)");
        db->exec(enrol, {kStudent, QStringLiteral("P901"), teacher, QVariant(), QStringLiteral("1")});
        db->exec(enrol, {kStudent, QStringLiteral("P902"), teacher, 41, QStringLiteral("1")});
        db->exec(enrol, {kStudent, QStringLiteral("P902"), teacher, QVariant(), QStringLiteral("0")});
        db->exec(enrol, {kStudent, QStringLiteral("P903"), teacher, 73, QStringLiteral("0")});

        vt::setUser(QStringLiteral("Student"), kStudent, QStringLiteral("学生"));
        auto *window = new ScoreQueryWindow;
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        vt::chooseContextCommand(window->findChild<QTableView *>(QStringLiteral("DBGrid1")), -1,
                                 QStringLiteral("PrintTranscript"));
        QPrintPreviewDialog *preview = nullptr;
        QTRY_VERIFY((preview = vt::topLevel<QPrintPreviewDialog>()) != nullptr);
        const QString pdf = dir.filePath(QStringLiteral("ungraded.pdf"));
        // Prepared before trigger(), because the save dialog is opened and answered during that
        // call; the file is checked for right after it.
        vt::answerSaveDialog(pdf);
        preview->findChild<QAction *>(QStringLiteral("SaveAsPdf"))->trigger();
        QVERIFY(QFile::exists(pdf));
        preview->close();
        // Deleted before the text is checked, since a failed QVERIFY2 leaves the function at once
        // and would leave these rows behind. The PDF is already on disk and no longer needs them.
        db->exec(QStringLiteral("DELETE FROM VOQ_Reports WHERE Cno IN ('P901', 'P902', 'P903')"));
        db->exec(QStringLiteral("DELETE FROM VOQ_Courses WHERE Cno IN ('P901', 'P902', 'P903')"));

        const PdfText t = pdfText(pdf);
        QVERIFY(t.compact.contains(QStringLiteral("2010/2011学年第1学期")));
        // The digits run together: "341未录入" is 3 credits, normal score 41 and a make-up not
        // entered, while "1.573" is 1.5 credits and the make-up score 73 with nothing for the
        // normal one.
        for (const QString &row : {QStringLiteral("待评课程限选课2未录入"), QStringLiteral("补考待评必修课341未录入"),
                                   QStringLiteral("重修课程公选课1.573")})
            QVERIFY2(t.compact.contains(row), qPrintable(row + QLatin1Char('\n') + t.text));
        QVERIFY(boxes.shown().isEmpty());
    }
};

QTEST_MAIN(TestPrint)
#include "tst_print.moc"
