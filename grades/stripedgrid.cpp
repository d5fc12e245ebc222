/*
 * Draws a selected cell the default way, and any other cell as a stripe, then the default content,
 * then the edge lines. The first unselected cell drawn also queues the restyling of the column
 * titles, which runs once per delegate.
 */
#include "grades/stripedgrid.h"

#include <QHeaderView>
#include <QPainter>
#include <QTableView>
#include <QTimer>

namespace varnelo::grades {

StripedCellDelegate::StripedCellDelegate(QTableView *grid) : WholeTextDelegate(grid), m_grid(grid) {}

QColor StripedCellDelegate::rowColour(int recordNumber) const
{
    // Callers pass the model row plus one: row 0 is record 1 and turns light green, row 1 is
    // record 2 and takes the tooltip colour from the grid's palette.
    return recordNumber % 2 == 1 ? oddRowColour() : m_grid->palette().color(QPalette::ToolTipBase);
}

void StripedCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (option.state & QStyle::State_Selected) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    giveTitlesTheirLook();
    const QRect r = option.rect;
    // The stripe must go down before the base class paints, or it would cover the text; the lines
    // come last so that the content cannot hide them.
    painter->fillRect(r, rowColour(index.row() + 1));
    QStyledItemDelegate::paint(painter, option, index);
    painter->save();
    painter->setPen(QColor(0, 0, 255));
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->setPen(QColor(0, 255, 0));
    painter->drawLine(r.topRight(), r.bottomRight());
    painter->restore();
}

void StripedCellDelegate::giveTitlesTheirLook() const
{
    if (m_titlesDone)
        return;
    // Set before the timer fires, so that further cells painted in the same pass don't queue the
    // restyling again. The flag is mutable because painting is const.
    m_titlesDone = true;
    // Restyling the header while the grid paints would repaint inside a paint:
    // do it right after.
    QHeaderView *titles = m_grid->horizontalHeader();
    // With the header as its context, the call is dropped if the header is destroyed first.
    QTimer::singleShot(0, titles, [titles] {
        titles->setStyleSheet(QStringLiteral(
            "QHeaderView::section { background-color: #00ff00; color: #ff0000; font-family: \"宋体\";"
            " font-size: 9pt; border: none; border-right: 1px solid #808080; border-bottom: 1px solid #808080;"
            " padding: 0 2px; }"));
    });
}

}  // namespace varnelo::grades
