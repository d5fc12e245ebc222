#include "data/pagedmodel.h"

#include "data/connection.h"
#include "data/dberror.h"
#include "data/dialect.h"
#include "data/query.h"

#include <QMetaObject>

namespace varnelo {

namespace {

// The statements of a source: %1 the select list or the table, then the
// table and the WHERE clause, then the key.
const QString CountRows = QStringLiteral("SELECT COUNT(*) FROM %1%2");
const QString SelectRows = QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4");
// Conditions on the key (%1), bound to :pageKey.
const QString KeyAfter = QStringLiteral("%1 > :pageKey");
const QString KeyEquals = QStringLiteral("%1 = :pageKey");
const QString KeyBefore = QStringLiteral("%1 < :pageKey");
// The rows from the one at a place on: the key there is found by skipping
// keys alone (%1 the key, %2 the table, %3 the WHERE clause, %4 the page
// clause), which an index answers without reading the rows skipped.
const QString KeyFromPlace = QStringLiteral("%1 >= (SELECT %1 FROM %2%3 ORDER BY %1%4)");
const QString PageKey = QStringLiteral("pageKey");
const QString PageSkip = QStringLiteral("pageSkip");

// Pages kept in memory: a few screens above and below the one shown.
constexpr int kPagesKept = 16;

}  // namespace

PagedModel::PagedModel(QObject *parent, int pageRows)
    : GridModel(parent), m_pageRows(qMax(1, pageRows)), m_reader(new Query(this))
{
}

void PagedModel::setSource(const PagedSource &source)
{
    m_source = source;
    reload();
}

void PagedModel::reload()
{
    const int count = countRows();
    Query &q = *m_reader;
    q.setSql(SelectRows.arg(m_source.columns, m_source.from, whereClause({}), m_source.key)
             + connection().dialect().pageClause(m_pageRows, QStringLiteral("0")));
    bindSource(q);
    q.open();
    Page first{readRows(q), ++m_useClock};
    beginResetModel();
    m_pages.clear();
    m_pages.emplace(0, std::move(first));
    m_count = count;
    m_columns = q.columnNames();
    mapColumns();
    endResetModel();
    q.close();
}

void PagedModel::refreshRow(const QString &key)
{
    const std::optional<int> cached = cachedRowOf(key);
    const std::optional<QStringList> fresh = readRowOf(key);
    if (cached && fresh) {  // changed in place: the key, and so its place, stays
        Page &page = m_pages.at(*cached / m_pageRows);
        page.rows[*cached % m_pageRows] = *fresh;
        emit dataChanged(index(*cached, 0), index(*cached, columnCount() - 1));
        return;
    }
    const int count = countRows();
    const int change = count - m_count;
    if (fresh && change == 1) {
        const int row = countRows(KeyBefore.arg(m_source.key), key);
        beginInsertRows({}, row, row);
        m_count = count;
        dropPagesFrom(row / m_pageRows);
        endInsertRows();
    } else if (!fresh && change == -1) {
        const int row = cached ? *cached : countRows(KeyBefore.arg(m_source.key), key);
        beginRemoveRows({}, row, row);
        m_count = count;
        dropPagesFrom(row / m_pageRows);
        endRemoveRows();
    } else if (change != 0 || cached) {
        resetTo(count);  // others changed rows too: read what is shown again
    }
    // Otherwise the row is not among the rows read (or not in the result at
    // all); it is read when it is shown.
}

std::optional<int> PagedModel::rowOf(const QString &key) const
{
    if (const std::optional<int> cached = cachedRowOf(key))
        return cached;
    if (!readRowOf(key))
        return std::nullopt;
    return countRows(KeyBefore.arg(m_source.key), key);
}

int PagedModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_count;
}

QString PagedModel::text(int row, const QString &column) const
{
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].compare(column, Qt::CaseInsensitive) == 0)
            return cellText(row, c);
    return QString();
}

void PagedModel::setReaderName(const QString &name)
{
    m_reader->setObjectName(name);
}

QString PagedModel::cellText(int row, int resultColumn) const
{
    const QStringList *cells = rowAt(row);
    return cells ? cells->value(resultColumn) : QString();
}

// --- statements ---

// The WHERE clause of the source's condition and a condition on the key.
static QString whereClauseOf(const PagedSource &source, const QString &keyCondition)
{
    QStringList conditions;
    if (!source.condition.isEmpty())
        conditions << QLatin1Char('(') + source.condition + QLatin1Char(')');
    if (!keyCondition.isEmpty())
        conditions << keyCondition;
    return conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

QString PagedModel::whereClause(const QString &keyCondition) const
{
    return whereClauseOf(m_source, keyCondition);
}

void PagedModel::countAhead(const PagedSource &source)
{
    // Only a statement without placeholders is sent ahead. A connection that
    // cannot be opened is reported by the window's own first statement.
    if (!source.binds.isEmpty())
        return;
    try {
        connection().sendAhead(CountRows.arg(source.from, whereClauseOf(source, {})));
    } catch (const DbError &) {
    }
}

int PagedModel::countRows(const QString &keyCondition, const QString &key) const
{
    Query &q = *m_reader;
    q.setSql(CountRows.arg(m_source.from, whereClause(keyCondition)));
    if (keyCondition.isEmpty())
        if (const std::optional<QString> counted = connection().takeAhead(q.sql()))
            return toInt(*counted);
    bindSource(q);
    if (!keyCondition.isEmpty())
        q.bind(PageKey, key);
    q.open();
    const int count = toInt(q.text(0));
    q.close();
    return count;
}

void PagedModel::bindSource(Query &query) const
{
    for (const auto &[name, text] : m_source.binds)
        query.bind(name, text);
}

QVector<QStringList> PagedModel::readRows(Query &query) const
{
    QVector<QStringList> rows;
    rows.reserve(query.rowCount());
    const int columns = query.columnCount();
    for (int r = 0; r < query.rowCount(); ++r) {
        QStringList cells;
        cells.reserve(columns);
        for (int c = 0; c < columns; ++c)
            cells << query.textAt(r, c);
        rows << cells;
    }
    return rows;
}

// --- pages ---

const QStringList *PagedModel::rowAt(int row) const
{
    if (row < 0 || row >= m_count)
        return nullptr;
    const int number = row / m_pageRows;
    auto found = m_pages.find(number);
    Page &page = found != m_pages.end() ? found->second : loadPage(number);
    page.lastUse = ++m_useClock;
    const int at = row % m_pageRows;
    return at < page.rows.size() ? &page.rows[at] : nullptr;
}

// The page after one already read starts after that one's last key; any
// other page starts at the key found at its place.
PagedModel::Page &PagedModel::loadPage(int number) const
{
    Page page;
    try {
        const Dialect &dialect = connection().dialect();
        const auto before = m_pages.find(number - 1);
        const bool follows = before != m_pages.end() && before->second.rows.size() == m_pageRows;
        const QString start =
            follows ? KeyAfter.arg(m_source.key)
                    : KeyFromPlace.arg(m_source.key, m_source.from, whereClause({}),
                                       dialect.pageClause(1, QLatin1Char(':') + PageSkip));
        Query &q = *m_reader;
        q.setSql(SelectRows.arg(m_source.columns, m_source.from, whereClause(start), m_source.key)
                 + dialect.pageClause(m_pageRows, QStringLiteral("0")));
        bindSource(q);
        if (follows)
            q.bind(PageKey, before->second.rows.last().value(0));
        else
            q.bindInt(PageSkip, QString::number(number * m_pageRows));
        q.open();
        page.rows = readRows(q);
        q.close();
    } catch (const DbError &error) {
        // Views ask for rows while they paint: the report waits until then.
        auto *self = const_cast<PagedModel *>(this);
        QMetaObject::invokeMethod(self, [self, message = error.message()] { emit self->readFailed(message); },
                                  Qt::QueuedConnection);
    }
    keepFewPages();
    return m_pages.insert_or_assign(number, std::move(page)).first->second;
}

// Drops the least recently used pages beyond the few kept.
void PagedModel::keepFewPages() const
{
    while (int(m_pages.size()) >= kPagesKept) {
        auto oldest = m_pages.begin();
        for (auto it = m_pages.begin(); it != m_pages.end(); ++it)
            if (it->second.lastUse < oldest->second.lastUse)
                oldest = it;
        m_pages.erase(oldest);
    }
}

void PagedModel::dropPagesFrom(int page)
{
    m_pages.erase(m_pages.lower_bound(page), m_pages.end());
}

std::optional<int> PagedModel::cachedRowOf(const QString &key) const
{
    const QString wanted = key.trimmed();
    for (const auto &[number, page] : m_pages)
        for (int i = 0; i < page.rows.size(); ++i)
            if (page.rows[i].value(0).trimmed() == wanted)
                return number * m_pageRows + i;
    return std::nullopt;
}

std::optional<QStringList> PagedModel::readRowOf(const QString &key) const
{
    Query &q = *m_reader;
    q.setSql(SelectRows.arg(m_source.columns, m_source.from, whereClause(KeyEquals.arg(m_source.key)), m_source.key));
    bindSource(q);
    q.bind(PageKey, key);
    q.open();
    const QVector<QStringList> rows = readRows(q);
    q.close();
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

void PagedModel::resetTo(int count)
{
    beginResetModel();
    m_pages.clear();
    m_count = count;
    endResetModel();
}

}  // namespace varnelo
