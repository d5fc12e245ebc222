/*
 * Shows a Query's result as grid rows, reading cells from the query on demand and resetting the
 * whole model at each changed() signal.
 */
#include "data/resultmodel.h"

namespace varnelo {

ResultModel::ResultModel(Query *query, QObject *parent) : GridModel(parent), m_query(query)
{
    connect(query, &Query::changed, this, &ResultModel::refresh);
    refresh();
}

void ResultModel::refresh()
{
    beginResetModel();
    mapColumns();
    endResetModel();
}

int ResultModel::rowCount(const QModelIndex &parent) const
{
    // Table rows have no children; a destroyed query nulls the pointer and leaves an empty model.
    return parent.isValid() || !m_query ? 0 : m_query->rowCount();
}

QStringList ResultModel::resultColumns() const
{
    return m_query ? m_query->columnNames() : QStringList();
}

QString ResultModel::cellText(int row, int resultColumn) const
{
    return m_query ? m_query->textAt(row, resultColumn) : QString();
}

}  // namespace varnelo
