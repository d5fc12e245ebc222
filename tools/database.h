#pragma once
// What varnelo-admin does to a database as a whole: find and drop the eight
// tables (data/schema.h names them), and set a connection up for a fast bulk
// load. Everything works on the shared connection (Connection).
#include "data/settings.h"

#include <QStringList>

namespace varnelo::admin {

// Those of the eight tables that exist (names as tableNames() lists them).
QStringList existingTables();
void dropTables(const QStringList &tables);

// An SQLite database must exist as a file before the client or the schema
// runner opens it: creates the folder and an empty file when missing.
void ensureSqliteFile(const QString &path);

// Settings of the connection for a long single-transaction load, and the
// statistics refresh after it.
void beginBulkLoad();
void endBulkLoad();

// Permission strings, one character per menu command in menu order:
// 用户登录 用户注销 系统退出 | 学生管理: 用户管理 信息浏览 选课系统 查询系统 |
// 教师管理: 用户管理 信息浏览 学生管理 | 公共查询: 全体学生 全体教师 | 帮助: 问题反馈 关于
inline constexpr const char *StudentPermissions = "11111110001111";
inline constexpr const char *TeacherPermissions = "11100001111111";
inline constexpr const char *ManagerPermissions = "11100000001111";
// The three VOQ_Users rows, each logged out ("0").
void insertUserRows();

}  // namespace varnelo::admin
