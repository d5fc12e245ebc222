#pragma once
// What every read-only grid model shares: the columns shown, chosen by title
// among the result's columns (the Chinese aliases of the statement), their
// alignment, and the row numbers of the row indicator. A model says where its
// result's columns and cells come from.
//
// The aliases are the columns' keys (alignment, export, a cell's column);
// the header shows them in the interface's language: each is a text of the
// translation context "GridColumn" (QT_TRANSLATE_NOOP where the columns are
// listed), translated when the header is drawn. Header role AliasRole gives
// the alias itself.
#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <QVector>

namespace varnelo {

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    enum { AliasRole = Qt::UserRole + 1 };

    // Optional fixed columns (titles); a title missing from the result shows
    // an empty column. Without them the model shows the result's own columns.
    void setColumns(const QStringList &titles);
    // Alignment of the column with the given title (default: left, centred vertically).
    void setAlignment(const QString &title, Qt::Alignment alignment);

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The statement's alias of a shown column.
    QString alias(int column) const;

protected:
    // The result's column names, and one cell of it as text.
    virtual QStringList resultColumns() const = 0;
    virtual QString cellText(int row, int resultColumn) const = 0;
    // Matches the shown columns to the result's; call between the begin and
    // the end of a reset.
    void mapColumns();

private:
    int resultColumn(int column) const;

    QStringList m_titles;
    QVector<int> m_map;  // model column -> result column (-1: missing)
    QHash<QString, Qt::Alignment> m_alignment;
};

}  // namespace varnelo
