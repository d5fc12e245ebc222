/*
 * Reads the [database] group of the settings files into a DatabaseSettings, and puts such settings
 * into words for display. Reading goes through one reader object whose typed getters build on two
 * raw ones, for a single text and for a list, and throw DbError naming the file and key of a value
 * they cannot take. The driver is settled first, because the defaults and the form of later values
 * depend on it; rules that join several keys are checked once those keys are read.
 */
#include "data/databasesettings.h"

#include "data/dberror.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QSysInfo>

namespace varnelo {

QString defaultSqlitePath()
{
    // This folder is made from the application's organization and program names, so they have to
    // be set before the first call. Only the path is built here; the folder is not created.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(folder).filePath(QStringLiteral("varnelo.db"));
}

QString joinedPorts(const QList<int> &ports)
{
    QStringList texts;
    for (int port : ports)
        texts << QString::number(port);
    return texts.join(QLatin1Char(','));
}

namespace {

// The PostgreSQL servers of the settings as "HOST:PORT", each host with its
// own port as libpq pairs them: the one port (or 5432) for every host, or
// the ports of the list in the hosts' order. Lists that do not pair (libpq
// refuses them) are shown as written.
QString postgresServers(const DatabaseSettings &settings)
{
    const QStringList hosts = settings.host.split(QLatin1Char(','));
    // Three hosts with two ports show as "db1,db2,db3:5432,5433". Returning here also keeps
    // hostPorts.at(i) below within its range.
    if (!settings.hostPorts.isEmpty() && settings.hostPorts.size() != hosts.size())
        return settings.host + QLatin1Char(':') + joinedPorts(settings.hostPorts);
    QStringList servers;
    for (qsizetype i = 0; i < hosts.size(); ++i) {
        // Hosts "db1,db2" with hostPorts {5432, 5433} give "db1:5432,db2:5433"; with no list and
        // port 0 they give "db1:5432,db2:5432".
        const int port = settings.hostPorts.isEmpty() ? (settings.port > 0 ? settings.port : 5432)
                                                      : settings.hostPorts.at(i);
        servers << hosts.at(i).trimmed() + QLatin1Char(':') + QString::number(port);
    }
    return servers.join(QLatin1Char(','));
}

}  // namespace

QString describeDatabase(const DatabaseSettings &settings)
{
    switch (settings.driver) {
    case Driver::Sqlite: return QStringLiteral("SQLite %1").arg(settings.path);
    // The arguments go into one arg() call, which fills the places in a single pass: a "%2" inside
    // a host name is not taken for a place to fill.
    case Driver::Postgres: return QStringLiteral("PostgreSQL %1/%2").arg(postgresServers(settings), settings.name);
    case Driver::SqlServer:
        return QStringLiteral("SQL Server %1\\%2/%3").arg(settings.host, settings.instance, settings.name);
    }
    return {};
}

const QStringList &postgresSslModes()
{
    // Kept in lower case, since oneOf() lowers the configured value before it looks it up here.
    // The list is built once and lives until the program ends, so the returned reference stays
    // valid.
    static const QStringList modes = {QStringLiteral("disable"), QStringLiteral("allow"),
                                      QStringLiteral("prefer"),  QStringLiteral("require"),
                                      QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
    return modes;
}

QString driverName(Driver driver)
{
    // DatabaseReader::driver() accepts these same words, so a name written from here can be read
    // back from a settings file.
    switch (driver) {
    case Driver::Sqlite: return QStringLiteral("sqlite");
    case Driver::Postgres: return QStringLiteral("postgres");
    case Driver::SqlServer: return QStringLiteral("sqlserver");
    }
    return {};
}

namespace {

// The keys of the [database] group.
const QStringList &databaseKeys()
{
    // A key read by readDatabaseSettings() must stand here too, or refuseUnknownKeys() rejects the
    // file that uses it.
    static const QStringList keys = {
        QStringLiteral("driver"),      QStringLiteral("path"),        QStringLiteral("host"),
        QStringLiteral("port"),        QStringLiteral("name"),        QStringLiteral("user"),
        QStringLiteral("password"),    QStringLiteral("instance"),    QStringLiteral("trusted"),
        QStringLiteral("workstation"), QStringLiteral("packet_size"), QStringLiteral("encrypt"),
        QStringLiteral("auto_translate"), QStringLiteral("connect_timeout"), QStringLiteral("sslmode"),
        QStringLiteral("sslrootcert"), QStringLiteral("accounts"),   QStringLiteral("standby_reads")};
    return keys;
}

// Reads the [database] group, refusing what it cannot take as written.
class DatabaseReader {
public:
    explicit DatabaseReader(const SettingsFiles &settings) : m_settings(settings) {}

    QString text(const char *key, const QString &fallback = QString()) const
    {
        const QString path = QStringLiteral("database/") + QLatin1String(key);
        const QVariant value = m_settings.value(path);
        // Only a missing key gets the fallback here. A key that is present but empty comes back as
        // an empty text, and number(), yesNo() and oneOf() then apply their own fallback.
        if (!value.isValid())
            return fallback;
        // An unquoted comma splits a value into a list: the text as written is lost.
        if (value.typeId() == QMetaType::QStringList)
            throw DbError(QCoreApplication::translate("Settings", "设置文件 %1 中 [database] %2 的值含有逗号，请用双引号把整个值括起来")
                              .arg(m_settings.fileOf(path), QLatin1String(key)));
        return value.toString();
    }
    // A value that may be a list, as libpq takes it: "db1,db2" (quoted or not).
    QString listText(const char *key, const QString &fallback = QString()) const
    {
        const QVariant value = m_settings.value(QStringLiteral("database/") + QLatin1String(key));
        if (!value.isValid())
            return fallback;
        // An unquoted db1,db2 arrives as a list and a quoted one as a single text; both leave here
        // as "db1,db2".
        return value.typeId() == QMetaType::QStringList ? value.toStringList().join(QLatin1Char(',')) : value.toString();
    }
    // The port, or one port per host ("5432,5433"); empty when not given.
    QList<int> ports() const
    {
        QList<int> ports;
        const QString text = listText("port").trimmed();
        if (text.isEmpty())
            return ports;
        // "5432,5433" gives {5432, 5433}. An empty item is refused as well: "5432," splits into
        // "5432" and "", and the second does not convert.
        for (const QString &item : text.split(QLatin1Char(','))) {
            bool ok = false;
            const int port = item.trimmed().toInt(&ok);
            if (!ok || port <= 0 || port > 65535)
                throw DbError(QCoreApplication::translate("Settings", "设置文件 %1 中 [database] %2 的值“%3”不是整数")
                                  .arg(m_settings.fileOf(QStringLiteral("database/port")), QStringLiteral("port"), text));
            ports << port;
        }
        return ports;
    }
    int number(const char *key, int fallback) const
    {
        const QString value = text(key).trimmed();
        if (value.isEmpty())
            return fallback;
        bool ok = false;
        const int n = value.toInt(&ok);
        // Zero is allowed, so a caller can give it a meaning of its own, as port does with 0 for
        // the driver's default. A number too large for int fails in toInt() and is refused like
        // any other text.
        if (!ok || n < 0)
            throw DbError(QCoreApplication::translate("Settings", "设置文件 %1 中 [database] %2 的值“%3”不是整数")
                              .arg(m_settings.fileOf(QStringLiteral("database/") + QLatin1String(key)),
                                   QLatin1String(key), value));
        return n;
    }
    bool yesNo(const char *key, bool fallback) const
    {
        // Trimmed and lowered first, so " Yes " counts as yes. A blank value means the fallback,
        // but an unknown word throws, so that a typing error cannot switch a setting unnoticed.
        const QString value = text(key).trimmed().toLower();
        if (value.isEmpty())
            return fallback;
        if (value == QLatin1String("true") || value == QLatin1String("1") || value == QLatin1String("yes"))
            return true;
        if (value == QLatin1String("false") || value == QLatin1String("0") || value == QLatin1String("no"))
            return false;
        throw DbError(QCoreApplication::translate("Settings", "设置文件 %1 中 [database] %2 的值“%3”应为 true 或 false")
                          .arg(m_settings.fileOf(QStringLiteral("database/") + QLatin1String(key)),
                               QLatin1String(key), value));
    }
    // One of the values given (letter case ignored), or the fallback when the key is missing.
    QString oneOf(const char *key, const QStringList &values, const QString &fallback) const
    {
        // The value is lowered but the list is not, so the values passed in must be in lower case.
        // "Verify-Full" is found and returned as "verify-full", which lets callers compare the
        // result exactly. The fallback is returned without being looked up in the list.
        const QString value = text(key).trimmed().toLower();
        if (value.isEmpty())
            return fallback;
        if (values.contains(value))
            return value;
        throw DbError(QCoreApplication::translate("Settings", "设置文件 %1 中 [database] %2 的值“%3”未知（可用 %4）")
                          .arg(m_settings.fileOf(QStringLiteral("database/") + QLatin1String(key)),
                               QLatin1String(key), value, values.join(QCoreApplication::translate("Settings", "、"))));
    }
    SqlServerEncryption encryption() const
    {
        // Five spellings for three modes: false and off mean Off, request means Request, true and
        // require mean Require. oneOf() has already refused anything else, so what reaches the
        // last line is false or off.
        const QString value = oneOf("encrypt",
                                    {QStringLiteral("false"), QStringLiteral("off"), QStringLiteral("request"),
                                     QStringLiteral("true"), QStringLiteral("require")},
                                    QStringLiteral("off"));
        if (value == QLatin1String("request"))
            return SqlServerEncryption::Request;
        if (value == QLatin1String("true") || value == QLatin1String("require"))
            return SqlServerEncryption::Require;
        return SqlServerEncryption::Off;
    }
    Driver driver() const
    {
        // The fallback covers a missing key only; a driver key left blank gives an empty name and
        // ends in the error below.
        const QString name = text("driver", QStringLiteral("sqlite")).trimmed().toLower();
        if (name == QLatin1String("sqlite"))
            return Driver::Sqlite;
        if (name == QLatin1String("postgres") || name == QLatin1String("postgresql"))
            return Driver::Postgres;
        if (name == QLatin1String("sqlserver") || name == QLatin1String("mssql"))
            return Driver::SqlServer;
        throw DbError(QCoreApplication::translate("Settings", "设置文件 %1 中的数据库驱动“%2”未知（可用 sqlite、postgres、sqlserver）")
                          .arg(m_settings.fileOf(QStringLiteral("database/driver")), name));
    }
    void refuseUnknownKeys() const
    {
        // A misspelt key would otherwise be ignored and its setting would quietly keep the
        // default. The comparison respects letter case.
        for (const QString &key : m_settings.keysOf(QStringLiteral("database")))
            if (!databaseKeys().contains(key))
                throw DbError(QCoreApplication::translate("Settings", "设置文件 %1 的 [database] 中没有“%2”这一项（可用：%3）")
                                  .arg(m_settings.fileOf(QStringLiteral("database/") + key), key,
                                       databaseKeys().join(QStringLiteral(", "))));
    }

private:
    // Held by reference, so the SettingsFiles must outlive the reader; readDatabaseSettings() uses
    // the reader only within its own call.
    const SettingsFiles &m_settings;
};

}  // namespace

DatabaseSettings readDatabaseSettings(const SettingsFiles &settings)
{
    // Asked before any value is read, so that defaults do not stand in for the values of a file
    // that could not be used.
    if (!settings.problem().isEmpty())
        throw DbError(settings.problem());
    const DatabaseReader reader(settings);
    reader.refuseUnknownKeys();
    DatabaseSettings database;
    database.driver = reader.driver();
    const bool postgres = database.driver == Driver::Postgres;
    const bool sqlServer = database.driver == Driver::SqlServer;
    // Keys of the other drivers are read and checked as well: a packet_size that is not a number
    // stops the program's settings from loading even when the driver is sqlite.
    database.path = reader.text("path", defaultSqlitePath());
    database.host = postgres ? reader.listText("host", QStringLiteral("localhost")) : reader.text("host");
    // Other drivers yield exactly one number, 0 when no port is given, and so end in port. For
    // PostgreSQL one port goes to port, several go to hostPorts with port left at 0, and none
    // leaves port 0 and hostPorts empty.
    const QList<int> ports = postgres ? reader.ports() : QList<int>{reader.number("port", 0)};
    if (ports.size() == 1)
        database.port = ports.first();
    else
        database.hostPorts = ports;
    database.name = reader.text("name", sqlServer ? QStringLiteral("Del_Data") : QStringLiteral("varnelo"));
    database.user = reader.text("user");
    database.password = reader.text("password");
    database.instance = reader.text("instance", QStringLiteral("SQLEXPRESS"));
    database.trusted = reader.yesNo("trusted", true);
    database.workstation = reader.text("workstation", QSysInfo::machineHostName());
    database.packetSize = reader.number("packet_size", 4096);
    database.encrypt = reader.encryption();
    database.autoTranslate = reader.yesNo("auto_translate", true);
    database.connectTimeoutSeconds = reader.number("connect_timeout", 5);
    // Set before the checks below and before sslMode, whose default depends on it.
    database.personalAccounts =
        reader.oneOf("accounts", {QStringLiteral("shared"), QStringLiteral("personal")}, QStringLiteral("shared"))
        == QLatin1String("personal");
    if (database.personalAccounts) {
        // Each person logs in to the server as themselves: the desk holds no
        // database account, and the server's certificate is checked.
        const QString file = settings.fileOf(QStringLiteral("database/accounts"));
        // Checked after user and password are read, since the second refusal looks at both. Either
        // conflict throws instead of one setting silently overruling the other.
        if (!postgres)
            throw DbError(QCoreApplication::translate("Settings", "设置文件 %1 中 [database] accounts=personal 只用于 PostgreSQL（driver=postgres）").arg(file));
        if (!database.user.isEmpty() || !database.password.isEmpty())
            throw DbError(QCoreApplication::translate("Settings", "设置文件 %1 中 [database] accounts=personal 时不应有 user 和 password：每人以自己的账号登录数据库")
                              .arg(file));
    }
    // With the key missing or blank, personal accounts get verify-full and shared ones get prefer.
    database.sslMode = reader.oneOf("sslmode", postgresSslModes(),
                                    database.personalAccounts ? QStringLiteral("verify-full") : QStringLiteral("prefer"));
    database.sslRootCert = reader.text("sslrootcert");
    database.standbyReads =
        reader.oneOf("standby_reads", {QStringLiteral("on"), QStringLiteral("off")}, QStringLiteral("off"))
        == QLatin1String("on");
    // targetSessionAttrs and libpqOptions have no key in this group and leave with the defaults of
    // the struct; postgresSettingsFromConninfo() can fill them from a connection string.
    return database;
}

}  // namespace varnelo
