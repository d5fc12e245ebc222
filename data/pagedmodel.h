#pragma once
// A read-only grid model that reads only what is on screen. The rows are read
// in pages of a fixed size when a view first asks for them, each page starting
// at a key (data/pagedsource): the page after one already read starts after
// its last key, the page before one already read ends before its first key,
// and any other page (a jump of the scroll bar) starts at its key among the
// page starts, the key of every page's first row, read once for the result
// from the key alone. No statement skips rows. A few pages are kept, the least
// recently used are dropped, so memory does not grow with the result.
//
// The number of rows: where counting would read every row of a table (a
// source without a condition, on PostgreSQL) the grid first shows the
// planner's estimate, and the exact count, sent ahead on the connection
// (Connection::sendAhead), replaces it when the server answers, without the
// window waiting for it; elsewhere the count is exact at once.
//
// After a record is added, changed or deleted, refreshRow(key) reads that one
// row again: it changes in place, or it is inserted or removed where the
// order puts it; the pages after it are read again when they are shown. The
// views keep their scroll position and selection.
//
// A failed read leaves the page's rows empty and reports readFailed(); the
// next reset or refresh tries again.
#include "data/gridmodel.h"
#include "data/pagedsource.h"

#include <QString>
#include <QVector>
#include <map>
#include <optional>

class QTimer;

namespace varnelo {

class Query;

class PagedModel : public GridModel {
    Q_OBJECT
public:
    explicit PagedModel(QObject *parent = nullptr, int pageRows = 128);

    // Counts and shows the rows of the source (the first page is read at once).
    void setSource(const PagedSource &source);
    // Reads the source again from its count on.
    void reload();
    // Whether rowCount() is the exact count yet (not the planner's estimate).
    bool countIsExact() const { return m_countTicket == 0; }
    // Reads the row of that key again after a write to it: an add, a change
    // or a delete.
    void refreshRow(const RowKey &key);
    // The place of the row of that key in the result, none when the result
    // does not hold it (read from the rows kept, or counted by the database).
    std::optional<int> rowOf(const RowKey &key) const;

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
    // The exact count has replaced the estimate shown.
    void countFilledIn();

protected:
    QStringList resultColumns() const override { return m_columns; }
    QString cellText(int row, int resultColumn) const override;

private:
    struct Page {
        QVector<QStringList> rows;
        quint64 lastUse = 0;
    };

    PagedStatements statements() const;
    int countRows() const;
    int countRowsBefore(const RowKey &key) const;
    void takeExactCount();      // when the server has answered (polled)
    void waitForExactCount();   // at once, waiting if need be
    void showCount(int count);
    QVector<QStringList> readRows(Query &query, bool reversed = false) const;
    RowKey keyOf(const QStringList &row) const;

    const QStringList *rowAt(int row) const;
    Page &loadPage(int page) const;
    QVector<QStringList> readPage(int page) const;
    std::optional<RowKey> pageStart(int page) const;
    void keepFewPages() const;
    void dropPagesFrom(int page);
    std::optional<int> cachedRowOf(const RowKey &key) const;
    std::optional<QStringList> readRowOf(const RowKey &key) const;
    void resetTo(int count);

    PagedSource m_source;
    int m_pageRows;
    int m_count = 0;
    quint64 m_countTicket = 0;  // the exact count sent ahead, not taken yet (0: the count is exact)
    QTimer *m_countWatch;
    QStringList m_columns;
    Query *m_reader;
    mutable std::map<int, Page> m_pages;  // by page number; entries stay put
    mutable QVector<RowKey> m_pageStarts;  // of the first pages, as far as a jump needed them
    mutable quint64 m_useClock = 0;
};

}  // namespace varnelo
