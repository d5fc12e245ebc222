// A college on a primary server with a synchronous hot standby
// (scripts/standby_pair.sh makes the two on loopback ports; varnelo-admin
// loads the demo college on the primary). A teacher's desk, set up with both
// servers as the README shows, enters grades in the roster; the primary
// stops in the middle of the session and the standby is promoted. The desk
// reports the lost connection once, its next action connects to the new
// primary and works, and every grade the desk reported as written is on the
// new primary.
#include "data/connection.h"
#include "data/query.h"
#include "data/settingsfiles.h"
#include "app/startup.h"
#include "grades/rosterwindow.h"
#include "shell/loginwindow.h"
#include "support/driving.h"
#include "support/files.h"
#include "support/pages/loginpage.h"
#include "support/pages/rosterpage.h"
#include "support/programs.h"
#include "support/reliability.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>

using namespace varnelo;

namespace {

const QString kScript = QStringLiteral(VARNELO_TEST_DATA "/../../scripts/standby_pair.sh");
const QString kTeacher = QStringLiteral("1001");
const QString kTeacherPassword = QStringLiteral("123456");

// Runs the pair's script with a command; its standard output.
QString runPairScript(const QString &command, const QString &root)
{
    const vt::ProgramRun script = vt::runProgram(QStringLiteral("bash"), {kScript, command, root}, {.timeoutMs = 120000});
    if (script.status != 0)
        qWarning("standby_pair.sh %s failed: %s", qPrintable(command), qPrintable(script.err));
    return script.out;
}

// A grade the desk said it wrote: the row (student, course name) and the score.
struct WrittenGrade {
    QString student, course, score;
};

}  // namespace

class TestFailover : public QObject {
    Q_OBJECT

    QTemporaryDir m_servers;
    QTemporaryDir m_home;
    int m_primaryPort = 0;
    int m_standbyPort = 0;
    std::unique_ptr<vt::MessageScript> boxes;

    // The demo college on the primary, made by varnelo-admin as a site makes it.
    void loadDemoOnPrimary()
    {
        const QString configHome = m_home.filePath(QStringLiteral("admin"));
        vt::writeSettingsFile(configHome, QStringLiteral("[security]\nhash_ops=1\nhash_mem_kib=8\n"));
        vt::ProgramStart start;
        start.environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
        start.environment.remove(QStringLiteral("XDG_CONFIG_DIRS"));
        const vt::ProgramRun admin = vt::runProgram(
            vt::adminTool(),
            {QStringLiteral("--postgres"), QStringLiteral("host=127.0.0.1 port=%1 dbname=varnelo user=varnelo").arg(m_primaryPort),
             QStringLiteral("--force"), QStringLiteral("demo")},
            start);
        QVERIFY(admin.finished);
        QVERIFY2(admin.status == 0, qPrintable(admin.err));
    }

    // The desk's settings file where the README puts it: both servers, the
    // standby first, so that the desk must find the one that accepts writes.
    void writeDeskSettings()
    {
        const QString folder = m_home.filePath(QStringLiteral("desk"));
        vt::writeSettingsFile(folder, QStringLiteral("[database]\ndriver=postgres\nhost=127.0.0.1,127.0.0.1\nport=%1,%2\n"
                                                     "name=varnelo\nuser=varnelo\n[security]\nhash_ops=1\nhash_mem_kib=8\n")
                                          .arg(m_standbyPort)
                                          .arg(m_primaryPort));
        qputenv("XDG_CONFIG_HOME", folder.toUtf8());
        qunsetenv("XDG_CONFIG_DIRS");
        applyClientSettings(SettingsFiles::client());
    }

    // Whether the server of that port holds the grade in one of the
    // student's rows of the course with this teacher (a student may have a
    // make-up row of the same course beside the ordinary one); the server's
    // error when it cannot tell.
    static QString findGradeOn(int port, const WrittenGrade &grade)
    {
        QString found;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("check"));
            db.setHostName(QStringLiteral("127.0.0.1"));
            db.setPort(port);
            db.setDatabaseName(QStringLiteral("varnelo"));
            db.setUserName(QStringLiteral("varnelo"));
            QSqlQuery q(db);
            if (!db.open()) {
                found = db.lastError().text();
            } else if (!q.prepare(QStringLiteral("SELECT count(*) FROM VOQ_Reports r JOIN VOQ_Courses c ON c.Cno = r.Cno "
                                                 "WHERE r.Sno = ? AND c.Cname = ? AND r.Tno = ? AND r.Sscore = CAST(? AS NUMERIC)"))) {
                found = q.lastError().text();
            } else {
                for (const QString &value : {grade.student, grade.course, kTeacher, grade.score})
                    q.addBindValue(value);
                found = !q.exec() ? q.lastError().text() : q.next() && q.value(0).toInt() > 0 ? QStringLiteral("found")
                                                                                                : QStringLiteral("missing");
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("check"));
        return found;
    }

    // The port of the server the desk's session is on, a primary.
    static int serverPort()
    {
        Query server;
        server.setSql(QStringLiteral("SELECT inet_server_port() AS port, pg_is_in_recovery() AS standby"));
        server.open();
        if (server.field(QStringLiteral("standby")) != QLatin1String("false"))
            return 0;
        return server.field(QStringLiteral("port")).toInt();
    }

private slots:
    void initTestCase()
    {
        vt::initTestProcess();
        if (!QFileInfo(QStringLiteral("/usr/lib/postgresql/15/bin/initdb")).isExecutable())
            QSKIP("needs PostgreSQL 15's server programs");
        QVERIFY(m_servers.isValid() && m_home.isValid());
        const QString ports = runPairScript(QStringLiteral("start"), m_servers.path());
        const QRegularExpressionMatch primary = QRegularExpression(QStringLiteral("PRIMARY_PORT=(\\d+)")).match(ports);
        const QRegularExpressionMatch standby = QRegularExpression(QStringLiteral("STANDBY_PORT=(\\d+)")).match(ports);
        QVERIFY2(primary.hasMatch() && standby.hasMatch(), qPrintable(ports));
        m_primaryPort = primary.captured(1).toInt();
        m_standbyPort = standby.captured(1).toInt();
        loadDemoOnPrimary();
        writeDeskSettings();
    }

    void cleanupTestCase()
    {
        vt::closeAllWindows();
        connection().close();
        if (m_primaryPort)
            runPairScript(QStringLiteral("stop"), m_servers.path());
    }

    void gradesSurviveTheFailover()
    {
        boxes = std::make_unique<vt::MessageScript>();
        auto *login = new LoginWindow;
        login->show();
        vt::LoginPage{login}.logIn(QStringLiteral("教师"), kTeacher, kTeacherPassword);
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("登录成功!")});

        vt::RosterPage roster{new RosterWindow};
        roster.window()->show();
        roster.listRoster();
        const QStringList students = roster.studentNumbers();
        QVERIFY2(students.size() >= 6, qPrintable(students.join(QLatin1Char(' '))));
        const QStringList courses = vt::columnTexts(roster.rosterGrid(), 0);

        QList<WrittenGrade> written;
        auto enterGrade = [&](int row, const QString &score) {
            boxes->clear();
            vt::clickCell(roster.rosterGrid(), row, 1);
            vt::typeText(roster.scoreField(), score);
            vt::click(roster.enterButton());
            if (boxes->texts() == QStringList{QStringLiteral("学生成绩录入成功！")})
                written.append({students[row], courses[row], score});
        };
        for (int row = 0; row < 3; ++row)
            enterGrade(row, QString::number(70 + row));
        QCOMPARE(written.size(), 3);
        QCOMPARE(serverPort(), m_primaryPort);

        // The primary stops in the middle of the session; the standby takes over.
        runPairScript(QStringLiteral("stop-primary"), m_servers.path());
        runPairScript(QStringLiteral("promote"), m_servers.path());

        // The desk's next statement finds its session gone: one report, which
        // says that the next action connects again.
        enterGrade(3, QStringLiteral("88"));
        QCOMPARE(boxes->shown().size(), 1);
        QVERIFY2(rel::isConnectionLostReport(boxes->shown().first()), qPrintable(boxes->last()));
        QCOMPARE(written.size(), 3);

        // The next action works, on the new primary.
        enterGrade(3, QStringLiteral("88"));
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("学生成绩录入成功！")});
        enterGrade(4, QStringLiteral("91"));
        enterGrade(5, QStringLiteral("64.5"));
        QCOMPARE(written.size(), 6);
        QCOMPARE(serverPort(), m_standbyPort);

        // Every grade the desk reported as written is on the new primary.
        for (const WrittenGrade &grade : written)
            QVERIFY2(findGradeOn(m_standbyPort, grade) == QLatin1String("found"),
                     qPrintable(QStringLiteral("%1 %2 %3: %4")
                                    .arg(grade.student, grade.course, grade.score, findGradeOn(m_standbyPort, grade))));
    }
};

QTEST_MAIN(TestFailover)
#include "tst_reliability_failover.moc"
