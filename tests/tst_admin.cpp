// varnelo-admin as its users run it: the demo database keeps the promises of
// the README (accounts log in, no password in clear, permission strings,
// offerings in every listed term), generated data is consistent and the same
// for the same seed, refusals are one-line errors that never echo a password,
// and the bulk load works on PostgreSQL too when the test run has a server.
#include "data/passwords.h"
#include "data/roles.h"
#include "data/settings.h"
#include "data/term.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

using namespace varnelo;

namespace {

// The stored passwords of the demo student and teacher, and of the student alone.
const QString kDemoPasswords = QStringLiteral(
    "SELECT Spassword, Tpassword FROM VOQ_Students, VOQ_Teachers WHERE Sno='2006010101' AND Tno='1001'");
const QString kDemoStudentPassword = QStringLiteral("SELECT Spassword FROM VOQ_Students WHERE Sno='2006010101'");

// What a run of varnelo-admin ended with and printed.
struct Result {
    int status = -1;
    QString out, err;
};

// One SQL connection of the test's own to a database the tool made.
class Db {
public:
    explicit Db(const DatabaseSettings &s) : m_name(QStringLiteral("check%1").arg(++s_count))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(
            s.driver == Driver::Sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"), m_name);
        if (s.driver == Driver::Sqlite) {
            db.setDatabaseName(s.path);
        } else {
            db.setHostName(s.host);
            db.setPort(s.port);
            db.setDatabaseName(s.name);
            db.setUserName(s.user);
            db.setPassword(s.password);
        }
        if (!db.open())
            qFatal("cannot open the database: %s", qPrintable(db.lastError().text()));
    }
    ~Db() { QSqlDatabase::removeDatabase(m_name); }

    QStringList rows(const QString &sql, const QVariantList &values = {}) const
    {
        QSqlQuery q(QSqlDatabase::database(m_name));
        q.prepare(sql);
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        if (!q.exec())
            qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        QStringList out;
        while (q.next()) {
            QStringList cols;
            for (int c = 0; c < q.record().count(); ++c)
                cols << q.value(c).toString();
            out << cols.join(QLatin1Char('|'));
        }
        return out;
    }
    // A statement that cannot be prepared (CREATE DATABASE and the like).
    void exec(const QString &sql) const
    {
        QSqlQuery q(QSqlDatabase::database(m_name));
        if (!q.exec(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    }
    QString value(const QString &sql, const QVariantList &values = {}) const
    {
        const QStringList r = rows(sql, values);
        return r.isEmpty() ? QString() : r.first();
    }
    int count(const QString &sql, const QVariantList &values = {}) const { return value(sql, values).toInt(); }

private:
    static inline int s_count = 0;
    QString m_name;
};

}  // namespace

class TestAdmin : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_tool = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../varnelo-admin"));
        QVERIFY2(QFileInfo(m_tool).isExecutable(), qPrintable(m_tool + " is not built"));
        QVERIFY(m_home.isValid());
        // A cheap hash cost for the tool, and no settings of the user running the tests.
        QDir(m_home.path()).mkpath(QStringLiteral("config/Varnelo"));
        QFile conf(m_home.filePath(QStringLiteral("config/Varnelo/varnelo.conf")));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write("[security]\nhash_ops=1\nhash_mem_kib=8\n");
        conf.close();
        m_demo.driver = Driver::Sqlite;
        m_demo.path = m_home.filePath(QStringLiteral("demo.db"));
        QCOMPARE(runAdmin({QStringLiteral("--sqlite"), m_demo.path, QStringLiteral("demo")}).status, 0);
    }

    void demoAccountsLogIn_data()
    {
        QTest::addColumn<Role>("role");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::newRow("student") << Role::Student << "2006010101" << "123456";
        QTest::newRow("teacher") << Role::Teacher << "1001" << "123456";
        QTest::newRow("administrator") << Role::Manager << "admin" << "admin123";
        QTest::newRow("second administrator") << Role::Manager << "jwc" << "jwc123";
    }
    void demoAccountsLogIn()
    {
        QFETCH(Role, role);
        QFETCH(QString, account);
        QFETCH(QString, password);
        const RoleTable &table = roleTable(role);
        Db db(m_demo);
        const QString stored = db.value(QStringLiteral("SELECT %1 FROM %2 WHERE %3=?")
                                            .arg(QLatin1String(table.password), QLatin1String(table.table),
                                                 QLatin1String(table.number)),
                                        {account});
        QVERIFY(passwords::isHash(stored));
        QVERIFY(passwords::verify(password, stored));
        QVERIFY(!passwords::verify(password + QLatin1Char('x'), stored));
    }

    void demoStoresNoPasswordInClear()
    {
        Db db(m_demo);
        const QStringList stored = db.rows(QStringLiteral("SELECT Spassword FROM VOQ_Students UNION ALL "
                                                          "SELECT Tpassword FROM VOQ_Teachers UNION ALL "
                                                          "SELECT Mpassword FROM VOQ_Managers"));
        QVERIFY(stored.size() > 200);
        for (const QString &s : stored)
            QVERIFY2(passwords::isHash(s), "a password stored in clear");
    }

    void demoPermissionStrings()
    {
        Db db(m_demo);
        // 用户登录 用户注销 系统退出 | 学生管理 ×4 | 教师管理 ×3 | 公共查询 ×2 | 帮助 ×2
        QCOMPARE(db.rows(QStringLiteral("SELECT Usertype, Userpower, Userstate FROM VOQ_Users ORDER BY Usertype")),
                 QStringList({QStringLiteral("Manager|11100000001111|0"), QStringLiteral("Student|11111110001111|0"),
                              QStringLiteral("Teacher|11100001111111|0")}));
    }

    void demoOffersEveryKindInEveryTerm()
    {
        Db db(m_demo);
        const QString offered = QStringLiteral(
            "SELECT COUNT(*) FROM VOQ_Arrangecourses a, VOQ_Courses c "
            "WHERE a.Cno=c.Cno AND c.Ctype=? AND a.Ayear=? AND a.Asemester=?");
        for (const QString &term : standardTerms())
            for (const char *kind : {"必修课", "限选课", "公选课", "体育课"}) {
                const Term t = splitTerm(term);
                QVERIFY2(db.count(offered, {QString::fromUtf8(kind), t.year, t.semester.toInt()}) > 0,
                         qPrintable(term + QLatin1Char(' ') + QString::fromUtf8(kind)));
            }
        // Every college and speciality of the students has compulsory offerings in every term.
        QCOMPARE(db.count(QStringLiteral(
                     "SELECT COUNT(*) FROM (SELECT DISTINCT Scollege, Sspeciality FROM VOQ_Students) s "
                     "WHERE (SELECT COUNT(DISTINCT a.Ayear || a.Asemester) FROM VOQ_Arrangecourses a, VOQ_Courses c "
                     "WHERE a.Cno=c.Cno AND c.Ctype='必修课' AND a.Acollege=s.Scollege AND a.Aspeciality=s.Sspeciality) < 6")),
                 0);
        QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM VOQ_Arrangecourses a, VOQ_Courses c "
                                         "WHERE a.Cno=c.Cno AND c.Ctype='体育课' AND a.Clno IS NOT NULL")),
                 0);
        QVERIFY(db.count(QStringLiteral("SELECT COUNT(*) FROM VOQ_Reports WHERE Spassed='0'")) > 0);
        QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM (SELECT Cname FROM VOQ_Courses GROUP BY Cname "
                                         "HAVING COUNT(*) > 1) d")),
                 0);
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("input");
        QTest::newRow("demo over a filled database") << QStringList{QStringLiteral("demo")} << QString();
        QTest::newRow("empty password") << QStringList{QStringLiteral("passwd"), QStringLiteral("student"),
                                                       QStringLiteral("2006010101")}
                                        << QStringLiteral("\n");
        QTest::newRow("password with a blank")
            << QStringList{QStringLiteral("passwd"), QStringLiteral("teacher"), QStringLiteral("1001")}
            << QStringLiteral("open sesame\n");
        QTest::newRow("unknown account")
            << QStringList{QStringLiteral("passwd"), QStringLiteral("manager"), QStringLiteral("nobody")}
            << QStringLiteral("s3cret-word\n");
        QTest::newRow("unknown role")
            << QStringList{QStringLiteral("passwd"), QStringLiteral("dean"), QStringLiteral("admin")}
            << QStringLiteral("s3cret-word\n");
        QTest::newRow("unknown connection key")
            << QStringList{QStringLiteral("--postgres"), QStringLiteral("host=x sslmode=require"), QStringLiteral("create")}
            << QString();
    }
    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, input);
        if (!arguments.contains(QLatin1String("--postgres")))
            arguments = QStringList{QStringLiteral("--sqlite"), m_demo.path} + arguments;
        Db db(m_demo);
        const QStringList before = db.rows(kDemoPasswords);
        const Result r = runAdmin(arguments, input);
        QVERIFY(r.status != 0);
        QCOMPARE(r.err.count(QLatin1Char('\n')), 1);
        QVERIFY(r.err.startsWith(QLatin1String("varnelo-admin: ")));
        if (!input.trimmed().isEmpty())
            QVERIFY2(!r.err.contains(input.trimmed()) && !r.out.contains(input.trimmed()), "the password was echoed");
        QCOMPARE(db.rows(kDemoPasswords), before);
    }

    void passwdStoresAHash()
    {
        QTemporaryDir dir;
        DatabaseSettings s;
        s.path = dir.filePath(QStringLiteral("p.db"));
        QCOMPARE(runAdmin({QStringLiteral("--sqlite"), s.path, QStringLiteral("demo")}).status, 0);
        const Result r = runAdmin({QStringLiteral("--sqlite"), s.path, QStringLiteral("passwd"), QStringLiteral("student"),
                                QStringLiteral("2006010101")},
                               QStringLiteral("n3w-Pass\n"));
        QCOMPARE(r.status, 0);
        QVERIFY(!r.out.contains(QLatin1String("n3w-Pass")));
        Db db(s);
        const QString stored = db.value(kDemoStudentPassword);
        QVERIFY(passwords::isHash(stored));
        QVERIFY(passwords::verify(QStringLiteral("n3w-Pass"), stored));
        // --force replaces the whole database.
        QCOMPARE(runAdmin({QStringLiteral("--sqlite"), s.path, QStringLiteral("--force"), QStringLiteral("demo")}).status, 0);
        QVERIFY(passwords::verify(QStringLiteral("123456"), db.value(kDemoStudentPassword)));
    }

    void generatedDataIsConsistentAndRepeatable()
    {
        QTemporaryDir dir;
        DatabaseSettings a, b;
        a.path = dir.filePath(QStringLiteral("a.db"));
        b.path = dir.filePath(QStringLiteral("b.db"));
        for (const DatabaseSettings &s : {a, b})
            QCOMPARE(runAdmin({QStringLiteral("--sqlite"), s.path, QStringLiteral("generate"), QStringLiteral("--students"),
                            QStringLiteral("400"), QStringLiteral("--seed"), QStringLiteral("7")})
                         .status,
                     0);
        Db da(a), db(b);
        checkGenerated(da, 400);
        const QString digest = QStringLiteral(
            "SELECT COUNT(*), SUM(Sscore), MIN(Sno || Cno), MAX(Tname) FROM VOQ_Reports");
        QCOMPARE(da.value(digest), db.value(digest));
        QCOMPARE(da.rows(QStringLiteral("SELECT Sno, Sname, Ssex, Sage FROM VOQ_Students ORDER BY Sno")),
                 db.rows(QStringLiteral("SELECT Sno, Sname, Ssex, Sage FROM VOQ_Students ORDER BY Sno")));
    }

    void postgresLoad()
    {
        const QString conninfo = qEnvironmentVariable("VARNELO_TEST_PG");
        if (conninfo.isEmpty())
            QSKIP("no PostgreSQL server for this run (VARNELO_TEST_PG)");
        const DatabaseSettings server = postgresSettingsFromConninfo(conninfo);
        // A database of its own, so that suites working in the shared one are undisturbed.
        DatabaseSettings own = server;
        own.name = QStringLiteral("varnelo_admin_%1").arg(QCoreApplication::applicationPid());
        execOn(server, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(own.name));
        execOn(server, QStringLiteral("CREATE DATABASE %1").arg(own.name));
        const QString ownInfo = QStringLiteral("host=%1 port=%2 dbname=%3 user=%4 password='%5'")
                                    .arg(own.host)
                                    .arg(own.port)
                                    .arg(own.name, own.user, QString(own.password).replace(QLatin1Char('\''), QStringLiteral("\\'")));
        const Result demo = runAdmin({QStringLiteral("--postgres"), ownInfo, QStringLiteral("demo")});
        QVERIFY2(demo.status == 0, qPrintable(demo.err));
        {
            Db db(own);
            QVERIFY(passwords::verify(QStringLiteral("123456"),
                                      db.value(QStringLiteral("SELECT Tpassword FROM VOQ_Teachers WHERE Tno='1001'"))));
            QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM VOQ_Arrangecourses WHERE Clno IS NULL")),
                     db.count(QStringLiteral("SELECT COUNT(*) FROM VOQ_Arrangecourses a, VOQ_Courses c "
                                             "WHERE a.Cno=c.Cno AND c.Ctype='体育课'")));
        }
        const Result gen = runAdmin({QStringLiteral("--postgres"), ownInfo, QStringLiteral("--force"),
                                  QStringLiteral("generate"), QStringLiteral("--students"), QStringLiteral("400")});
        QVERIFY2(gen.status == 0, qPrintable(gen.err));
        {
            Db db(own);
            checkGenerated(db, 400);
        }
        execOn(server, QStringLiteral("DROP DATABASE %1").arg(own.name));
    }

private:
    // Runs varnelo-admin with the test's own settings folder; the input goes to its standard input.
    Result runAdmin(const QStringList &arguments, const QString &input = QString())
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        p.setProcessEnvironment(env);
        p.start(m_tool, arguments);
        if (!p.waitForStarted())
            qFatal("cannot start %s", qPrintable(m_tool));
        p.write(input.toUtf8());
        p.closeWriteChannel();
        p.waitForFinished(300000);
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    static void execOn(const DatabaseSettings &s, const QString &sql)
    {
        Db db(s);
        db.exec(sql);
    }

    static void checkGenerated(const Db &db, int students)
    {
        QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM VOQ_Students")), students);
        QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM VOQ_Courses")), 2000);
        // Every enrolment row points at a student, a course and the teacher of an offering.
        QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM VOQ_Reports r WHERE NOT EXISTS "
                                         "(SELECT 1 FROM VOQ_Students s WHERE s.Sno=r.Sno) OR NOT EXISTS "
                                         "(SELECT 1 FROM VOQ_Courses c WHERE c.Cno=r.Cno) OR NOT EXISTS "
                                         "(SELECT 1 FROM VOQ_Arrangecourses a WHERE a.Cno=r.Cno AND a.Tno=r.Tno)")),
                 0);
        const int rows = db.count(QStringLiteral("SELECT COUNT(*) FROM VOQ_Reports WHERE Spassed='1'"));
        QVERIFY2(rows > 20 * students && rows < 30 * students, qPrintable(QString::number(rows)));
        QVERIFY(db.count(QStringLiteral("SELECT COUNT(*) FROM VOQ_Reports WHERE Spassed='0'")) > 0);
        for (const QString &term : standardTerms()) {
            const Term t = splitTerm(term);
            QVERIFY2(db.count(QStringLiteral("SELECT COUNT(DISTINCT c.Ctype) FROM VOQ_Arrangecourses a, VOQ_Courses c "
                                             "WHERE a.Cno=c.Cno AND a.Ayear=? AND a.Asemester=?"),
                              {t.year, t.semester.toInt()}) == 4,
                     qPrintable(term));
        }
    }

    QString m_tool;
    QTemporaryDir m_home;
    DatabaseSettings m_demo;
};

QTEST_GUILESS_MAIN(TestAdmin)
#include "tst_admin.moc"
