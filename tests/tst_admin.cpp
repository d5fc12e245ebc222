// varnelo-admin as its users run it: the demo database keeps the promises of
// the README (accounts log in, no password in clear, permission strings,
// offerings in every listed term), generated data is consistent and the same
// for the same seed, refusals are one-line errors that never echo a password,
// and the bulk load works on PostgreSQL too when the test run has a server.
#include "data/connection.h"
#include "data/passwords.h"
#include "data/resources.h"
#include "data/roles.h"
#include "data/schema.h"
#include "data/settings.h"
#include "data/term.h"

#include <QCoreApplication>
#include <QDir>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <sodium.h>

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

// The role whose accounts the table holds.
const RoleTable &roleTableNamed(const char *table)
{
    for (const RoleTable &role : kRoleTables)
        if (qstrcmp(role.table, table) == 0)
            return role;
    qFatal("no role keeps its accounts in %s", table);
}

}  // namespace

class TestAdmin : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        initResources();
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

    // Every demo student and teacher has a hash of its own (its own salt),
    // so the table does not show who still holds the demo password; any of
    // them logs in with it.
    void demoAccountsHaveHashesOfTheirOwn()
    {
        Db db(m_demo);
        for (const QString &column : {QStringLiteral("Spassword FROM VOQ_Students"), QStringLiteral("Tpassword FROM VOQ_Teachers")}) {
            const QStringList stored = db.rows(QStringLiteral("SELECT ") + column);
            QVERIFY(stored.size() >= 30);
            QCOMPARE(QSet<QString>(stored.begin(), stored.end()).size(), stored.size());
            QVERIFY(passwords::verify(QStringLiteral("123456"), stored.last()));
        }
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
        QVERIFY(QFile::copy(m_demo.path, s.path));  // a demo database: hashing one takes seconds
        const Result r = runAdmin({QStringLiteral("--sqlite"), s.path, QStringLiteral("passwd"), QStringLiteral("student"),
                                QStringLiteral("2006010101")},
                               QStringLiteral("n3w-Pass\n"));
        QCOMPARE(r.status, 0);
        QVERIFY(!r.out.contains(QLatin1String("n3w-Pass")));
        Db db(s);
        const QString stored = db.value(kDemoStudentPassword);
        QVERIFY(passwords::isHash(stored));
        QVERIFY(passwords::verify(QStringLiteral("n3w-Pass"), stored));
        // The settings ask for 8 KiB and one pass: raised to the interactive limits.
        QVERIFY2(stored.contains(QStringLiteral("$m=%1,t=%2,").arg(crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024)
                                     .arg(crypto_pwhash_OPSLIMIT_INTERACTIVE)),
                 qPrintable(stored));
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

    // What a site writes where the README says, the user's file
    // ($XDG_CONFIG_HOME/Varnelo/varnelo.conf) or the system-wide one
    // ($XDG_CONFIG_DIRS/Varnelo/varnelo.conf), is the database the tool works
    // on. A file that does not parse, a driver or key that does not exist,
    // a database that is not there: one line and a non-zero status, and the
    // default database is never made or used in its place. With no settings
    // and no database yet, `check` says so with status 3 (./run then makes
    // the demo database).
    void settingsFileAtTheDocumentedPath_data()
    {
        QTest::addColumn<QString>("folder");  // "user", "system" or "" (no file)
        QTest::addColumn<QString>("text");    // %1: the demo database
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said");    // in the one line printed; %1: the demo database
        const QString demo = QStringLiteral("[database]\ndriver=sqlite\npath=%1\n");
        QTest::newRow("user file names the database") << "user" << demo << 0 << "SQLite %1 holds the eight tables.";
        QTest::newRow("system-wide file names the database")
            << "system" << demo << 0 << "SQLite %1 holds the eight tables.";
        QTest::newRow("file that does not parse")
            << "user" << "; a site's settings\n[database\ndriver=sqlite\npath=%1\n" << 1
            << QStringLiteral("第 2 行无法解析：[database");
        QTest::newRow("unknown driver") << "user" << "[database]\ndriver=mysql\nhost=db\n" << 1
                                        << QStringLiteral("数据库驱动“mysql”未知");
        QTest::newRow("misspelt key") << "user" << "[database]\ndriver=postgres\nhots=db\n" << 1
                                      << QStringLiteral("没有“hots”这一项");
        QTest::newRow("database file not there") << "user" << "[database]\npath=%1.moved\n" << 1
                                                 << QStringLiteral("数据库文件不存在：%1.moved");
        QTest::newRow("no settings, no database yet") << "" << "" << 3 << "no settings file";
    }
    void settingsFileAtTheDocumentedPath()
    {
        QFETCH(QString, folder);
        QFETCH(QString, text);
        QFETCH(int, status);
        QFETCH(QString, said);
        QTemporaryDir home;
        const QString user = home.filePath(QStringLiteral("config"));
        const QString system = home.filePath(QStringLiteral("xdg"));
        const QString data = home.filePath(QStringLiteral("data"));
        if (!folder.isEmpty()) {
            const QDir where(folder == QLatin1String("user") ? user : system);
            QVERIFY(where.mkpath(QStringLiteral("Varnelo")));
            QFile file(where.filePath(QStringLiteral("Varnelo/varnelo.conf")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QString(text).replace(QLatin1String("%1"), m_demo.path).toUtf8());
        }
        const Result r = runAdmin({QStringLiteral("check")}, QString(),
                                  {{QStringLiteral("XDG_CONFIG_HOME"), user},
                                   {QStringLiteral("XDG_CONFIG_DIRS"), system},
                                   {QStringLiteral("XDG_DATA_HOME"), data}});
        QVERIFY2(r.status == status, qPrintable(r.out + r.err));
        const QString line = status == 0 ? r.out : r.err;
        QCOMPARE(line.count(QLatin1Char('\n')), 1);
        QVERIFY2(line.contains(QString(said).replace(QLatin1String("%1"), m_demo.path)), qPrintable(line));
        if (status != 0)
            QVERIFY(r.err.startsWith(QLatin1String("varnelo-admin: ")));
        QVERIFY(!QFileInfo::exists(QDir(data).filePath(QStringLiteral("Varnelo/varnelo/varnelo.db"))));
    }

    // A database filled by the original system: clear-text passwords in
    // CHAR(10) (padded with blanks) or VARCHAR(20) columns, too narrow for a
    // hash; on SQLite in tables without STRICT, as such a database declared
    // them, and without the login's table of failed attempts. `upgrade`
    // widens the three columns, replaces every clear value by its hash (an
    // empty one stays: it logs nobody in), adds that table, keeps every
    // other value and row; a second run changes nothing.
    void upgradeOlderDatabase_data()
    {
        QTest::addColumn<Driver>("driver");
        QTest::addColumn<QString>("passwordType");
        for (Driver driver : {Driver::Sqlite, Driver::Postgres})
            for (const char *type : {"CHAR(10)", "VARCHAR(20)"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(driverName(driver), QLatin1String(type))))
                    << driver << QString::fromLatin1(type);
    }
    void upgradeOlderDatabase()
    {
        QFETCH(Driver, driver);
        QFETCH(QString, passwordType);
        QTemporaryDir dir;
        DatabaseSettings older;
        QStringList where;  // the tool's database option
        std::optional<DatabaseSettings> server;
        if (driver == Driver::Sqlite) {
            older.path = dir.filePath(QStringLiteral("older.db"));
            where = {QStringLiteral("--sqlite"), older.path};
        } else {
            const QString conninfo = qEnvironmentVariable("VARNELO_TEST_PG");
            if (conninfo.isEmpty())
                QSKIP("no PostgreSQL server for this run (VARNELO_TEST_PG)");
            server = postgresSettingsFromConninfo(conninfo);
            older = *server;
            older.name = QStringLiteral("varnelo_upgrade_%1").arg(QCoreApplication::applicationPid());
            execOn(*server, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(older.name));
            execOn(*server, QStringLiteral("CREATE DATABASE %1").arg(older.name));
            where = {QStringLiteral("--postgres"), conninfoOf(older)};
        }
        // account table, account, as stored, as typed at the login ("" for none)
        struct Account {
            const char *table, *number;
            QString stored, typed;
        };
        const bool padded = passwordType.startsWith(QLatin1String("CHAR"));
        auto stored = [padded](const char *clear) {
            const QString text = QString::fromUtf8(clear);
            return padded ? text.leftJustified(10) : text;
        };
        const QList<Account> accounts = {
            {"VOQ_Students", "2006010101", stored("abc123"), QStringLiteral("abc123")},
            {"VOQ_Students", "2006010102", stored("1234567890"), QStringLiteral("1234567890")},
            {"VOQ_Students", "2006010103", stored(""), QString()},
            {"VOQ_Teachers", "1001", stored("t-pass"), QStringLiteral("t-pass")},
            {"VOQ_Teachers", "1002", stored("Tea_2"), QStringLiteral("Tea_2")},
            {"VOQ_Managers", "admin", stored("admin123"), QStringLiteral("admin123")},
        };
        const QStringList everythingButPasswords = {
            QStringLiteral("SELECT Sno, Sname, Scollege, Sspeciality, Syear, Sclass, Ssex, Sage FROM VOQ_Students ORDER BY Sno"),
            QStringLiteral("SELECT Tno, Tname, Tsex, Tage, Tcollege, Tdept, Ttitle, Twages FROM VOQ_Teachers ORDER BY Tno"),
            QStringLiteral("SELECT Mno, Mname FROM VOQ_Managers ORDER BY Mno"),
            QStringLiteral("SELECT * FROM VOQ_Users ORDER BY Usertype"),
            QStringLiteral("SELECT * FROM VOQ_Courses ORDER BY Cno"),
            QStringLiteral("SELECT * FROM VOQ_Reports ORDER BY Sno, Cno")};
        auto passwordOf = [](const Db &db, const Account &a) {
            const RoleTable &role = roleTableNamed(a.table);
            return db.value(QStringLiteral("SELECT %1 FROM %2 WHERE %3=?")
                                .arg(QLatin1String(role.password), QLatin1String(role.table), QLatin1String(role.number)),
                            {QString::fromLatin1(a.number)});
        };
        QStringList before;
        {
            Db db(older);
            for (QString statement : schemaStatements(driver)) {
                if (statement.contains(QLatin1String("VOQ_LoginFailures")))
                    continue;  // newer than such a database
                statement.replace(QRegularExpression(QStringLiteral("(\\w)password TEXT NOT NULL")),
                                  QStringLiteral("\\1password %1 NOT NULL").arg(passwordType));
                statement.replace(QRegularExpression(QStringLiteral("\\)\\s*STRICT$")), QStringLiteral(")"));
                db.exec(statement);
            }
            db.rows(QStringLiteral("INSERT INTO VOQ_Students VALUES "
                                   "('2006010101','张伟','计算机学院','软件工程','2006','1','男',20,?),"
                                   "('2006010102','李明','计算机学院','软件工程','2006','1','女',NULL,?),"
                                   "('2006010103','王芳','外国语学院','英语','2006','2','女',19,?)"),
                    {accounts[0].stored, accounts[1].stored, accounts[2].stored});
            db.rows(QStringLiteral("INSERT INTO VOQ_Teachers VALUES "
                                   "('1001','李娜','女',40,'计算机学院','软件教研室','副教授',5200.5,?),"
                                   "('1002','赵强','男',35,'计算机学院','网络教研室','讲师',4800,?)"),
                    {accounts[3].stored, accounts[4].stored});
            db.rows(QStringLiteral("INSERT INTO VOQ_Managers VALUES ('admin','王强',?)"), {accounts[5].stored});
            db.exec(QStringLiteral("INSERT INTO VOQ_Users VALUES ('Student','11111110001111','0')"));
            db.exec(QStringLiteral("INSERT INTO VOQ_Courses VALUES ('C101','高等数学','必修课',4)"));
            db.exec(QStringLiteral("INSERT INTO VOQ_Reports VALUES "
                                   "('2006010101','C101','1001','李娜',NULL,NULL,'2008/2009',1,61,'0')"));
            for (const Account &a : accounts)
                QCOMPARE(passwordOf(db, a).trimmed(), a.typed);
            for (const QString &select : everythingButPasswords)
                before << db.rows(select);
        }
        // The columns cannot hold a hash yet, as the login sees them.
        connection().configure(older);
        for (const RoleTable &role : kRoleTables)
            QVERIFY(!passwords::columnHoldsHashes(role.role));
        connection().close();

        const Result first = runAdmin(where + QStringList{QStringLiteral("upgrade")});
        QVERIFY2(first.status == 0, qPrintable(first.err));
        QVERIFY2(first.out.contains(QStringLiteral("widened 3 password columns, converted 5 clear-text passwords to hashes "
                                                   "(students 2, teachers 2, administrators 1)."))
                     && first.out.contains(QStringLiteral("1 empty passwords left as they are")),
                 qPrintable(first.out));
        QVERIFY2(first.out.contains(QStringLiteral("Added the table VOQ_LoginFailures.")), qPrintable(first.out));
        QStringList hashes;
        {
            Db db(older);
            for (const Account &a : accounts) {
                const QString now = passwordOf(db, a);
                if (a.typed.isEmpty()) {
                    QVERIFY2(now.trimmed().isEmpty(), qPrintable(now));
                } else {
                    QVERIFY2(passwords::isHash(now), qPrintable(now));
                    QVERIFY(passwords::verify(a.typed, now));
                    QVERIFY(!passwords::verify(a.typed + QLatin1Char('x'), now));
                }
                hashes << now;
            }
            QStringList after;
            for (const QString &select : everythingButPasswords)
                after << db.rows(select);
            QCOMPARE(after, before);
            QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM VOQ_LoginFailures")), 0);
            if (driver == Driver::Sqlite) {
                // The tables were made again as the current schema declares them, indexes included.
                QCOMPARE(db.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND sql LIKE '%STRICT' "
                                                "AND name IN ('VOQ_Students','VOQ_Teachers','VOQ_Managers') ORDER BY name")),
                         (QStringList{QStringLiteral("VOQ_Managers"), QStringLiteral("VOQ_Students"), QStringLiteral("VOQ_Teachers")}));
                QCOMPARE(db.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND name LIKE 'idx_%' "
                                                "AND tbl_name IN ('VOQ_Students','VOQ_Teachers') ORDER BY name")),
                         (QStringList{QStringLiteral("idx_students_class"), QStringLiteral("idx_teachers_dept")}));
            }
        }
        connection().configure(older);
        for (const RoleTable &role : kRoleTables)
            QVERIFY(passwords::columnHoldsHashes(role.role));
        connection().close();

        // Again: nothing to do, nothing changed.
        const Result second = runAdmin(where + QStringList{QStringLiteral("upgrade")});
        QVERIFY2(second.status == 0, qPrintable(second.err));
        QVERIFY2(second.out.contains(QStringLiteral("widened 0 password columns, converted 0 clear-text passwords"))
                     && !second.out.contains(QStringLiteral("VOQ_LoginFailures")),
                 qPrintable(second.out));
        {
            Db db(older);
            QStringList again;
            for (const Account &a : accounts)
                again << passwordOf(db, a);
            QCOMPARE(again, hashes);
        }
        if (server)
            execOn(*server, QStringLiteral("DROP DATABASE %1").arg(older.name));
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
        const QString ownInfo = conninfoOf(own);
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
    // Runs varnelo-admin with the test's own settings folder (or the
    // environment given); the input goes to its standard input.
    Result runAdmin(const QStringList &arguments, const QString &input = QString(),
                    const QMap<QString, QString> &environment = {})
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        env.remove(QStringLiteral("XDG_CONFIG_DIRS"));
        for (auto i = environment.begin(); i != environment.end(); ++i)
            env.insert(i.key(), i.value());
        p.setProcessEnvironment(env);
        p.start(m_tool, arguments);
        if (!p.waitForStarted())
            qFatal("cannot start %s", qPrintable(m_tool));
        p.write(input.toUtf8());
        p.closeWriteChannel();
        p.waitForFinished(-1);  // hashing a demo's accounts takes long on a busy machine; CTest's time-out bounds it
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    // The --postgres text of the settings.
    static QString conninfoOf(const DatabaseSettings &s)
    {
        return QStringLiteral("host=%1 port=%2 dbname=%3 user=%4 password='%5'")
            .arg(s.host)
            .arg(s.port)
            .arg(s.name, s.user, QString(s.password).replace(QLatin1Char('\''), QStringLiteral("\\'")));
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
        // Passwords: the benchmarks' student and teacher only, each its own
        // hash; every other account none, so no hash is shared.
        QCOMPARE(db.rows(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT Spassword) FROM VOQ_Students WHERE Spassword <> ''")),
                 QStringList{QStringLiteral("1|1")});
        QCOMPARE(db.rows(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT Tpassword) FROM VOQ_Teachers WHERE Tpassword <> ''")),
                 QStringList{QStringLiteral("1|1")});
        QVERIFY(passwords::verify(QStringLiteral("123456"),
                                  db.value(QStringLiteral("SELECT Spassword FROM VOQ_Students WHERE Spassword <> ''"))));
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
