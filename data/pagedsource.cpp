#include "data/pagedsource.h"

#include "data/dialect.h"
#include "data/query.h"

#include <QRegularExpression>

namespace varnelo {

namespace {

// %1 the select list, %2 the table, %3 the WHERE clause, %4 the order.
const QString SelectRows = QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4");
const QString CountRows = QStringLiteral("SELECT COUNT(*) FROM %1%2");
const QString PlanOfRows = QStringLiteral("EXPLAIN SELECT 1 FROM %1");
// The key of every n-th row and its place, up to a place: %1 the key's
// columns with their place names, %2 the key's order, %3 the table, %4 the
// WHERE clause, %5 the key's place names, %6 n, %7 the last place. Not
// ordered by the place: an order of the places would have every row numbered
// before the first came out, where in the key's order the server stops at
// the limit.
const QString PageStarts = QStringLiteral(
    "SELECT %5, pagePlace FROM (SELECT %1, ROW_NUMBER() OVER (ORDER BY %2) AS pagePlace FROM %3%4) places "
    "WHERE pagePlace % %6 = 1 AND pagePlace <= %7");

QString keyPlaceholder(int i)
{
    return QStringLiteral("pageKey%1").arg(i + 1);
}

}  // namespace

QString PagedStatements::where(const QString &keyCondition) const
{
    QStringList conditions;
    if (!m_source.condition.isEmpty())
        conditions << QLatin1Char('(') + m_source.condition + QLatin1Char(')');
    if (!keyCondition.isEmpty())
        conditions << keyCondition;
    return conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

QString PagedStatements::keyCondition(const QString &relation) const
{
    QStringList values;
    for (int i = 0; i < keyColumns(); ++i)
        values << QLatin1Char(':') + keyPlaceholder(i);
    if (relation == QLatin1String("=")) {
        QStringList equal;
        for (int i = 0; i < keyColumns(); ++i)
            equal << m_source.key[i] + QStringLiteral(" = ") + values[i];
        return equal.join(QStringLiteral(" AND "));
    }
    return m_dialect.keyComparison(m_source.key, relation, values);
}

QString PagedStatements::orderBy(bool descending) const
{
    if (!descending)
        return m_source.key.join(QStringLiteral(", "));
    QStringList columns;
    for (const QString &column : m_source.key)
        columns << column + QStringLiteral(" DESC");
    return columns.join(QStringLiteral(", "));
}

QString PagedStatements::count() const
{
    return CountRows.arg(m_source.from, where({}));
}

QString PagedStatements::countBefore() const
{
    return CountRows.arg(m_source.from, where(keyCondition(QStringLiteral("<"))));
}

QString PagedStatements::estimate() const
{
    if (m_dialect.driver() != Driver::Postgres || !m_source.condition.isEmpty())
        return {};
    return PlanOfRows.arg(m_source.from);
}

QString PagedStatements::firstRows(int rows) const
{
    return SelectRows.arg(m_source.columns, m_source.from, where({}), orderBy()) + m_dialect.limitClause(rows);
}

QString PagedStatements::firstRowsCounted(int rows) const
{
    return SelectRows.arg(m_source.columns + QStringLiteral(", COUNT(*) OVER () AS pagedRowsInAll"), m_source.from,
                          where({}), orderBy())
           + m_dialect.limitClause(rows);
}

QString PagedStatements::rowsAfter(int rows) const
{
    return SelectRows.arg(m_source.columns, m_source.from, where(keyCondition(QStringLiteral(">"))), orderBy())
           + m_dialect.limitClause(rows);
}

QString PagedStatements::rowsFrom(int rows) const
{
    return SelectRows.arg(m_source.columns, m_source.from, where(keyCondition(QStringLiteral(">="))), orderBy())
           + m_dialect.limitClause(rows);
}

QString PagedStatements::rowsBefore(int rows) const
{
    return SelectRows.arg(m_source.columns, m_source.from, where(keyCondition(QStringLiteral("<"))), orderBy(true))
           + m_dialect.limitClause(rows);
}

QString PagedStatements::row() const
{
    return SelectRows.arg(m_source.columns, m_source.from, where(keyCondition(QStringLiteral("="))), orderBy());
}

QString PagedStatements::pageStarts(int pageRows, int pages, bool fromKey) const
{
    QStringList named, names;
    for (int i = 0; i < keyColumns(); ++i) {
        names << keyPlaceholder(i);
        named << m_source.key[i] + QStringLiteral(" AS ") + names.last();
    }
    return PageStarts.arg(named.join(QStringLiteral(", ")), orderBy(), m_source.from,
                          where(fromKey ? keyCondition(QStringLiteral(">=")) : QString()),
                          names.join(QStringLiteral(", ")), QString::number(pageRows),
                          QString::number(qint64(pages - 1) * pageRows + 1))
           + m_dialect.unorderedLimitClause(pages);
}

void PagedStatements::bindSource(Query &query) const
{
    for (const auto &[name, text] : m_source.binds)
        query.bind(name, text);
}

void PagedStatements::bindKey(Query &query, const RowKey &key) const
{
    for (int i = 0; i < keyColumns(); ++i)
        query.bind(keyPlaceholder(i), key.value(i));
}

int estimatedRows(const QString &planLine)
{
    static const QRegularExpression rows(QStringLiteral("\\brows=(\\d+)"));
    const QRegularExpressionMatch match = rows.match(planLine);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

}  // namespace varnelo
