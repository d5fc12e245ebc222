#pragma once
// The statements of logging in and out: a role's account row, the renewal of
// a stored password's hash and the role's row of VOQ_Users (its permission
// string and its logged-in state).
#include "data/query.h"
#include "data/roles.h"

namespace varnelo::shellsql {

// The account row of a role, found by account number alone (bound as typed):
// the columns the session keeps, then (with shared database accounts) the
// stored Argon2id string the client verifies the password against. With
// personal accounts the server has checked the password and the person may
// not read the column.
inline constexpr char kStudentAccount[] = R"(SELECT Sno, Sname, Scollege, Sspeciality, Syear, Sclass, Ssex, Sage%1
FROM VOQ_Students WHERE Sno = :account)";
inline constexpr char kTeacherAccount[] = R"(SELECT Tno, Tname, Tsex, Tage, Tcollege, Tdept, Ttitle, Twages%1
FROM VOQ_Teachers WHERE Tno = :account)";
inline constexpr char kManagerAccount[] = R"(SELECT Mno, Mname%1 FROM VOQ_Managers WHERE Mno = :account)";

// A stored password (a clear value, or a hash weaker than the current cost)
// replaced by a new hash, as long as the row still holds the value that was
// verified.
inline constexpr char kStudentPasswordUpgrade[] = R"(
    UPDATE VOQ_Students SET Spassword = :hash
    WHERE Sno = :account AND Spassword = :stored)";
inline constexpr char kTeacherPasswordUpgrade[] = R"(
    UPDATE VOQ_Teachers SET Tpassword = :hash
    WHERE Tno = :account AND Tpassword = :stored)";
inline constexpr char kManagerPasswordUpgrade[] = R"(
    UPDATE VOQ_Managers SET Mpassword = :hash
    WHERE Mno = :account AND Mpassword = :stored)";

// The role's row of VOQ_Users; its Userpower is the permission string.
inline constexpr char kRolePermissions[] = R"(SELECT * FROM VOQ_Users WHERE Usertype = :role)";

// Marks the role logged in (:state "1") or logged out (:state "0").
inline constexpr char kSetRoleState[] = R"(UPDATE VOQ_Users SET Userstate = :state WHERE Usertype = :role)";

enum class RoleState { LoggedOut, LoggedIn };

// Runs kSetRoleState on the query for the role code ("Student", ...).
inline void setRoleState(Query &query, const QString &roleCode, RoleState state)
{
    query.setSql(QString::fromUtf8(kSetRoleState));
    query.bind(QStringLiteral("state"), state == RoleState::LoggedIn ? QStringLiteral("1") : QStringLiteral("0"));
    query.bind(QStringLiteral("role"), roleCode);
    query.execute();
}

inline QString accountStatement(Role role, bool withPassword)
{
    const char *text = role == Role::Student ? kStudentAccount : role == Role::Teacher ? kTeacherAccount : kManagerAccount;
    return QString::fromUtf8(text).arg(withPassword ? QStringLiteral(", ") + QLatin1String(roleTable(role).password)
                                                    : QString());
}

constexpr const char *passwordUpgradeStatement(Role role)
{
    switch (role) {
    case Role::Student: return kStudentPasswordUpgrade;
    case Role::Teacher: return kTeacherPasswordUpgrade;
    case Role::Manager: return kManagerPasswordUpgrade;
    }
    return nullptr;
}

}  // namespace varnelo::shellsql
