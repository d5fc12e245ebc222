#include "data/statementahead.h"

#include "data/nativehandles.h"
#include "data/serverwait.h"

#include <libpq-fe.h>

namespace varnelo {

quint64 StatementAhead::send(const QSqlDatabase &db, const QString &sql)
{
    drop();
    PGconn *conn = postgresHandle(db);
    // PQTRANS_IDLE: connected, no statement under way (a forward-only read
    // of the driver's not yet done included), no transaction open.
    if (!conn || PQtransactionStatus(conn) != PQTRANS_IDLE || !PQsendQuery(conn, sql.toUtf8().constData()))
        return 0;
    m_pending = conn;
    m_ticket = ++m_lastTicket;
    return m_ticket;
}

void StatementAhead::finish()
{
    if (!m_pending)
        return;
    PGconn *conn = m_pending;
    m_pending = nullptr;
    // Every result is read, so that the session is idle again for the driver;
    // the answer is awaited as a statement's is (data/serverwait.h).
    for (;;) {
        const serverwait::Outcome outcome = serverwait::awaitAnswer(conn);
        if (outcome == serverwait::Outcome::GivenUp || outcome == serverwait::Outcome::Abandoned) {
            m_value.reset();
            m_sessionEnd = outcome == serverwait::Outcome::GivenUp ? serverwait::givenUpText()
                                                                   : serverwait::abandonedText();
            return;
        }
        PGresult *result = outcome == serverwait::Outcome::Broken ? nullptr : PQgetResult(conn);
        if (!result)
            break;
        if (!m_value && PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) > 0 && PQnfields(result) > 0)
            m_value = QString::fromUtf8(PQgetvalue(result, 0, 0));
        PQclear(result);
    }
    if (PQstatus(conn) == CONNECTION_BAD)
        m_sessionEnd = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
}

bool StatementAhead::answered(quint64 ticket)
{
    if (ticket != m_ticket || !m_pending)
        return true;
    // Reads what has arrived; the answer is complete when libpq would not
    // wait for more (a broken session is "answered" too: finish() tells).
    if (PQconsumeInput(m_pending) && PQisBusy(m_pending))
        return false;
    finish();
    return true;
}

std::optional<QString> StatementAhead::take(quint64 ticket)
{
    if (ticket != m_ticket)
        return std::nullopt;
    finish();
    std::optional<QString> value;
    value.swap(m_value);
    drop();
    return value;
}

std::optional<QString> StatementAhead::takeSessionEnd()
{
    std::optional<QString> text;
    text.swap(m_sessionEnd);
    return text;
}

void StatementAhead::drop()
{
    finish();
    m_ticket = 0;
    m_value.reset();
    m_sessionEnd.reset();
}

}  // namespace varnelo
