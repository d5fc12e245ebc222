#pragma once
// Connection and display settings, read from the INI file Varnelo/varnelo.conf:
// the user's ($XDG_CONFIG_HOME/Varnelo/varnelo.conf, usually
// ~/.config/Varnelo/varnelo.conf), then the system-wide ones (each folder of
// $XDG_CONFIG_DIRS, usually /etc/xdg/Varnelo/varnelo.conf). A key missing from
// the user's file is taken from the system-wide file.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class QSettings;

namespace varnelo {

enum class Driver { Sqlite, Postgres, SqlServer };

// The encryption of a SQL Server connection: none, TLS when the server offers
// it, or TLS required (the connection fails without it).
enum class SqlServerEncryption { Off, Request, Require };

// The values [database] sslmode takes, as libpq names them.
const QStringList &postgresSslModes();

struct DatabaseSettings {
    Driver driver = Driver::Sqlite;
    // sqlite
    QString path;  // default: varnelo.db in the application data folder
    // postgres and sqlserver
    QString host;
    int port = 0;  // 0: the driver's default (5432, 1433)
    QString name;
    QString user;
    QString password;  // never logged or shown
    // postgres only: libpq's sslmode (disable, allow, prefer, require,
    // verify-ca, verify-full) and the CA certificates verify-ca and
    // verify-full check the server's certificate against ("" : libpq's own
    // default, ~/.postgresql/root.crt)
    QString sslMode = QStringLiteral("prefer");
    QString sslRootCert;
    // postgres only: accounts=personal, each person connects as a database
    // role of their own (login name and password from the login window; no
    // user or password in the settings); accounts=shared (the default), every
    // desk connects as the settings' user.
    bool personalAccounts = false;
    // sqlserver only
    QString instance = QStringLiteral("SQLEXPRESS");
    bool trusted = true;  // integrated (Kerberos) login: no user or password sent
    QString workstation;  // Workstation ID; default: this host's name
    int packetSize = 4096;
    SqlServerEncryption encrypt = SqlServerEncryption::Off;  // Use Encryption for Data
    bool autoTranslate = true;  // Auto Translate
    int connectTimeoutSeconds = 5;
};

struct DisplaySettings {
    QString credit;          // short credit text of the login and password windows
    QString versionNotice;   // notice after the version text of the login window
    QString partnerName;     // caption of the partner-site link
    QString partnerUrl;      // address the link opens
    QString contactEmail;    // contact e-mail address of the status bars and About box
    QString webmailUrl;      // web-mail page opened from the About box
    QString aboutCredit1;    // first credit line of the About box
    QString aboutCredit2;    // second (wrapping) credit line of the About box
};

// The settings file's place below a configuration folder.
inline constexpr const char *SettingsFileName = "Varnelo/varnelo.conf";

// Where the client looks for its settings, in the order their keys count: the
// user's file, then the system-wide ones (whether they exist or not).
QStringList settingsFileLocations();
// Those of them that exist.
QStringList existingSettingsFiles();

// Settings read from one or more INI files; a key is taken from the first
// file that has it.
class SettingsFiles {
public:
    // The client's own files (existingSettingsFiles()).
    static SettingsFiles client();
    explicit SettingsFiles(const QStringList &files);
    ~SettingsFiles();
    SettingsFiles(SettingsFiles &&) noexcept;

    QStringList files() const;
    // Why a file cannot be used, in the user's words: it cannot be read, or a
    // line of it is neither a [group], a key=value nor a comment. Empty when
    // every file reads.
    QString problem() const { return m_problem; }
    // The value of "group/key" (invalid when no file has it), and the file it came from.
    QVariant value(const QString &key) const;
    QString fileOf(const QString &key) const;
    // The keys of a group, over all files.
    QStringList keysOf(const QString &group) const;

private:
    QList<std::shared_ptr<QSettings>> m_files;
    QString m_problem;
};

QString defaultSqlitePath();

// A value the client keeps for the user between runs, in the user's settings
// file (the first of settingsFileLocations()), such as the folder of the last
// export. Writing changes that one line (or adds it and its [group]) and
// leaves the rest of the file as it is, comments included; false when the
// file cannot be written.
QString userValue(const QString &group, const QString &key);
bool setUserValue(const QString &group, const QString &key, const QString &value);
QString driverName(Driver driver);  // "sqlite", "postgres", "sqlserver"

// The [database] group. Throws DbError when a file cannot be used (see
// SettingsFiles::problem()), names a driver or a key that does not exist,
// or gives a number that is not one: a site's settings are never silently
// replaced by the defaults.
DatabaseSettings readDatabaseSettings(const SettingsFiles &settings);
DatabaseSettings readDatabaseSettings();  // the client's own settings
// The [display] group; a text that is missing keeps its default.
DisplaySettings readDisplaySettings(const SettingsFiles &settings);
const DisplaySettings &displaySettings();  // the client's own settings, read once

// PostgreSQL settings from a libpq-style "host=... port=... dbname=...
// user=... password=... connect_timeout=... sslmode=... sslrootcert=..." text (values may be
// single-quoted; a backslash takes the next character as it is). Throws
// DbError on a key it does not know, a bad port or an unterminated quote.
DatabaseSettings postgresSettingsFromConninfo(const QString &conninfo);

// The ODBC connection string for SQL Server through FreeTDS. Every value that
// may hold ";" or "}" is enclosed in braces ("}" doubled), so no value can
// end its pair early or add a key. Holds the password only for a SQL login;
// never log or show it.
QString sqlServerConnectionString(const DatabaseSettings &settings);
inline constexpr int SqlServerRequestTimeoutSeconds = 15;
// One value of an ODBC connection string, in braces.
QString odbcBracedValue(const QString &value);

}  // namespace varnelo
