#pragma once
// Connection strings: the libpq-style text varnelo-admin and the tests take
// for a PostgreSQL database, and the ODBC string the client gives FreeTDS
// for SQL Server.
#include "data/databasesettings.h"

#include <QString>

namespace varnelo {

// PostgreSQL settings from a libpq connection string, read by libpq itself
// (PQconninfoParse): "host=... port=... dbname=..." or a URI
// "postgresql://...", with every keyword libpq knows. Several hosts and ports
// are kept as libpq gives them; keywords the program does not read itself go
// to DatabaseSettings::libpqOptions. No default is filled in from the
// environment (libpq does that when it connects). Throws DbError with libpq's
// own words on a string it cannot read, and on a port or sslmode that is
// not one.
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
