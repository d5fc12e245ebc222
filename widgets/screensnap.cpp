#include "widgets/screensnap.h"

#include <QScreen>
#include <QWidget>
#include <cstdlib>

namespace varnelo {

namespace {

// One axis: the frame's start, snapped to the area's start or its end.
int snapped(int start, int length, int areaStart, int areaLength)
{
    if (std::abs(start - areaStart) <= kSnapDistance)
        return areaStart;
    const int areaEnd = areaStart + areaLength;
    if (std::abs(start + length - areaEnd) <= kSnapDistance)
        return areaEnd - length;
    return start;
}

}  // namespace

QPoint snappedPosition(const QRect &frame, const QRect &area)
{
    return {snapped(frame.x(), frame.width(), area.x(), area.width()),
            snapped(frame.y(), frame.height(), area.y(), area.height())};
}

void snapToScreenEdges(QWidget *window)
{
    if (!window->isVisible() || !window->screen())
        return;
    const QRect frame = window->frameGeometry();
    const QPoint target = snappedPosition(frame, window->screen()->availableGeometry());
    if (target != frame.topLeft())
        window->move(target);  // a window's position is its frame's
}

}  // namespace varnelo
