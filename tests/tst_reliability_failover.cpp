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
#include "support/reliability.h"
#include "support/standbypair.h"

#include <QSqlDatabase>
#include <QSqlQuery>

using namespace varnelo;

namespace {

const QString kTeacher = QStringLiteral("1001");
const QString kTeacherPassword = QStringLiteral("123456");

// A grade the desk said it wrote: the row (student, course name) and the score.
struct WrittenGrade {
    QString student, course, score;
};

}  // namespace

class TestFailover : public QObject {
    Q_OBJECT

    vt::StandbyPair m_pair;
    QTemporaryDir m_home;
    std::unique_ptr<vt::MessageScript> boxes;

    // The desk's settings file where the README puts it: both servers, the
    // standby first, so that the desk must find the one that accepts writes.
    void writeDeskSettings()
    {
        const QString folder = m_home.filePath(QStringLiteral("desk"));
        vt::writeSettingsFile(folder, m_pair.bothServersGroup() + QStringLiteral("[security]\nhash_ops=1\nhash_mem_kib=8\n"));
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
        if (!vt::StandbyPair::serverProgramsThere())
            QSKIP("needs PostgreSQL 15's server programs");
        QVERIFY(m_home.isValid());
        QVERIFY2(m_pair.start(), qPrintable(m_pair.error()));
        // The demo college on the primary, made by varnelo-admin as a site makes it.
        QVERIFY2(m_pair.loadDemo(m_home.filePath(QStringLiteral("admin"))), qPrintable(m_pair.error()));
        writeDeskSettings();
    }

    void cleanupTestCase()
    {
        vt::closeAllWindows();
        connection().close();
        m_pair.stop();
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
        QCOMPARE(serverPort(), m_pair.primaryPort());

        // The primary stops in the middle of the session; the standby takes over.
        m_pair.run(QStringLiteral("stop-primary"));
        m_pair.run(QStringLiteral("promote"));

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
        QCOMPARE(serverPort(), m_pair.standbyPort());

        // Every grade the desk reported as written is on the new primary.
        for (const WrittenGrade &grade : written)
            QVERIFY2(findGradeOn(m_pair.standbyPort(), grade) == QLatin1String("found"),
                     qPrintable(QStringLiteral("%1 %2 %3: %4")
                                    .arg(grade.student, grade.course, grade.score, findGradeOn(m_pair.standbyPort(), grade))));
    }
};

QTEST_MAIN(TestFailover)
#include "tst_reliability_failover.moc"
