#include "data/settings.h"

#include "data/dberror.h"

#include <QDir>
#include <QSysInfo>
#include <QSettings>
#include <QStandardPaths>
#include <memory>

namespace varnelo {

QString defaultSqlitePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(folder).filePath(QStringLiteral("varnelo.db"));
}

QString driverName(Driver driver)
{
    switch (driver) {
    case Driver::Sqlite: return QStringLiteral("sqlite");
    case Driver::Postgres: return QStringLiteral("postgres");
    case Driver::SqlServer: return QStringLiteral("sqlserver");
    }
    return {};
}

std::unique_ptr<QSettings> clientSettings()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Varnelo"),
                                       QStringLiteral("varnelo"));
}

static bool readBool(QSettings &settings, const QString &key, bool fallback)
{
    const QString value = settings.value(key).toString().trimmed().toLower();
    if (value.isEmpty())
        return fallback;
    return value == QLatin1String("true") || value == QLatin1String("1") || value == QLatin1String("yes");
}

static Driver readDriver(QSettings &settings)
{
    const QString name =
        settings.value(QStringLiteral("driver"), QStringLiteral("sqlite")).toString().trimmed().toLower();
    if (name == QLatin1String("postgres") || name == QLatin1String("postgresql"))
        return Driver::Postgres;
    if (name == QLatin1String("sqlserver") || name == QLatin1String("mssql"))
        return Driver::SqlServer;
    return Driver::Sqlite;
}

DatabaseSettings readDatabaseSettings(QSettings &settings)
{
    DatabaseSettings database;
    settings.beginGroup(QStringLiteral("database"));
    auto text = [&settings](const char *key, const QString &fallback = QString()) {
        return settings.value(QLatin1String(key), fallback).toString();
    };
    auto number = [&settings](const char *key, int fallback) { return settings.value(QLatin1String(key), fallback).toInt(); };
    database.driver = readDriver(settings);
    const bool postgres = database.driver == Driver::Postgres;
    const bool sqlServer = database.driver == Driver::SqlServer;
    database.path = text("path", defaultSqlitePath());
    database.host = text("host", postgres ? QStringLiteral("localhost") : QString());
    database.port = number("port", 0);
    database.name = text("name", sqlServer ? QStringLiteral("Del_Data") : QStringLiteral("varnelo"));
    database.user = text("user");
    database.password = text("password");
    database.instance = text("instance", QStringLiteral("SQLEXPRESS"));
    database.trusted = readBool(settings, QStringLiteral("trusted"), true);
    database.workstation = text("workstation", QSysInfo::machineHostName());
    database.packetSize = number("packet_size", 4096);
    database.encrypt = readBool(settings, QStringLiteral("encrypt"), false);
    database.autoTranslate = readBool(settings, QStringLiteral("auto_translate"), true);
    database.connectTimeoutSeconds = number("connect_timeout", 5);
    settings.endGroup();
    return database;
}

DatabaseSettings readDatabaseSettings()
{
    return readDatabaseSettings(*clientSettings());
}

DisplaySettings readDisplaySettings(QSettings &settings)
{
    DisplaySettings display;
    settings.beginGroup(QStringLiteral("display"));
    auto text = [&settings](const char *key, const QString &fallback) {
        return settings.value(QLatin1String(key), fallback).toString();
    };
    display.credit = text("credit", QStringLiteral("Varnelo 教务组"));
    display.versionNotice = text("version_notice", QStringLiteral("（教学版）"));
    display.partnerName = text("partner_name", QStringLiteral("学院主页"));
    display.partnerUrl = text("partner_url", QStringLiteral("https://www.example.edu.cn/"));
    display.contactEmail = text("contact_email", QStringLiteral("jwc@example.edu.cn"));
    display.webmailUrl = text("webmail_url", QStringLiteral("https://mail.example.edu.cn/"));
    display.aboutCredit1 = text("about_credit1", QStringLiteral("学院教务处 出品"));
    display.aboutCredit2 = text("about_credit2", QStringLiteral("本系统供学生选课、查询成绩，教师录入成绩，管理员维护学生与教师档案之用。"));
    settings.endGroup();
    return display;
}

const DisplaySettings &displaySettings()
{
    static const DisplaySettings display = readDisplaySettings(*clientSettings());
    return display;
}

namespace {

// Reads a libpq connection string one "key=value" pair at a time.
class ConninfoReader {
public:
    explicit ConninfoReader(const QString &text) : m_text(text) {}

    // The next pair; false at the end of the text. Throws DbError on a key
    // without a value or an unterminated quote.
    bool next(QString &key, QString &value)
    {
        skipBlanks();
        if (atEnd())
            return false;
        key.clear();
        while (!atEnd() && current() != QLatin1Char('=') && !current().isSpace())
            key += take();
        skipBlanks();
        if (atEnd() || current() != QLatin1Char('='))
            throw DbError(QStringLiteral("connection string: \"%1\" has no value").arg(key));
        take();
        skipBlanks();
        value = !atEnd() && current() == QLatin1Char('\'') ? quotedValue(key) : plainValue();
        return true;
    }

private:
    bool atEnd() const { return m_pos >= m_text.size(); }
    QChar current() const { return m_text.at(m_pos); }
    QChar take() { return m_text.at(m_pos++); }
    void skipBlanks()
    {
        while (!atEnd() && current().isSpace())
            ++m_pos;
    }
    // A backslash takes the next character as it is.
    QChar takeEscaped()
    {
        const QChar c = take();
        return c == QLatin1Char('\\') && !atEnd() ? take() : c;
    }
    QString plainValue()
    {
        QString value;
        while (!atEnd() && !current().isSpace())
            value += takeEscaped();
        return value;
    }
    QString quotedValue(const QString &key)
    {
        take();  // the opening quote
        QString value;
        while (!atEnd()) {
            if (current() == QLatin1Char('\'')) {
                take();
                return value;
            }
            value += takeEscaped();
        }
        throw DbError(QStringLiteral("connection string: unterminated quote in the value of \"%1\"").arg(key));
    }

    const QString &m_text;
    qsizetype m_pos = 0;
};

}  // namespace

DatabaseSettings postgresSettingsFromConninfo(const QString &conninfo)
{
    DatabaseSettings settings;
    settings.driver = Driver::Postgres;
    settings.host = QStringLiteral("localhost");
    settings.name = QStringLiteral("varnelo");
    ConninfoReader reader(conninfo);
    QString key, value;
    while (reader.next(key, value)) {
        if (key == QLatin1String("host") || key == QLatin1String("hostaddr")) {
            settings.host = value;
        } else if (key == QLatin1String("port")) {
            bool ok = false;
            settings.port = value.toInt(&ok);
            if (!ok || settings.port <= 0 || settings.port > 65535)
                throw DbError(QStringLiteral("connection string: port \"%1\" is not a port number").arg(value));
        } else if (key == QLatin1String("dbname")) {
            settings.name = value;
        } else if (key == QLatin1String("user")) {
            settings.user = value;
        } else if (key == QLatin1String("password")) {
            settings.password = value;
        } else if (key == QLatin1String("connect_timeout")) {
            settings.connectTimeoutSeconds = value.toInt();
        } else {
            throw DbError(QStringLiteral("connection string: unsupported key \"%1\" (use host, port, dbname, user, "
                                         "password, connect_timeout)")
                              .arg(key));
        }
    }
    return settings;
}

QString sqlServerConnectionString(const DatabaseSettings &settings)
{
    QStringList parts;
    parts << QStringLiteral("DRIVER={FreeTDS}");
    parts << QStringLiteral("SERVER=%1").arg(settings.host);
    if (settings.port > 0)
        parts << QStringLiteral("PORT=%1").arg(settings.port);
    else if (!settings.instance.isEmpty())
        parts << QStringLiteral("INSTANCE=%1").arg(settings.instance);
    parts << QStringLiteral("DATABASE=%1").arg(settings.name);
    parts << QStringLiteral("TDS_Version=7.4");
    // Auto Translate: FreeTDS converts between the client's and the server's
    // character sets when a client charset is named.
    if (settings.autoTranslate)
        parts << QStringLiteral("ClientCharset=UTF-8");
    parts << QStringLiteral("APP=Varnelo");
    if (!settings.workstation.isEmpty())
        parts << QStringLiteral("WSID=%1").arg(settings.workstation);
    parts << QStringLiteral("PacketSize=%1").arg(settings.packetSize);
    parts << QStringLiteral("Encryption=%1").arg(settings.encrypt ? QStringLiteral("require") : QStringLiteral("off"));
    if (settings.trusted) {
        parts << QStringLiteral("Trusted_Connection=yes");
    } else {
        parts << QStringLiteral("UID=%1").arg(settings.user);
        parts << QStringLiteral("PWD={%1}").arg(QString(settings.password).replace(QLatin1Char('}'), QStringLiteral("}}")));
    }
    return parts.join(QLatin1Char(';')) + QLatin1Char(';');
}

}  // namespace varnelo
