#include "data/resultmodel.h"

#include "data/query.h"

namespace varnelo {

ResultModel::ResultModel(Query *query, QObject *parent) : QAbstractTableModel(parent), m_query(query)
{
    connect(query, &Query::changed, this, &ResultModel::refresh);
    refresh();
}

void ResultModel::setColumns(const QStringList &titles)
{
    m_titles = titles;
    refresh();
}

void ResultModel::setAlignment(const QString &title, Qt::Alignment alignment)
{
    m_alignment.insert(title, alignment);
}

void ResultModel::refresh()
{
    beginResetModel();
    m_map.clear();
    if (m_query) {
        if (m_titles.isEmpty()) {
            for (int i = 0; i < m_query->columnCount(); ++i)
                m_map << i;
        } else {
            for (const QString &t : m_titles)
                m_map << m_query->columnIndex(t);
        }
    }
    endResetModel();
}

int ResultModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_query ? 0 : m_query->rowCount();
}

int ResultModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return m_titles.isEmpty() ? m_map.size() : m_titles.size();
}

int ResultModel::sourceColumn(int column) const
{
    return column >= 0 && column < m_map.size() ? m_map[column] : -1;
}

QVariant ResultModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_query)
        return QVariant();
    if (role == Qt::DisplayRole) {
        const int c = sourceColumn(index.column());
        return c < 0 ? QString() : m_query->textAt(index.row(), c);
    }
    if (role == Qt::TextAlignmentRole) {
        const QString title = headerData(index.column(), Qt::Horizontal).toString();
        return QVariant::fromValue(m_alignment.value(title, Qt::AlignLeft | Qt::AlignVCenter));
    }
    return QVariant();
}

QVariant ResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    if (!m_titles.isEmpty())
        return m_titles.value(section);
    return m_query ? m_query->columnNames().value(section) : QVariant();
}

}  // namespace varnelo
