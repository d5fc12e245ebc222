#include "data/nativehandles.h"

#include <QSqlDriver>
#include <QVariant>

namespace varnelo {

namespace {

// The handle the driver gives, when its type is one of the names given.
template <typename Handle>
Handle *handleNamed(const QSqlDatabase &db, std::initializer_list<const char *> typeNames)
{
    const QSqlDriver *driver = db.driver();
    const QVariant handle = driver ? driver->handle() : QVariant();
    if (!handle.isValid())
        return nullptr;
    for (const char *name : typeNames)
        if (qstrcmp(handle.typeName(), name) == 0)
            return *static_cast<Handle *const *>(handle.constData());
    return nullptr;
}

}  // namespace

sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    return handleNamed<sqlite3>(db, {"sqlite3*"});
}

pg_conn *postgresHandle(const QSqlDatabase &db)
{
    // Qt names libpq's structure, or its typedef in older releases.
    return handleNamed<pg_conn>(db, {"pg_conn*", "PGconn*"});
}

}  // namespace varnelo
