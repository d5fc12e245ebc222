/*
 * Installs itself on a grid and, when a tooltip is requested, measures the cell's text against its
 * column to decide whether the whole text must be shown.
 */
#include "grades/wholetextdelegate.h"

#include "widgets/formcontrols.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTableView>
#include <QToolTip>

namespace varnelo::grades {

WholeTextDelegate::WholeTextDelegate(QTableView *grid) : QStyledItemDelegate(grid)
{
    grid->setItemDelegate(this);
}

bool WholeTextDelegate::showsWhole(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem cell = option;
    // Fills in the text and font that the model gives for this index; the option passed in need
    // not hold them.
    initStyleOption(&cell, index);
    const QWidget *widget = cell.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, widget);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    // The style's text margin is taken off both sides: with a text area of 100 and a margin of 3,
    // a text up to 94 pixels wide counts as whole.
    return cell.fontMetrics.horizontalAdvance(cell.text) <= textRect.width() - 2 * margin;
}

bool WholeTextDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                  const QModelIndex &index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid() || showsWhole(option, index))
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // Passing the cell's rectangle makes the tooltip vanish once the pointer leaves that cell.
    QToolTip::showText(event->globalPos(), plainToolTip(index.data().toString()), view->viewport(), option.rect);
    return true;
}

}  // namespace varnelo::grades
