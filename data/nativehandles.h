#pragma once
// The database libraries' own handles behind a Qt connection, for the few
// places that talk to SQLite or libpq directly (the statement runner, the
// personal accounts, the count sent ahead). Null for any other driver.
#include <QSqlDatabase>

struct sqlite3;
struct pg_conn;

namespace varnelo {

sqlite3 *sqliteHandle(const QSqlDatabase &db);
pg_conn *postgresHandle(const QSqlDatabase &db);

}  // namespace varnelo
