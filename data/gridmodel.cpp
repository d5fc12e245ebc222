/*
 * Translates between the columns a view sees and those of the subclass's result. mapColumns()
 * stores a result position for each shown column, and data() goes through that map to cellText().
 * Alignment and header texts are looked up by alias instead, so they also work for a column the
 * result lacks.
 */
#include "data/gridmodel.h"

#include <QCoreApplication>

namespace varnelo {

void GridModel::setColumns(const QStringList &titles)
{
    beginResetModel();
    m_titles = titles;
    mapColumns();
    endResetModel();
}

void GridModel::setAlignment(const QString &title, Qt::Alignment alignment)
{
    m_alignment.insert(title, alignment);
}

void GridModel::mapColumns()
{
    m_map.clear();
    const QStringList names = resultColumns();
    if (m_titles.isEmpty()) {
        for (int i = 0; i < names.size(); ++i)
            m_map << i;
        return;
    }
    // The first name that matches in any letter case wins. Titles B, X over result columns A, b
    // give the map 1, -1, and X is shown empty.
    for (const QString &title : std::as_const(m_titles)) {
        int found = -1;
        for (int i = 0; i < names.size() && found < 0; ++i)
            if (names[i].compare(title, Qt::CaseInsensitive) == 0)
                found = i;
        m_map << found;
    }
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // Fixed titles count even before a result has been mapped; resultColumn() then gives -1 and
    // the cells stay empty.
    return m_titles.isEmpty() ? m_map.size() : m_titles.size();
}

int GridModel::resultColumn(int column) const
{
    return column >= 0 && column < m_map.size() ? m_map[column] : -1;
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == Qt::DisplayRole) {
        const int c = resultColumn(index.column());
        return c < 0 ? QString() : cellText(index.row(), c);
    }
    if (role == Qt::TextAlignmentRole) {
        // This lookup is case-sensitive, unlike the column matching, so setAlignment() needs the
        // alias exactly as alias() returns it.
        return QVariant::fromValue(m_alignment.value(alias(index.column()), Qt::AlignLeft | Qt::AlignVCenter));
    }
    return QVariant();
}

QString GridModel::alias(int column) const
{
    return m_titles.isEmpty() ? resultColumns().value(column) : m_titles.value(column);
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (role == AliasRole)
        return alias(section);
    if (role != Qt::DisplayRole)
        return QVariant();
    // The title in the interface's language; the alias stays the key.
    return QCoreApplication::translate("GridColumn", alias(section).toUtf8().constData());
}

}  // namespace varnelo
