/*
 * Drives the login window through controls found by object name. Filling and submitting are
 * separate steps, so a test can stop at a completed form or go on to the login.
 */
#include "support/pages/loginpage.h"

#include "support/driving.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vt {

QComboBox *LoginPage::roleBox() const { return child<QComboBox>(QStringLiteral("logtype")); }
QLineEdit *LoginPage::accountField() const { return child<QLineEdit>(QStringLiteral("logname")); }
QLineEdit *LoginPage::passwordField() const { return child<QLineEdit>(QStringLiteral("logpassword")); }
QPushButton *LoginPage::loginButton() const { return child<QPushButton>(QStringLiteral("btnlogin")); }
QPushButton *LoginPage::resetButton() const { return child<QPushButton>(QStringLiteral("Button5")); }
// The index becomes part of the object name: 1 looks for "StatusPanel1".
QLabel *LoginPage::statusPanel(int index) const { return child<QLabel>(QStringLiteral("StatusPanel%1").arg(index)); }

void LoginPage::fill(const QString &role, const QString &account, const QString &password) const
{
    chooseItem(roleBox(), role);
    typeText(accountField(), account);
    // The field is set directly, without a helper that deals with a missing control, so null is
    // checked here.
    if (QLineEdit *field = passwordField())
        field->setText(password);
}

void LoginPage::logIn(const QString &role, const QString &account, const QString &password) const
{
    fill(role, account, password);
    click(loginButton());
}

}  // namespace vt
