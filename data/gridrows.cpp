/*
 * Delivers a grid's rows in batches, from a model in memory or from a paged statement. Each reader
 * keeps its place between calls, as a row index or as the last key read, and returns an empty
 * batch once nothing is left.
 */
#include "data/gridrows.h"

#include "data/connection.h"
#include "data/dberror.h"
#include "data/dialect.h"
#include "data/query.h"
#include <QCoreApplication>


namespace varnelo {


// At least one row per batch: a size of 0 would return an empty batch that looks like the end.
ModelRows::ModelRows(const QAbstractItemModel *model, const QVector<int> &columns, int batchRows)
    : m_model(model), m_columns(columns), m_batchRows(qMax(1, batchRows))
{
}

int ModelRows::expectedRows() const
{
    return m_model ? m_model->rowCount() : 0;
}

QVector<QStringList> ModelRows::nextRows()
{
    // The QPointer turns null when the model is deleted; throwing keeps a cut-off export from
    // passing as complete.
    if (!m_model)
        throw DbError(QCoreApplication::translate("Database", "表格已关闭"));
    QVector<QStringList> rows;
    const int end = qMin(m_model->rowCount(), m_next + m_batchRows);
    rows.reserve(end - m_next);
    for (; m_next < end; ++m_next) {
        QStringList cells;
        cells.reserve(m_columns.size());
        for (int c : std::as_const(m_columns))
            cells << m_model->index(m_next, c).data(Qt::DisplayRole).toString();
        rows << cells;
    }
    return rows;
}

PagedSourceRows::PagedSourceRows(const PagedSource &source, const QStringList &titles, int expectedRows, int batchRows)
    : m_source(source), m_titles(titles), m_expected(expectedRows), m_batchRows(qMax(1, batchRows)),
      m_query(std::make_unique<Query>())
{
}

PagedSourceRows::~PagedSourceRows() = default;

void PagedSourceRows::allowStandby()
{
    m_query->allowStandby();
}

QVector<QStringList> PagedSourceRows::nextRows()
{
    if (m_done)
        return {};
    const PagedStatements sql(m_source, connection().dialect());
    Query &q = *m_query;
    // Only the statement for later batches starts after a key, so bindKey() below goes with it
    // alone.
    q.setSql(m_started ? sql.rowsAfter(m_batchRows) : sql.firstRows(m_batchRows));
    sql.bindSource(q);
    if (m_started)
        sql.bindKey(q, m_lastKey);
    q.open();
    m_started = true;

    QVector<int> columns;
    for (const QString &title : std::as_const(m_titles))
        columns << q.columnIndex(title);
    QVector<QStringList> rows;
    rows.reserve(q.rowCount());
    for (int r = 0; r < q.rowCount(); ++r) {
        QStringList cells;
        cells.reserve(columns.size());
        for (int c : std::as_const(columns))
            cells << (c < 0 ? QString() : q.textAt(r, c));
        rows << cells;
    }
    if (q.rowCount() > 0) {  // the key's columns come first
        // Taken before close(), from the last row, as the starting point of the next batch.
        m_lastKey.clear();
        for (int c = 0; c < sql.keyColumns(); ++c)
            m_lastKey << q.textAt(q.rowCount() - 1, c);
    }
    // A short batch is the last one. With 2000 rows in batches of 1000, a third read finds nothing
    // and ends it.
    m_done = q.rowCount() < m_batchRows;
    q.close();
    return rows;
}

}  // namespace varnelo
