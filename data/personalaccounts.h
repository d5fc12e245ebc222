#pragma once
// Personal database accounts (PostgreSQL, accounts=personal): the database
// password of a person's own login role (data/roles.h personRoleName()).
// Passwords are sent to the server only as SCRAM verifiers computed here
// (libpq's PQencryptPasswordConn), so no clear password reaches the server
// or its log.
#include <QString>

namespace varnelo {

// A role name as an SQL identifier (quoted, quotes doubled).
QString quotedRoleName(const QString &roleName);

// The SCRAM-SHA-256 verifier of the password for the role, computed on the
// shared connection. Throws DbError.
QString passwordVerifier(const QString &roleName, const QString &password);
// The same as an SQL literal (for statements that take no bound values).
QString passwordVerifierLiteral(const QString &roleName, const QString &password);

// ALTER ROLE … PASSWORD on the shared connection: a person changes their own
// password. Throws DbError.
void setRolePassword(const QString &roleName, const QString &password);

// What an administrator's records window does to the role of the student or
// teacher whose record it adds, changes or deletes, in the transaction of the
// record (through the server's functions, which check the caller and the
// record). Throw DbError.
void createPersonRole(const QString &roleName, const QString &password);
void setPersonPassword(const QString &roleName, const QString &password);
void dropPersonRole(const QString &roleName);

}  // namespace varnelo
