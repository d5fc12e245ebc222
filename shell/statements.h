#pragma once
// The statements of logging in and out: a role's account row, the renewal of
// a stored password's hash and the role's row of VOQ_Users (its permission
// string and its logged-in state).
#include "data/query.h"
#include "data/roles.h"

namespace varnelo::shell {

// The account row of a role, found by account number alone (bound as typed):
// the columns the session keeps, then (with shared database accounts) the
// stored Argon2id string the client verifies the password against. With
// personal accounts the server has checked the password and the person may
// not read the column.
inline const QString kStudentAccount = QStringLiteral(R"(SELECT Sno, Sname, Scollege, Sspeciality, Syear, Sclass, Ssex, Sage%1
FROM VOQ_Students WHERE Sno = :account)");
inline const QString kTeacherAccount = QStringLiteral(R"(SELECT Tno, Tname, Tsex, Tage, Tcollege, Tdept, Ttitle, Twages%1
FROM VOQ_Teachers WHERE Tno = :account)");
inline const QString kManagerAccount = QStringLiteral(R"(SELECT Mno, Mname%1 FROM VOQ_Managers WHERE Mno = :account)");

// A stored password (a clear value, or a hash weaker than the current cost)
// replaced by a new hash, as long as the row still holds the value that was
// verified.
inline const QString kStudentPasswordUpgrade = QStringLiteral(R"(
    UPDATE VOQ_Students SET Spassword = :hash
    WHERE Sno = :account AND Spassword = :stored)");
inline const QString kTeacherPasswordUpgrade = QStringLiteral(R"(
    UPDATE VOQ_Teachers SET Tpassword = :hash
    WHERE Tno = :account AND Tpassword = :stored)");
inline const QString kManagerPasswordUpgrade = QStringLiteral(R"(
    UPDATE VOQ_Managers SET Mpassword = :hash
    WHERE Mno = :account AND Mpassword = :stored)");

// The role's row of VOQ_Users; its Userpower is the permission string.
inline const QString kRolePermissions = QStringLiteral(R"(SELECT * FROM VOQ_Users WHERE Usertype = :role)");

// Marks the role logged in (:state "1") or logged out (:state "0").
inline const QString kSetRoleState = QStringLiteral(R"(UPDATE VOQ_Users SET Userstate = :state WHERE Usertype = :role)");

enum class RoleState { LoggedOut, LoggedIn };

// Runs kSetRoleState on the query for the role code ("Student", ...).
inline void setRoleState(Query &query, const QString &roleCode, RoleState state)
{
    query.setSql(kSetRoleState);
    query.bind(QStringLiteral("state"), state == RoleState::LoggedIn ? QStringLiteral("1") : QStringLiteral("0"));
    query.bind(QStringLiteral("role"), roleCode);
    query.execute();
}

inline QString accountStatement(Role role, bool withPassword)
{
    const QString &text = role == Role::Student ? kStudentAccount : role == Role::Teacher ? kTeacherAccount : kManagerAccount;
    return text.arg(withPassword ? QStringLiteral(", ") + QLatin1String(roleTable(role).password) : QString());
}

inline const QString &passwordUpgradeStatement(Role role)
{
    switch (role) {
    case Role::Student: return kStudentPasswordUpgrade;
    case Role::Teacher: return kTeacherPasswordUpgrade;
    case Role::Manager: break;
    }
    return kManagerPasswordUpgrade;
}

}  // namespace varnelo::shell
