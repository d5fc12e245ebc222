#pragma once
// The login window (LoginWindow, "Tlogin").
#include "support/pages/page.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vt {

struct LoginPage : Page {
    using Page::Page;

    QComboBox *roleBox() const;  // 学生, 教师, 管理员
    QLineEdit *accountField() const;
    QLineEdit *passwordField() const;
    QPushButton *loginButton() const;  // 登录
    QPushButton *resetButton() const;  // 重置
    QLabel *statusPanel(int index) const;

    // Chooses the role and types the account; the password is put into its
    // field whole, as a paste would (the field's key filter has tests of its own).
    void fill(const QString &role, const QString &account, const QString &password) const;
    // The same, then 登录.
    void logIn(const QString &role, const QString &account, const QString &password) const;
};

}  // namespace vt
