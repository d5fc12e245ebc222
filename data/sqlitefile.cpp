#include "data/sqlitefile.h"

#include "data/nativehandles.h"
#include "data/schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <sqlite3.h>

namespace varnelo {

QString readOnlyFileNotice(const QString &path)
{
    return QCoreApplication::translate("Database", "数据库文件只读：%1，请检查文件权限。").arg(path);
}

QString readOnlyFolderNotice(const QString &folder)
{
    return QCoreApplication::translate("Database", "数据库文件所在的文件夹只读：%1，请检查文件夹权限。").arg(folder);
}

QString damagedFileNotice(const QString &firstProblem)
{
    return QCoreApplication::translate("Database", "数据库文件已损坏：%1").arg(firstProblem);
}

QString foreignObjectNotice(const QString &type, const QString &name)
{
    const QString kind = type == QLatin1String("trigger") ? QCoreApplication::translate("Database", "触发器")
                         : type == QLatin1String("view")  ? QCoreApplication::translate("Database", "视图")
                                                          : QCoreApplication::translate("Database", "表");
    return QCoreApplication::translate("Database", "数据库文件含有本程序不认识的%1：%2，为安全起见不能使用，请管理员检查该文件。")
        .arg(kind, name);
}

namespace {

// SQLite opened the file for reading only: this process may not write it.
bool openedReadOnly(const QSqlDatabase &db)
{
    sqlite3 *handle = sqliteHandle(db);
    return handle && sqlite3_db_readonly(handle, "main") == 1;
}

// SQLite writes its journal (and in WAL mode its -wal and -shm files) beside
// the database: a file made and removed at once tells whether it may.
bool folderTakesFiles(const QString &folder)
{
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".varnelo-write-check-XXXXXX")));
    return probe.open();
}

// quick_check's first finding ("ok" when it finds none), without the line
// that only names the database; the error when the check cannot even run
// (a file that is no database at all).
QString quickCheck(const QSqlDatabase &db)
{
    QSqlQuery check(db);
    if (!check.exec(QStringLiteral("PRAGMA quick_check")))
        return check.lastError().databaseText().trimmed();
    while (check.next())  // a finding may begin with the database's name on a line of its own
        for (const QString &line : check.value(0).toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (!line.trimmed().startsWith(QLatin1String("*** in database")))
                return line.trimmed();
    return QStringLiteral("ok");
}

// A schema object's key: its kind and its name (SQLite's names ignore case).
QString objectKey(const QString &type, const QString &name)
{
    return type + QLatin1Char(' ') + name.toLower();
}

// The tables, views and triggers of the schema this version ships, with
// their SQL text as SQLite keeps it (blanks folded): made once, by running
// the shipped schema in a database in memory.
const QHash<QString, QString> &shippedObjects()
{
    static const QHash<QString, QString> objects = [] {
        QHash<QString, QString> found;
        sqlite3 *memory = nullptr;
        if (sqlite3_open(":memory:", &memory) == SQLITE_OK) {
            for (const QString &statement : schemaStatements(Driver::Sqlite))
                sqlite3_exec(memory, statement.toUtf8().constData(), nullptr, nullptr, nullptr);
            sqlite3_stmt *list = nullptr;
            if (sqlite3_prepare_v2(memory, "SELECT type, name, sql FROM sqlite_master", -1, &list, nullptr) == SQLITE_OK)
                while (sqlite3_step(list) == SQLITE_ROW)
                    found.insert(objectKey(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(list, 0))),
                                           QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(list, 1)))),
                                 QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(list, 2))).simplified());
            sqlite3_finalize(list);
        }
        sqlite3_close(memory);
        return found;
    }();
    return objects;
}

// The first object of the file's schema that this version does not ship: a
// trigger or view whose name or text differs from the shipped one (SQLite
// runs them inside the program's own statements), or a table of another
// name. Empty when there is none. A table of a shipped name may differ in
// its text: databases of older tools are brought up to date by upgrade.
QString foreignObject(const QSqlDatabase &db)
{
    QSqlQuery objects(db);
    if (!objects.exec(QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE type IN ('table', 'view', 'trigger') "
                                     "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'")))
        return {};
    const QHash<QString, QString> &shipped = shippedObjects();
    while (objects.next()) {
        const QString type = objects.value(0).toString();
        const QString name = objects.value(1).toString();
        const auto known = shipped.constFind(objectKey(type, name));
        if (known == shipped.constEnd() || (type != QLatin1String("table") && *known != objects.value(2).toString().simplified()))
            return foreignObjectNotice(type, name);
    }
    return {};
}

}  // namespace

QString sqliteFileProblem(const QSqlDatabase &db, const QString &path)
{
    if (openedReadOnly(db))
        return readOnlyFileNotice(path);
    const QString folder = QFileInfo(path).absolutePath();
    if (!folderTakesFiles(folder))
        return readOnlyFolderNotice(folder);
    const QString finding = quickCheck(db);
    if (finding != QLatin1String("ok"))
        return damagedFileNotice(finding);
    return foreignObject(db);
}

}  // namespace varnelo
