#include "widgets/wholetextdelegate.h"

#include "widgets/formcontrols.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTableView>
#include <QToolTip>

namespace varnelo {

WholeTextDelegate::WholeTextDelegate(QTableView *grid) : QStyledItemDelegate(grid)
{
    QAbstractItemDelegate *before = grid->itemDelegate();
    grid->setItemDelegate(this);
    if (before && before->parent() == grid)
        delete before;  // the view's own, or the one a grid of the system started with
}

bool WholeTextDelegate::showsWhole(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QWidget *widget = cell.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, widget);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    return cell.fontMetrics.horizontalAdvance(cell.text) <= textRect.width() - 2 * margin;
}

bool WholeTextDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                  const QModelIndex &index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid() || showsWhole(option, index))
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QToolTip::showText(event->globalPos(), plainToolTip(index.data().toString()), view->viewport(), option.rect);
    return true;
}

}  // namespace varnelo
