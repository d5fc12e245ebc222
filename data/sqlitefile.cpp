#include "data/sqlitefile.h"

#include "data/nativehandles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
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
    return {};
}

}  // namespace varnelo
