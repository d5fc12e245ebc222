#include "data/pagedmodel.h"

#include "data/connection.h"
#include "data/dberror.h"
#include "data/dialect.h"
#include "data/query.h"

#include <QMetaObject>
#include <QTimer>
#include <algorithm>

namespace varnelo {

namespace {

// Pages kept in memory: a few screens above and below the one shown.
constexpr int kPagesKept = 16;
// How often the model looks whether the exact count has come (it never waits).
constexpr int kCountWatchMs = 2;

}  // namespace

PagedModel::PagedModel(QObject *parent, int pageRows)
    : GridModel(parent), m_pageRows(qMax(1, pageRows)), m_countWatch(new QTimer(this)), m_reader(new Query(this))
{
    m_countWatch->setInterval(kCountWatchMs);
    connect(m_countWatch, &QTimer::timeout, this, &PagedModel::takeExactCount);
}

PagedStatements PagedModel::statements() const
{
    return PagedStatements(m_source, connection().dialect());
}

void PagedModel::setSource(const PagedSource &source)
{
    m_source = source;
    reload();
}

void PagedModel::reload()
{
    m_countWatch->stop();
    m_countTicket = 0;
    const PagedStatements sql = statements();
    Query &q = *m_reader;
    // A source with a condition reads its first page with its count; any
    // other counts apart, when the first page is full (one not full holds
    // every row, and that is the count). Where counting reads every row the
    // planner's estimate stands in until the exact count, sent ahead, comes.
    const bool counted = !m_source.condition.isEmpty();
    q.setSql(counted ? sql.firstRowsCounted(m_pageRows) : sql.firstRows(m_pageRows));
    sql.bindSource(q);
    q.open();
    Page first{readRows(q), ++m_useClock};
    QStringList columns = q.columnNames();
    q.close();
    int count = int(first.rows.size());
    bool estimating = false;
    if (counted) {
        columns.removeLast();
        count = first.rows.isEmpty() ? 0 : toInt(first.rows.first().last());
        for (QStringList &row : first.rows)
            row.removeLast();
    } else if (count == m_pageRows) {
        const QString estimate = sql.estimate();
        if (!estimate.isEmpty()) {
            q.setSql(estimate);
            q.open();
            const int estimated = estimatedRows(q.text(0));
            q.close();
            estimating = estimated >= 0;
            count = qMax(count, estimated);
        }
        if (!estimating)
            count = countRows();
    }
    beginResetModel();
    m_pages.clear();
    m_pageStarts.clear();
    m_pages.emplace(0, std::move(first));
    m_count = count;
    m_columns = columns;
    mapColumns();
    endResetModel();
    if (estimating) {
        m_countTicket = connection().sendAhead(sql.count());
        if (m_countTicket)
            m_countWatch->start();
        else
            showCount(countRows());
    }
}

void PagedModel::takeExactCount()
{
    if (m_countTicket && !connection().aheadAnswered(m_countTicket))
        return;
    waitForExactCount();
}

void PagedModel::waitForExactCount()
{
    m_countWatch->stop();
    if (!m_countTicket)
        return;
    const std::optional<QString> counted = connection().takeAhead(m_countTicket);
    m_countTicket = 0;
    try {
        showCount(counted ? toInt(*counted) : countRows());
    } catch (const DbError &error) {
        emit readFailed(error.message());  // the estimate stays
    }
}

// The exact count in place of the estimate: the rows past it go, or the rows
// up to it come, at the end; the pages read stay.
void PagedModel::showCount(int count)
{
    if (count > m_count) {
        beginInsertRows({}, m_count, count - 1);
        m_count = count;
        endInsertRows();
    } else if (count < m_count) {
        beginRemoveRows({}, count, m_count - 1);
        m_count = count;
        dropPagesFrom(count / m_pageRows + 1);
        endRemoveRows();
    }
    emit countFilledIn();
}

void PagedModel::refreshRow(const RowKey &key)
{
    waitForExactCount();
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
    if (change != 0)
        m_pageStarts.clear();  // the places after the row moved
    if (fresh && change == 1) {
        const int row = countRowsBefore(key);
        beginInsertRows({}, row, row);
        m_count = count;
        dropPagesFrom(row / m_pageRows);
        endInsertRows();
    } else if (!fresh && change == -1) {
        const int row = cached ? *cached : countRowsBefore(key);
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

std::optional<int> PagedModel::rowOf(const RowKey &key) const
{
    if (const std::optional<int> cached = cachedRowOf(key))
        return cached;
    if (!readRowOf(key))
        return std::nullopt;
    return countRowsBefore(key);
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

int PagedModel::countRows() const
{
    Query &q = *m_reader;
    const PagedStatements sql = statements();
    q.setSql(sql.count());
    sql.bindSource(q);
    q.open();
    const int count = toInt(q.text(0));
    q.close();
    return count;
}

int PagedModel::countRowsBefore(const RowKey &key) const
{
    Query &q = *m_reader;
    const PagedStatements sql = statements();
    q.setSql(sql.countBefore());
    sql.bindSource(q);
    sql.bindKey(q, key);
    q.open();
    const int count = toInt(q.text(0));
    q.close();
    return count;
}

// The rows of the result as read, or (reversed) in the opposite order.
QVector<QStringList> PagedModel::readRows(Query &query, bool reversed) const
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
    if (reversed)
        std::reverse(rows.begin(), rows.end());
    return rows;
}

RowKey PagedModel::keyOf(const QStringList &row) const
{
    return row.mid(0, m_source.key.size());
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

PagedModel::Page &PagedModel::loadPage(int number) const
{
    Page page;
    try {
        page.rows = readPage(number);
    } catch (const DbError &error) {
        // Views ask for rows while they paint: the report waits until then.
        auto *self = const_cast<PagedModel *>(this);
        QMetaObject::invokeMethod(self, [self, message = error.message()] { emit self->readFailed(message); },
                                  Qt::QueuedConnection);
    }
    keepFewPages();
    return m_pages.insert_or_assign(number, std::move(page)).first->second;
}

// The page after a full page read starts after that one's last key; the
// page before one read ends before that one's first key; any other page
// starts at its own first key among the page starts.
QVector<QStringList> PagedModel::readPage(int number) const
{
    const PagedStatements sql = statements();
    Query &q = *m_reader;
    const auto before = m_pages.find(number - 1);
    const auto after = m_pages.find(number + 1);
    bool reversed = false;
    if (before != m_pages.end() && before->second.rows.size() == m_pageRows) {
        q.setSql(sql.rowsAfter(m_pageRows));
        sql.bindKey(q, keyOf(before->second.rows.last()));
    } else if (after != m_pages.end() && !after->second.rows.isEmpty()) {
        q.setSql(sql.rowsBefore(m_pageRows));
        sql.bindKey(q, keyOf(after->second.rows.first()));
        reversed = true;
    } else if (number == 0) {
        q.setSql(sql.firstRows(m_pageRows));
    } else {
        const std::optional<RowKey> start = pageStart(number);
        if (!start)
            return {};  // past the last row (an estimate counted more)
        q.setSql(sql.rowsFrom(m_pageRows));
        sql.bindKey(q, *start);
    }
    sql.bindSource(q);
    q.open();
    QVector<QStringList> rows = readRows(q, reversed);
    q.close();
    return rows;
}

// The page starts are read as far as the page of the jump, on from the
// last one read (read again as the first): a jump reads the keys up to where
// it lands, once, not the whole result's.
std::optional<RowKey> PagedModel::pageStart(int number) const
{
    if (number < m_pageStarts.size())
        return m_pageStarts[number];
    const PagedStatements sql = statements();
    Query &q = *m_reader;
    const bool fromKey = !m_pageStarts.isEmpty();
    const int first = fromKey ? int(m_pageStarts.size()) - 1 : 0;
    q.setSql(sql.pageStarts(m_pageRows, number - first + 1, fromKey));
    sql.bindSource(q);
    if (fromKey)
        sql.bindKey(q, m_pageStarts.last());
    q.open();
    QVector<QStringList> starts = readRows(q);
    q.close();
    const auto place = [](const QStringList &start) { return start.last().toLongLong(); };
    std::sort(starts.begin(), starts.end(),
              [&place](const QStringList &a, const QStringList &b) { return place(a) < place(b); });
    for (qsizetype i = fromKey ? 1 : 0; i < starts.size(); ++i)
        m_pageStarts << starts[i].mid(0, starts[i].size() - 1);
    if (number < m_pageStarts.size())
        return m_pageStarts[number];
    return std::nullopt;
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

// Keys compare as their trimmed texts (a fixed-width column pads them).
static bool sameKey(const RowKey &a, const RowKey &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].trimmed() != b[i].trimmed())
            return false;
    return true;
}

std::optional<int> PagedModel::cachedRowOf(const RowKey &key) const
{
    for (const auto &[number, page] : m_pages)
        for (int i = 0; i < page.rows.size(); ++i)
            if (sameKey(keyOf(page.rows[i]), key))
                return number * m_pageRows + i;
    return std::nullopt;
}

std::optional<QStringList> PagedModel::readRowOf(const RowKey &key) const
{
    const PagedStatements sql = statements();
    Query &q = *m_reader;
    q.setSql(sql.row());
    sql.bindSource(q);
    sql.bindKey(q, key);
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
    m_pageStarts.clear();
    m_count = count;
    endResetModel();
}

}  // namespace varnelo
