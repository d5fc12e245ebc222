#include "data/nativehandles.h"

#include <QSqlDriver>
#include <QSqlResult>
#include <QVariant>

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

}  // namespace

sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    return handleNamed<sqlite3>(driverHandle(db), {"sqlite3*"});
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
