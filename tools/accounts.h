#pragma once
// Personal database accounts on PostgreSQL: every student, teacher and
// administrator logs in to the server as a role of their own (s<Sno>,
// t<Tno>, m_<Mno>: personRoleName()), a member of varnelo_students, varnelo_teachers or
// varnelo_managers, and the server enforces what each group may read and
// change (db/postgres/access.sql).
#include "data/roles.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace varnelo::admin {

struct AccountsSummary {
    int created = 0;
    int changed = 0;  // an existing role moved into its group
    int removed = 0;  // a role whose person is no longer in the tables
    int handedOut = 0;  // initial passwords written to the file
    QStringList skipped;  // why a person got no role (one line each)
};

// Creates or refreshes the groups, their privileges and policies, and one
// login role per person, in one transaction on the shared connection (whose
// role must own the tables and may create roles). A new role gets an initial
// password: on the demo data the documented demo passwords, otherwise a
// random one, written with the role, account and name to `passwordsFile`
// (CSV, readable by its owner only; not written when no role is new).
// Running it again changes nothing. Throws DbError.
AccountsSummary makePersonalAccounts(const QString &passwordsFile);

// The groups, their privileges and policies, and the administrators'
// functions (db/postgres/access.sql, after the owner and the desk,
// tools/serverroles), in the caller's transaction: what makePersonalAccounts
// does before it makes the people's roles. Throws DbError.
void applyAccessRules();

// Whether the person has a login role of their own in their group.
bool hasPersonalRole(Role role, const QString &account);

// The group role of the role's people (varnelo_students, ...).
QString groupRoleName(Role role);
// Whether `accounts` has made personal accounts for this database: the
// groups exist on the server and hold their privileges on its tables.
bool databaseHasPersonalAccounts();

// The server's own wait after each failed login with a password (its
// auth_delay module), in milliseconds; nullopt when the module is not
// loaded. Read from pg_settings, which lists the setting only when the module
// defines it: SHOW would also read a placeholder of that name set without
// the module. Throws DbError.
std::optional<int> serverLoginDelayMs();
// The wait postgresql.conf is advised to set (README, "Running a college on PostgreSQL").
constexpr int kAdvisedLoginDelayMs = 500;
// What `accounts` tells about that wait: the wait when there is one, else
// what the server's administrator adds to postgresql.conf and that the
// server must be restarted (the tool changes no setting of the server).
QString loginDelayReport(std::optional<int> delayMs);

// A new initial password: twelve letters and digits, none that reads like another.
QString randomPassword();

// Lists initial passwords in the file (CSV: role, account, name, initial
// password; readable by its owner only), each row those four. Throws DbError
// when the file cannot be written.
void writePasswordsFile(const QString &path, QVector<QStringList> rows);

}  // namespace varnelo::admin
