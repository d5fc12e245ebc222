#include "tools/database.h"

#include "data/connection.h"
#include "data/query.h"
#include "data/roles.h"
#include "data/schema.h"
#include "tools/bulkinsert.h"
#include "tools/serverroles.h"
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

// The connection's settings for a long single-transaction load, from
// construction to destruction. SQLite: the foreign keys are checked during
// the load whatever the connection's default; a rollback journal instead of
// the write-ahead log writes the new pages once instead of twice, and keeps
// the old database until the commit.
class BulkLoadSettings {
public:
    BulkLoadSettings()
    {
        if (!isSqlite())
            return;
        tune(QStringLiteral("PRAGMA foreign_keys=ON"));
        tune(QStringLiteral("PRAGMA journal_mode=DELETE"));
        tune(QStringLiteral("PRAGMA synchronous=OFF"));
        tune(QStringLiteral("PRAGMA cache_size=-262144"));
    }
    ~BulkLoadSettings()
    {
        if (!isSqlite())
            return;
        tune(QStringLiteral("PRAGMA synchronous=NORMAL"));
        tune(QStringLiteral("PRAGMA journal_mode=WAL"));
    }
    BulkLoadSettings(const BulkLoadSettings &) = delete;
    BulkLoadSettings &operator=(const BulkLoadSettings &) = delete;
};

// Fresh statistics for the planner, table by table (a database-wide ANALYZE
// touches catalogs that only a superuser may analyze).
void refreshStatistics()
{
    for (const QString &table : tableNames())
        tune(kAnalyzeTable.arg(table));
}

// Makes the folder and every missing folder above it, each readable by its
// owner only.
void makeFolders(const QString &folder)
{
    QStringList missing;
    for (QString at = QDir::cleanPath(folder); !QFileInfo::exists(at);) {
        missing.prepend(at);
        const QString above = QFileInfo(at).absolutePath();
        if (above == at)
            break;
        at = above;
    }
    for (const QString &made : std::as_const(missing))
        if (!QDir().mkdir(made, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            throw DbError(QStringLiteral("cannot create the folder %1").arg(made));
}

}  // namespace

void connectTo(const DatabaseSettings &settings)
{
    connection().configure(settings);
    try {
        connection().database();
        // The client's statement time-out is for a desk's short statements;
        // the tool's loads and index builds on a large college take longer.
        connection().allowLongStatements();
    } catch (const DbError &error) {
        throw CannotConnect(error.message());
    }
}

QStringList existingTables()
{
    return presentTables(tableNames());
}

void requireTable(const QString &table)
{
    if (!existingTables().contains(table))
        throw DbError(QStringLiteral("the database lacks %1; run varnelo-admin upgrade first").arg(table));
}

qint64 rowsIn(const QStringList &tables)
{
    qint64 rows = 0;
    Query count;
    for (const QString &table : tables) {
        count.setSql(kCountRows.arg(table));
        count.open();
        rows += count.field(QStringLiteral("row_count")).toLongLong();
    }
    return rows;
}

void ensureSqliteFile(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists())
        return;
    makeFolders(info.absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
        throw DbError(QStringLiteral("cannot create %1: %2").arg(path, file.errorString()));
}

void makeDatabase(const QStringList &replacing, const std::function<void()> &make)
{
    {
        const BulkLoadSettings bulkLoad;
        Transaction transaction(connection().database());
        Query drop;
        for (const QString &name : tableNames())  // children first
            if (replacing.contains(name)) {
                drop.setSql(kDropTable.arg(name));
                drop.execute();
            }
        make();
        setUpServerRoles();
        transaction.commit();
    }
    refreshStatistics();
}

void insertUserRows()
{
    const QPair<Role, const char *> rows[] = {{Role::Student, StudentPermissions},
                                              {Role::Teacher, TeacherPermissions},
                                              {Role::Manager, ManagerPermissions}};
    Query insert;
    for (const auto &[role, permissions] : rows) {
        insert.setSql(kInsertUserRow);
        insert.bind(QStringLiteral("role"), roleCode(role));
        insert.bind(QStringLiteral("permissions"), QLatin1String(permissions));
        insert.bind(QStringLiteral("state"), QStringLiteral("0"));
        insert.execute();
    }
}

}  // namespace varnelo::admin
