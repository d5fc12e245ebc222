#pragma once
// The score grid's own cell drawing: unselected rows striped light green and
// tooltip colour by record number (from 1), each cell edged by a blue line at
// its bottom and a lime line at its right. Once the first unselected cell has
// been drawn, the column titles take their red-on-lime look. A text cut short
// shows whole in its cell's tooltip.
#include "widgets/wholetextdelegate.h"

#include <QColor>

class QTableView;

namespace varnelo::grades {

class StripedCellDelegate : public WholeTextDelegate {
    Q_OBJECT
public:
    // Installs itself as the grid's delegate.
    explicit StripedCellDelegate(QTableView *grid);

    // Background of the row with the given record number (from 1).
    QColor rowColour(int recordNumber) const;
    static QColor oddRowColour() { return QColor(191, 255, 223); }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    void giveTitlesTheirLook() const;

    QTableView *m_grid;
    mutable bool m_titlesDone = false;
};

}  // namespace varnelo::grades
