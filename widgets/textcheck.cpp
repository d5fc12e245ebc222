/*
 * Finds the first field whose text holds a forbidden character, testing each text until one
 * character matches.
 */
#include "widgets/textcheck.h"

#include <QComboBox>
#include <QLineEdit>
#include <algorithm>

namespace varnelo {

static bool isControlCharacter(QChar c)
{
    const char16_t u = c.unicode();
    // The direction characters are formatting characters by category, so they need ranges of their
    // own.
    return c.category() == QChar::Other_Control || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

bool holdsControlCharacter(const QString &text)
{
    return std::any_of(text.begin(), text.end(), isControlCharacter);
}

static QString textOf(const QWidget *field)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(field))
        return edit->text();
    if (const auto *box = qobject_cast<const QComboBox *>(field))
        return box->currentText();
    // Other widgets count as empty and so pass the check.
    return QString();
}

QWidget *firstFieldWithControlCharacter(const QList<QWidget *> &fields)
{
    for (QWidget *field : fields)
        if (holdsControlCharacter(textOf(field)))
            return field;
    return nullptr;
}

}  // namespace varnelo
