#include "data/connectionstrings.h"

#include "data/dberror.h"

#include <QStringList>

namespace varnelo {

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
        } else if (key == QLatin1String("sslmode")) {
            if (!postgresSslModes().contains(value))
                throw DbError(QStringLiteral("connection string: sslmode \"%1\" is not one of %2")
                                  .arg(value, postgresSslModes().join(QStringLiteral(", "))));
            settings.sslMode = value;
        } else if (key == QLatin1String("sslrootcert")) {
            settings.sslRootCert = value;
        } else {
            throw DbError(QStringLiteral("connection string: unsupported key \"%1\" (use host, port, dbname, user, "
                                         "password, connect_timeout, sslmode, sslrootcert)")
                              .arg(key));
        }
    }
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
