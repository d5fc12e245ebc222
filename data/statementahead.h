#pragma once
// A statement sent ahead on the shared connection: the server works on it
// while the program does something else (a window building itself), and its
// answer, one value, is read when it is needed. PostgreSQL only: elsewhere
// nothing is sent and the statement runs the ordinary way.
//
// The connection is not shared while the answer is pending: the Connection
// reads it (finish()) before any other use, so every other statement finds
// the session as it would have. Nothing is sent while a statement is under
// way or a transaction is open.
#include <QSqlDatabase>
#include <QString>
#include <optional>

struct pg_conn;

namespace varnelo {

class StatementAhead {
public:
    StatementAhead() = default;
    StatementAhead(const StatementAhead &) = delete;
    StatementAhead &operator=(const StatementAhead &) = delete;
    // Leaves an answer not read to the connection, which may be gone by now.
    ~StatementAhead() = default;

    // Sends the statement (no parameters) and returns at once with the
    // ticket its answer is taken with; 0 when it was not sent. A statement
    // sent before is finished and forgotten first.
    quint64 send(const QSqlDatabase &db, const QString &sql);
    // Waits for the answer of the statement sent, if any, and keeps its first
    // value (none after an error: the caller runs it again and reports).
    void finish();
    // Whether the answer of that ticket is in, without waiting: the server's
    // answer has arrived (and is read), or there is nothing to wait for.
    bool answered(quint64 ticket);
    // The first value of the answer of that ticket; forgets it. None for
    // another ticket (its answer was replaced) or after an error.
    std::optional<QString> take(quint64 ticket);
    // libpq's text when the session ended while the answer was awaited (a
    // server restart, a dropped link); forgets it. The connection reports it
    // as the failure of the statement that waited.
    std::optional<QString> takeSessionEnd();
    // Finishes and forgets (a session's end too).
    void drop();

private:
    pg_conn *m_pending = nullptr;  // while the answer has not been read
    quint64 m_ticket = 0;  // of the statement sent last; 0 when none is kept
    quint64 m_lastTicket = 0;
    std::optional<QString> m_value;
    std::optional<QString> m_sessionEnd;
};

}  // namespace varnelo
