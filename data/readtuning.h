#pragma once
// SQLite read tuning: a page cache and a memory map sized for the largest
// generated college, so that the heaviest reads (a roster, a records grid)
// find their pages in memory instead of reading the file again. The sizes
// were chosen by the benchmark (docs/ARCHITECTURE.md).
#include <QSqlDatabase>

namespace varnelo {

// Page cache of the connection in KiB, and the most of the file mapped into memory in bytes.
inline constexpr int kSqliteCacheKiB = 32 * 1024;
inline constexpr qint64 kSqliteMmapBytes = 256LL * 1024 * 1024;

void tuneSqliteForReading(const QSqlDatabase &db);

}  // namespace varnelo
