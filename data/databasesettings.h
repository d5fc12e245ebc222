#pragma once
// The [database] group of the settings files: which database the client
// uses and how it reaches it.
#include "data/settingsfiles.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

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
    // postgres and sqlserver. PostgreSQL takes several servers as libpq
    // does, "db1,db2", and connects to the first of them that has the session
    // attributes asked for (targetSessionAttrs: by default the primary).
    QString host;
    int port = 0;  // 0: the driver's default (5432, 1433); postgres: every host's port
    // postgres: one port for each host, in the hosts' order, when they differ
    // (port is then 0)
    QList<int> hostPorts;
    QString name;
    QString user;
    QString password;  // never logged or shown
    // postgres only: libpq's sslmode (disable, allow, prefer, require,
    // verify-ca, verify-full) and the CA certificates verify-ca and
    // verify-full check the server's certificate against ("" : libpq's own
    // default, ~/.postgresql/root.crt)
    QString sslMode = QStringLiteral("prefer");
    QString sslRootCert;
    // postgres only: libpq's target_session_attrs (read-write: the primary of
    // a primary and its standbys; prefer-standby, any, ...)
    QString targetSessionAttrs = QStringLiteral("read-write");
    // postgres only: libpq's other keywords of a connection string
    // (application_name, hostaddr, service, options, ...), handed to libpq as
    // given, in the order given; they override the program's own choices
    // (its options are joined before theirs).
    QList<QPair<QString, QString>> libpqOptions;
    // postgres only: accounts=personal, each person connects as a database
    // role of their own (login name and password from the login window; no
    // user or password in the settings); accounts=shared (the default), every
    // desk connects as the settings' user.
    bool personalAccounts = false;
    // postgres only: standby_reads=on, the statistics, transcripts, grade
    // sheets and exports read through a second, read-only connection that
    // prefers a standby of the servers listed (data/standbyreads.h); off (the
    // default), every statement runs on the one connection.
    bool standbyReads = false;
    // sqlserver only
    QString instance = QStringLiteral("SQLEXPRESS");
    bool trusted = true;  // integrated (Kerberos) login: no user or password sent
    QString workstation;  // Workstation ID; default: this host's name
    int packetSize = 4096;
    SqlServerEncryption encrypt = SqlServerEncryption::Off;  // Use Encryption for Data
    bool autoTranslate = true;  // Auto Translate
    int connectTimeoutSeconds = 5;
};

QString defaultSqlitePath();
QString driverName(Driver driver);  // "sqlite", "postgres", "sqlserver"
// Where the settings point, without any secret: "SQLite PATH",
// "PostgreSQL HOST:PORT/NAME" (several servers: "HOST:PORT,HOST:PORT/NAME"),
// "SQL Server HOST\INSTANCE/NAME".
QString describeDatabase(const DatabaseSettings &settings);
// Ports as libpq takes a list of them: "5432,5433".
QString joinedPorts(const QList<int> &ports);

// The [database] group. Throws DbError when a file cannot be used (see
// SettingsFiles::problem()), names a driver or a key that does not exist,
// or gives a number that is not one: a site's settings are never silently
// replaced by the defaults.
DatabaseSettings readDatabaseSettings(const SettingsFiles &settings);

}  // namespace varnelo
