/*
 * Judges key presses by the text they carry: refusesNumberKey() lets through what typesCharacter()
 * rules out, then tests each remaining character.
 */
#include "widgets/numberkeys.h"

#include <QKeyEvent>
#include <algorithm>

namespace varnelo {

static bool isNumberKey(QChar c)
{
    return c == QLatin1Char('\b') || c == QLatin1Char('.') || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

bool typesCharacter(const QKeyEvent *event)
{
    const int key = event->key();
    // These keys can carry control characters as text, so the emptiness test below would count
    // them as typed.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Delete)
        return false;
    return !event->text().isEmpty();
}

bool refusesNumberKey(const QKeyEvent *event)
{
    const QString typed = event->text();
    return typesCharacter(event) && !std::all_of(typed.begin(), typed.end(), isNumberKey);
}

}  // namespace varnelo
