#include "data/connectionstrings.h"

#include "data/dberror.h"

#include <QStringList>

#include <libpq-fe.h>
#include <memory>

namespace varnelo {

namespace {

// A port list of a connection string ("5432" or "5432,5433") as numbers.
QList<int> portNumbers(const QString &text)
{
    QList<int> ports;
    for (const QString &item : text.split(QLatin1Char(','))) {
        bool ok = false;
        const int port = item.trimmed().toInt(&ok);
        if (!ok || port <= 0 || port > 65535)
            throw DbError(QStringLiteral("connection string: port \"%1\" is not a port number").arg(text));
        ports << port;
    }
    return ports;
}

// Takes one keyword of libpq's into the settings: the few that the program
// reads itself into their fields, any other into the options handed on.
void takeKeyword(DatabaseSettings &settings, const QString &key, const QString &value)
{
    if (key == QLatin1String("host")) {
        settings.host = value;
    } else if (key == QLatin1String("port")) {
        const QList<int> ports = portNumbers(value);
        settings.port = ports.size() == 1 ? ports.first() : 0;
        settings.hostPorts = ports.size() == 1 ? QList<int>() : ports;
    } else if (key == QLatin1String("dbname")) {
        settings.name = value;
    } else if (key == QLatin1String("user")) {
        settings.user = value;
    } else if (key == QLatin1String("password")) {
        settings.password = value;
    } else if (key == QLatin1String("connect_timeout")) {
        settings.connectTimeoutSeconds = value.toInt();
    } else if (key == QLatin1String("sslmode")) {
        if (!postgresSslModes().contains(value))
            throw DbError(QStringLiteral("connection string: sslmode \"%1\" is not one of %2")
                              .arg(value, postgresSslModes().join(QStringLiteral(", "))));
        settings.sslMode = value;
    } else if (key == QLatin1String("sslrootcert")) {
        settings.sslRootCert = value;
    } else if (key == QLatin1String("target_session_attrs")) {
        settings.targetSessionAttrs = value;
    } else {
        settings.libpqOptions.append({key, value});
    }
}

}  // namespace

DatabaseSettings postgresSettingsFromConninfo(const QString &conninfo)
{
    char *failure = nullptr;
    const QByteArray text = conninfo.toUtf8();
    std::unique_ptr<PQconninfoOption, void (*)(PQconninfoOption *)> options(PQconninfoParse(text.constData(), &failure),
                                                                            PQconninfoFree);
    if (!options) {
        const QString why = failure ? QString::fromUtf8(failure).trimmed() : QStringLiteral("out of memory");
        PQfreemem(failure);
        throw DbError(QStringLiteral("connection string: ") + why);
    }
    DatabaseSettings settings;
    settings.driver = Driver::Postgres;
    bool serverNamed = false;  // by host, hostaddr or a service
    bool databaseNamed = false;
    for (const PQconninfoOption *option = options.get(); option->keyword; ++option) {
        if (!option->val)
            continue;
        const QString key = QString::fromLatin1(option->keyword);
        serverNamed |= key == QLatin1String("host") || key == QLatin1String("hostaddr") || key == QLatin1String("service");
        databaseNamed |= key == QLatin1String("dbname") || key == QLatin1String("service");
        takeKeyword(settings, key, QString::fromUtf8(option->val));
    }
    // The program's own defaults where the string names neither a server nor
    // a service that does.
    if (!serverNamed)
        settings.host = QStringLiteral("localhost");
    if (!databaseNamed)
        settings.name = QStringLiteral("varnelo");
    return settings;
}

QString odbcBracedValue(const QString &value)
{
    return QLatin1Char('{') + QString(value).replace(QLatin1Char('}'), QStringLiteral("}}")) + QLatin1Char('}');
}

static QString encryptionWord(SqlServerEncryption encryption)
{
    switch (encryption) {
    case SqlServerEncryption::Off: return QStringLiteral("off");
    case SqlServerEncryption::Request: return QStringLiteral("request");
    case SqlServerEncryption::Require: return QStringLiteral("require");
    }
    return {};
}

QString sqlServerConnectionString(const DatabaseSettings &settings)
{
    QStringList parts;
    auto text = [&parts](const char *key, const QString &value) {
        parts << QLatin1String(key) + QLatin1Char('=') + odbcBracedValue(value);
    };
    parts << QStringLiteral("DRIVER={FreeTDS}");
    text("SERVER", settings.host);
    if (settings.port > 0)
        parts << QStringLiteral("PORT=%1").arg(settings.port);
    else if (!settings.instance.isEmpty())
        text("INSTANCE", settings.instance);
    text("DATABASE", settings.name);
    parts << QStringLiteral("TDS_Version=7.4");
    // Auto Translate: FreeTDS converts between the client's and the server's
    // character sets when a client charset is named.
    if (settings.autoTranslate)
        parts << QStringLiteral("ClientCharset=UTF-8");
    parts << QStringLiteral("APP=Varnelo");
    if (!settings.workstation.isEmpty())
        text("WSID", settings.workstation);
    parts << QStringLiteral("PacketSize=%1").arg(settings.packetSize);
    parts << QStringLiteral("Encryption=%1").arg(encryptionWord(settings.encrypt));
    // Seconds FreeTDS waits for the server's answer to a request before it
    // gives the request up (a dead network path; its own keepalives find an
    // idle dead peer).
    parts << QStringLiteral("Timeout=%1").arg(SqlServerRequestTimeoutSeconds);
    if (settings.trusted) {
        parts << QStringLiteral("Trusted_Connection=yes");
    } else {
        text("UID", settings.user);
        if (!settings.password.isEmpty())
            text("PWD", settings.password);
    }
    return parts.join(QLatin1Char(';')) + QLatin1Char(';');
}

}  // namespace varnelo
