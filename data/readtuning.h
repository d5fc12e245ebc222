#pragma once
// SQLite read tuning: a memory map of the database file, so that the
// heaviest reads (a roster, a records grid) find their pages in memory
// instead of copying them from the file again, and a page cache four times
// the default. The sizes were chosen by measurement (docs/ARCHITECTURE.md).
#include <QSqlDatabase>

namespace varnelo {

// Page cache of the connection in KiB, and the most of the file mapped into memory in bytes.
inline constexpr int kSqliteCacheKiB = 8 * 1024;
inline constexpr qint64 kSqliteMmapBytes = 256LL * 1024 * 1024;

void tuneSqliteForReading(const QSqlDatabase &db);
// Sets the page cache (KiB) and the memory map (bytes; 0: none) of the
// connection; the benchmark compares other sizes with it.
void setSqliteReadSizes(const QSqlDatabase &db, int cacheKiB, qint64 mmapBytes);

}  // namespace varnelo
