#include "data/nativehandles.h"

#include "data/logging.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlResult>
#include <QVariant>
#include <QtGlobal>

#include <sqlite3.h>

namespace varnelo {

namespace {

// The handle, when its type is one of the names given.
template <typename Handle>
Handle *handleNamed(const QVariant &handle, std::initializer_list<const char *> typeNames)
{
    if (!handle.isValid())
        return nullptr;
    for (const char *name : typeNames)
        if (qstrcmp(handle.typeName(), name) == 0)
            return *static_cast<Handle *const *>(handle.constData());
    return nullptr;
}

// The handle the connection's driver gives.
QVariant driverHandle(const QSqlDatabase &db)
{
    const QSqlDriver *driver = db.driver();
    return driver ? driver->handle() : QVariant();
}

// Whether the SQLite library behind Qt's driver is the one this program
// links: the same version and the same source (a Qt that bundles its own
// SQLite may differ in either). Asked through Qt's own API, so it holds
// whatever library the driver uses.
bool driverUsesOurSqlite(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT sqlite_version(), sqlite_source_id()")) || !query.next())
        return false;
    const QString driverVersion = query.value(0).toString();
    const QString driverSource = query.value(1).toString();
    const bool same = driverVersion == QLatin1String(sqlite3_libversion())
                      && driverSource == QLatin1String(sqlite3_sourceid());
    if (!same)
        qCWarning(databaseLog, "Qt's SQLite driver uses SQLite %s (%s), this program links %s (%s): statements go through "
                  "Qt's driver only",
                  qPrintable(driverVersion), qPrintable(driverSource), sqlite3_libversion(), sqlite3_sourceid());
    return same;
}

}  // namespace

// The handle is used with the SQLite library this program links, so it is
// given only where Qt's driver uses that same library (checked once, on the
// first SQLite connection: the libraries do not change while the program
// runs); otherwise null, and the callers go through Qt's API.
sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    sqlite3 *handle = handleNamed<sqlite3>(driverHandle(db), {"sqlite3*"});
    if (!handle)
        return nullptr;
    static const bool sameLibrary = driverUsesOurSqlite(db);
    return sameLibrary ? handle : nullptr;
}

// Qt names libpq's structures, or their typedefs in older releases.
pg_conn *postgresHandle(const QSqlDatabase &db)
{
    return handleNamed<pg_conn>(driverHandle(db), {"pg_conn*", "PGconn*"});
}

pg_result *postgresResultHandle(const QSqlResult *result)
{
    return result ? handleNamed<pg_result>(result->handle(), {"pg_result*", "PGresult*"}) : nullptr;
}

}  // namespace varnelo
