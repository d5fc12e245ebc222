#include "widgets/textcheck.h"

#include <QComboBox>
#include <QLineEdit>

namespace varnelo {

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
