#pragma once
// What varnelo-admin does to a database as a whole: connect to it, find and
// drop the tables (data/schema.h names them), and make a database anew
// in one transaction. Everything works on the shared connection (Connection).
#include "data/dberror.h"
#include "data/databasesettings.h"

#include <QStringList>
#include <functional>

namespace varnelo::admin {

// The database cannot be reached or opened (server down, login refused, no
// SQLite file): varnelo-admin exits with status 3.
class CannotConnect : public DbError {
public:
    using DbError::DbError;
};

// Points the shared connection at the database and opens it. Throws CannotConnect.
void connectTo(const DatabaseSettings &settings);

// Those of the tables that exist (names as tableNames() lists them).
QStringList existingTables();
// Throws DbError when the database lacks the table (made by a newer
// schema: the message says to run upgrade first).
void requireTable(const QString &table);
// The number of rows the tables hold together.
qint64 rowsIn(const QStringList &tables);

// An SQLite database must exist as a file before the client or the schema
// runner opens it: creates the file, and the folders above it that are
// missing, readable by their owner only (0600, 0700). An existing file or
// folder is left as it is.
void ensureSqliteFile(const QString &path);

// Makes the database anew in one transaction: drops the tables named in
// `replacing` (existing ones, children first), then runs `make`, which creates
// the schema and loads the rows, then (PostgreSQL) gives the tables to their
// owner role and the desk role its rights (tools/serverroles). An error, or an end of the program before the
// commit, leaves the database as it was. The connection is set for a fast
// bulk load meanwhile (SQLite: foreign keys checked, rollback journal, large
// cache) and the planner's statistics are refreshed after the commit.
void makeDatabase(const QStringList &replacing, const std::function<void()> &make);

// Permission strings, one character per menu command in menu order:
// 用户登录 用户注销 系统退出 | 学生管理: 用户管理 信息浏览 选课系统 查询系统 |
// 教师管理: 用户管理 信息浏览 学生管理 | 公共查询: 全体学生 全体教师 | 帮助: 问题反馈 关于
// Administrators have 教师管理 > 用户管理, the home window whose button opens
// their change of password.
inline constexpr const char *StudentPermissions = "11111110001111";
inline constexpr const char *TeacherPermissions = "11100001111111";
inline constexpr const char *ManagerPermissions = "11100001001111";
// The administrators' string that older versions of varnelo-admin wrote: no
// way to a home window, and so none to 修改密码. `upgrade` replaces it.
inline constexpr const char *FormerManagerPermissions = "11100000001111";
// The three VOQ_Users rows, each logged out ("0").
void insertUserRows();

}  // namespace varnelo::admin
