#pragma once
// The database libraries' own handles behind a Qt connection, for the few
// places that talk to SQLite or libpq directly (the statement runner, the
// personal accounts, the count sent ahead). Null for any other driver.
#include <QSqlDatabase>

class QSqlResult;
struct sqlite3;
struct pg_conn;
struct pg_result;

namespace varnelo {

// Null also where Qt's SQLite driver uses another SQLite library than the
// program (a Qt that bundles its own): a foreign handle is never stepped.
sqlite3 *sqliteHandle(const QSqlDatabase &db);
pg_conn *postgresHandle(const QSqlDatabase &db);
// libpq's result behind a statement's result (PostgreSQL).
pg_result *postgresResultHandle(const QSqlResult *result);

}  // namespace varnelo
