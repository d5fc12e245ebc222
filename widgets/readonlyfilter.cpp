/*
 * Returns true for mouse button and key events, which stops them here; other events, painting
 * included, pass through.
 */
#include "widgets/readonlyfilter.h"

#include <QEvent>

namespace varnelo {

bool ReadOnlyFilter::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return true;
    default:
        return false;
    }
}

}  // namespace varnelo
