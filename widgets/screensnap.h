#pragma once
// Windows that snap to the edges of the screen's work area: a window moved so
// that one of its edges comes within kSnapDistance pixels of the same edge of
// the area is put against that edge.
#include <QPoint>
#include <QRect>

class QWidget;

namespace varnelo {

inline constexpr int kSnapDistance = 10;

// Where a window's frame goes: its top-left corner after snapping.
QPoint snappedPosition(const QRect &frame, const QRect &area);

// Snaps a shown window, from its move event, to its screen's work area.
void snapToScreenEdges(QWidget *window);

}  // namespace varnelo
