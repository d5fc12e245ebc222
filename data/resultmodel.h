#pragma once
// A read-only table model that follows one Query: when the query is closed and
// reopened, views over it show the new rows at once. Column titles are the
// result's column names (the Chinese aliases of the statement). Rows are served
// from the query's in-memory result, so scrolling runs no statements.
#include "data/query.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>

namespace varnelo {

class ResultModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ResultModel(Query *query, QObject *parent = nullptr);

    // Optional fixed columns (titles); a title missing from the result shows
    // an empty column. Without them the model shows the result's own columns.
    void setColumns(const QStringList &titles);
    // Alignment of the column with the given title (default: left, centred vertically).
    void setAlignment(const QString &title, Qt::Alignment alignment);

    Query *query() const { return m_query; }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void refresh();
    int sourceColumn(int column) const;

    QPointer<Query> m_query;
    QStringList m_titles;
    QVector<int> m_map;  // model column -> result column (-1: missing)
    QHash<QString, Qt::Alignment> m_alignment;
};

}  // namespace varnelo
