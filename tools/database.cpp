#include "tools/database.h"

#include "data/connection.h"
#include "data/query.h"
#include "data/roles.h"
#include "data/schema.h"
#include "tools/statements.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace varnelo::admin {

namespace {

bool isSqlite()
{
    return connection().settings().driver == Driver::Sqlite;
}

// Tuning only: a refusal is harmless.
void tune(const QString &sql)
{
    QSqlQuery query(connection().database());
    query.exec(sql);
}

}  // namespace

QStringList existingTables()
{
    QStringList present;
    const QStringList all = connection().database().tables(QSql::Tables);
    for (const QString &name : tableNames())
        for (const QString &table : all)
            if (table.compare(name, Qt::CaseInsensitive) == 0
                || table.endsWith(QLatin1Char('.') + name, Qt::CaseInsensitive)) {
                present << name;
                break;
            }
    return present;
}

void dropTables(const QStringList &tables)
{
    Query drop;
    for (const QString &name : tableNames())
        if (tables.contains(name)) {
            drop.setSql(statements::DropTable.arg(name));
            drop.execute();
        }
}

void ensureSqliteFile(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists())
        return;
    if (!QDir().mkpath(info.absolutePath()))
        throw DbError(QStringLiteral("cannot create the folder %1").arg(info.absolutePath()));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw DbError(QStringLiteral("cannot create %1: %2").arg(path, file.errorString()));
}

void beginBulkLoad()
{
    if (isSqlite()) {
        // A rollback journal instead of the write-ahead log: the new pages go
        // straight into the file instead of being written twice.
        tune(QStringLiteral("PRAGMA journal_mode=DELETE"));
        tune(QStringLiteral("PRAGMA synchronous=OFF"));
        tune(QStringLiteral("PRAGMA cache_size=-262144"));
    }
}

void endBulkLoad()
{
    // Fresh statistics for the planner, table by table (a database-wide
    // ANALYZE touches catalogs that only a superuser may analyze).
    for (const QString &table : tableNames())
        tune(statements::AnalyzeTable.arg(table));
    if (isSqlite()) {
        tune(QStringLiteral("PRAGMA synchronous=NORMAL"));
        tune(QStringLiteral("PRAGMA journal_mode=WAL"));
    }
}

void insertUserRows()
{
    const QPair<Role, const char *> rows[] = {{Role::Student, StudentPermissions},
                                              {Role::Teacher, TeacherPermissions},
                                              {Role::Manager, ManagerPermissions}};
    Query insert;
    for (const auto &[role, permissions] : rows) {
        insert.setSql(statements::InsertUserRow);
        insert.bind(QStringLiteral("role"), roleCode(role));
        insert.bind(QStringLiteral("permissions"), QLatin1String(permissions));
        insert.bind(QStringLiteral("state"), QStringLiteral("0"));
        insert.execute();
    }
}

}  // namespace varnelo::admin
