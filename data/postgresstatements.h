#pragma once
// PostgreSQL statements in one round trip each. The program's statements
// name their placeholders (:student); libpq numbers them ($1). Each text is
// turned once into its numbered form, prepared on the session the first time
// it runs there (PQprepare) and from then on run by name (PQexecPrepared:
// one round trip, the server's plan kept for the session).
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

struct pg_conn;

namespace varnelo {

// A statement's text with its named placeholders numbered: each place gets
// the next number ($1, $2 …), a name used twice gets two numbers (bound to
// the same value), so that the server infers each place's type from its own
// context (one number in two contexts of different types is refused), as
// with Qt's own driver. Quoted texts and names, comments, dollar-quoted
// bodies and casts (::type) are left as they are.
struct NumberedStatement {
    QByteArray text;         // UTF-8, as libpq takes it
    QStringList parameters;  // each number's placeholder name, in order
};
NumberedStatement numberPlaceholders(const QString &sql);

// The statements prepared on one session. A new session (a reconnect, even
// at the same address) starts with none.
class PreparedStatements {
public:
    // The prepared statement's name for the text on this session, or an
    // empty name when it is not prepared there yet.
    QByteArray nameFor(pg_conn *conn, const QString &sql);
    // Notes that the text was prepared under the name; returns false (and
    // keeps nothing) once the session holds as many as it may.
    bool remember(const QString &sql, const QByteArray &name);
    // Forgets one text (the server no longer has it, or its plan is stale).
    void forget(const QString &sql) { m_names.remove(sql); }
    QByteArray nextName() const;
    bool full() const { return m_names.size() >= Limit; }

    // The most texts one session keeps prepared; any more run unprepared.
    static constexpr int Limit = 1000;

private:
    void follow(pg_conn *conn);

    pg_conn *m_conn = nullptr;
    int m_backend = 0;  // the server process of the session
    int m_made = 0;
    QHash<QString, QByteArray> m_names;
};

}  // namespace varnelo
