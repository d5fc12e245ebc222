#include "tools/database.h"

#include "data/connection.h"
#include "data/query.h"
#include "data/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace varnelo::admin {

const QStringList &tableNames()
{
    static const QStringList names = {
        QStringLiteral("VOQ_Reports"),  QStringLiteral("VOQ_Arrangecourses"), QStringLiteral("VOQ_Classrooms"),
        QStringLiteral("VOQ_Courses"),  QStringLiteral("VOQ_Users"),          QStringLiteral("VOQ_Managers"),
        QStringLiteral("VOQ_Teachers"), QStringLiteral("VOQ_Students")};
    return names;
}

QStringList existingTables()
{
    QStringList present;
    const QStringList all = Connection::instance().database().tables(QSql::Tables);
    for (const QString &name : tableNames())
        for (const QString &t : all)
            if (t.compare(name, Qt::CaseInsensitive) == 0 || t.endsWith(QLatin1Char('.') + name, Qt::CaseInsensitive)) {
                present << name;
                break;
            }
    return present;
}

void dropTables(const QStringList &tables)
{
    Query q;
    for (const QString &name : tableNames())
        if (tables.contains(name)) {
            q.setSql(QStringLiteral("DROP TABLE %1").arg(name));
            q.execute();
        }
}

void ensureSqliteFile(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists())
        return;
    if (!QDir().mkpath(info.absolutePath()))
        throw DbError(QStringLiteral("cannot create the folder %1").arg(info.absolutePath()));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw DbError(QStringLiteral("cannot create %1: %2").arg(path, f.errorString()));
}

static bool isIndex(const QString &statement)
{
    const QString s = statement.simplified().toUpper();
    return s.startsWith(QLatin1String("CREATE INDEX")) || s.startsWith(QLatin1String("CREATE UNIQUE INDEX"));
}

static void runSchema(bool indexes)
{
    Query q;
    for (const QString &statement : schemaStatements(Connection::instance().settings().driver)) {
        if (isIndex(statement) != indexes)
            continue;
        q.setSql(statement);
        q.execute();
    }
}

void createTables() { runSchema(false); }
void createIndexes() { runSchema(true); }

static void exec(const QString &sql)
{
    QSqlQuery q(Connection::instance().database());
    q.exec(sql);  // tuning only: a refusal is harmless
}

void beginBulkLoad()
{
    if (Connection::instance().settings().driver == Driver::Sqlite) {
        // A rollback journal instead of the write-ahead log: the new pages go
        // straight into the file instead of being written twice.
        exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        exec(QStringLiteral("PRAGMA synchronous=OFF"));
        exec(QStringLiteral("PRAGMA cache_size=-262144"));
    }
}

void endBulkLoad()
{
    // Fresh statistics for the planner, table by table (a database-wide
    // ANALYZE touches catalogs that only a superuser may analyze).
    for (const QString &table : tableNames())
        exec(QStringLiteral("ANALYZE %1").arg(table));
    if (Connection::instance().settings().driver == Driver::Sqlite) {
        exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    }
}

void insertUserRows()
{
    Query q;
    const QList<QPair<QString, QString>> rows = {{QStringLiteral("Student"), QLatin1String(StudentPower)},
                                                 {QStringLiteral("Teacher"), QLatin1String(TeacherPower)},
                                                 {QStringLiteral("Manager"), QLatin1String(ManagerPower)}};
    for (const auto &[type, power] : rows) {
        q.setSql(QStringLiteral("INSERT INTO VOQ_Users (Usertype, Userpower, Userstate) VALUES (:a, :b, :c)"));
        q.bind(QStringLiteral("a"), type);
        q.bind(QStringLiteral("b"), power);
        q.bind(QStringLiteral("c"), QStringLiteral("0"));
        q.execute();
    }
}

}  // namespace varnelo::admin
