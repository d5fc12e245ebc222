#pragma once
// The cell drawing of every result grid (widgets/resultgrid installs it): a
// text too long for its column is cut short with "…", and resting the pointer
// on that cell shows the whole text in a tooltip, always as plain text (a name
// holding markup shows its tags, never formatting). A cell shown whole keeps
// the model's own tooltip, if any.
#include <QStyledItemDelegate>

class QTableView;

namespace varnelo {

class WholeTextDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Installs itself as the grid's delegate.
    explicit WholeTextDelegate(QTableView *grid);

    // Whether the cell's text is shown whole at its column's width.
    bool showsWhole(const QStyleOptionViewItem &option, const QModelIndex &index) const;

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
};

}  // namespace varnelo
