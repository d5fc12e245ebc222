#include "data/readtuning.h"

#include <QSqlQuery>

namespace varnelo {

void tuneSqliteForReading(const QSqlDatabase &db)
{
    QSqlQuery pragma(db);
    // A negative cache size is in KiB rather than in pages.
    pragma.exec(QStringLiteral("PRAGMA cache_size=-%1").arg(kSqliteCacheKiB));
    pragma.exec(QStringLiteral("PRAGMA mmap_size=%1").arg(kSqliteMmapBytes));
}

}  // namespace varnelo
