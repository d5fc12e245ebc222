#include "tools/bulkinsert.h"

#include "data/dberror.h"

#include <QSqlError>

namespace varnelo::admin {

QVariant nullText() { return QVariant(QMetaType::fromType<QString>()); }
QVariant nullReal() { return QVariant(QMetaType::fromType<double>()); }
QVariant nullInt() { return QVariant(QMetaType::fromType<int>()); }

static QString sqlError(const QSqlError &e)
{
    QString text = e.databaseText().trimmed();
    if (text.isEmpty())
        text = e.driverText().trimmed();
    return text.isEmpty() ? QStringLiteral("statement failed") : text;
}

BulkInsert::BulkInsert(QSqlDatabase db, const QString &table, const QStringList &columns)
    : m_db(db), m_table(table), m_columns(columns)
{
    // About 2,000 values per statement: under the parameter limits of every
    // supported server (SQL Server allows 2,100 and 1,000 rows per VALUES).
    m_batchRows = qBound(1, 2000 / int(columns.size()), 1000);
    m_pending.reserve(m_batchRows * columns.size());
}

BulkInsert::~BulkInsert() = default;

QString BulkInsert::statement(int rows) const
{
    QStringList marks;
    for (int i = 0; i < m_columns.size(); ++i)
        marks << QStringLiteral("?");
    const QString one = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    QStringList tuples;
    tuples.reserve(rows);
    for (int i = 0; i < rows; ++i)
        tuples << one;
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(m_table, m_columns.join(QLatin1Char(',')), tuples.join(QLatin1Char(',')));
}

void BulkInsert::add(const QVariantList &row)
{
    Q_ASSERT(row.size() == m_columns.size());
    for (const QVariant &v : row)
        m_pending.append(v);
    if (m_pending.size() >= m_batchRows * m_columns.size())
        write(m_batchRows);
}

void BulkInsert::flush()
{
    const int rows = int(m_pending.size() / m_columns.size());
    if (rows > 0)
        write(rows);
}

void BulkInsert::write(int rows)
{
    QSqlQuery *q = nullptr;
    std::unique_ptr<QSqlQuery> tail;
    if (rows == m_batchRows) {
        if (!m_batch) {
            m_batch = std::make_unique<QSqlQuery>(m_db);
            m_batch->setForwardOnly(true);
            if (!m_batch->prepare(statement(rows))) {
                const QString text = sqlError(m_batch->lastError());
                m_batch.reset();
                throw DbError(QStringLiteral("%1: %2").arg(m_table, text));
            }
        }
        q = m_batch.get();
    } else {
        tail = std::make_unique<QSqlQuery>(m_db);
        tail->setForwardOnly(true);
        if (!tail->prepare(statement(rows)))
            throw DbError(QStringLiteral("%1: %2").arg(m_table, sqlError(tail->lastError())));
        q = tail.get();
    }
    for (int i = 0; i < m_pending.size(); ++i)
        q->bindValue(i, m_pending.at(i));
    if (!q->exec())
        throw DbError(QStringLiteral("%1: %2").arg(m_table, sqlError(q->lastError())));
    m_written += rows;
    m_pending.clear();
}

Transaction::Transaction(QSqlDatabase db) : m_db(db)
{
    if (!m_db.transaction())
        throw DbError(QStringLiteral("cannot start a transaction: %1").arg(sqlError(m_db.lastError())));
    m_open = true;
}

Transaction::~Transaction()
{
    if (m_open)
        m_db.rollback();
}

void Transaction::commit()
{
    if (!m_db.commit())
        throw DbError(QStringLiteral("commit failed: %1").arg(sqlError(m_db.lastError())));
    m_open = false;
}

}  // namespace varnelo::admin
