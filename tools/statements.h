#pragma once
// The statements varnelo-admin runs itself (the schema comes from
// db/<driver>/schema.sql, bulk loads from BulkInsert). %1, %2 and %3 stand
// for table and column names, which cannot be bound.
#include <QString>

namespace varnelo::admin {

// %1: a table.
inline const QString kDropTable = QStringLiteral("DROP TABLE %1");
inline const QString kAnalyzeTable = QStringLiteral("ANALYZE %1");

inline const QString kInsertUserRow = QStringLiteral(R"(
INSERT INTO VOQ_Users (Usertype, Userpower, Userstate)
VALUES (:role, :permissions, :state))");

// %1: the role's table, %2: its password column, %3: its account column.
inline const QString kSetPassword = QStringLiteral(R"(
UPDATE %1 SET %2 = :password
WHERE %3 = :account)");

// The upgrade of an older database.
// %1: the role's table, %2: its account column, %3: its password column.
inline const QString kReadPasswords = QStringLiteral(R"(
SELECT %2 AS account, %3 AS stored
FROM %1)");

// %1, %2, %3 as above; the row keeps its clear value until now.
inline const QString kReplaceClearPassword = QStringLiteral(R"(
UPDATE %1 SET %3 = :hash
WHERE %2 = :account AND %3 = :stored)");

// The administrators' permission string, replaced only where it is still
// the one older tools wrote (a site's own string stays).
inline const QString kReplaceFormerManagerPermissions = QStringLiteral(R"(
UPDATE VOQ_Users SET Userpower = :current
WHERE Usertype = 'Manager' AND Userpower = :former)");

// %1: a table.
inline const QString kCountRows = QStringLiteral("SELECT COUNT(*) AS row_count FROM %1");
// SQLite: the columns of the table :table.
inline const QString kSqliteColumns = QStringLiteral("SELECT name FROM pragma_table_info(:table)");
// %1: a table, %2: its new name.
inline const QString kRenameTable = QStringLiteral("ALTER TABLE %1 RENAME TO %2");
// %1: the table made again, %2: the old one, %3: the columns they share.
inline const QString kCopyRows = QStringLiteral("INSERT INTO %1 (%3) SELECT %3 FROM %2");

// The constraints of the current schema, added by the upgrade. The names,
// columns and conditions come from db/<driver>/schema.sql, never from input.
// SQLite: the CREATE TABLE statement of the table :table.
inline const QString kSqliteTableDefinition = QStringLiteral(R"(
SELECT sql AS definition FROM sqlite_master
WHERE type = 'table' AND name = :table COLLATE NOCASE)");
// PostgreSQL and SQL Server: whether the table :table has the constraint :name.
inline const QString kConstraintCount = QStringLiteral(R"(
SELECT COUNT(*) AS found FROM INFORMATION_SCHEMA.TABLE_CONSTRAINTS
WHERE LOWER(TABLE_NAME) = LOWER(:table) AND LOWER(CONSTRAINT_NAME) = LOWER(:name))");
// %1: the columns that identify a row, %2: the constrained column, %3: the
// table, %4: the condition of the CHECK. The rows for which it is false (a
// CHECK lets NULL through).
inline const QString kCheckBreaches = QStringLiteral(R"(
SELECT %1, %2 AS breaking_value FROM %3
WHERE NOT (%4))");
// %1: the columns that identify a row, %2: the referring column, %3: its
// table, %4: the referred table, %5: its key. The rows that refer to no row.
inline const QString kForeignKeyBreaches = QStringLiteral(R"(
SELECT %1, %2 AS breaking_value FROM %3 child
WHERE %2 IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM %4 parent WHERE parent.%5 = child.%2))");
// %1: a table, %2: the constraint as the schema declares it.
inline const QString kAddConstraint = QStringLiteral("ALTER TABLE %1 ADD %2");
// The trigger %1 (on the table %2), when there is one: PostgreSQL names
// the table, SQLite and SQL Server do not.
inline const QString kDropTrigger = QStringLiteral("DROP TRIGGER IF EXISTS %1");
inline const QString kDropTriggerOnTable = QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2");
// SQLite: rows that break a foreign key (none after a sound upgrade).
inline const QString kSqliteForeignKeyCheck = QStringLiteral("PRAGMA foreign_key_check");

// --- Personal database accounts (PostgreSQL) ---
// The people of a role: %1 its table, %2 its account column, %3 its name
// column, %4 its password column.
inline const QString kPeopleOfRole = QStringLiteral("SELECT %2 AS account, %3 AS name, %4 AS stored FROM %1");
// The stored password (hash) of an account: %1 the password column, %2 the
// table, %3 the account column.
inline const QString kStoredPasswordOf = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :account");
// The administrators' permission string.
inline const QString kManagerPermissions = QStringLiteral("SELECT Userpower FROM VOQ_Users WHERE Usertype = 'Manager'");
// Every role of the server, and the Varnelo group it belongs to (NULL: none).
inline const QString kServerRoles = QStringLiteral(R"(
SELECT r.rolname AS name,
       (SELECT g.rolname FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid
        WHERE m.member = r.oid AND g.rolname IN ('varnelo_students', 'varnelo_teachers', 'varnelo_managers')
        ORDER BY g.rolname LIMIT 1) AS grp
FROM pg_roles r)");
// Role statements: %1 the role, %2 the group (both quoted identifiers), %3
// the password verifier as a literal.
inline const QString kCreatePersonRole = QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD %3 IN ROLE %2");
// A role without a password: nobody logs in with it until `passwd` gives one.
inline const QString kCreatePersonRoleWithoutPassword = QStringLiteral("CREATE ROLE %1 LOGIN IN ROLE %2");
// Whether the server has the group role :group (`accounts` made it)...
inline const QString kGroupRole = QStringLiteral("SELECT rolname FROM pg_roles WHERE rolname = :group");
// ... and whether the group reads this database's enrolments, as `accounts`
// let it here (groups are the whole server's, privileges each database's).
inline const QString kGroupReadsEnrolments =
    QStringLiteral("SELECT CASE WHEN has_table_privilege(:group, 'voq_reports', 'SELECT') THEN 1 ELSE 0 END AS granted");
inline const QString kGrantGroup = QStringLiteral("GRANT %2 TO %1");
inline const QString kRevokeGroup = QStringLiteral("REVOKE %2 FROM %1");
inline const QString kDropPersonRole = QStringLiteral("DROP ROLE %1");
// The administrators' writes that their permission string allows (%1: the
// records table).
inline const QString kGrantRecordWrites = QStringLiteral("GRANT INSERT, UPDATE, DELETE ON %1 TO varnelo_managers");

// --- Seat limits and registration periods (seats, registration) ---
// The site's choice of seat limits ("enforce" or "display"; no row: display).
inline const QString kSeatLimits = QStringLiteral("SELECT Value FROM VOQ_Settings WHERE Name = 'seats'");
inline const QString kClearSeatLimits = QStringLiteral("DELETE FROM VOQ_Settings WHERE Name = 'seats'");
inline const QString kSetSeatLimits = QStringLiteral("INSERT INTO VOQ_Settings (Name, Value) VALUES ('seats', :value)");
// Every term's registration period (milliseconds since 1970; both NULL: closed).
inline const QString kRegistrationPeriods = QStringLiteral(R"(
SELECT Ryear, Rsemester, Ropens, Rcloses FROM VOQ_RegistrationPeriods
ORDER BY Ryear, Rsemester)");
inline const QString kClearRegistrationPeriod = QStringLiteral(R"(
DELETE FROM VOQ_RegistrationPeriods WHERE Ryear = :year AND Rsemester = :semester)");
// Whether the database has the index :name (any letter case), per database.
inline const QString kSqliteIndexCount = QStringLiteral(
    "SELECT COUNT(*) AS found FROM sqlite_master WHERE type = 'index' AND name = :name COLLATE NOCASE");
inline const QString kPostgresIndexCount = QStringLiteral(
    "SELECT COUNT(*) AS found FROM pg_indexes WHERE indexname = LOWER(:name)");
inline const QString kSqlServerIndexCount = QStringLiteral(
    "SELECT COUNT(*) AS found FROM sys.indexes WHERE LOWER(name) = LOWER(:name)");
inline const QString kSetRegistrationPeriod = QStringLiteral(R"(
INSERT INTO VOQ_RegistrationPeriods (Ryear, Rsemester, Ropens, Rcloses)
VALUES (:year, :semester, :opens, :closes))");
// The wait of PostgreSQL's auth_delay module, listed only while the module is loaded.
inline const QString kAuthDelaySetting =
    QStringLiteral("SELECT setting FROM pg_settings WHERE name = 'auth_delay.milliseconds'");

}  // namespace varnelo::admin
