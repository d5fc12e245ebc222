#pragma once
// The statements varnelo-admin runs itself (the schema comes from
// db/<driver>/schema.sql, bulk loads from BulkInsert). %1, %2 and %3 stand
// for table and column names, which cannot be bound.
#include <QString>

namespace varnelo::admin::statements {

// %1: a table.
inline const QString DropTable = QStringLiteral("DROP TABLE %1");
inline const QString AnalyzeTable = QStringLiteral("ANALYZE %1");

inline const QString InsertUserRow = QStringLiteral(R"(
INSERT INTO VOQ_Users (Usertype, Userpower, Userstate)
VALUES (:role, :permissions, :state))");

// %1: the role's table, %2: its password column, %3: its account column.
inline const QString SetPassword = QStringLiteral(R"(
UPDATE %1 SET %2 = :password
WHERE %3 = :account)");

// The upgrade of an older database.
// %1: the role's table, %2: its account column, %3: its password column.
inline const QString ReadPasswords = QStringLiteral(R"(
SELECT %2 AS account, %3 AS stored
FROM %1)");

// %1, %2, %3 as above; the row keeps its clear value until now.
inline const QString ReplaceClearPassword = QStringLiteral(R"(
UPDATE %1 SET %3 = :hash
WHERE %2 = :account AND %3 = :stored)");

// %1: a table.
inline const QString CountRows = QStringLiteral("SELECT COUNT(*) AS row_count FROM %1");
// SQLite: the columns of the table :table.
inline const QString SqliteColumns = QStringLiteral("SELECT name FROM pragma_table_info(:table)");
// %1: a table, %2: its new name.
inline const QString RenameTable = QStringLiteral("ALTER TABLE %1 RENAME TO %2");
// %1: the table made again, %2: the old one, %3: the columns they share.
inline const QString CopyRows = QStringLiteral("INSERT INTO %1 (%3) SELECT %3 FROM %2");

}  // namespace varnelo::admin::statements
