#pragma once
// What a new password must pass before it is written, in the records windows
// and in the change-password dialog alike:
//
// - it holds no blank: the login refuses a typed blank, so such a password
//   could never be entered there;
// - the account table's password column can hold its Argon2id string. A
//   database made by older tools declares CHAR(10) or VARCHAR(20) there; it
//   must be upgraded (varnelo-admin upgrade) before a new password is stored.
//   Nothing is ever stored in clear instead.
#include "data/roles.h"

#include <QString>

namespace varnelo {

class Query;

namespace records {

inline constexpr char kBlankInPassword[] = "密码不能包含空格！";
inline constexpr char kPasswordColumnTooShort[] =
    "数据库的密码列太短，放不下加密后的密码，未做任何修改。\n请管理员先用 varnelo-admin upgrade 升级数据库。";

// Any blank: the space, a tab, a full-width space.
bool holdsBlank(const QString &password);

// The declared size of a column from what the database's catalogue reports:
// a size ("20"), or a declared type ("VARCHAR(20)", "CHAR(10)", "TEXT").
// -1 when the column is unbounded (no size, or the "max" that some databases
// report as -1).
int declaredSize(const QString &reported);

// The decision: can a column of that declared size hold the hash?
bool holdsHash(int declaredSize, const QString &hash);

// Looks the role's password column up in the catalogue of the open database
// and decides with holdsHash(). A column the catalogue does not list is taken
// as unbounded: the write then reports whatever the database says.
bool passwordColumnHoldsHash(Query &query, Role role, const QString &hash);

}  // namespace records
}  // namespace varnelo
