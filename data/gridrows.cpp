#include "data/gridrows.h"

#include "data/connection.h"
#include "data/dberror.h"
#include "data/dialect.h"
#include "data/query.h"
#include <QCoreApplication>


namespace varnelo {

namespace {

// %1 the select list, %2 the table, %3 the WHERE clause, %4 the key.
const QString SelectBatch = QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4");
const QString KeyAfter = QStringLiteral("%1 > :exportKey");
const QString ExportKey = QStringLiteral("exportKey");

}  // namespace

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
    QStringList conditions;
    if (!m_source.condition.isEmpty())
        conditions << QLatin1Char('(') + m_source.condition + QLatin1Char(')');
    if (m_started)
        conditions << KeyAfter.arg(m_source.key);
    const QString where = conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    Query &q = *m_query;
    q.setSql(SelectBatch.arg(m_source.columns, m_source.from, where, m_source.key)
             + connection().dialect().pageClause(m_batchRows, QStringLiteral("0")));
    for (const auto &[name, text] : std::as_const(m_source.binds))
        q.bind(name, text);
    if (m_started)
        q.bind(ExportKey, m_lastKey);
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
    if (q.rowCount() > 0)
        m_lastKey = q.textAt(q.rowCount() - 1, 0);  // the key is the first column
    m_done = q.rowCount() < m_batchRows;
    q.close();
    return rows;
}

}  // namespace varnelo
