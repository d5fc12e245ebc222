// Personal database accounts (PostgreSQL): the client with accounts=personal in
// its settings file, where each person logs in to the server as their own
// role and the server decides what they may read and change. The accounts
// are made as the README has the office make them (varnelo-admin accounts,
// then passwd). PostgreSQL only: skipped on SQLite.
#include "data/connection.h"
#include "data/dberror.h"
#include "data/query.h"
#include "data/standbyreads.h"
#include "grades/scorehistorywindow.h"
#include "grades/scorestatisticswindow.h"
#include "shell/loginwindow.h"
#include "shell/mainframe.h"
#include "shell/navigation.h"
#include "support/dbsuite.h"
#include "support/files.h"
#include "support/fixture.h"
#include "support/pages/changepasswordpage.h"
#include "support/pages/loginpage.h"
#include "support/personwindows.h"
#include "support/pages/recordspage.h"
#include "support/pages/rosterpage.h"
#include "support/pages/scorequerypage.h"
#include "support/pages/selectionpage.h"
#include "support/reliability.h"
#include "support/seed.h"
#include "support/programs.h"
#include "support/serversession.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QTableWidget>
#include <QScopeGuard>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <array>

using namespace varnelo;

namespace {

// One person as the login list, varnelo-admin and the tables each know them. item and name hold
// Chinese text and are read with fromUtf8; the other fields are plain ASCII and go through
// QLatin1String.
struct Person {
    const char *item;  // the login list's item
    const char *role;  // varnelo-admin's word
    const char *account;
    const char *password;
    const char *code;  // VOQ_Users.Usertype
    const char *name;
};

// These passwords are set by the passwd command in init, so they belong to the database roles and
// not to the records that the fixture adds.
const Person kStudent{"学生", "student", "2006010101", "Stud-pw1", "Student", "张伟"};
const Person kTeacher{"教师", "teacher", "1001", "Teach-pw1", "Teacher", "李娜"};
const Person kManager{"管理员", "manager", "admin", "Admin-pw1", "Manager", "王强"};

// The person's own connection to the server, with their database password.
std::unique_ptr<ServerSession> sessionOf(const DatabaseSettings &server, const Person &p)
{
    return std::make_unique<ServerSession>(
        server, personRoleName(*roleFromCode(QLatin1String(p.code)), QLatin1String(p.account)), QLatin1String(p.password));
}

}  // namespace

class TestPersonalAccounts : public vt::DbSuite {
    Q_OBJECT

    QTemporaryDir m_home;

    // --- the office's side: varnelo-admin as the owner of the tables ---

    void runAdmin(const QStringList &arguments, const QString &input = {})
    {
        const vt::ProgramRun admin = vt::runAdminOn(db->settings(), arguments, {.input = input.toUtf8(), .timeoutMs = -1});
        QVERIFY2(admin.status == 0, qPrintable(admin.err));
    }
    // What the owner's own connection reads or writes (the shared connection
    // is the person's).
    QString ownerScalar(const QString &sql) { return ownerValue(db->settings(), sql); }

    // --- the desk's side: the settings file at the path the README names ---

    void useDeskSettings(int port, const QByteArray &moreLines = {})
    {
        DatabaseSettings desk = db->settings();
        desk.port = port;
        desk.personalAccounts = true;
        vt::writeSettingsFile(m_home.filePath(QStringLiteral("config")),
                              vt::databaseGroup(desk) + QString::fromUtf8(moreLines));
        connection().useClientSettings(SettingsFiles::client());
        QVERIFY2(connection().settingsProblem().isEmpty(), qPrintable(connection().settingsProblem()));
        QVERIFY(connection().personalAccounts());
    }

    LoginWindow *logIn(const Person &p, const QString &password)
    {
        auto *login = LoginWindow::instance();
        if (!login) {
            login = new LoginWindow;
            login->show();
        }
        vt::LoginPage{login}.logIn(QString::fromUtf8(p.item), QLatin1String(p.account), password);
        return login;
    }
    void logOut()
    {
        MainFrame *frame = vt::topLevel<MainFrame>();
        QVERIFY(frame);
        frame->close();  // the question is answered yes
    }
    // Courses and offerings beside init()'s for the enrolment rules: c4 a
    // compulsory course offered to the student's speciality in 2009/2010(1)
    // by 1001 in R1, c5 a limited elective offered to it by 1002 in R1, c6 a
    // limited elective of another speciality, c7 physical education by 1002.
    void addOfferingsForStudents()
    {
        ownerScalar(QStringLiteral("INSERT INTO VOQ_Classrooms VALUES ('R2', '二教', 'B', '201', 60)"));
        ownerScalar(QStringLiteral("INSERT INTO VOQ_Courses VALUES ('c4', '软件工程导论', '必修课', 3), "
                                   "('c5', 'Java程序设计', '限选课', 2), ('c6', '经济法', '限选课', 2), ('c7', '篮球', '体育课', 1)"));
        ownerScalar(QStringLiteral("INSERT INTO VOQ_Arrangecourses VALUES "
                                   "('c4', '1001', 'R1', '计算机学院', '软件工程', '2009/2010', 1), "
                                   "('c5', '1002', 'R1', '计算机学院', '软件工程', '2009/2010', 1), "
                                   "('c6', '1002', 'R1', '经济管理学院', '会计学', '2009/2010', 1), "
                                   "('c7', '1002', NULL, '体育教学部', '体育', '2008/2009', 2)"));
    }
    static bool connectionOpensWithoutLogin()
    {
        try {
            connection().database();
            return true;
        } catch (const DbError &) {
            return false;
        }
    }

private slots:
    void initTestCase()
    {
        vt::initTestProcess();
        // A skip in initTestCase skips all the tests of the class, so init does not run on SQLite.
        if (!vt::onPostgres())
            QSKIP("personal database accounts are PostgreSQL's");
        // Both variables are set before init writes and loads the settings. The second one names a
        // folder that is not created, so a configuration installed on the machine does not mix in.
        qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_CONFIG_DIRS", m_home.filePath(QStringLiteral("none")).toUtf8());
    }

    void init()
    {
        openDatabase();
        db->addUsers();
        db->addStudent(QLatin1String(kStudent.account), QString::fromUtf8(kStudent.name), QStringLiteral("计算机学院"),
                       QStringLiteral("软件工程"), QStringLiteral("2006"), QStringLiteral("1"));
        db->addStudent(QStringLiteral("2006010102"), QStringLiteral("王芳"), QStringLiteral("计算机学院"),
                       QStringLiteral("软件工程"), QStringLiteral("2006"), QStringLiteral("1"), QStringLiteral("女"));
        db->addTeacher(QLatin1String(kTeacher.account), QString::fromUtf8(kTeacher.name), QStringLiteral("计算机学院"),
                       QStringLiteral("软件教研室"));
        db->addTeacher(QStringLiteral("1002"), QStringLiteral("赵磊"), QStringLiteral("计算机学院"),
                       QStringLiteral("软件教研室"));
        db->addManager(QLatin1String(kManager.account), QString::fromUtf8(kManager.name));
        vt::addCourse(*db, {"c1", "数据结构", "必修课", 4});
        vt::addCourse(*db, {"c2", "操作系统", "必修课", 3});
        vt::addCourse(*db, {"c3", "音乐欣赏", "公选课", 1});
        vt::addClassroom(*db, {"R1", "一教", "A", "101", 120});
        vt::addOffering(*db, {"c1", "1001", "", "计算机学院", "软件工程", "2008/2009", 1});
        vt::addOffering(*db, {"c2", "1002", "", "计算机学院", "软件工程", "2008/2009", 1});
        vt::addOffering(*db, {"c3", "1002", "R1", "计算机学院", "软件工程", "2008/2009", 1});
        vt::addEnrolment(*db, {"2006010101", "c1", "2008/2009", 1, "1001", "李娜"});
        vt::addEnrolment(*db, {.student = "2006010102", .course = "c1", .year = "2008/2009", .semester = 1,
                               .teacher = "1001", .teacherName = "李娜", .score = 75});
        vt::addEnrolment(*db, {.student = "2006010101", .course = "c2", .year = "2008/2009", .semester = 1,
                               .teacher = "1002", .teacherName = "赵磊", .score = 81});
        runAdmin({QStringLiteral("accounts"), QStringLiteral("--passwords-file"), m_home.filePath(QStringLiteral("initial.csv"))});
        for (const Person *p : {&kStudent, &kTeacher, &kManager})
            runAdmin({QStringLiteral("passwd"), QLatin1String(p->role), QLatin1String(p->account)},
                     QLatin1String(p->password) + QLatin1Char('\n'));
        useDeskSettings(db->settings().port);
    }

    void cleanup()
    {
        closeDatabase();
    }

    // The number is an index into the array of people in the test, so both must keep the order
    // student, teacher, administrator.
    void logInAndOutAsEachPerson_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("student") << 0;
        QTest::newRow("teacher") << 1;
        QTest::newRow("administrator") << 2;
    }
    void logInAndOutAsEachPerson()
    {
        QFETCH(int, which);
        const Person &p = *std::array{&kStudent, &kTeacher, &kManager}[which];
        QVERIFY(!connectionOpensWithoutLogin());  // the desk holds no database account
        LoginWindow *login = logIn(p, QLatin1String(p.password));
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("登录成功!")});
        QCOMPARE(vt::user().name, QString::fromUtf8(p.name));
        QCOMPARE(ownerScalar(QStringLiteral("SELECT Userstate FROM VOQ_Users WHERE Usertype = '%1'").arg(QLatin1String(p.code))),
                 QStringLiteral("1"));
        // Counts the server's sessions under the person's role name, a letter for the role
        // followed by the account, as in s2006010101. One session means that the client works as
        // this person and opened no second connection.
        QCOMPARE(ownerScalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE usename = '%1'")
                                 .arg(personRoleName(*roleFromCode(QLatin1String(p.code)), QLatin1String(p.account)))),
                 QStringLiteral("1"));
        logOut();
        QVERIFY(login->isVisible());
        QCOMPARE(ownerScalar(QStringLiteral("SELECT Userstate FROM VOQ_Users WHERE Usertype = '%1'").arg(QLatin1String(p.code))),
                 QStringLiteral("0"));
        QVERIFY(!connectionOpensWithoutLogin());  // the person's connection ended with the session
    }

    void refusalsAndAnUnreachableServer()
    {
        // The server itself turns this password down, and the person must see the ordinary
        // message, not an error report.
        LoginWindow *login = logIn(kStudent, QStringLiteral("wrong"));
        QCOMPARE(boxes->last(), QStringLiteral("账户或密码错误，请检查……!"));
        QVERIFY(login->isVisible());
        // A record added after the accounts were made has no role yet.
        ownerScalar(QStringLiteral("INSERT INTO VOQ_Students VALUES ('2006010109', '新生', '计算机学院', '软件工程', "
                                   "'2006', '1', '男', 20, '')"));
        // logIn reads the item and the account alone, so the other fields are fillers. The refusal
        // is the same as for a wrong password, although the record exists.
        logIn({"学生", "student", "2006010109", "", "Student", ""}, QStringLiteral("123456"));
        QCOMPARE(boxes->last(), QStringLiteral("账户或密码错误，请检查……!"));
        // A server that does not answer is an error, not a refusal.
        useDeskSettings(1);
        const int shown = boxes->shown().size();
        logIn(kStudent, QLatin1String(kStudent.password));
        QCOMPARE(boxes->shown().size(), shown + 1);
        QCOMPARE(boxes->shown().last().icon, QMessageBox::Critical);
        QVERIFY(login->isVisible());
    }

    void passwordChangedThroughTheDialog()
    {
        logIn(kStudent, QLatin1String(kStudent.password));
        QCOMPARE(boxes->last(), QStringLiteral("登录成功!"));
        QWidget *dialog = openWindow(WindowKind::ChangePassword, true);
        QVERIFY(dialog);
        const vt::ChangePasswordPage page{dialog};
        page.change(QStringLiteral("not-it"), QStringLiteral("N3w-pass"), QStringLiteral("N3w-pass"));
        QCOMPARE(boxes->last(), QStringLiteral("对不起，您输入的原密码错误，请重新输入！"));
        vt::typeText(page.oldPasswordField(), QLatin1String(kStudent.password));
        vt::click(page.changeButton());
        QCOMPARE(boxes->last(), QStringLiteral("密码修改成功！"));
        dialog->close();
        logOut();
        logIn(kStudent, QLatin1String(kStudent.password));
        QCOMPARE(boxes->last(), QStringLiteral("账户或密码错误，请检查……!"));
        logIn(kStudent, QStringLiteral("N3w-pass"));
        QCOMPARE(boxes->last(), QStringLiteral("登录成功!"));
    }

    // Every window a person works with opens and fills on their own
    // connection without a message: no statement of theirs asks the server
    // for what their group may not read.
    void everyWindowOfEachPersonOpens_data() { vt::addEachPersonsWindows(); }
    void everyWindowOfEachPersonOpens()
    {
        QFETCH(int, which);
        QFETCH(QList<int>, kinds);
        const Person &p = *std::array{&kStudent, &kTeacher, &kManager}[which];
        logIn(p, QLatin1String(p.password));
        QCOMPARE(boxes->last(), QStringLiteral("登录成功!"));
        vt::openEachWindow(kinds, *boxes);
    }

    // A student reads only their own enrolment rows, yet the seats an
    // offering has taken count every desk's, and with seat limits enforced
    // (varnelo-admin seats enforce) a full offering is refused.
    void seatsCountEveryDesksRows()
    {
        ownerScalar(QStringLiteral("INSERT INTO VOQ_Reports (Sno, Cno, Tno, Tname, Clno, Clname, Cyear, Csemester, Spassed) "
                                   "VALUES ('2006010102', 'c3', '1002', '赵磊', 'R1', '一教A101', '2008/2009', 1, '1')"));
        ownerScalar(QStringLiteral("UPDATE VOQ_Classrooms SET CLcontainer = 1 WHERE Clno = 'R1'"));
        runAdmin({QStringLiteral("seats"), QStringLiteral("enforce")});
        logIn(kStudent, QLatin1String(kStudent.password));
        boxes->clear();
        QWidget *electives = openWindow(WindowKind::Public, false);
        QVERIFY(electives);
        const vt::SelectionPage electivesPage{electives};
        electivesPage.pressOk();
        QTableView *offerings = electivesPage.offerings();
        QCOMPARE(vt::columnTexts(offerings, vt::headerTexts(offerings).indexOf(QStringLiteral("已选人数"))),
                 QStringList{QStringLiteral("1")});
        vt::clickCell(offerings, 0);
        electivesPage.choose();
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("该教学班已满（容纳人数 1），请选择其他教师或教室！")});
        QCOMPARE(ownerScalar(QStringLiteral("SELECT COUNT(*) FROM VOQ_Reports WHERE Cno = 'c3'")), QStringLiteral("1"));
        electives->close();
        logOut();
    }

    // Each person's windows on their own connection: what the server lets
    // them see and change is what the windows show and write.
    void windowsWorkForTheirPerson()
    {
        // The student's score query lists their own grades only.
        logIn(kStudent, QLatin1String(kStudent.password));
        QWidget *query = openWindow(WindowKind::ScoreQuery, false);
        QVERIFY(query);
        const vt::ScoreQueryPage queryPage{query};
        vt::chooseItem(queryPage.termBox(), QStringLiteral("2008/2009(1)"));
        queryPage.chooseCourses(QStringLiteral("全部课程"));
        queryPage.listScores();
        QCOMPARE(queryPage.gradesGrid()->model()->rowCount(), 2);
        query->close();
        // Every teacher's public record, never a wage.
        QWidget *teachers = openWindow(WindowKind::TeacherRecords, false);
        QVERIFY(teachers);
        const vt::RecordsPage teacherPage{teachers};
        QTableView *teacherGrid = teacherPage.grid();
        QCOMPARE(vt::columnTexts(teacherGrid, 0), (QStringList{QStringLiteral("1001"), QStringLiteral("1002")}));
        const int shown = boxes->shown().size();
        vt::clickCell(teacherGrid, 1);
        QCOMPARE(boxes->shown().size(), shown);  // no error report
        QCOMPARE(teacherPage.nameField()->text(), QStringLiteral("赵磊"));
        teachers->close();
        // A public elective chosen and dropped again: the student's own row, without a score.
        QWidget *electives = openWindow(WindowKind::Public, false);
        QVERIFY(electives);
        const vt::SelectionPage electivesPage{electives};
        electivesPage.pressOk();
        QTableView *offerings = electivesPage.offerings();
        QCOMPARE(vt::columnTexts(offerings, 0), QStringList{QStringLiteral("音乐欣赏")});
        vt::clickCell(offerings, 0);
        electivesPage.choose();
        const QString enrolled = QStringLiteral("SELECT COUNT(*) FROM VOQ_Reports WHERE Sno = '2006010101' AND Cno = 'c3'");
        QCOMPARE(ownerScalar(enrolled), QStringLiteral("1"));
        QTableView *chosen = electivesPage.courses();
        vt::clickCell(chosen, vt::columnTexts(chosen, 0).indexOf(QStringLiteral("音乐欣赏")));
        electivesPage.remove();
        QCOMPARE(ownerScalar(enrolled), QStringLiteral("0"));
        electives->close();
        logOut();

        // The teacher lists the students of their own course and grades one.
        logIn(kTeacher, QLatin1String(kTeacher.password));
        QWidget *roster = openWindow(WindowKind::Roster, false);
        QVERIFY(roster);
        const vt::RosterPage rosterPage{roster};
        rosterPage.listRoster();
        QTableView *students = rosterPage.rosterGrid();
        QCOMPARE(students->model()->rowCount(), 2);  // c1's two students, not c2's
        vt::clickCell(students, 0);
        rosterPage.enterScore(QStringLiteral("88"));
        QCOMPARE(ownerScalar(QStringLiteral("SELECT Sscore FROM VOQ_Reports WHERE Sno = '2006010101' AND Cno = 'c1'")),
                 QStringLiteral("88"));
        QCOMPARE(ownerScalar(QStringLiteral("SELECT Haccount FROM VOQ_ScoreHistory WHERE Sno = '2006010101'")),
                 QStringLiteral("1001"));
        // The history of the row just graded, read through the teacher's policy.
        vt::chooseContextCommand(students, 0, QStringLiteral("HistoryAction"));  // 成绩修改记录
        auto *history = vt::topLevel<ScoreHistoryWindow>();
        QVERIFY(history);
        QCOMPARE(history->findChild<QTableView *>()->model()->rowCount(), 1);
        history->close();
        roster->close();
        logOut();

        // The administrator adds a student, gives them a new password and
        // deletes them: the student's database role follows each step.
        logIn(kManager, QLatin1String(kManager.password));
        QWidget *records = openWindow(WindowKind::StudentRecords, false);
        QVERIFY(records);
        const vt::RecordsPage recordsPage{records};
        vt::click(recordsPage.newButton());
        recordsPage.nameField()->setText(QStringLiteral("陈明"));
        vt::typeText(recordsPage.numberField(), QStringLiteral("2008030101"));
        vt::click(recordsPage.sexButton(QStringLiteral("女")));
        vt::typeText(recordsPage.ageField(), QStringLiteral("19"));
        vt::typeText(recordsPage.classField(), QStringLiteral("3"));
        vt::chooseItem(recordsPage.collegeBox(), QStringLiteral("计算机学院"));
        vt::chooseItem(recordsPage.yearBox(), QStringLiteral("2008"));
        vt::chooseItem(recordsPage.unitBox(), QStringLiteral("软件工程"));
        vt::typeText(recordsPage.passwordField(), QStringLiteral("First-pw1"));
        vt::click(recordsPage.addButton());
        QCOMPARE(boxes->last(), QStringLiteral("添加学生成功!"));
        QVERIFY(connection().acceptsLogin(QStringLiteral("s2008030101"), QStringLiteral("First-pw1")));
        QCOMPARE(ownerScalar(QStringLiteral("SELECT Spassword FROM VOQ_Students WHERE Sno = '2008030101'")), QString());

        QTableView *grid = recordsPage.grid();
        QCOMPARE(vt::columnTexts(grid, 0).last(), QStringLiteral("2008030101"));
        vt::clickCell(grid, grid->model()->rowCount() - 1);
        vt::click(recordsPage.modifyButton());
        vt::typeText(recordsPage.passwordField(), QStringLiteral("Second-pw2"));
        vt::click(recordsPage.saveButton());
        QCOMPARE(boxes->last(), QStringLiteral("修改成功!"));
        QVERIFY(connection().acceptsLogin(QStringLiteral("s2008030101"), QStringLiteral("Second-pw2")));
        QVERIFY(!connection().acceptsLogin(QStringLiteral("s2008030101"), QStringLiteral("First-pw1")));

        vt::clickCell(grid, grid->model()->rowCount() - 1);
        vt::click(recordsPage.deleteButton());
        QCOMPARE(boxes->last(), QStringLiteral("删除成功！"));
        QCOMPARE(ownerScalar(QStringLiteral("SELECT COUNT(*) FROM pg_roles WHERE rolname = 's2008030101'")), QStringLiteral("0"));
        // A student with enrolments keeps both record and role.
        QCOMPARE(ownerScalar(QStringLiteral("SELECT COUNT(*) FROM pg_roles WHERE rolname = 's2006010101'")), QStringLiteral("1"));
    }

    // What each person may do on a connection of their own (psql with their
    // password), whatever the client would send, each statement in a
    // transaction rolled back: refused by the server, run on no row (the
    // row-level policies hide the rows), or acting on a row.
    void theServerHoldsTheRules_data()
    {
        QTest::addColumn<int>("who");  // 0 student, 1 teacher, 2 administrator
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("outcome");
        const auto add = [](const char *name, int who, const QString &sql, Outcome outcome) {
            QTest::newRow(name) << who << sql << int(outcome);
        };
        const QString planted = QStringLiteral(
            "INSERT INTO VOQ_ScoreHistory (Sno, Cno, Cyear, Csemester, Spassed, Hold, Hnew, Hrole, Haccount, Hwhen, Hhost) "
            "VALUES ('2006010101', 'c1', '2008/2009', 1, '1', NULL, 100, 'Manager', 'admin', 0, 'anywhere')");
        // The history of grades: written by the database alone.
        add("teacher grades own row", 1, QStringLiteral("UPDATE VOQ_Reports SET Sscore = 90 WHERE Cno = 'c1' AND Sno = '2006010101'"),
            Acts);
        add("teacher grades another teacher's row", 1, QStringLiteral("UPDATE VOQ_Reports SET Sscore = 90 WHERE Cno = 'c2'"), NoRow);
        add("teacher plants a history row", 1, planted, Refused);
        add("student plants a history row", 0, planted, Refused);
        add("administrator plants a history row", 2, planted, Refused);
        add("teacher rewrites history", 1, QStringLiteral("UPDATE VOQ_ScoreHistory SET Hnew = 100"), Refused);
        add("teacher drops the history trigger", 1,
            QStringLiteral("DROP TRIGGER tr_VOQ_Reports_score_history ON VOQ_Reports"), Refused);
        add("teacher switches the triggers off", 1, QStringLiteral("ALTER TABLE VOQ_Reports DISABLE TRIGGER ALL"), Refused);
        add("teacher replaces the history function", 1,
            QStringLiteral("CREATE OR REPLACE FUNCTION VOQ_Reports_score_history() RETURNS trigger LANGUAGE plpgsql "
                           "AS $$ BEGIN RETURN NULL; END $$"),
            Refused);
        // No temporary tables to stand before the real ones.
        add("teacher makes a temporary table", 1, QStringLiteral("CREATE TEMP TABLE voq_reports (Sno TEXT)"), Refused);
        add("student makes a temporary table", 0, QStringLiteral("CREATE TEMP TABLE voq_scorehistory (Sno TEXT)"), Refused);
        // A student's enrolments: only what a selection window writes (the
        // offerings of addOfferingsForStudents below).
        const auto enrol = [](const char *course, const char *teacher, const char *room, const char *term,
                              const char *student = "2006010101", const char *passed = "1") {
            const auto value = [](const char *v) { return v ? QStringLiteral("'%1'").arg(QLatin1String(v)) : QStringLiteral("NULL"); };
            const QString t = QString::fromLatin1(term);
            return QStringLiteral("INSERT INTO VOQ_Reports (Sno, Cno, Tno, Clno, Cyear, Csemester, Spassed) "
                                  "VALUES ('%1', '%2', %3, %4, '%5', %6, '%7')")
                .arg(QLatin1String(student), QLatin1String(course), value(teacher), value(room), t.left(9), t.mid(10, 1),
                     QLatin1String(passed));
        };
        add("compulsory course without a teacher, as at the window's opening", 0, enrol("c4", nullptr, nullptr, "2009/2010(1)"), Acts);
        add("compulsory course with its offering", 0, enrol("c4", "1001", "R1", "2009/2010(1)"), Acts);
        add("compulsory course in a term it is not offered", 0, enrol("c4", nullptr, nullptr, "2010/2011(2)"), Refused);
        add("compulsory course with a teacher who does not teach it", 0, enrol("c4", "1002", "R1", "2009/2010(1)"), Refused);
        add("compulsory course with a teacher and no room", 0, enrol("c4", "1001", nullptr, "2009/2010(1)"), Refused);
        add("another student enrolled", 0, enrol("c4", nullptr, nullptr, "2009/2010(1)", "2006010102"), Refused);
        add("a make-up record", 0, enrol("c4", nullptr, nullptr, "2009/2010(1)", "2006010101", "0"), Refused);
        add("limited elective of the speciality", 0, enrol("c5", "1002", "R1", "2009/2010(1)"), Acts);
        add("limited elective of another speciality", 0, enrol("c6", "1002", "R1", "2009/2010(1)"), Refused);
        add("limited elective in another term", 0, enrol("c5", "1002", "R1", "2009/2010(2)"), Refused);
        add("limited elective in another room", 0, enrol("c5", "1002", "R2", "2009/2010(1)"), Refused);
        add("limited elective without a teacher", 0, enrol("c5", nullptr, nullptr, "2009/2010(1)"), Refused);
        add("public elective of another term, as the window lists it", 0, enrol("c3", "1002", "R1", "2010/2011(2)"), Acts);
        add("public elective with another teacher", 0, enrol("c3", "1001", "R1", "2010/2011(2)"), Refused);
        add("physical education without a room", 0, enrol("c7", "1002", nullptr, "2008/2009(2)"), Acts);
        add("physical education in a room", 0, enrol("c7", "1002", "R1", "2008/2009(2)"), Refused);
        add("enrolled with a score", 0,
            QStringLiteral("INSERT INTO VOQ_Reports (Sno, Cno, Cyear, Csemester, Spassed, Sscore) "
                           "VALUES ('2006010101', 'c4', '2009/2010', 1, '1', 100)"),
            Refused);
        add("compulsory offering cleared, as 删除 does", 0,
            QStringLiteral("UPDATE VOQ_Reports SET Tno = NULL, Tname = NULL, Clno = NULL, Clname = NULL "
                           "WHERE Sno = '2006010101' AND Cno = 'c1'"),
            Acts);
        add("compulsory row given a teacher who does not teach it", 0,
            QStringLiteral("UPDATE VOQ_Reports SET Tno = '1002' WHERE Sno = '2006010101' AND Cno = 'c1'"), Refused);
        add("graded row given another teacher", 0,
            QStringLiteral("UPDATE VOQ_Reports SET Tno = '1001' WHERE Sno = '2006010101' AND Cno = 'c2'"), NoRow);
        add("own ungraded course dropped", 0,
            QStringLiteral("DELETE FROM VOQ_Reports WHERE Sno = '2006010101' AND Cno = 'c1'"), Acts);
        add("graded course dropped", 0, QStringLiteral("DELETE FROM VOQ_Reports WHERE Sno = '2006010101' AND Cno = 'c2'"),
            NoRow);
    }
    void theServerHoldsTheRules()
    {
        QFETCH(int, who);
        QFETCH(QString, statement);
        QFETCH(int, outcome);
        addOfferingsForStudents();
        const auto person = sessionOf(db->settings(), *std::array{&kStudent, &kTeacher, &kManager}[who]);
        const int effect = person->tryOut(statement);
        QVERIFY2(outcomeOf(effect) == Outcome(outcome), qPrintable(QStringLiteral("%1 (%2)").arg(effect).arg(person->error())));
    }

    // A student's own connection sends the teacher's name and the room's
    // label it likes: the row holds the database's copies of the offering's.
    void studentCannotChooseTheTexts()
    {
        addOfferingsForStudents();
        const auto student = sessionOf(db->settings(), kStudent);
        QCOMPARE(student->run(QStringLiteral("INSERT INTO VOQ_Reports (Sno, Cno, Tno, Tname, Clno, Clname, Cyear, Csemester, Spassed) "
                                            "VALUES ('2006010101', 'c5', '1002', '王老师', 'R1', '任意教室', '2009/2010', 1, '1')")),
                 1);
        // The compulsory window's two steps: enrolled at opening, the offering chosen later.
        QCOMPARE(student->run(QStringLiteral("INSERT INTO VOQ_Reports (Sno, Cno, Cyear, Csemester, Spassed) "
                                            "VALUES ('2006010101', 'c4', '2009/2010', 1, '1')")),
                 1);
        QCOMPARE(student->run(QStringLiteral("UPDATE VOQ_Reports SET Tno = '1001', Tname = '王老师', Clno = 'R1', Clname = '任意教室' "
                                            "WHERE Sno = '2006010101' AND Cno = 'c4'")),
                 1);
        QCOMPARE(ownerScalar(QStringLiteral("SELECT string_agg(Cno || ':' || COALESCE(Tname, '-') || ':' || COALESCE(Clname, '-'), "
                                            "' ' ORDER BY Cno) FROM VOQ_Reports WHERE Sno = '2006010101'")),
                 QStringLiteral("c1:李娜:- c2:赵磊:- c4:李娜:一教A101 c5:赵磊:一教A101"));
    }

    // The student's compulsory window on their own connection: choosing a
    // term enrols them in its compulsory courses (rows without a teacher),
    // and 选择 records an offering's teacher and classroom; the server's
    // rules let both through, without a message.
    void compulsoryWindowWorksForTheStudent()
    {
        addOfferingsForStudents();
        logIn(kStudent, QLatin1String(kStudent.password));
        QWidget *window = openWindow(WindowKind::Compulsory, false);
        QVERIFY(window);
        vt::chooseItem(window->findChild<QComboBox *>(QStringLiteral("ComboBox1")), QStringLiteral("2009/2010(1)"));
        QCOMPARE(ownerScalar(QStringLiteral("SELECT COUNT(*) FROM VOQ_Reports WHERE Sno = '2006010101' AND Cno = 'c4' "
                                            "AND Tno IS NULL")),
                 QStringLiteral("1"));
        vt::click(window->findChild<QPushButton *>(QStringLiteral("Button1")));  // 确定
        auto *courses = window->findChild<QTableView *>(QStringLiteral("DBGrid1"));
        QCOMPARE(vt::columnTexts(courses, 0), QStringList{QStringLiteral("软件工程导论")});
        vt::clickCell(courses, 0);
        auto *offerings = window->findChild<QTableView *>(QStringLiteral("DBGrid2"));
        QCOMPARE(vt::columnTexts(offerings, 1), QStringList{QStringLiteral("李娜")});
        vt::clickCell(offerings, 0);
        window->findChild<QAction *>(QStringLiteral("N9"))->trigger();  // 选择
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("登录成功!")});
        QCOMPARE(ownerScalar(QStringLiteral("SELECT Tno || ':' || Tname || ':' || Clno || ':' || Clname FROM VOQ_Reports "
                                            "WHERE Sno = '2006010101' AND Cno = 'c4'")),
                 QStringLiteral("1001:李娜:R1:一教A101"));
        QCOMPARE(vt::columnTexts(courses, 4), QStringList{QStringLiteral("李娜")});
    }

    // A teacher grades their own row with psql and names another writer for
    // the session: the history row, written by the database, names the
    // teacher of the login role, with the server's clock.
    void aPersonsRawGradeIsRecordedAsThem()
    {
        const auto teacher = sessionOf(db->settings(), kTeacher);
        QCOMPARE(teacher->run(QStringLiteral("SELECT set_config('varnelo.role', 'Manager', false), "
                                            "set_config('varnelo.account', 'admin', false), set_config('varnelo.host', 'desk-9', false)")),
                 1);
        QCOMPARE(teacher->run(QStringLiteral("UPDATE VOQ_Reports SET Sscore = 64 WHERE Cno = 'c1' AND Sno = '2006010101'")), 1);
        QCOMPARE(ownerScalar(QStringLiteral("SELECT Sno || '|' || Cno || '|' || COALESCE(CAST(Hold AS TEXT), '') || '|' || Hnew "
                                            "|| '|' || Hrole || '|' || Haccount || '|' || Hhost FROM VOQ_ScoreHistory")),
                 QStringLiteral("2006010101|c1||64|Teacher|1001|desk-9"));
        const qint64 when = ownerScalar(QStringLiteral("SELECT Hwhen FROM VOQ_ScoreHistory")).toLongLong();
        QVERIFY2(qAbs(when - QDateTime::currentMSecsSinceEpoch()) < 10 * 60 * 1000, qPrintable(QString::number(when)));
    }

    // Tables of a teacher's session named like the real ones change nothing:
    // the server lets no person make them, and where a site's owner could not
    // take that right away (given back here by hand) the policies' helper and
    // the history's trigger still read and write the real tables.
    void temporaryTablesChangeNothing()
    {
        const QString teacherRole = QStringLiteral("t") + QLatin1String(kTeacher.account);
        ownerScalar(QStringLiteral("UPDATE VOQ_Reports SET Sscore = 83 WHERE Cno = 'c2'"));  // a history row of 1002's course
        const auto teacher = sessionOf(db->settings(), kTeacher);
        QCOMPARE(teacher->run(QStringLiteral("CREATE TEMP TABLE voq_reports (Sno TEXT)")), -1);
        QVERIFY2(teacher->error().contains(QLatin1String("temporary")), qPrintable(teacher->error()));

        ownerScalar(QStringLiteral("GRANT TEMPORARY ON DATABASE %1 TO %2").arg(db->settings().name, teacherRole));
        const auto takeBack = qScopeGuard([&] {
            ownerScalar(QStringLiteral("REVOKE TEMPORARY ON DATABASE %1 FROM %2").arg(db->settings().name, teacherRole));
        });
        const auto probe = sessionOf(db->settings(), kTeacher);
        for (const char *sql : {"CREATE TEMP TABLE voq_reports (Sno TEXT, Cno TEXT, Tno TEXT, Cyear TEXT, Csemester INTEGER, "
                                "Sscore DOUBLE PRECISION, Spassed TEXT)",
                                "INSERT INTO voq_reports VALUES ('2006010101', 'c2', '1001', '2008/2009', 1, 83, '1')",
                                "CREATE TEMP TABLE voq_scorehistory (Sno TEXT, Hnew DOUBLE PRECISION)"})
            QVERIFY2(probe->run(QLatin1String(sql)) >= 0, qPrintable(probe->error()));
        // The history of 1002's course stays out of sight.
        QCOMPARE(probe->run(QStringLiteral("SELECT * FROM public.VOQ_ScoreHistory WHERE Cno = 'c2'")), 0);
        // An unqualified grade of 1002's course reaches only the teacher's own table.
        QCOMPARE(probe->run(QStringLiteral("UPDATE VOQ_Reports SET Sscore = 99 WHERE Cno = 'c2'")), 1);
        QCOMPARE(ownerScalar(QStringLiteral("SELECT Sscore FROM VOQ_Reports WHERE Cno = 'c2'")), QStringLiteral("83"));
        // The teacher's own grade goes to the real history, not to theirs.
        QCOMPARE(probe->run(QStringLiteral("UPDATE public.VOQ_Reports SET Sscore = 70 WHERE Cno = 'c1' AND Sno = '2006010101'")), 1);
        QCOMPARE(probe->run(QStringLiteral("SELECT * FROM voq_scorehistory")), 0);
        QCOMPARE(ownerScalar(QStringLiteral("SELECT Haccount FROM VOQ_ScoreHistory WHERE Hnew = 70")), QStringLiteral("1001"));
    }

    // A database whose personal accounts an older varnelo-admin made: teachers
    // could add history rows of their courses, the policies' helper found its
    // table through the session's search path, and no trigger wrote the
    // history. upgrade makes the rules current; the people keep their roles.
    void upgradeRenewsTheRules()
    {
        for (const char *older : {
                 "GRANT INSERT ON VOQ_ScoreHistory TO varnelo_teachers",
                 "DROP POLICY taught_history ON VOQ_ScoreHistory",
                 "CREATE POLICY taught_history ON VOQ_ScoreHistory TO varnelo_teachers "
                 "USING (varnelo_teaches(Sno, Cno, Cyear, Csemester)) "
                 "WITH CHECK (Haccount = varnelo_account('t') AND varnelo_teaches(Sno, Cno, Cyear, Csemester))",
                 "CREATE OR REPLACE FUNCTION varnelo_teaches(student TEXT, course TEXT, year TEXT, semester INTEGER) "
                 "RETURNS BOOLEAN LANGUAGE sql STABLE AS $$ SELECT EXISTS (SELECT 1 FROM VOQ_Reports r "
                 "WHERE r.Sno = student AND r.Cno = course AND r.Cyear = year AND r.Csemester = semester "
                 "AND r.Tno = varnelo_account('t')) $$",
                 "DROP TRIGGER tr_VOQ_Reports_score_history ON VOQ_Reports"})
            ownerScalar(QLatin1String(older));
        const QString planted = QStringLiteral(
            "INSERT INTO VOQ_ScoreHistory (Sno, Cno, Cyear, Csemester, Spassed, Hold, Hnew, Hrole, Haccount, Hwhen, Hhost) "
            "VALUES ('2006010101', 'c1', '2008/2009', 1, '1', NULL, 100, 'Manager', '1001', 0, 'anywhere')");
        QCOMPARE(sessionOf(db->settings(), kTeacher)->tryOut(planted), 1);  // what the older rules let through

        runAdmin({QStringLiteral("upgrade")});
        const auto teacher = sessionOf(db->settings(), kTeacher);
        QCOMPARE(teacher->tryOut(planted), -1);
        QCOMPARE(ownerScalar(QStringLiteral("SELECT array_to_string(proconfig, ';') FROM pg_proc WHERE proname = 'varnelo_teaches'")),
                 QStringLiteral("search_path=pg_catalog, public, pg_temp"));
        QCOMPARE(teacher->run(QStringLiteral("UPDATE VOQ_Reports SET Sscore = 66 WHERE Cno = 'c1' AND Sno = '2006010101'")), 1);
        QCOMPARE(ownerScalar(QStringLiteral("SELECT Hrole || ' ' || Haccount FROM VOQ_ScoreHistory WHERE Hnew = 66")),
                 QStringLiteral("Teacher 1001"));
    }

    // With standby_reads=on the statistics read on a second connection that
    // logs in as the person too (one server here: libpq takes the primary),
    // every transaction read-only.
    void standbyReadsLogInAsThePerson()
    {
        useDeskSettings(db->settings().port, "standby_reads=on\n");
        logIn(kTeacher, QLatin1String(kTeacher.password));
        QWidget *roster = openWindow(WindowKind::Roster, false);
        QVERIFY(roster);
        const vt::RosterPage rosterPage{roster};
        rosterPage.chooseCourse(QStringLiteral("数据结构"));
        rosterPage.chooseClass(QStringLiteral("—全部班级—"));
        rosterPage.listRoster();
        vt::chooseContextCommand(rosterPage.rosterGrid(), 0, QStringLiteral("StatisticsAction"));  // 成绩统计
        auto *statistics = vt::topLevel<ScoreStatisticsWindow>();
        QVERIFY(statistics);
        auto *figures = statistics->findChild<QTableWidget *>(QStringLiteral("StatisticsTable"));
        QCOMPARE(figures->item(0, 0)->text(), QStringLiteral("2"));  // 选课人数
        QCOMPARE(figures->item(1, 0)->text(), QStringLiteral("1"));  // 已录成绩
        QVERIFY(QSqlDatabase::contains(QLatin1String(StandbyReads::SessionName)));

        const QString who = QStringLiteral("SELECT session_user AS person, current_setting('default_transaction_read_only') AS readonly");
        Query onReads;
        onReads.allowStandby();
        onReads.setSql(who);
        onReads.open();
        Query onMain;
        onMain.setSql(who);
        onMain.open();
        QCOMPARE(onReads.field(QStringLiteral("person")), onMain.field(QStringLiteral("person")));
        QVERIFY(onMain.field(QStringLiteral("person")) != db->settings().user);
        QCOMPARE(onReads.field(QStringLiteral("readonly")), QStringLiteral("on"));
        QCOMPARE(onMain.field(QStringLiteral("readonly")), QStringLiteral("off"));
        statistics->close();
        roster->close();
        logOut();
        QVERIFY(!QSqlDatabase::contains(QLatin1String(StandbyReads::SessionName)));  // gone with the person's session
    }
};

QTEST_MAIN(TestPersonalAccounts)
#include "tst_personal_accounts.moc"
