#pragma once
// Fonts given in pixels, as the windows' fixed layouts measure them.
#include <QFont>
#include <QString>

namespace varnelo {

// The family ("宋体", "Tahoma"; mapped onto installed fonts at start-up) at px pixels.
QFont pixelFont(const QString &family, int px, bool bold = false);

}  // namespace varnelo
