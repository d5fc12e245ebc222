#include "data/settings.h"

#include <QDir>
#include <QSysInfo>
#include <QSettings>
#include <QStandardPaths>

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

static bool readBool(QSettings &s, const QString &key, bool fallback)
{
    const QString v = s.value(key).toString().trimmed().toLower();
    if (v.isEmpty())
        return fallback;
    return v == QLatin1String("true") || v == QLatin1String("1") || v == QLatin1String("yes");
}

DatabaseSettings readDatabaseSettings(QSettings &s)
{
    DatabaseSettings d;
    s.beginGroup(QStringLiteral("database"));
    const QString driver = s.value(QStringLiteral("driver"), QStringLiteral("sqlite")).toString().trimmed().toLower();
    if (driver == QLatin1String("postgres") || driver == QLatin1String("postgresql"))
        d.driver = Driver::Postgres;
    else if (driver == QLatin1String("sqlserver") || driver == QLatin1String("mssql"))
        d.driver = Driver::SqlServer;
    d.path = s.value(QStringLiteral("path"), defaultSqlitePath()).toString();
    d.host = s.value(QStringLiteral("host"), d.driver == Driver::Postgres ? QStringLiteral("localhost") : QString()).toString();
    d.port = s.value(QStringLiteral("port"), 0).toInt();
    d.name = s.value(QStringLiteral("name"), d.driver == Driver::SqlServer ? QStringLiteral("Del_Data") : QStringLiteral("varnelo")).toString();
    d.user = s.value(QStringLiteral("user")).toString();
    d.password = s.value(QStringLiteral("password")).toString();
    d.instance = s.value(QStringLiteral("instance"), QStringLiteral("SQLEXPRESS")).toString();
    d.trusted = readBool(s, QStringLiteral("trusted"), true);
    d.workstation = s.value(QStringLiteral("workstation"), QSysInfo::machineHostName()).toString();
    d.packetSize = s.value(QStringLiteral("packet_size"), 4096).toInt();
    d.encrypt = readBool(s, QStringLiteral("encrypt"), false);
    d.autoTranslate = readBool(s, QStringLiteral("auto_translate"), true);
    d.connectTimeoutSeconds = s.value(QStringLiteral("connect_timeout"), 5).toInt();
    s.endGroup();
    return d;
}

DatabaseSettings readDatabaseSettings()
{
    QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Varnelo"), QStringLiteral("varnelo"));
    return readDatabaseSettings(s);
}

DisplaySettings readDisplaySettings(QSettings &s)
{
    DisplaySettings d;
    s.beginGroup(QStringLiteral("display"));
    auto text = [&s](const char *key, const QString &fallback) {
        return s.value(QLatin1String(key), fallback).toString();
    };
    d.credit = text("credit", QStringLiteral("Varnelo 教务组"));
    d.versionNotice = text("version_notice", QStringLiteral("（教学版）"));
    d.partnerName = text("partner_name", QStringLiteral("学院主页"));
    d.partnerUrl = text("partner_url", QStringLiteral("https://www.example.edu.cn/"));
    d.contactEmail = text("contact_email", QStringLiteral("jwc@example.edu.cn"));
    d.webmailUrl = text("webmail_url", QStringLiteral("https://mail.example.edu.cn/"));
    d.aboutCredit1 = text("about_credit1", QStringLiteral("学院教务处 出品"));
    d.aboutCredit2 = text("about_credit2", QStringLiteral("本系统供学生选课、查询成绩，教师录入成绩，管理员维护学生与教师档案之用。"));
    s.endGroup();
    return d;
}

const DisplaySettings &displaySettings()
{
    static const DisplaySettings settings = [] {
        QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Varnelo"), QStringLiteral("varnelo"));
        return readDisplaySettings(s);
    }();
    return settings;
}

DatabaseSettings postgresSettingsFromConninfo(const QString &conninfo)
{
    DatabaseSettings d;
    d.driver = Driver::Postgres;
    d.host = QStringLiteral("localhost");
    d.name = QStringLiteral("varnelo");
    int i = 0;
    const int n = conninfo.size();
    while (i < n) {
        while (i < n && conninfo.at(i).isSpace())
            ++i;
        const int eq = conninfo.indexOf(QLatin1Char('='), i);
        if (eq < 0)
            break;
        const QString key = conninfo.mid(i, eq - i).trimmed();
        i = eq + 1;
        QString value;
        if (i < n && conninfo.at(i) == QLatin1Char('\'')) {
            for (++i; i < n && conninfo.at(i) != QLatin1Char('\''); ++i) {
                if (conninfo.at(i) == QLatin1Char('\\') && i + 1 < n)
                    ++i;
                value += conninfo.at(i);
            }
            ++i;
        } else {
            while (i < n && !conninfo.at(i).isSpace())
                value += conninfo.at(i++);
        }
        if (key == QLatin1String("host") || key == QLatin1String("hostaddr"))
            d.host = value;
        else if (key == QLatin1String("port"))
            d.port = value.toInt();
        else if (key == QLatin1String("dbname"))
            d.name = value;
        else if (key == QLatin1String("user"))
            d.user = value;
        else if (key == QLatin1String("password"))
            d.password = value;
        else if (key == QLatin1String("connect_timeout"))
            d.connectTimeoutSeconds = value.toInt();
    }
    return d;
}

QString sqlServerConnectionString(const DatabaseSettings &d)
{
    QString server = d.host;
    QStringList parts;
    parts << QStringLiteral("DRIVER={FreeTDS}");
    parts << QStringLiteral("SERVER=%1").arg(server);
    if (d.port > 0)
        parts << QStringLiteral("PORT=%1").arg(d.port);
    else if (!d.instance.isEmpty())
        parts << QStringLiteral("INSTANCE=%1").arg(d.instance);
    parts << QStringLiteral("DATABASE=%1").arg(d.name);
    parts << QStringLiteral("TDS_Version=7.4");
    // Auto Translate: FreeTDS converts between the client's and the server's
    // character sets when a client charset is named.
    if (d.autoTranslate)
        parts << QStringLiteral("ClientCharset=UTF-8");
    parts << QStringLiteral("APP=Varnelo");
    if (!d.workstation.isEmpty())
        parts << QStringLiteral("WSID=%1").arg(d.workstation);
    parts << QStringLiteral("PacketSize=%1").arg(d.packetSize);
    parts << QStringLiteral("Encryption=%1").arg(d.encrypt ? QStringLiteral("require") : QStringLiteral("off"));
    if (d.trusted) {
        parts << QStringLiteral("Trusted_Connection=yes");
    } else {
        parts << QStringLiteral("UID=%1").arg(d.user);
        parts << QStringLiteral("PWD={%1}").arg(QString(d.password).replace(QLatin1Char('}'), QStringLiteral("}}")));
    }
    return parts.join(QLatin1Char(';')) + QLatin1Char(';');
}

}  // namespace varnelo
