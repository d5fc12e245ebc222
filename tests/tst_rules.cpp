// Pure rules: term text, clock text, connection settings, passwords, the
// general error report's full stop.
#include "data/dberror.h"
#include "data/passwords.h"
#include "data/settings.h"
#include "data/term.h"
#include "shell/clock.h"
#include "shell/guard.h"
#include "support/fixture.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <sodium.h>

using namespace varnelo;

class TestRules : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { vt::initTestProcess(); }

    void termText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("semester");
        QTest::newRow("first") << "2008/2009(1)" << "2008/2009" << "1";
        QTest::newRow("second") << "2010/2011(2)" << "2010/2011" << "2";
        QTest::newRow("year only") << "2009/2010" << "2009/2010" << "";
        QTest::newRow("empty") << "" << "" << "";
    }
    void termText()
    {
        QFETCH(QString, text);
        QFETCH(QString, year);
        QFETCH(QString, semester);
        const Term t = splitTerm(text);
        QCOMPARE(t.year, year);
        QCOMPARE(t.semester, semester);
    }

    void clockText_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("expected");
        // 24-hour locales: no designator; leading zero as the locale writes it.
        QTest::newRow("zh_CN 24h leading zero") << "zh_CN" << QTime(9, 5, 7) << QStringLiteral("当前时间：09:05:07");
        QTest::newRow("es_ES 24h no leading zero") << "es_ES" << QTime(9, 5, 7) << QStringLiteral("当前时间：9:05:07");
        QTest::newRow("de_DE 24h leading zero") << "de_DE" << QTime(9, 5, 7) << QStringLiteral("当前时间：09:05:07");
        QTest::newRow("C 24h") << "C" << QTime(21, 5, 7) << QStringLiteral("当前时间：21:05:07");
        // 12-hour locale with the designator behind the time.
        QTest::newRow("en_US afternoon") << "en_US" << QTime(21, 5, 7) << QStringLiteral("当前时间：9:05:07 PM");
        QTest::newRow("en_US noon") << "en_US" << QTime(12, 0, 0) << QStringLiteral("当前时间：12:00:00 PM");
        // 12-hour locale with the designator in front.
        QTest::newRow("ko_KR morning") << "ko_KR" << QTime(9, 5, 7) << QStringLiteral("当前时间：오전 9:05:07");
    }
    void clockText()
    {
        QFETCH(QString, locale);
        QFETCH(QTime, time);
        QFETCH(QString, expected);
        QCOMPARE(varnelo::clockText(time, QLocale(locale)), expected);
    }

    void sqlServerMapping()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("varnelo.conf"));
        {
            QSettings s(path, QSettings::IniFormat);
            s.setValue(QStringLiteral("database/driver"), QStringLiteral("sqlserver"));
            s.setValue(QStringLiteral("database/host"), QStringLiteral("dbhost"));
            s.setValue(QStringLiteral("database/workstation"), QStringLiteral("desk7"));
        }
        DatabaseSettings d = readDatabaseSettings(SettingsFiles({path}));
        QCOMPARE(d.driver, Driver::SqlServer);
        QCOMPARE(d.instance, QStringLiteral("SQLEXPRESS"));
        QCOMPARE(d.name, QStringLiteral("Del_Data"));
        QVERIFY(d.trusted);
        const QString trusted = sqlServerConnectionString(d);
        for (const char *part : {"DRIVER={FreeTDS}", "SERVER=dbhost", "INSTANCE=SQLEXPRESS", "DATABASE=Del_Data",
                                 "Trusted_Connection=yes", "WSID=desk7", "PacketSize=4096", "Encryption=off",
                                 "ClientCharset=UTF-8"})
            QVERIFY2(trusted.contains(QLatin1String(part)), part);
        QVERIFY(!trusted.contains(QLatin1String("UID=")));
        QVERIFY(!trusted.contains(QLatin1String("PWD=")));

        d.trusted = false;
        d.user = QStringLiteral("sa");
        d.password = QStringLiteral("p}w;d");
        d.port = 1433;
        d.encrypt = true;
        const QString login = sqlServerConnectionString(d);
        QVERIFY(login.contains(QLatin1String("UID=sa")));
        QVERIFY(login.contains(QLatin1String("PWD={p}}w;d}")));  // braces escape ; and }
        QVERIFY(login.contains(QLatin1String("PORT=1433")));
        QVERIFY(!login.contains(QLatin1String("INSTANCE=")));
        QVERIFY(login.contains(QLatin1String("Encryption=require")));
    }

    void defaultsAreTheEmbeddedDatabase()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("empty.conf"));
        {
            QFile empty(path);
            QVERIFY(empty.open(QIODevice::WriteOnly));
        }
        const DatabaseSettings d = readDatabaseSettings(SettingsFiles({path}));
        QCOMPARE(d.driver, Driver::Sqlite);
        QVERIFY(d.path.endsWith(QLatin1String("/varnelo.db")));
    }

    void postgresConninfo_data()
    {
        // host|port|dbname|user|password of the settings read.
        QTest::addColumn<QString>("conninfo");
        QTest::addColumn<QString>("settings");
        QTest::newRow("every key") << "host=127.0.0.1 port=5544 dbname=college user=clerk password=pw"
                                   << "127.0.0.1|5544|college|clerk|pw";
        QTest::newRow("defaults") << "user=clerk" << "localhost|0|varnelo|clerk|";
        QTest::newRow("quoted value with blank and quote") << R"(password='a b\'c' user=clerk)"
                                                           << "localhost|0|varnelo|clerk|a b'c";
        QTest::newRow("backslash outside quotes") << R"(password=a\ b\\c)" << R"(localhost|0|varnelo||a b\c)";
        QTest::newRow("blanks around the equals sign") << "host = db   dbname= x" << "db|0|x||";
        QTest::newRow("hostaddr") << "hostaddr=10.0.0.7" << "10.0.0.7|0|varnelo||";
        QTest::newRow("empty") << "" << "localhost|0|varnelo||";
    }
    void postgresConninfo()
    {
        QFETCH(QString, conninfo);
        QFETCH(QString, settings);
        const DatabaseSettings d = postgresSettingsFromConninfo(conninfo);
        QCOMPARE(d.driver, Driver::Postgres);
        QCOMPARE(QStringList({d.host, QString::number(d.port), d.name, d.user, d.password}).join(QLatin1Char('|')),
                 settings);
    }

    void postgresConninfoRefused_data()
    {
        QTest::addColumn<QString>("conninfo");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown key") << "host=x sslmode=require" << R"(unsupported key "sslmode")";
        QTest::newRow("key without value") << "host=x dbname" << R"("dbname" has no value)";
        QTest::newRow("unterminated quote") << "password='abc" << R"(unterminated quote in the value of "password")";
        QTest::newRow("port not a number") << "port=54x" << R"(port "54x" is not a port number)";
        QTest::newRow("port out of range") << "port=70000" << R"(port "70000" is not a port number)";
    }
    void postgresConninfoRefused()
    {
        QFETCH(QString, conninfo);
        QFETCH(QString, error);
        try {
            postgresSettingsFromConninfo(conninfo);
            QFAIL("accepted");
        } catch (const DbError &e) {
            QVERIFY2(e.message().startsWith(QLatin1String("connection string: ")), qPrintable(e.message()));
            QVERIFY2(e.message().contains(error), qPrintable(e.message()));
        }
    }

    void passwordVerification_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matches");
        const QString h = passwords::hash(QStringLiteral("秘密pass"));
        QTest::newRow("hash, right") << h << QStringLiteral("秘密pass") << true;
        QTest::newRow("hash, wrong") << h << QStringLiteral("秘密Pass") << false;
        QTest::newRow("hash typed as is") << h << h << false;
        char argon2i[crypto_pwhash_STRBYTES];
        QVERIFY(crypto_pwhash_str_alg(argon2i, "i-pass", 6, crypto_pwhash_argon2i_OPSLIMIT_MIN,
                                      crypto_pwhash_argon2i_MEMLIMIT_MIN, crypto_pwhash_ALG_ARGON2I13)
                == 0);
        const QString i = QString::fromLatin1(argon2i);
        QTest::newRow("argon2i hash, right") << i << QStringLiteral("i-pass") << true;
        QTest::newRow("argon2i hash typed as is") << i << i << false;
        const QString argon2d = QStringLiteral("$argon2d$v=19$m=8,t=1,p=1$c2FsdHNhbHQ$aGFzaGhhc2g");
        QTest::newRow("argon2d string typed as is") << argon2d << argon2d << false;
        QTest::newRow("damaged hash typed as is") << h.left(30) << h.left(30) << false;
        QTest::newRow("legacy, exact") << QStringLiteral("abc123") << QStringLiteral("abc123") << true;
        QTest::newRow("legacy, case differs") << QStringLiteral("abc123") << QStringLiteral("ABC123") << false;
        QTest::newRow("legacy, trailing blank") << QStringLiteral("abc123") << QStringLiteral("abc123 ") << false;
        QTest::newRow("legacy, padded by a CHAR(10) column") << QStringLiteral("abc123    ") << QStringLiteral("abc123") << true;
        QTest::newRow("legacy, padded, typed with the blanks") << QStringLiteral("abc123    ") << QStringLiteral("abc123    ") << false;
        QTest::newRow("legacy, leading blank kept") << QStringLiteral(" abc123") << QStringLiteral("abc123") << false;
        QTest::newRow("legacy, only blanks never matches") << QStringLiteral("          ") << QString() << false;
        QTest::newRow("legacy empty never matches") << QString() << QString() << false;
    }
    void passwordVerification()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, matches);
        QCOMPARE(passwords::verify(typed, stored), matches);
    }

    void hashesAreSaltedArgon2id()
    {
        const QString a = passwords::hash(QStringLiteral("x"));
        const QString b = passwords::hash(QStringLiteral("x"));
        QVERIFY(a.startsWith(QLatin1String("$argon2id$")));
        QVERIFY(a != b);
        QVERIFY(passwords::isHash(a));
        QVERIFY(!passwords::isHash(QStringLiteral("x")));
    }

    // The cost of new hashes from a settings file: never below libsodium's
    // interactive limits, each of the two on its own; higher values kept.
    void hashCostNeverBelowInteractive_data()
    {
        QTest::addColumn<QString>("security");
        QTest::addColumn<qulonglong>("ops");
        QTest::addColumn<qulonglong>("kib");
        const qulonglong ops = crypto_pwhash_OPSLIMIT_INTERACTIVE, kib = crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024;
        QTest::newRow("none") << "" << ops << kib;
        QTest::newRow("8 KiB, one pass") << "hash_ops=1\nhash_mem_kib=8\n" << ops << kib;
        QTest::newRow("not numbers") << "hash_ops=x\nhash_mem_kib=-5\n" << ops << kib;
        QTest::newRow("more passes, little memory") << "hash_ops=6\nhash_mem_kib=1024\n" << 6ull << kib;
        QTest::newRow("more of both") << "hash_ops=3\nhash_mem_kib=262144\n" << 3ull << 262144ull;
    }
    void hashCostNeverBelowInteractive()
    {
        QFETCH(QString, security);
        QFETCH(qulonglong, ops);
        QFETCH(qulonglong, kib);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("varnelo.conf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(("[security]\n" + security).toUtf8());
        file.close();
        const passwords::Cost cost = passwords::costFrom(SettingsFiles({file.fileName()}));
        QCOMPARE(qulonglong(cost.opsLimit), ops);
        QCOMPARE(qulonglong(cost.memLimit), kib * 1024);
    }

    void errorReportFullStop_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "no such table" << "no such table.";
        QTest::newRow("chinese") << QStringLiteral("连接失败") << QStringLiteral("连接失败.");
        QTest::newRow("full stop") << "done." << "done.";
        QTest::newRow("closing parenthesis") << "error (42601)" << "error (42601)";  // ')' is below '.'
        QTest::newRow("digit") << "code 7" << "code 7.";
        QTest::newRow("empty") << "" << "";
    }
    void errorReportFullStop()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(errorReportText(text), shown);
    }
};

QTEST_MAIN(TestRules)
#include "tst_rules.moc"
