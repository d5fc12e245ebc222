#pragma once
// The change-password dialog (ChangePasswordDialog, "TForm3").
#include "support/pages/page.h"

#include <QStringList>

class QLineEdit;
class QPushButton;

namespace vt {

struct ChangePasswordPage : Page {
    using Page::Page;

    QLineEdit *accountField() const;
    QLineEdit *oldPasswordField() const;
    QLineEdit *newPasswordField() const;
    QLineEdit *repetitionField() const;
    QPushButton *changeButton() const;  // 修改
    QPushButton *cancelButton() const;  // 取消

    // Types the three passwords as a user would, blanks included.
    void fill(const QString &oldPassword, const QString &newPassword, const QString &repetition) const;
    // The same, then 修改.
    void change(const QString &oldPassword, const QString &newPassword, const QString &repetition) const;
    // What the three password fields hold.
    QStringList typedTexts() const;
};

}  // namespace vt
