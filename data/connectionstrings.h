#pragma once
// Connection strings: the libpq-style text varnelo-admin and the tests take
// for a PostgreSQL database, and the ODBC string the client gives FreeTDS
// for SQL Server.
#include "data/databasesettings.h"

#include <QString>

namespace varnelo {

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
