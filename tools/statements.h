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

}  // namespace varnelo::admin::statements
