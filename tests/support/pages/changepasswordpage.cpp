/*
 * Drives the change-password dialog as a user does, finding its controls by object name and
 * passing them to the shared typing and clicking helpers. Renaming a control in the dialog means
 * changing its name here.
 */
#include "support/pages/changepasswordpage.h"

#include "support/driving.h"

#include <QLineEdit>
#include <QPushButton>

namespace vt {

QLineEdit *ChangePasswordPage::accountField() const { return child<QLineEdit>(QStringLiteral("edname")); }
QLineEdit *ChangePasswordPage::oldPasswordField() const { return child<QLineEdit>(QStringLiteral("edoldpw")); }
QLineEdit *ChangePasswordPage::newPasswordField() const { return child<QLineEdit>(QStringLiteral("ednewpw")); }
QLineEdit *ChangePasswordPage::repetitionField() const { return child<QLineEdit>(QStringLiteral("edtestpw")); }
QPushButton *ChangePasswordPage::changeButton() const { return child<QPushButton>(QStringLiteral("Button1")); }
QPushButton *ChangePasswordPage::cancelButton() const { return child<QPushButton>(QStringLiteral("Button2")); }

// Replaces earlier text, since typeText() clears each field first, and submits nothing, so a test
// can look at the fields before change() or a click.
void ChangePasswordPage::fill(const QString &oldPassword, const QString &newPassword, const QString &repetition) const
{
    typeText(oldPasswordField(), oldPassword);
    typeText(newPasswordField(), newPassword);
    typeText(repetitionField(), repetition);
}

void ChangePasswordPage::change(const QString &oldPassword, const QString &newPassword, const QString &repetition) const
{
    fill(oldPassword, newPassword, repetition);
    click(changeButton());
}

QStringList ChangePasswordPage::typedTexts() const
{
    // Needs all three fields to exist, as they are read directly; the order is old, new,
    // repetition.
    return {oldPasswordField()->text(), newPasswordField()->text(), repetitionField()->text()};
}

}  // namespace vt
