/*
 * Blocks mouse buttons and keys by returning true from the event filter, which ends their
 * delivery; other events pass.
 */
#include "widgets/readonlyfilter.h"

#include <QKeyEvent>

namespace varnelo {

bool ReadOnlyFilter::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Shift+Tab arrives as Key_Backtab, so both are let through.
        return key != Qt::Key_Tab && key != Qt::Key_Backtab;  // the focus moves on
    }
    default:
        return false;
    }
}

}  // namespace varnelo
