#pragma once
// A read-only table model that follows one Query: when the query is closed and
// reopened, views over it show the new rows at once. Rows are served from the
// query's in-memory result, so scrolling runs no statements. For a result
// that grows with the college, PagedModel reads only the rows on screen.
#include "data/gridmodel.h"
#include "data/query.h"

#include <QPointer>

namespace varnelo {

class ResultModel : public GridModel {
    Q_OBJECT
public:
    explicit ResultModel(Query *query, QObject *parent = nullptr);

    Query *query() const { return m_query; }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;

protected:
    QStringList resultColumns() const override;
    QString cellText(int row, int resultColumn) const override;

private:
    void refresh();

    QPointer<Query> m_query;
};

}  // namespace varnelo
