#pragma once
// The rows a grid's export writes: every row of the grid's result, not only
// those on screen, in the grid's order, cells in the order of the columns
// asked for (by the grid's titles, which are the statement's aliases).
//
// - ModelRows: a model that holds its whole result (ResultModel), read as
//   the grid shows it.
// - PagedSourceRows: the whole statement of a PagedModel's source (its
//   filter and its order by the key), read in batches, each starting after
//   the last key of the one before (data/pagedsource), so an export of the whole college
//   neither holds it in memory nor re-reads what it skipped.
#include "data/pagedmodel.h"
#include "data/tableexport.h"

#include <QAbstractItemModel>
#include <QPointer>
#include <QVector>
#include <memory>

namespace varnelo {

class Query;

class ModelRows : public RowSource {
public:
    // The model's columns by their position. A model deleted while its rows
    // are read (its window closed) fails the export.
    ModelRows(const QAbstractItemModel *model, const QVector<int> &columns, int batchRows = 500);
    int expectedRows() const override;
    QVector<QStringList> nextRows() override;

private:
    QPointer<const QAbstractItemModel> m_model;
    QVector<int> m_columns;
    int m_batchRows;
    int m_next = 0;
};

class PagedSourceRows : public RowSource {
public:
    // The result's columns by their titles; expectedRows is the grid's count.
    PagedSourceRows(const PagedSource &source, const QStringList &titles, int expectedRows, int batchRows = 1000);
    ~PagedSourceRows() override;
    int expectedRows() const override { return m_expected; }
    QVector<QStringList> nextRows() override;
    // The batches may be read from a standby (Query::allowStandby): an
    // export's, never those a write is worked out from.
    void allowStandby();

private:
    PagedSource m_source;
    QStringList m_titles;
    int m_expected;
    int m_batchRows;
    std::unique_ptr<Query> m_query;
    RowKey m_lastKey;
    bool m_started = false;
    bool m_done = false;
};

}  // namespace varnelo
