#pragma once
// A read-only grid model that reads only what is on screen. The number of
// rows comes from a count statement; the rows themselves are read in pages of
// a fixed size when a view first asks for them: the page after one already
// read starts after its last key (keyset paging), any other page (a jump of
// the scroll bar) starts at the key found by skipping keys in their index. A few pages are kept, the least
// recently used are dropped, so memory does not grow with the result.
//
// After a record is added, changed or deleted, refreshRow(key) reads that one
// row again: it changes in place, or it is inserted or removed where the
// order puts it; the pages after it are read again when they are shown. The
// views keep their scroll position and selection.
//
// A failed read leaves the page's rows empty and reports readFailed(); the
// next reset or refresh tries again.
#include "data/gridmodel.h"

#include <QPair>
#include <QString>
#include <QVector>
#include <map>
#include <optional>

namespace varnelo {

class Query;

// The result a PagedModel reads, as the parts of one SELECT. The texts are a
// feature's statement constants; the values are bound, never written in.
struct PagedSource {
    QString columns;    // the select list, the key first, with the grid's titles as aliases
    QString from;       // the table (and joins)
    QString key;        // the key's expression: unique, and the order of the rows
    QString condition;  // "" (every row) or a condition with placeholders
    QVector<QPair<QString, QString>> binds;  // the condition's placeholders (without the colon) and texts
};

class PagedModel : public GridModel {
    Q_OBJECT
public:
    explicit PagedModel(QObject *parent = nullptr, int pageRows = 128);

    // Sends the count of a source ahead (Connection::sendAhead), before a
    // window that will show it builds itself: on PostgreSQL the server counts
    // while the window is built, and setSource() takes that count.
    static void countAhead(const PagedSource &source);
    // Counts and shows the rows of the source (the first page is read at once).
    void setSource(const PagedSource &source);
    // Reads the source again from its count on.
    void reload();
    // Reads the row of that key again after a write to it: an add, a change
    // or a delete.
    void refreshRow(const QString &key);
    // The place of the row of that key in the result, none when the result
    // does not hold it (read from the rows kept, or counted by the database).
    std::optional<int> rowOf(const QString &key) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    // A cell of the result by its column's name (any letter case), whether
    // or not the grid shows that column; "" past the rows or for no column.
    QString text(int row, const QString &column) const;
    // Names the statement runner the model reads with (a window's documented
    // query name, by which tools and tests find it).
    void setReaderName(const QString &name);
    // The source shown (an export reads its whole result).
    const PagedSource &source() const { return m_source; }
    int pageRows() const { return m_pageRows; }
    int pagesKept() const { return m_pages.size(); }

signals:
    void readFailed(const QString &message);

protected:
    QStringList resultColumns() const override { return m_columns; }
    QString cellText(int row, int resultColumn) const override;

private:
    struct Page {
        QVector<QStringList> rows;
        quint64 lastUse = 0;
    };

    // The statements of the source; keyCondition is a whole condition on the key.
    QString whereClause(const QString &keyCondition) const;
    int countRows(const QString &keyCondition = {}, const QString &key = {}) const;
    void bindSource(Query &query) const;
    QVector<QStringList> readRows(Query &query) const;

    const QStringList *rowAt(int row) const;
    Page &loadPage(int page) const;
    void keepFewPages() const;
    void dropPagesFrom(int page);
    std::optional<int> cachedRowOf(const QString &key) const;
    std::optional<QStringList> readRowOf(const QString &key) const;
    void resetTo(int count);

    PagedSource m_source;
    int m_pageRows;
    int m_count = 0;
    QStringList m_columns;
    Query *m_reader;
    mutable std::map<int, Page> m_pages;  // by page number; entries stay put
    mutable quint64 m_useClock = 0;
};

}  // namespace varnelo
