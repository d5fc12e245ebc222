// Pure rules: term text, clock text, connection settings, passwords, the
// general error report's full stop, what a number field takes.
#include "data/connectionstrings.h"
#include "data/databasesettings.h"
#include "data/dberror.h"
#include "data/passwords.h"
#include "data/settingsfiles.h"
#include "data/term.h"
#include "shell/clock.h"
#include "shell/guard.h"
#include "support/fixture.h"
#include "widgets/numberkeys.h"

#include <QFile>
#include <QKeyEvent>
#include <QMap>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <sodium.h>

using namespace varnelo;

namespace {

// The key=value pairs of an ODBC connection string as a driver reads it: a
// value in braces runs to the "}" that is not doubled ("}}" is one "}").
// A key given twice comes back a second time as "KEY (again)".
QMap<QString, QString> odbcPairs(const QString &text)
{
    // One index walks the text; each round takes a key, its value and the ";" behind it. For
    // example "A=1;B={x;y}}z}" gives A = "1" and B = "x;y}z".
    QMap<QString, QString> pairs;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype equals = text.indexOf(QLatin1Char('='), i);
        // Without a further "=" there is no pair left; any remaining text is dropped and the pairs
        // read so far are returned.
        if (equals < 0)
            break;
        const QString key = text.mid(i, equals - i);
        QString value;
        i = equals + 1;
        if (i < text.size() && text.at(i) == QLatin1Char('{')) {
            // Starts behind the opening brace. In here ";" and "=" are ordinary characters, and
            // only a single "}" ends the value; if none comes, the value runs to the end of the
            // text.
            for (++i; i < text.size(); ++i) {
                if (text.at(i) == QLatin1Char('}')) {
                    if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('}')) {
                        value += QLatin1Char('}');
                        // Steps over the first brace of the pair, and the loop's own increment
                        // over the second, so "}}" adds exactly one "}" and the value goes on.
                        ++i;
                        continue;
                    }
                    // The break skips the loop's increment, so the closing brace is passed by
                    // hand; otherwise the check for ";" below would find the brace and the next
                    // key would begin with "}".
                    ++i;
                    break;
                }
                value += text.at(i);
            }
        } else {
            // A value that does not begin with a brace ends at the first ";" or at the end of the
            // text; braces further inside it have no special meaning.
            while (i < text.size() && text.at(i) != QLatin1Char(';'))
                value += text.at(i++);
        }
        if (i < text.size() && text.at(i) == QLatin1Char(';'))
            ++i;
        // Keeping the repeated key visible is what lets the tests notice a value that broke out:
        // "UID=clerk;UID=sa" gives UID = "clerk" and "UID (again)" = "sa", where a plain insert
        // would silently overwrite the first.
        pairs.insert(pairs.contains(key) ? key + QStringLiteral(" (again)") : key, value);
    }
    return pairs;
}

// Writes a settings file of that text; false when it cannot be written.
bool writeSettingsFile(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

}  // namespace

class TestRules : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { vt::initTestProcess(); }

    // The year is the text before the parenthesis and the semester the text inside it, both kept
    // as strings: "2008/2009(1)" gives "2008/2009" and "1". Without a parenthesis the semester is
    // empty and the whole text is the year.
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
        // Noon is the edge of the 12-hour clock: the hour stays 12 and the designator is already
        // PM, while 21 becomes 9.
        QTest::newRow("en_US noon") << "en_US" << QTime(12, 0, 0) << QStringLiteral("当前时间：12:00:00 PM");
        // 12-hour locale with the designator in front.
        QTest::newRow("ko_KR morning") << "ko_KR" << QTime(9, 5, 7) << QStringLiteral("当前时间：오전 9:05:07");
    }
    void clockText()
    {
        QFETCH(QString, locale);
        QFETCH(QTime, time);
        QFETCH(QString, expected);
        // The locale is passed in, so the result does not depend on the language of the machine
        // that runs the test.
        QCOMPARE(varnelo::clockText(time, QLocale(locale)), expected);
    }

    // Runs in two steps on the same settings object: first a trusted connection filled mostly from
    // defaults, then a login with a port and encryption set by hand.
    void sqlServerMapping()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("varnelo.conf"));
        {
            // The inner block matters: QSettings writes its values out at the latest when it is
            // destroyed, so the file is complete before readDatabaseSettings opens it.
            QSettings s(path, QSettings::IniFormat);
            s.setValue(QStringLiteral("database/driver"), QStringLiteral("sqlserver"));
            s.setValue(QStringLiteral("database/host"), QStringLiteral("dbhost"));
            s.setValue(QStringLiteral("database/workstation"), QStringLiteral("desk7"));
        }
        // The file names only driver, host and workstation; the instance, the database name and
        // the trusted login checked below come from the defaults.
        DatabaseSettings d = readDatabaseSettings(SettingsFiles({path}));
        QCOMPARE(d.driver, Driver::SqlServer);
        QCOMPARE(d.instance, QStringLiteral("SQLEXPRESS"));
        QCOMPARE(d.name, QStringLiteral("Del_Data"));
        QVERIFY(d.trusted);
        // Compared as parsed pairs, so the order of the keys in the string is free, but a missing,
        // extra or repeated key fails the comparison with the expected map.
        const QMap<QString, QString> trusted = odbcPairs(sqlServerConnectionString(d));
        const QMap<QString, QString> expected = {
            {QStringLiteral("DRIVER"), QStringLiteral("FreeTDS")}, {QStringLiteral("SERVER"), QStringLiteral("dbhost")},
            {QStringLiteral("INSTANCE"), QStringLiteral("SQLEXPRESS")}, {QStringLiteral("DATABASE"), QStringLiteral("Del_Data")},
            {QStringLiteral("TDS_Version"), QStringLiteral("7.4")}, {QStringLiteral("ClientCharset"), QStringLiteral("UTF-8")},
            {QStringLiteral("APP"), QStringLiteral("Varnelo")}, {QStringLiteral("WSID"), QStringLiteral("desk7")},
            {QStringLiteral("PacketSize"), QStringLiteral("4096")}, {QStringLiteral("Encryption"), QStringLiteral("off")},
            {QStringLiteral("Timeout"), QStringLiteral("15")},
            {QStringLiteral("Trusted_Connection"), QStringLiteral("yes")}};
        QCOMPARE(trusted, expected);

        d.trusted = false;
        d.user = QStringLiteral("sa");
        d.password = QStringLiteral("pw");
        // The instance is still set to SQLEXPRESS here; a given port takes its place in the
        // string, which is why INSTANCE must be absent below although nobody cleared it.
        d.port = 1433;
        d.encrypt = SqlServerEncryption::Require;
        const QMap<QString, QString> login = odbcPairs(sqlServerConnectionString(d));
        QCOMPARE(login.value(QStringLiteral("UID")), QStringLiteral("sa"));
        QCOMPARE(login.value(QStringLiteral("PWD")), QStringLiteral("pw"));
        QCOMPARE(login.value(QStringLiteral("PORT")), QStringLiteral("1433"));
        QVERIFY(!login.contains(QStringLiteral("INSTANCE")));
        QVERIFY(!login.contains(QStringLiteral("Trusted_Connection")));
        QCOMPARE(login.value(QStringLiteral("Encryption")), QStringLiteral("require"));
    }

    // A value holding the string's own separators ";", braces or "=" stays
    // one value: read back as an ODBC driver reads the string, every key
    // holds exactly what the settings gave and no key is added.
    void sqlServerValuesStayWhole_data()
    {
        QTest::addColumn<QString>("key");    // of the connection string
        QTest::addColumn<QString>("value");  // given in the settings
        // Each value tries to end its own field early. In ODBC quoting "}};PWD={x}" is written
        // "{}}}};PWD={x}}}": the first two doubled braces give "}}", then ";PWD={x" is plain text,
        // the next doubled brace gives "}", and the last single one closes the value.
        const QStringList values = {QStringLiteral("a;UID=sa"), QStringLiteral("a}b"), QStringLiteral("{a}"),
                                    QStringLiteral("}};PWD={x}"), QStringLiteral("a=b; c"), QStringLiteral("学院;}")};
        for (const char *key : {"SERVER", "INSTANCE", "DATABASE", "WSID", "UID", "PWD"})
            for (const QString &value : values)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(key), value)))
                    << QString::fromLatin1(key) << value;
    }
    void sqlServerValuesStayWhole()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        DatabaseSettings d;
        d.driver = Driver::SqlServer;
        d.trusted = false;
        d.host = QStringLiteral("dbhost");
        d.name = QStringLiteral("Del_Data");
        d.workstation = QStringLiteral("desk7");
        d.user = QStringLiteral("clerk");
        d.password = QStringLiteral("pw");
        // A reference, so the assignment below changes the member of d itself. Whatever is not
        // named falls through to the password, so a key added to the data function needs its own
        // branch here.
        QString &field = key == QLatin1String("SERVER")     ? d.host
                         : key == QLatin1String("INSTANCE") ? d.instance
                         : key == QLatin1String("DATABASE") ? d.name
                         : key == QLatin1String("WSID")     ? d.workstation
                         : key == QLatin1String("UID")      ? d.user
                                                            : d.password;
        field = value;
        const QMap<QString, QString> pairs = odbcPairs(sqlServerConnectionString(d));
        QCOMPARE(pairs.value(key), value);
        // QMap returns its keys sorted, capitals before small letters, which is why PWD stands
        // before PacketSize. A key slipped in through a value would appear as an additional entry
        // or as one ending in " (again)".
        QCOMPARE(pairs.keys(), (QStringList{"APP", "ClientCharset", "DATABASE", "DRIVER", "Encryption", "INSTANCE",
                                            "PWD", "PacketSize", "SERVER", "TDS_Version", "Timeout", "UID", "WSID"}));
    }

    // The TLS keys of the [database] group; a value that is not one of
    // the listed ones is a settings error naming the file, the key and the value.
    void connectionSecuritySettings_data()
    {
        QTest::addColumn<QString>("lines");     // of the [database] group
        QTest::addColumn<QString>("expected");  // sslmode|sslrootcert|encrypt, or the error's words
        QTest::newRow("defaults") << "driver=postgres" << "prefer||off";
        QTest::newRow("verify-full with its CA")
            << "driver=postgres\nsslmode=verify-full\nsslrootcert=/etc/varnelo/ca.pem" << "verify-full|/etc/varnelo/ca.pem|off";
        for (const QString &mode : postgresSslModes())
            QTest::newRow(qPrintable(mode)) << "driver=postgres\nsslmode=" + mode.toUpper() << mode + "||off";
        QTest::newRow("sslmode unknown") << "driver=postgres\nsslmode=strict"
                                         << "[database] sslmode 的值“strict”未知（可用 disable、allow、prefer、require、verify-ca、verify-full）";
        QTest::newRow("encrypt true") << "driver=sqlserver\nencrypt=true" << "prefer||require";
        QTest::newRow("encrypt require") << "driver=sqlserver\nencrypt=require" << "prefer||require";
        QTest::newRow("encrypt request") << "driver=sqlserver\nencrypt=request" << "prefer||request";
        QTest::newRow("encrypt false") << "driver=sqlserver\nencrypt=false" << "prefer||off";
        QTest::newRow("encrypt unknown") << "driver=sqlserver\nencrypt=maybe" << "[database] encrypt 的值“maybe”未知";
    }
    void connectionSecuritySettings()
    {
        QFETCH(QString, lines);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("varnelo.conf"));
        QVERIFY(writeSettingsFile(path, "[database]\n" + lines + "\n"));
        try {
            const DatabaseSettings d = readDatabaseSettings(SettingsFiles({path}));
            const char *encrypt[] = {"off", "request", "require"};
            QCOMPARE(QStringList({d.sslMode, d.sslRootCert, QLatin1String(encrypt[int(d.encrypt)])}).join(QLatin1Char('|')),
                     expected);
        } catch (const DbError &e) {
            QVERIFY2(e.message().contains(path) && e.message().contains(expected), qPrintable(e.message()));
        }
    }

    // standby_reads: off unless a site turns it on; any other value is a
    // settings error naming the key and the value.
    void standbyReadsSetting_data()
    {
        QTest::addColumn<QString>("lines");     // of the [database] group
        QTest::addColumn<QString>("expected");  // on|off, or the error's words
        QTest::newRow("default") << "driver=postgres" << "off";
        QTest::newRow("on") << "driver=postgres\nstandby_reads=on" << "on";
        QTest::newRow("ON, letter case ignored") << "driver=postgres\nstandby_reads=ON" << "on";
        QTest::newRow("off") << "driver=postgres\nstandby_reads=off" << "off";
        QTest::newRow("on with SQLite (ignored when reading)") << "driver=sqlite\nstandby_reads=on" << "on";
        QTest::newRow("unknown value") << "driver=postgres\nstandby_reads=yes"
                                       << "[database] standby_reads 的值“yes”未知（可用 on、off）";
    }
    void standbyReadsSetting()
    {
        QFETCH(QString, lines);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("varnelo.conf"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(("[database]\n" + lines + "\n").toUtf8());
        }
        try {
            const DatabaseSettings d = readDatabaseSettings(SettingsFiles({path}));
            QCOMPARE(QLatin1String(d.standbyReads ? "on" : "off"), expected);
        } catch (const DbError &e) {
            QVERIFY2(e.message().contains(path) && e.message().contains(expected), qPrintable(e.message()));
        }
    }

    void defaultsAreTheEmbeddedDatabase()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("empty.conf"));
        {
            // Opening for writing is enough to create the file with no content, so every value
            // read afterwards is a default.
            QFile empty(path);
            QVERIFY(empty.open(QIODevice::WriteOnly));
        }
        const DatabaseSettings d = readDatabaseSettings(SettingsFiles({path}));
        QCOMPARE(d.driver, Driver::Sqlite);
        // Only the file name is compared, because the directory before it depends on the user and
        // the machine.
        QVERIFY(d.path.endsWith(QLatin1String("/varnelo.db")));
    }

    // What the settings hold of a connection string that libpq reads:
    // host|port|dbname|user|password, then whatever else the string set
    // (TLS, ports of several hosts, the session attributes, libpq's other
    // keywords handed on as given).
    static QString readBack(const DatabaseSettings &d)
    {
        QStringList read = {d.host, QString::number(d.port), d.name, d.user, d.password};
        if (d.sslMode != QLatin1String("prefer") || !d.sslRootCert.isEmpty())
            read << QStringLiteral("ssl %1 %2").arg(d.sslMode, d.sslRootCert);
        if (!d.hostPorts.isEmpty()) {
            QStringList ports;
            for (int port : d.hostPorts)
                ports << QString::number(port);
            read << QStringLiteral("ports ") + ports.join(QLatin1Char(','));
        }
        if (d.targetSessionAttrs != QLatin1String("read-write"))
            read << QStringLiteral("target ") + d.targetSessionAttrs;
        for (const auto &[key, value] : d.libpqOptions)
            read << key + QLatin1Char('=') + value;
        return read.join(QLatin1Char('|'));
    }

    void postgresConninfo_data()
    {
        QTest::addColumn<QString>("conninfo");
        QTest::addColumn<QString>("settings");
        QTest::newRow("every key") << "host=127.0.0.1 port=5544 dbname=college user=clerk password=pw"
                                   << "127.0.0.1|5544|college|clerk|pw";
        QTest::newRow("defaults") << "user=clerk" << "localhost|0|varnelo|clerk|";
        QTest::newRow("quoted value with blank and quote") << R"(password='a b\'c' user=clerk)"
                                                           << "localhost|0|varnelo|clerk|a b'c";
        QTest::newRow("backslash outside quotes") << R"(password=a\ b\\c)" << R"(localhost|0|varnelo||a b\c)";
        QTest::newRow("blanks around the equals sign") << "host = db   dbname= x" << "db|0|x||";
        QTest::newRow("hostaddr kept apart from host") << "host=db.example.edu.cn hostaddr=10.0.0.7"
                                                       << "db.example.edu.cn|0|varnelo|||hostaddr=10.0.0.7";
        QTest::newRow("hostaddr alone") << "hostaddr=10.0.0.7" << "|0|varnelo|||hostaddr=10.0.0.7";
        QTest::newRow("TLS") << "host=db sslmode=verify-full sslrootcert='/etc/ca one.pem'"
                             << "db|0|varnelo|||ssl verify-full /etc/ca one.pem";
        QTest::newRow("empty") << "" << "localhost|0|varnelo||";
        QTest::newRow("URI") << "postgresql://clerk:p%40ss@db.example.edu.cn:5433/college?application_name=desk7"
                             << "db.example.edu.cn|5433|college|clerk|p@ss|application_name=desk7";
        QTest::newRow("URI of two servers")
            << "postgres://clerk@db1:5432,db2:5433/college?target_session_attrs=primary"
            << "db1,db2|0|college|clerk||ports 5432,5433|target primary";
        QTest::newRow("two servers, one port") << "host=db1,db2 port=5432" << "db1,db2|5432|varnelo||";
        QTest::newRow("service") << "service=college" << "|0||||service=college";
        QTest::newRow("libpq's other keywords in order")
            << "host=db options='-c search_path=college' application_name=desk7 gssencmode=disable"
            << "db|0|varnelo|||options=-c search_path=college|application_name=desk7|gssencmode=disable";
    }
    void postgresConninfo()
    {
        QFETCH(QString, conninfo);
        QFETCH(QString, settings);
        const DatabaseSettings d = postgresSettingsFromConninfo(conninfo);
        QCOMPARE(d.driver, Driver::Postgres);
        QCOMPARE(readBack(d), settings);
    }

    // libpq's own words for a string it cannot read; the program's for a
    // port or an sslmode that is not one.
    void postgresConninfoRefused_data()
    {
        QTest::addColumn<QString>("conninfo");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown key") << "host=x colour=blue" << R"(invalid connection option "colour")";
        QTest::newRow("unknown sslmode") << "host=x sslmode=strict" << R"(sslmode "strict" is not one of)";
        QTest::newRow("key without value") << "host=x dbname" << R"(missing "=" after "dbname")";
        QTest::newRow("unterminated quote") << "password='abc" << "unterminated quoted string";
        QTest::newRow("bad URI") << "postgresql://db:5432/x?colour=blue" << R"(invalid URI query parameter: "colour")";
        QTest::newRow("port not a number") << "port=54x" << R"(port "54x" is not a port number)";
        QTest::newRow("port out of range") << "port=70000" << R"(port "70000" is not a port number)";
        QTest::newRow("one port of two not a number") << "host=a,b port=5432,x" << R"(port "5432,x" is not a port number)";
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

    // A primary with a standby in the settings file: several hosts and
    // ports as libpq takes them, written with or without quotes.
    void severalServersInTheSettings_data()
    {
        QTest::addColumn<QString>("lines");     // of the [database] group after driver=postgres
        QTest::addColumn<QString>("expected");  // host|port|ports, or the error's words
        QTest::newRow("one server") << "host=db1\nport=5433" << "db1|5433|";
        QTest::newRow("two servers, one port") << "host=db1,db2\nport=5432" << "db1,db2|5432|";
        QTest::newRow("two servers, two ports") << "host=db1,db2\nport=5432,5433" << "db1,db2|0|5432,5433";
        QTest::newRow("quoted lists") << "host=\"db1,db2\"\nport=\"5432,5433\"" << "db1,db2|0|5432,5433";
        QTest::newRow("a port not a number") << "host=db1,db2\nport=5432,x" << "[database] port 的值“5432,x”不是整数";
    }
    void severalServersInTheSettings()
    {
        QFETCH(QString, lines);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("varnelo.conf"));
        QVERIFY(writeSettingsFile(path, "[database]\ndriver=postgres\n" + lines + "\n"));
        try {
            const DatabaseSettings d = readDatabaseSettings(SettingsFiles({path}));
            QStringList ports;
            for (int port : d.hostPorts)
                ports << QString::number(port);
            QCOMPARE(QStringList({d.host, QString::number(d.port), ports.join(QLatin1Char(','))}).join(QLatin1Char('|')),
                     expected);
            QCOMPARE(d.targetSessionAttrs, QStringLiteral("read-write"));
        } catch (const DbError &e) {
            QVERIFY2(e.message().contains(path) && e.message().contains(expected), qPrintable(e.message()));
        }
    }

    // How messages and the log name a PostgreSQL database: each host with
    // its own port, as libpq pairs a port list with the hosts (one port for
    // every host, or one each), a socket folder like a host.
    void databaseNamedWithEachHostsPort_data()
    {
        QTest::addColumn<QString>("lines");      // of the [database] group after driver=postgres
        QTest::addColumn<QString>("described");  // what describeDatabase() says
        QTest::newRow("one host") << "host=db1\nport=5433\nname=college" << "PostgreSQL db1:5433/college";
        QTest::newRow("one host, default port") << "host=db1" << "PostgreSQL db1:5432/varnelo";
        QTest::newRow("several hosts, one port") << "host=db1,db2,db3\nport=5433"
                                                 << "PostgreSQL db1:5433,db2:5433,db3:5433/varnelo";
        QTest::newRow("several hosts, no port") << "host=db1,db2" << "PostgreSQL db1:5432,db2:5432/varnelo";
        QTest::newRow("several hosts, a port each") << "host=db1,db2\nport=5432,5433"
                                                    << "PostgreSQL db1:5432,db2:5433/varnelo";
        QTest::newRow("unix-socket folder") << "host=/run/postgresql\nport=5433"
                                            << "PostgreSQL /run/postgresql:5433/varnelo";
        QTest::newRow("socket folder and a host, a port each") << "host=\"/run/postgresql,db2\"\nport=\"5432,5433\""
                                                               << "PostgreSQL /run/postgresql:5432,db2:5433/varnelo";
        QTest::newRow("ports that do not pair, as written") << "host=db1,db2,db3\nport=5432,5433"
                                                            << "PostgreSQL db1,db2,db3:5432,5433/varnelo";
    }
    void databaseNamedWithEachHostsPort()
    {
        QFETCH(QString, lines);
        QFETCH(QString, described);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("varnelo.conf"));
        QVERIFY(writeSettingsFile(path, "[database]\ndriver=postgres\n" + lines + "\n"));
        QCOMPARE(describeDatabase(readDatabaseSettings(SettingsFiles({path}))), described);
    }

    void passwordVerification_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matches");
        // Made once and used by several rows; the salt differs from run to run, so no expected
        // hash could be written down here.
        const QString h = passwords::hash(QStringLiteral("秘密pass"));
        QTest::newRow("hash, right") << h << QStringLiteral("秘密pass") << true;
        QTest::newRow("hash, wrong") << h << QStringLiteral("秘密Pass") << false;
        // Once a stored value is recognised as a hash it must never be compared as plain text, or
        // anyone who had read the column could log in by typing what it holds.
        QTest::newRow("hash typed as is") << h << h << false;
        char argon2i[crypto_pwhash_STRBYTES];
        // The 6 is the length of "i-pass" in bytes, without the terminating zero. The lowest cost
        // limits keep this quick, and a result other than 0 means no hash was made.
        QVERIFY(crypto_pwhash_str_alg(argon2i, "i-pass", 6, crypto_pwhash_argon2i_OPSLIMIT_MIN,
                                      crypto_pwhash_argon2i_MEMLIMIT_MIN, crypto_pwhash_ALG_ARGON2I13)
                == 0);
        const QString i = QString::fromLatin1(argon2i);
        QTest::newRow("argon2i hash, right") << i << QStringLiteral("i-pass") << true;
        QTest::newRow("argon2i hash typed as is") << i << i << false;
        const QString argon2d = QStringLiteral("$argon2d$v=19$m=8,t=1,p=1$c2FsdHNhbHQ$aGFzaGhhc2g");
        QTest::newRow("argon2d string typed as is") << argon2d << argon2d << false;
        // Thirty characters still begin like a hash but are too short to verify; the value must be
        // refused and not fall back to the plain comparison.
        QTest::newRow("damaged hash typed as is") << h.left(30) << h.left(30) << false;
        QTest::newRow("legacy, exact") << QStringLiteral("abc123") << QStringLiteral("abc123") << true;
        QTest::newRow("legacy, case differs") << QStringLiteral("abc123") << QStringLiteral("ABC123") << false;
        QTest::newRow("legacy, trailing blank") << QStringLiteral("abc123") << QStringLiteral("abc123 ") << false;
        // Trailing blanks are taken off the stored value only, never off the typed one. So "abc123
        // " matches "abc123", while the next row, typed with the same four blanks, does not match.
        QTest::newRow("legacy, padded by a CHAR(10) column") << QStringLiteral("abc123    ") << QStringLiteral("abc123") << true;
        QTest::newRow("legacy, padded, typed with the blanks") << QStringLiteral("abc123    ") << QStringLiteral("abc123    ") << false;
        QTest::newRow("legacy, leading blank kept") << QStringLiteral(" abc123") << QStringLiteral("abc123") << false;
        // Ten blanks shrink to nothing, and an empty stored password matches no input, not even an
        // empty one; otherwise an account without a password would be open to everybody.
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

    // The same password hashed twice gives two different texts because of the random salt, so
    // stored hashes cannot be compared with each other; checking takes passwords::verify.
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
        const QString path = dir.filePath(QStringLiteral("varnelo.conf"));
        QVERIFY(writeSettingsFile(path, "[security]\n" + security));
        const passwords::Cost cost = passwords::costFrom(SettingsFiles({path}));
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
        QTest::newRow("chinese full stop") << QStringLiteral("请运行 varnelo-admin upgrade。")
                                           << QStringLiteral("请运行 varnelo-admin upgrade。");
        QTest::newRow("chinese exclamation") << QStringLiteral("密码错误！") << QStringLiteral("密码错误！");
    }
    void errorReportFullStop()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(errorReportText(text), shown);
    }

    // One rule for every number field: the text's form first, then the
    // range, each refusal with its words and its box's title. The rules are
    // the roster's score and the records windows' age and number.
    void numberRuleJudgesTheText_data()
    {
        QTest::addColumn<QString>("rule");  // "score", "age" or "number"
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal");  // "" when the text is taken
        QTest::addColumn<QString>("title");
        const QString keys = QStringLiteral("keys"), notANumber = QStringLiteral("not a number"),
                      above = QStringLiteral("above"), below = QStringLiteral("below");
        const QString remind = QStringLiteral("提醒"), notice = QStringLiteral("提示");
        QTest::newRow("score 0") << "score" << "0" << "" << "";
        QTest::newRow("score 100") << "score" << "100" << "" << "";
        QTest::newRow("score .5") << "score" << ".5" << "" << "";
        QTest::newRow("score 85.") << "score" << "85." << "" << "";
        QTest::newRow("score blanks around") << "score" << " 85 " << "" << "";
        QTest::newRow("score nothing") << "score" << "" << "" << "";
        QTest::newRow("score 100.5") << "score" << "100.5" << above << notice;
        QTest::newRow("score -1") << "score" << "-1" << below << notice;
        QTest::newRow("score 400 digits") << "score" << QString(400, QLatin1Char('9')) << above << notice;
        QTest::newRow("score -400 digits") << "score" << "-" + QString(400, QLatin1Char('9')) << below << notice;
        QTest::newRow("score blanks") << "score" << "  " << notANumber << notice;
        QTest::newRow("score two points") << "score" << "1.2.3" << notANumber << notice;
        QTest::newRow("score nan") << "score" << "nan" << notANumber << notice;
        QTest::newRow("score inf") << "score" << "inf" << notANumber << notice;
        QTest::newRow("score exponent") << "score" << "1e2" << notANumber << notice;
        QTest::newRow("score hex") << "score" << "0x10" << notANumber << notice;
        QTest::newRow("score full-width") << "score" << QStringLiteral("８５") << notANumber << notice;
        QTest::newRow("score a point alone") << "score" << "." << notANumber << notice;
        QTest::newRow("age 15") << "age" << "15" << "" << "";
        QTest::newRow("age 60") << "age" << "60" << "" << "";
        QTest::newRow("age 61") << "age" << "61" << above << notice;
        QTest::newRow("age 14") << "age" << "14" << below << notice;
        QTest::newRow("age 20 digits") << "age" << "99999999999999999999" << above << notice;
        QTest::newRow("age 1.5") << "age" << "1.5" << keys << remind;
        QTest::newRow("age -20") << "age" << "-20" << keys << remind;
        QTest::newRow("age blanks") << "age" << "  " << keys << remind;
        QTest::newRow("number of digits") << "number" << "2006010101" << "" << "";
        QTest::newRow("number with a blank") << "number" << "2009 01" << keys << remind;
        QTest::newRow("number with a point") << "number" << "2009.5" << keys << remind;
    }
    void numberRuleJudgesTheText()
    {
        QFETCH(QString, rule);
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        QFETCH(QString, title);
        using Form = NumberRule::Form;
        const NumberRange range{rule == QLatin1String("score") ? 0.0 : 15.0, rule == QLatin1String("score") ? 100.0 : 60.0,
                                QStringLiteral("above"), QStringLiteral("below")};
        const NumberRule judge = rule == QLatin1String("score")
                                     ? NumberRule(Form::DecimalNumber, QStringLiteral("keys"), range,
                                                  QStringLiteral("not a number"))
                                 : rule == QLatin1String("age") ? NumberRule(Form::WholeNumber, QStringLiteral("keys"), range)
                                                                : NumberRule(Form::WholeNumber, QStringLiteral("keys"));
        const std::optional<NumberRule::Refusal> refused = judge.refusal(text);
        QCOMPARE(refused.has_value(), !refusal.isEmpty());
        if (refused) {
            QCOMPARE(refused->message, refusal);
            QCOMPARE(refused->title, title);
        }
    }

    // Typed keys: digits, the full stop and Backspace pass; any other
    // character (Enter, a blank, a minus) is refused; moving about is no
    // typing.
    void numberRuleFiltersKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refused");
        QTest::newRow("digit") << int(Qt::Key_7) << "7" << false;
        QTest::newRow("full stop") << int(Qt::Key_Period) << "." << false;
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << "\b" << false;
        QTest::newRow("letter") << int(Qt::Key_A) << "a" << true;
        QTest::newRow("minus") << int(Qt::Key_Minus) << "-" << true;
        QTest::newRow("blank") << int(Qt::Key_Space) << " " << true;
        QTest::newRow("enter") << int(Qt::Key_Return) << "\r" << true;
        QTest::newRow("tab") << int(Qt::Key_Tab) << "\t" << false;
        QTest::newRow("delete") << int(Qt::Key_Delete) << "\x7f" << false;
        QTest::newRow("arrow") << int(Qt::Key_Left) << "" << false;
    }
    void numberRuleFiltersKeys()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(bool, refused);
        const QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCOMPARE(refusesNumberKey(&press), refused);
    }
};

QTEST_MAIN(TestRules)
#include "tst_rules.moc"
