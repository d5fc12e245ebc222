/*
 * Loads rows into one table through multi-row INSERT statements. The constructor fixes the batch
 * size from the column count; add() queues values row after row in one flat list and hands a full
 * batch to write(). The caller must end with flush(), which sends the shorter remainder, since
 * rows still queued at destruction are not written. A failed prepare or execution becomes a
 * DbError naming the table.
 */
#include "tools/bulkinsert.h"

#include "data/dberror.h"
#include "data/query.h"

#include <QSqlError>

namespace varnelo::admin {

QVariant nullText() { return QVariant(QMetaType::fromType<QString>()); }
QVariant nullReal() { return QVariant(QMetaType::fromType<double>()); }
QVariant nullInt() { return QVariant(QMetaType::fromType<int>()); }

BulkInsert::BulkInsert(QSqlDatabase db, const TableColumns &table) : m_db(db), m_table(table)
{
    // About 2,000 values per statement: under the parameter limits of every
    // supported server (SQL Server allows 2,100 and 1,000 rows per VALUES).
    const int columns = int(m_table.columns.size());
    // Three columns give 666 rows, or 1,998 values; a single column is held to 1,000 rows. The
    // table needs at least one column, because its count is the divisor.
    m_batchRows = qBound(1, 2000 / columns, 1000);
    m_pending.reserve(m_batchRows * columns);
}

BulkInsert::~BulkInsert() = default;

QString BulkInsert::statement(int rows) const
{
    const QStringList marks(m_table.columns.size(), QStringLiteral("?"));
    const QString row = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    const QStringList values(rows, row);
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(m_table.table, m_table.columns.join(QLatin1Char(',')), values.join(QLatin1Char(',')));
}

std::unique_ptr<QSqlQuery> BulkInsert::prepared(int rows) const
{
    auto query = std::make_unique<QSqlQuery>(m_db);
    query->setForwardOnly(true);
    if (!query->prepare(statement(rows)))
        throw DbError(QStringLiteral("%1: %2").arg(m_table.table, errorText(query->lastError())));
    return query;
}

void BulkInsert::add(const QVariantList &row)
{
    Q_ASSERT(row.size() == m_table.columns.size());
    for (const QVariant &value : row)
        m_pending.append(value);
    if (m_pending.size() >= m_batchRows * m_table.columns.size())
        write(m_batchRows);
}

void BulkInsert::flush()
{
    const int rows = int(m_pending.size() / m_table.columns.size());
    if (rows > 0)
        write(rows);
}

void BulkInsert::write(int rows)
{
    // The last, shorter batch gets a statement of its own.
    std::unique_ptr<QSqlQuery> tail;
    QSqlQuery *query = nullptr;
    if (rows == m_batchRows) {
        // Prepared at the first full batch, so a load too small to fill one never needs it.
        if (!m_batch)
            m_batch = prepared(rows);
        query = m_batch.get();
    } else {
        tail = prepared(rows);
        query = tail.get();
    }
    // Values are bound by position: with three columns, index 3 is the second row's first value.
    for (int i = 0; i < m_pending.size(); ++i)
        query->bindValue(i, m_pending.at(i));
    if (!query->exec())
        throw DbError(QStringLiteral("%1: %2").arg(m_table.table, errorText(query->lastError())));
    m_written += rows;
    m_pending.clear();
}

}  // namespace varnelo::admin
