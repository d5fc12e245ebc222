// Concurrent users: two desks on one database. Desk 1 is the window under
// test on the shared connection; desk 2 is a second connection that
// writes at the worst moment, between desk 1's check and desk 1's write (the
// statement log runs desk 2's statement just before desk 1's write goes out).
// The database's keys keep the data whole; the windows say what happened.
#include "data/passwords.h"
#include "data/sessionwriter.h"
#include "grades/rosterwindow.h"
#include "records/studentrecordswindow.h"
#include "records/teacherrecordswindow.h"
#include "selection/physicaleducationwindow.h"
#include "selection/compulsoryselectionwindow.h"
#include "selection/limitedelectivewindow.h"
#include "selection/publicelectivewindow.h"
#include "shell/navigation.h"
#include "support/dbsuite.h"
#include "support/pages/rosterpage.h"
#include "support/reliability.h"
#include "support/school.h"

using namespace varnelo;
using seed::Linguist;
using seed::Me;

namespace {

const QString kEnrolOnDesk2 = QStringLiteral(
    "INSERT INTO VOQ_Reports (Sno, Cno, Tno, Tname, Cyear, Csemester, Spassed) VALUES (:a,:b,:c,:d,:e,:f,'1')");

}  // namespace

class TestConcurrency : public vt::DbSuite {
    Q_OBJECT

    std::unique_ptr<rel::Desk2> desk2;

    // The only box since the last clear was the general error report.
    bool onlyBoxIsGeneralErrorReport() const
    {
        return boxes->shown().size() == 1 && rel::isGeneralErrorReport(boxes->shown().first());
    }

private slots:
    void initTestCase() { vt::initTestProcess(); }

    void init()
    {
        openDatabase();
        seed::school(*db);
        desk2 = std::make_unique<rel::Desk2>(db->settings());
    }

    void cleanup()
    {
        vt::closeAllWindows();
        desk2.reset();
        closeDatabase();
    }

    // Two administrators add the same number at once; both pass the window's
    // duplicate check. The key lets one row in: desk 2's. Desk 1 gets the
    // window's own failure message and keeps its window.
    void sameNumberAddedOnTwoDesks_data()
    {
        QTest::addColumn<bool>("students");
        QTest::newRow("students") << true;
        QTest::newRow("teachers") << false;
    }

    void sameNumberAddedOnTwoDesks()
    {
        QFETCH(bool, students);
        const vt::RecordsPage ui = rel::openRecords(students);
        QVERIFY(ui.window()->isActiveWindow());
        const QString number = students ? QStringLiteral("2008030101") : QStringLiteral("4001");
        vt::click(ui.newButton());
        ui.fillNew(number, QStringLiteral("陈明"));

        rel::StatementLog log;
        bool desk2Added = false;
        log.before(QStringLiteral("^insert into %1").arg(ui.table()), [&] {
            const QString hash = passwords::hash(QStringLiteral("desk2"));
            desk2Added = students
                ? desk2->exec(QStringLiteral("INSERT INTO VOQ_Students VALUES (:a,:b,:c,:d,:e,:f,:g,:h,:i)"),
                              {number, QStringLiteral("第二台"), QStringLiteral("计算机学院"), QStringLiteral("软件工程"),
                               QStringLiteral("2008"), QStringLiteral("3"), QStringLiteral("男"), 19, hash})
                : desk2->exec(QStringLiteral("INSERT INTO VOQ_Teachers VALUES (:a,:b,:c,:d,:e,:f,:g,:h,:i)"),
                              {number, QStringLiteral("第二台"), QStringLiteral("男"), 30, QStringLiteral("计算机学院"),
                               QStringLiteral("软件教研室"), QStringLiteral("讲师"), 5000.0, hash});
        });
        vt::click(ui.addButton());
        QVERIFY2(desk2Added, qPrintable(desk2->lastError()));
        // The duplicate check ran before desk 2's insert, so it found nothing.
        QCOMPARE(boxes->texts(), (QStringList{QStringLiteral("确认添加？"), QStringLiteral("查找过程出错!")}));
        QCOMPARE(db->rows(QStringLiteral("SELECT %1 FROM %2 WHERE %3=:a")
                              .arg(students ? QStringLiteral("Sname") : QStringLiteral("Tname"), ui.table(), ui.key()),
                          {number}),
                 QStringList{QStringLiteral("第二台")});
        QVERIFY(ui.window()->isVisible());
        // The window goes on working.
        boxes->clear();
        const QString other = students ? seed::Classmate : QStringLiteral("1002");
        ui.clickRecord(other);
        QVERIFY(boxes->shown().isEmpty());
        QCOMPARE(ui.numberField()->text(), other);
    }

    // Two administrators change one record: desk 2's change lands between
    // desk 1's loading of the record and its 确认 (desk 1 changes the age).
    // Desk 1 overwrites nothing: it says so and shows the record as it now
    // stands; its next 确认 saves the age and keeps desk 2's change.
    void recordChangedOnTwoDesks_data()
    {
        QTest::addColumn<bool>("students");
        QTest::addColumn<QString>("desk2Statement");  // :a the number
        QTest::addColumn<QString>("field");           // shows desk 2's value after the refusal
        QTest::addColumn<QString>("desk2Value");
        QTest::newRow("student renamed") << true << "UPDATE VOQ_Students SET Sname='第二台' WHERE Sno=:a" << "Edit1"
                                         << "第二台";
        QTest::newRow("student moved to class 3") << true << "UPDATE VOQ_Students SET Sclass='3' WHERE Sno=:a"
                                                  << "Edit4" << "3";
        QTest::newRow("teacher renamed") << false << "UPDATE VOQ_Teachers SET Tname='第二台' WHERE Tno=:a" << "Edit1"
                                         << "第二台";
        QTest::newRow("teacher's wage raised") << false << "UPDATE VOQ_Teachers SET Twages=9999.5 WHERE Tno=:a"
                                               << "Edit4" << "9999.5";
        QTest::newRow("teacher's age cleared") << false << "UPDATE VOQ_Teachers SET Tage=NULL WHERE Tno=:a"
                                               << "Edit3" << "";
    }

    void recordChangedOnTwoDesks()
    {
        QFETCH(bool, students);
        QFETCH(QString, desk2Statement);
        QFETCH(QString, field);
        QFETCH(QString, desk2Value);
        const vt::RecordsPage ui = rel::openRecords(students);
        const QString number = students ? Me : QStringLiteral("1001");
        const QString age = students ? QStringLiteral("Sage") : QStringLiteral("Tage");
        const QString select =
            QStringLiteral("SELECT * FROM %1 WHERE %2=:a").arg(ui.table(), ui.key());
        ui.clickRecord(number);
        vt::click(ui.modifyButton());
        ui.ageField()->clear();
        vt::typeText(ui.ageField(), QStringLiteral("33"));

        rel::StatementLog log;
        bool desk2Changed = false;
        log.before(QStringLiteral("^update %1").arg(ui.table()),
                   [&] { desk2Changed = desk2->exec(desk2Statement, {number}); });
        vt::click(ui.saveButton());
        QVERIFY2(desk2Changed, qPrintable(desk2->lastError()));
        QCOMPARE(boxes->texts(), (QStringList{QStringLiteral("确认修改？"), QStringLiteral("记录已被修改，请重新查询")}));
        const QStringList desk2Row = db->rows(select, {number});
        QVERIFY(db->rows(QStringLiteral("SELECT %1 FROM %2 WHERE %3=:a").arg(age, ui.table(), ui.key()), {number})
                != QStringList{QStringLiteral("33")});
        // The form shows the record as desk 2 left it, ready to be changed again.
        QCOMPARE(ui.edit(field)->text(), desk2Value);
        QVERIFY(ui.saveButton()->isEnabled());

        boxes->clear();
        ui.ageField()->clear();
        vt::typeText(ui.ageField(), QStringLiteral("33"));
        vt::click(ui.saveButton());
        QCOMPARE(boxes->texts(), (QStringList{QStringLiteral("确认修改？"), QStringLiteral("修改成功!")}));
        QCOMPARE(db->rows(QStringLiteral("SELECT %1 FROM %2 WHERE %3=:a").arg(age, ui.table(), ui.key()), {number}),
                 QStringList{QStringLiteral("33")});
        if (field != QLatin1String("Edit3")) {  // desk 2's change stays
            QCOMPARE(ui.edit(field)->text(), desk2Value);
            const QStringList after = db->rows(select, {number});
            QCOMPARE(after.size(), 1);
            QVERIFY(after.first().split(QLatin1Char('|')).contains(desk2Value));
        }
    }

    // A student is enrolled on another desk between the records window's
    // check and its delete: the delete's own condition keeps the student,
    // and the window says why.
    void personEnrolledOnAnotherDeskIsNotDeleted()
    {
        const vt::RecordsPage ui = rel::openRecords(true);
        ui.clickRecord(Linguist);
        rel::StatementLog log;
        bool desk2Enrolled = false;
        log.before(QStringLiteral("^delete from VOQ_Students"), [&] {
            desk2Enrolled = desk2->exec(kEnrolOnDesk2, {Linguist, QStringLiteral("C105"), QStringLiteral("1001"),
                                                        QStringLiteral("李娜"), QStringLiteral("2008/2009"), 1});
        });
        vt::click(ui.deleteButton());
        QVERIFY2(desk2Enrolled, qPrintable(desk2->lastError()));
        QCOMPARE(boxes->texts(),
                 (QStringList{QStringLiteral("确认删除该学生（2006020101 王芳）所有信息？"),
                              QStringLiteral("该学生尚有1条选课或成绩记录，成绩不随学生信息删除，未删除任何信息！")}));
        QCOMPARE(db->count(QStringLiteral("SELECT COUNT(*) FROM VOQ_Students WHERE Sno=:a"), {Linguist}), 1);
        QCOMPARE(db->count(QStringLiteral("SELECT COUNT(*) FROM VOQ_Reports WHERE Sno=:a"), {Linguist}), 1);
    }

    // A student enrols in the same course on two desks at once: the window's
    // check passes on both, the insert's own condition lets one in.
    void sameCourseChosenOnTwoDesks_data()
    {
        QTest::addColumn<WindowKind>("window");
        QTest::addColumn<QString>("course");
        QTest::addColumn<QString>("cno");
        QTest::addColumn<QString>("teacher");
        QTest::addColumn<QString>("tno");
        QTest::newRow("limited") << WindowKind::Limited << "软件测试" << "C201" << "赵强" << "1002";
        QTest::newRow("public") << WindowKind::Public << "音乐欣赏" << "C301" << "陈静" << "2001";
        QTest::newRow("physical") << WindowKind::PhysicalEducation << "篮球" << "C401" << "刘洋" << "3001";
    }

    void sameCourseChosenOnTwoDesks()
    {
        QFETCH(WindowKind, window);
        QFETCH(QString, course);
        QFETCH(QString, cno);
        QFETCH(QString, teacher);
        QFETCH(QString, tno);
        seed::loginAsMe();
        vt::SelectionPage ui{openWindow(window, true)};
        ui.pressOk();
        ui.clickOffering(course, teacher);

        rel::StatementLog log;
        bool desk2Enrolled = false;
        log.before(QStringLiteral("^insert into VOQ_Reports"), [&] {
            desk2Enrolled = desk2->exec(kEnrolOnDesk2, {Me, cno, tno, teacher, QStringLiteral("2008/2009"), 1});
        });
        ui.choose();
        QVERIFY2(desk2Enrolled, qPrintable(desk2->lastError()));
        QCOMPARE(boxes->shown().size(), 1);
        // The insert holds the window's rule itself: it writes nothing and says so.
        QCOMPARE(boxes->last(), window == WindowKind::PhysicalEducation
                                    ? QStringLiteral("对不起，您已经选择一门体育课，要重新选择，请删除原体育课！")
                                    : QStringLiteral("对不起，您已经选择该课程，要重新选择，请删除原记录！"));
        QCOMPARE(db->count(QStringLiteral("SELECT COUNT(*) FROM VOQ_Reports WHERE Sno=:a AND Cno=:b AND Cyear='2008/2009' "
                                          "AND Csemester=1"),
                           {Me, cno}),
                 1);
        // The window goes on: 确定 lists the course once, and choosing it
        // again is refused by the window itself.
        boxes->clear();
        ui.pressOk();
        QCOMPARE(ui.courseNames(), QStringList{course});
        ui.clickOffering(course, teacher);
        ui.choose();
        QCOMPARE(boxes->shown().size(), 1);
        QVERIFY(!onlyBoxIsGeneralErrorReport());
    }

    // Two different PE courses chosen in one term on two desks at once: the
    // other desk's row slips in between the window's check and its insert.
    // The insert holds the rule itself, so it writes nothing and the student
    // is told; one PE course stays.
    void twoPhysicalCoursesChosenOnTwoDesks()
    {
        seed::loginAsMe();
        vt::SelectionPage ui{openWindow(WindowKind::PhysicalEducation, true)};
        ui.pressOk();
        ui.clickOffering(QStringLiteral("篮球"), QStringLiteral("刘洋"));
        rel::StatementLog log;
        bool desk2Enrolled = false;
        log.before(QStringLiteral("^insert into VOQ_Reports"), [&] {
            desk2Enrolled = desk2->exec(kEnrolOnDesk2, {Me, QStringLiteral("C402"), QStringLiteral("3001"),
                                                        QStringLiteral("刘洋"), QStringLiteral("2008/2009"), 1});
        });
        ui.choose();
        QVERIFY2(desk2Enrolled, qPrintable(desk2->lastError()));
        const int peRows = db->count(QStringLiteral(
            "SELECT COUNT(*) FROM VOQ_Reports, VOQ_Courses WHERE Sno=:a AND VOQ_Courses.Cno=VOQ_Reports.Cno AND "
            "Cyear='2008/2009' AND Csemester=1 AND Ctype=:b"),
            {Me, QStringLiteral("体育课")});
        QCOMPARE(peRows, 1);
        QCOMPARE(db->count(QStringLiteral("SELECT COUNT(*) FROM VOQ_Reports WHERE Sno=:a AND Cno='C401'"), {Me}), 0);
        QCOMPARE(db->count(QStringLiteral("SELECT COUNT(*) FROM VOQ_Reports WHERE Sno=:a AND Cno='C402'"), {Me}), 1);
        QVERIFY(boxes->texts().contains(QStringLiteral("对不起，您已经选择一门体育课，要重新选择，请删除原体育课！")));
    }

    // The compulsory window enrols at opening; opened on two desks at once,
    // both find a course missing and both insert it. The key keeps one row;
    // desk 1 reports the refusal at opening, and its next term choice enrols
    // what it had not reached. Every course once.
    void compulsoryWindowOpenedOnTwoDesks()
    {
        seed::loginAsMe();
        rel::StatementLog log;
        bool desk2Enrolled = false;
        log.before(QStringLiteral("^insert into VOQ_Reports"), [&] {
            desk2Enrolled = desk2->exec(
                QStringLiteral("INSERT INTO VOQ_Reports (Sno, Cno, Cyear, Csemester, Spassed) VALUES (:a,:b,:c,:d,'1')"),
                {Me, QStringLiteral("C101"), QStringLiteral("2008/2009"), 1});
        });
        vt::SelectionPage ui{openWindow(WindowKind::Compulsory, true)};
        QVERIFY2(desk2Enrolled, qPrintable(desk2->lastError()));
        QVERIFY(onlyBoxIsGeneralErrorReport());
        QVERIFY(ui.window()->isVisible());

        boxes->clear();
        ui.chooseTerm(QStringLiteral("2008/2009(1)"));
        QVERIFY(boxes->shown().isEmpty());
        QCOMPARE(seed::rowsOf(*db, Me),
                 (QStringList{"C101|||||2008/2009|1||1", "C102|||||2008/2009|1||1", "C103|||||2008/2009|1||1"}));
    }

    // Two desks grade the same enrolment row at once (the course's teacher at
    // two desks, or a colleague entering the same sheet). A score written in
    // between is overwritten: the last write wins, and the grid shows it after
    // 确定. A row marked as a make-up in between is no longer the row desk 1
    // listed: desk 1 writes nothing and says so.
    void twoDesksGradeTheSameRow_data()
    {
        QTest::addColumn<QString>("desk2Statement");
        QTest::addColumn<QString>("stored");  // score|flag after desk 1's 录入
        QTest::addColumn<QString>("message");
        QTest::newRow("score only") << "UPDATE VOQ_Reports SET Sscore=70 WHERE Sno=:a AND Cno='C101'"
                                    << "85|1" << "学生成绩录入成功！";
        QTest::newRow("marked as make-up") << "UPDATE VOQ_Reports SET Sscore=70, Spassed='0' WHERE Sno=:a AND Cno='C101'"
                                           << "70|0" << "学生成绩录入失败，该记录已被修改，请重新查询！";
    }

    void twoDesksGradeTheSameRow()
    {
        QFETCH(QString, desk2Statement);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        vt::addEnrolment(*db, {Me, "C101", "2008/2009", 1, "1001", "李娜", "R1", "一教A101"});
        vt::setUser(QStringLiteral("Teacher"), QStringLiteral("1001"), QStringLiteral("李娜"));
        vt::RosterPage ui{openWindow(WindowKind::Roster, true)};
        ui.listRoster();
        ui.clickStudent(Me);
        vt::typeText(ui.scoreField(), QStringLiteral("85"));

        // Desk 2's client names its teacher to its session, as every desk does before it grades.
        tellSession(QSqlDatabase::database(QStringLiteral("desk2"), false),
                    SessionWriter{QStringLiteral("Teacher"), QStringLiteral("1001"), QStringLiteral("desk-2")});
        rel::StatementLog log;
        bool desk2Graded = false;
        log.before(QStringLiteral("^update VOQ_Reports"), [&] { desk2Graded = desk2->exec(desk2Statement, {Me}); });
        vt::click(ui.enterButton());
        QVERIFY2(desk2Graded, qPrintable(desk2->lastError()));
        QCOMPARE(boxes->texts(), QStringList{message});
        QCOMPARE(db->rows(QStringLiteral("SELECT Sscore, Spassed FROM VOQ_Reports WHERE Sno=:a AND Cno='C101'"), {Me}),
                 QStringList{stored});
        ui.listRoster();
        QCOMPARE(ui.scores().value(ui.studentNumbers().indexOf(Me)), stored.section(QLatin1Char('|'), 0, 0));
    }

    // Another desk holds the SQLite file's write lock: the change waits a
    // short while, then the general error report says in the program's words
    // that the database is busy and to try again; once the other desk is
    // done, the same button writes.
    void writeLockHeldOnAnotherDesk()
    {
        if (vt::onPostgres())
            QSKIP("the SQLite file's write lock");
        const vt::RecordsPage ui = rel::openRecords(true);
        ui.clickRecord(seed::Classmate);
        vt::click(ui.modifyButton());
        vt::paste(ui.nameField(), QStringLiteral("新名字"));
        QVERIFY(desk2->exec(QStringLiteral("BEGIN IMMEDIATE")));
        boxes->clear();
        vt::click(ui.saveButton());
        QCOMPARE(boxes->shown().size(), 2);
        QCOMPARE(boxes->texts().first(), QStringLiteral("确认修改？"));
        QVERIFY(rel::isGeneralErrorReport(boxes->shown().at(1)));
        QVERIFY2(boxes->last().startsWith(databaseBusyNotice()), qPrintable(boxes->last()));

        QVERIFY(desk2->exec(QStringLiteral("ROLLBACK")));
        boxes->clear();
        vt::click(ui.saveButton());
        QCOMPARE(boxes->texts(), (QStringList{QStringLiteral("确认修改？"), QStringLiteral("修改成功!")}));
        QCOMPARE(db->scalar(QStringLiteral("SELECT Sname FROM VOQ_Students WHERE Sno=:a"), {seed::Classmate}),
                 QStringLiteral("新名字"));
    }

    // The student lists the courses of the term on desk 1; desk 2 then
    // chooses the course (a PE course) for the same student. Desk 1's choice
    // of another offering is refused, and desk 1's listing then shows what
    // desk 2 chose, without a press on 确定. Desk 2's row is the only one.
    void refusedDeskListsTheOtherDesksChoice_data()
    {
        QTest::addColumn<WindowKind>("window");
        QTest::addColumn<QString>("course");      // desk 1 clicks its offering by
        QTest::addColumn<QString>("teacher");
        QTest::addColumn<QString>("desk2Sql");    // desk 2's choice, :a the student
        QTest::addColumn<QString>("desk2Course"); // what desk 1 lists afterwards
        QTest::addColumn<QString>("desk2Teacher");
        QTest::addColumn<QString>("refusal");
        const QString sameCourse = QStringLiteral("对不起，您已经选择该课程，要重新选择，请删除原记录！");
        const auto enrol = [](const char *cno, const char *tno, const char *tname) {
            return QStringLiteral("INSERT INTO VOQ_Reports (Sno, Cno, Tno, Tname, Cyear, Csemester, Spassed) "
                                  "VALUES (:a, '%1', '%2', '%3', '2008/2009', 1, '1')")
                .arg(QLatin1String(cno), QLatin1String(tno), QString::fromUtf8(tname));
        };
        QTest::newRow("compulsory") << WindowKind::Compulsory << "高等数学" << "李娜"
                                    << QStringLiteral("UPDATE VOQ_Reports SET Tno='1002', Tname='赵强', Clno='R2', "
                                                      "Clname='二教B202' WHERE Sno=:a AND Cno='C101' AND "
                                                      "Cyear='2008/2009' AND Csemester=1")
                                    << "高等数学" << "赵强" << sameCourse;
        QTest::newRow("limited") << WindowKind::Limited << "软件测试" << "李娜" << enrol("C201", "1002", "赵强")
                                 << "软件测试" << "赵强" << sameCourse;
        QTest::newRow("public") << WindowKind::Public << "音乐欣赏" << "陈静" << enrol("C301", "1002", "赵强")
                                << "音乐欣赏" << "赵强" << sameCourse;
        QTest::newRow("physical") << WindowKind::PhysicalEducation << "篮球" << "刘洋" << enrol("C402", "3001", "刘洋")
                                  << "游泳" << "刘洋"
                                  << QStringLiteral("对不起，您已经选择一门体育课，要重新选择，请删除原体育课！");
    }
    void refusedDeskListsTheOtherDesksChoice()
    {
        QFETCH(WindowKind, window);
        QFETCH(QString, course);
        QFETCH(QString, teacher);
        QFETCH(QString, desk2Sql);
        QFETCH(QString, desk2Course);
        QFETCH(QString, desk2Teacher);
        QFETCH(QString, refusal);
        const int listedTeacher = 4;  // 授课教师 in every listing
        auto listing = [](const vt::SelectionPage &ui) {
            QStringList rows;
            const QStringList courses = ui.courseNames();
            const QStringList teachers = vt::columnTexts(ui.courses(), listedTeacher);
            for (int r = 0; r < courses.size(); ++r)
                rows << courses[r] + QLatin1Char('|') + teachers[r];
            return rows;
        };
        seed::loginAsMe();
        vt::SelectionPage ui{openWindow(window, true)};
        ui.pressOk();
        const QString desk2Row = desk2Course + QLatin1Char('|') + desk2Teacher;
        QVERIFY(!listing(ui).contains(desk2Row));
        if (window == WindowKind::Compulsory) {
            vt::SelectionPage::clickRow(ui.courses(), course);  // lists the course's offerings
            vt::SelectionPage::clickRow(ui.offerings(), teacher, 1);
        } else {
            ui.clickOffering(course, teacher);
        }
        const QStringList before = seed::rowsOf(*db, Me);

        QVERIFY2(desk2->exec(desk2Sql, {Me}), qPrintable(desk2->lastError()));
        const QStringList chosenOnDesk2 = seed::rowsOf(*db, Me);
        QVERIFY(chosenOnDesk2 != before);
        boxes->clear();
        ui.choose();
        QCOMPARE(boxes->texts(), QStringList{refusal});
        QCOMPARE(seed::rowsOf(*db, Me), chosenOnDesk2);
        QVERIFY2(listing(ui).contains(desk2Row), qPrintable(listing(ui).join(QLatin1Char(','))));
        QVERIFY(!listing(ui).contains(course + QLatin1Char('|') + teacher));
    }
};

QTEST_MAIN(TestConcurrency)
#include "tst_reliability_concurrency.moc"
