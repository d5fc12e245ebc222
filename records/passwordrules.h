#pragma once
// What a new password must pass before it is written, in the records windows
// and in the change-password dialog alike:
//
// - it holds no blank: the login refuses a typed blank, so such a password
//   could never be entered there;
// - the account table's password column can hold its Argon2id string. A
//   database made by older tools declares CHAR(10) or VARCHAR(20) there; it
//   must be upgraded (varnelo-admin upgrade) before a new password is stored
//   (passwords::columnHoldsHashes decides). Nothing is ever stored in clear
//   instead.
#include <QCoreApplication>
#include <QString>

namespace varnelo::records {

inline QString blankInPasswordText()
{
    return QCoreApplication::translate("PasswordRules", "密码不能包含空格！");
}
inline QString passwordColumnTooShortText()
{
    return QCoreApplication::translate(
        "PasswordRules",
        "数据库的密码列太短，放不下加密后的密码，未做任何修改。\n请管理员先用 varnelo-admin upgrade 升级数据库。");
}

// Any blank: the space, a tab, a full-width space.
bool holdsBlank(const QString &password);

}  // namespace varnelo::records
