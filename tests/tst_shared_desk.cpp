// The desk login of shared accounts (PostgreSQL): varnelo-admin makes the
// tables' owner role and the desk role varnelo_desk, and the office gives the
// desk its password as the README has it (psql's \password sends a SCRAM
// verifier). A desk whose settings file names that login works every window
// and grades with a history row naming the teacher; the server refuses the
// login what no window does: history rows of its own, the triggers, the
// tables, the owner's role. PostgreSQL only: skipped on SQLite.
#include "data/connection.h"
#include "data/personalaccounts.h"
#include "data/query.h"
#include "data/settingsfiles.h"
#include "shell/loginwindow.h"
#include "shell/mainframe.h"
#include "shell/navigation.h"
#include "support/files.h"
#include "support/fixture.h"
#include "support/pages/loginpage.h"
#include "support/personwindows.h"
#include "support/pages/rosterpage.h"
#include "support/reliability.h"
#include "support/programs.h"
#include "support/serversession.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace varnelo;

namespace {

const QString kDesk = QStringLiteral("varnelo_desk");
const QString kDeskPassword = QStringLiteral("Desk-pw-5521");

// Demo accounts (README).
struct Person {
    const char *item;  // the login list's item
    const char *account;
    const char *password;
};
const Person kStudent{"学生", "2006010101", "123456"};
const Person kTeacher{"教师", "1001", "123456"};
const Person kManager{"管理员", "admin", "admin123"};

}  // namespace

class TestSharedDesk : public QObject {
    Q_OBJECT

    std::unique_ptr<vt::DbFixture> db;
    std::unique_ptr<vt::MessageScript> boxes;
    QTemporaryDir m_home;

    // The office's side: varnelo-admin as the README runs it, the server's
    // password in PGPASSWORD.
    void runAdmin(const QStringList &arguments)
    {
        const vt::ProgramRun admin = vt::runAdminOn(db->settings(), arguments);
        QVERIFY(admin.finished);
        QVERIFY2(admin.status == 0, qPrintable(admin.err));
    }
    // \password varnelo_desk, as psql sends it: the verifier computed on the
    // office's connection.
    void giveTheDeskItsPassword()
    {
        connection().configure(db->settings());
        Query alter;
        alter.setSql(QStringLiteral("ALTER ROLE %1 PASSWORD %2").arg(kDesk, passwordVerifierLiteral(kDesk, kDeskPassword)));
        alter.execute();
        connection().close();
    }
    // What the tables' owner reads, on a connection of its own (the shared
    // connection is the desk's).
    QString ownerValue(const QString &sql) { return ::ownerValue(db->settings(), sql); }

    // The desk's side: the settings file at the path the README names.
    void useDeskSettings()
    {
        DatabaseSettings desk = db->settings();
        desk.user = kDesk;
        desk.password = kDeskPassword;
        vt::writeSettingsFile(m_home.filePath(QStringLiteral("config")), vt::databaseGroup(desk));
        connection().useClientSettings(SettingsFiles::client());
        QVERIFY2(connection().settingsProblem().isEmpty(), qPrintable(connection().settingsProblem()));
    }
    void logIn(const Person &p)
    {
        auto *login = LoginWindow::instance();
        if (!login) {
            login = new LoginWindow;
            login->show();
        }
        vt::LoginPage{login}.logIn(QString::fromUtf8(p.item), QLatin1String(p.account), QLatin1String(p.password));
        QCOMPARE(boxes->last(), QStringLiteral("登录成功!"));
    }
    void logOut()
    {
        MainFrame *frame = vt::topLevel<MainFrame>();
        QVERIFY(frame);
        frame->close();  // the question is answered yes
    }

private slots:
    void initTestCase()
    {
        vt::initTestProcess();
        if (!vt::onPostgres())
            QSKIP("the desk role is PostgreSQL's");
        qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_CONFIG_DIRS", m_home.filePath(QStringLiteral("none")).toUtf8());
        db = std::make_unique<vt::DbFixture>();
        runAdmin({QStringLiteral("--force"), QStringLiteral("demo")});
        giveTheDeskItsPassword();
    }

    void init()
    {
        boxes = std::make_unique<vt::MessageScript>();
        useDeskSettings();
    }

    void cleanup()
    {
        vt::closeAllWindows();
        boxes.reset();
        connection().close();
    }

    void cleanupTestCase() { db.reset(); }

    // The tables belong to the owner role, whose member the office's login
    // became; the desk owns nothing and is no member of it.
    void theOwnerRoleOwnsTheTables()
    {
        QCOMPARE(ownerValue(QStringLiteral("SELECT string_agg(DISTINCT tableowner, ',') FROM pg_tables "
                                           "WHERE schemaname = 'public' AND tablename LIKE 'voq\\_%'")),
                 QStringLiteral("varnelo_owner"));
        QCOMPARE(ownerValue(QStringLiteral("SELECT pg_has_role(current_user, 'varnelo_owner', 'USAGE')")), QStringLiteral("true"));
        QCOMPARE(ownerValue(QStringLiteral("SELECT pg_has_role('varnelo_desk', 'varnelo_owner', 'MEMBER')")), QStringLiteral("false"));
    }

    // What the desk login may do with psql (its password is in every desk's
    // settings file), each statement in a transaction rolled back.
    void theDeskLoginHasTheWindowsRightsOnly_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("outcome");
        const auto add = [](const char *name, const char *sql, Outcome outcome) {
            QTest::newRow(name) << QString::fromUtf8(sql) << int(outcome);
        };
        // What the windows do.
        add("read every student", "SELECT Sno, Sname, Spassword FROM VOQ_Students", Acts);
        add("change a student's record", "UPDATE VOQ_Students SET Sage = Sage WHERE Sno = '2006010101'", Acts);
        add("enrol without a score",
            "INSERT INTO VOQ_Reports (Sno, Cno, Cyear, Csemester, Spassed) "
            "SELECT '2006010101', MIN(Cno), '2010/2011', 2, '1' FROM VOQ_Courses",
            Acts);
        add("grade a row", "UPDATE VOQ_Reports SET Sscore = 75 WHERE Sno = '2006010101' AND Sscore IS NOT NULL", Acts);
        add("read the history", "SELECT * FROM VOQ_ScoreHistory", Acts);
        add("log a role in", "UPDATE VOQ_Users SET Userstate = '1' WHERE Usertype = 'Teacher'", Acts);
        add("read the seat limits", "SELECT COUNT(*) FROM VOQ_Settings", Acts);
        add("read the registration periods", "SELECT COUNT(*) FROM VOQ_RegistrationPeriods", Acts);
        add("count an offering's seats",
            "SELECT varnelo_taken_seats(Cno, Tno, Clno, Ayear, Asemester) FROM VOQ_Arrangecourses", Acts);
        // What no window does.
        add("enrol with a score",
            "INSERT INTO VOQ_Reports (Sno, Cno, Cyear, Csemester, Spassed, Sscore) "
            "SELECT '2006010101', MIN(Cno), '2010/2011', 2, '1', 100 FROM VOQ_Courses",
            Refused);
        add("move an enrolment", "UPDATE VOQ_Reports SET Cyear = '2010/2011' WHERE Sno = '2006010101'", Refused);
        add("plant a history row",
            "INSERT INTO VOQ_ScoreHistory (Sno, Cno, Cyear, Csemester, Spassed, Hold, Hnew, Hrole, Haccount, Hwhen, Hhost) "
            "VALUES ('2006010101', '10001', '2008/2009', 1, '1', NULL, 100, 'Teacher', '1001', 0, 'anywhere')",
            Refused);
        add("rewrite history", "UPDATE VOQ_ScoreHistory SET Hnew = 100", Refused);
        add("remove history", "DELETE FROM VOQ_ScoreHistory", Refused);
        add("empty the history", "TRUNCATE VOQ_ScoreHistory", Refused);
        add("drop the history's trigger", "DROP TRIGGER tr_VOQ_Reports_score_history ON VOQ_Reports", Refused);
        add("switch the triggers off", "ALTER TABLE VOQ_Reports DISABLE TRIGGER ALL", Refused);
        add("replace the history's function",
            "CREATE OR REPLACE FUNCTION VOQ_Reports_score_history() RETURNS trigger LANGUAGE plpgsql "
            "AS $$ BEGIN RETURN NULL; END $$",
            Refused);
        add("drop a table", "DROP TABLE VOQ_ScoreHistory", Refused);
        add("take a table", "ALTER TABLE VOQ_Reports OWNER TO varnelo_desk", Refused);
        add("make a table", "CREATE TABLE notes (line TEXT)", Refused);
        add("make a temporary table", "CREATE TEMP TABLE voq_scorehistory (Sno TEXT)", Refused);
        add("act as the owner", "SET ROLE varnelo_owner", Refused);
        add("change the permission strings", "UPDATE VOQ_Users SET Userpower = '11111111111111'", Refused);
        add("change the course catalogue", "UPDATE VOQ_Courses SET Ccredit = 9", Refused);
        add("limit the seats", "INSERT INTO VOQ_Settings (Name, Value) VALUES ('seats', 'enforce')", Refused);
        add("open a term", "INSERT INTO VOQ_RegistrationPeriods (Ryear, Rsemester, Ropens, Rcloses) "
                           "VALUES ('2010/2011', 1, 0, NULL)", Refused);
    }
    void theDeskLoginHasTheWindowsRightsOnly()
    {
        QFETCH(QString, statement);
        QFETCH(int, outcome);
        ServerSession desk(db->settings(), kDesk, kDeskPassword);
        const int effect = desk.tryOut(statement);
        QVERIFY2(outcomeOf(effect) == Outcome(outcome), qPrintable(QStringLiteral("%1 (%2)").arg(effect).arg(desk.error())));
    }

    // Each person's windows open and fill on the desk login without a
    // message; the student changes their password (a write of the desk).
    void everyWindowWorksOnTheDeskLogin_data() { vt::addEachPersonsWindows(); }
    void everyWindowWorksOnTheDeskLogin()
    {
        QFETCH(int, which);
        QFETCH(QList<int>, kinds);
        logIn(*std::array{&kStudent, &kTeacher, &kManager}[which]);
        vt::openEachWindow(kinds, *boxes);
        logOut();
    }

    // A teacher grades through the roster on the desk login: the database
    // writes the history row, naming the teacher the desk's client names and
    // this computer; a statement of the desk login with psql, naming nobody,
    // is recorded as the login itself.
    void gradesOnTheDeskLoginLeaveTheirHistory()
    {
        logIn(kTeacher);
        QWidget *roster = openWindow(WindowKind::Roster, false);
        QVERIFY(roster);
        const vt::RosterPage rosterPage{roster};
        rosterPage.listRoster();
        QTableView *students = rosterPage.rosterGrid();
        QVERIFY(students->model()->rowCount() > 0);
        const QString student = rosterPage.studentNumbers().value(0);
        vt::clickCell(students, 0);
        rosterPage.enterScore(QStringLiteral("87.5"));
        QCOMPARE(boxes->last(), QStringLiteral("学生成绩录入成功！"));
        const QString newest = QStringLiteral("SELECT Sno || '|' || Hnew || '|' || Hrole || '|' || Haccount || '|' || Hhost "
                                              "FROM VOQ_ScoreHistory ORDER BY Hno DESC LIMIT 1");
        QCOMPARE(ownerValue(newest),
                 QStringList({student, QStringLiteral("87.5"), QStringLiteral("Teacher"), QStringLiteral("1001"),
                              QSysInfo::machineHostName()})
                     .join(u'|'));
        const qint64 when = ownerValue(QStringLiteral("SELECT MAX(Hwhen) FROM VOQ_ScoreHistory")).toLongLong();
        QVERIFY2(qAbs(when - QDateTime::currentMSecsSinceEpoch()) < 10 * 60 * 1000, qPrintable(QString::number(when)));
        roster->close();
        logOut();

        ServerSession desk(db->settings(), kDesk, kDeskPassword);
        QVERIFY2(desk.run(QStringLiteral("UPDATE VOQ_Reports SET Sscore = 61 WHERE Sno = '%1' AND Tno = '1001' "
                                         "AND Sscore = 87.5").arg(student)) == 1,
                 qPrintable(desk.error()));
        QCOMPARE(ownerValue(newest), QStringList({student, QStringLiteral("61"), QStringLiteral("Database"), kDesk,
                                                  QStringLiteral("127.0.0.1")})
                                         .join(u'|'));
    }
};

QTEST_MAIN(TestSharedDesk)
#include "tst_shared_desk.moc"
