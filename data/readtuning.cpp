#include "data/readtuning.h"

#include <QSqlQuery>

namespace varnelo {

void tuneSqliteForReading(const QSqlDatabase &db)
{
    setSqliteReadSizes(db, kSqliteCacheKiB, kSqliteMmapBytes);
}

void setSqliteReadSizes(const QSqlDatabase &db, int cacheKiB, qint64 mmapBytes)
{
    QSqlQuery pragma(db);
    // A negative cache size is in KiB rather than in pages.
    pragma.exec(QStringLiteral("PRAGMA cache_size=-%1").arg(cacheKiB));
    pragma.exec(QStringLiteral("PRAGMA mmap_size=%1").arg(mmapBytes));
}

}  // namespace varnelo
