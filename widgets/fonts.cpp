/*
 * Builds a font sized in pixels, independent of the screen's resolution.
 */
#include "widgets/fonts.h"

namespace varnelo {

QFont pixelFont(const QString &family, int px, bool bold)
{
    QFont f(family);
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

}  // namespace varnelo
