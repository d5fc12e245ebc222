#pragma once
// Connection and display settings, read from QSettings (organisation "Varnelo",
// application "varnelo": the user's file first, then the system-wide one).
#include <QString>
#include <memory>

class QSettings;

namespace varnelo {

enum class Driver { Sqlite, Postgres, SqlServer };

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
    // sqlserver only
    QString instance = QStringLiteral("SQLEXPRESS");
    bool trusted = true;  // integrated (Kerberos) login: no user or password sent
    QString workstation;  // Workstation ID; default: this host's name
    int packetSize = 4096;
    bool encrypt = false;       // Use Encryption for Data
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

// The client's own settings file, Varnelo/varnelo.conf: the user's, then the
// system-wide one.
std::unique_ptr<QSettings> clientSettings();

QString defaultSqlitePath();
QString driverName(Driver driver);  // "sqlite", "postgres", "sqlserver"

DatabaseSettings readDatabaseSettings(QSettings &settings);
DatabaseSettings readDatabaseSettings();  // the client's own settings
DisplaySettings readDisplaySettings(QSettings &settings);
const DisplaySettings &displaySettings();  // the client's own settings, read once

// PostgreSQL settings from a libpq-style "host=... port=... dbname=...
// user=... password=... connect_timeout=..." text (values may be
// single-quoted; a backslash takes the next character as it is). Throws
// DbError on a key it does not know, a bad port or an unterminated quote.
DatabaseSettings postgresSettingsFromConninfo(const QString &conninfo);

// The ODBC connection string for SQL Server through FreeTDS. Holds the password
// only for a SQL login; never log or show it.
QString sqlServerConnectionString(const DatabaseSettings &settings);

}  // namespace varnelo
