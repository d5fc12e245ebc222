#pragma once
// The result a paged grid reads (data/pagedmodel) and its export reads again
// (data/gridrows), as the parts of one SELECT, and the statements made of
// them. Every page starts at a key (keyset paging): after the last key of the
// page before, before the first key of the page after, or at a key of the
// page starts read once for the whole result. No statement skips rows.
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

namespace varnelo {

class Dialect;
class Query;

// A row's key: the values of the key's columns, in the key's order.
using RowKey = QStringList;

// The texts are a feature's statement constants; the values are bound, never
// written in.
struct PagedSource {
    QString columns;    // the select list: the key's columns first, in the key's order, then the grid's, aliased by title
    QString from;       // the table (and joins)
    QStringList key;    // the key's columns: together unique among the rows, and their order
    QString condition;  // "" (every row) or a condition with placeholders
    QVector<QPair<QString, QString>> binds;  // the condition's placeholders (without the colon) and texts
};

// The statements of one source on one database.
class PagedStatements {
public:
    PagedStatements(const PagedSource &source, const Dialect &dialect) : m_source(source), m_dialect(dialect) {}

    // The rows of the source, or those whose key comes before the bound key.
    QString count() const;
    QString countBefore() const;
    // The planner's estimate of count() (PostgreSQL, a source without a
    // condition: nothing is read but the catalog); "" where there is none.
    QString estimate() const;
    // At most `rows` rows in key order: the first ones, those after the bound
    // key, those from the bound key on; rowsBefore gives the rows before the
    // bound key, the nearest first.
    QString firstRows(int rows) const;
    // firstRows with the count of every row of the source as one more
    // column after the select list (a source with a condition: its rows are
    // read to be ordered anyway, and one statement reads them once).
    QString firstRowsCounted(int rows) const;
    QString rowsAfter(int rows) const;
    QString rowsFrom(int rows) const;
    QString rowsBefore(int rows) const;
    // The row of the bound key.
    QString row() const;
    // The key of the first row of each of the first `pages` pages of
    // `pageRows` rows, from the first row or (fromKey) from the bound key on,
    // each followed by its place (pagePlace, 1 for the first row), in no
    // order (the key alone: an index answers it without reading the rows).
    QString pageStarts(int pageRows, int pages, bool fromKey) const;

    void bindSource(Query &query) const;
    void bindKey(Query &query, const RowKey &key) const;
    int keyColumns() const { return int(m_source.key.size()); }

private:
    QString where(const QString &keyCondition) const;
    QString keyCondition(const QString &relation) const;
    QString orderBy(bool descending = false) const;

    const PagedSource &m_source;
    const Dialect &m_dialect;
};

// The number in the first line of the planner's text ("rows=N"); -1 when it has none.
int estimatedRows(const QString &planLine);

}  // namespace varnelo
