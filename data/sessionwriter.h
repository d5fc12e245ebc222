#pragma once
// Who changes grades through a database session. The database writes the
// history row of every change of a score or make-up flag itself (a trigger on
// VOQ_Reports, db/<driver>/schema.sql), whoever sends the UPDATE, and takes
// who and from where from the session, never from a column the writer fills:
// - SQLite: the function varnelo_writer('role' | 'account' | 'host'), which the
//   client registers on each of its connections; a connection without it
//   (Qt's driver on another SQLite library than the program's, whose handle
//   is never used) cannot change a grade;
// - PostgreSQL: the session's settings varnelo.role, varnelo.account and
//   varnelo.host (with personal accounts the server takes the person from
//   the login role and reads only varnelo.host);
// - SQL Server: the session context keys of the same names.
// A session that names no writer is recorded as the role "Database" with the
// database login (PostgreSQL, SQL Server) as the account.
#include <QSqlDatabase>
#include <QString>

namespace varnelo {

struct SessionWriter {
    QString role;     // role code (VOQ_Users.Usertype); empty: nobody named
    QString account;  // account number
    QString host;     // the desk's host name

    bool operator==(const SessionWriter &) const = default;
};

// Tells the open connection's session who writes. Throws DbError.
void tellSession(const QSqlDatabase &db, const SessionWriter &writer);

}  // namespace varnelo
