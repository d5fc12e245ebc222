/*
 * Tells whether a text holds a control character or a direction-changing one by testing its UTF-16
 * units until one matches.
 */
#include "data/controlcharacters.h"

#include <algorithm>

namespace varnelo {

static bool isControlCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return c.category() == QChar::Other_Control || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

bool holdsControlCharacter(const QString &text)
{
    return std::any_of(text.begin(), text.end(), isControlCharacter);
}

}  // namespace varnelo
