#pragma once
// PostgreSQL's roles of a Varnelo database (db/postgres/roles.sql): the
// tables' owner (varnelo_owner, no login; the login running varnelo-admin
// becomes a member) and the desk login of shared accounts (varnelo_desk, with
// the rights the windows need and no more). Made or brought up to date on the
// shared connection, inside the caller's transaction; nothing for SQLite and
// SQL Server (whose schema script makes its roles itself). Throws DbError.

namespace varnelo::admin {

void setUpServerRoles();

}  // namespace varnelo::admin
