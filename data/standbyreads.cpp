/*
 * Chooses the session for reads that may run on a standby, with the main connection as the
 * fallback. database() opens the second session on demand under a fixed Qt connection name;
 * failureReport() closes it once it is found dead, so that a later read can open it anew. The
 * retry timer and the logged flag tie these steps together: allowed() consults both, and close()
 * resets both.
 */
#include "data/standbyreads.h"

#include "data/connection.h"
#include "data/dberror.h"
#include "data/logging.h"
#include "data/nativehandles.h"
#include "data/query.h"
#include "data/serverwait.h"
#include "data/statementresult.h"

#include <QCoreApplication>
#include <libpq-fe.h>

namespace varnelo {

namespace {

// Whether the session's server is a standby whose replay is behind what it
// received, and the age of the last transaction it replayed (since the
// server started when it has replayed none).
const QString kLagStatement = QStringLiteral(
    "SELECT pg_is_in_recovery() AND pg_last_wal_receive_lsn() <> pg_last_wal_replay_lsn() AS behind, "
    "CAST(floor(EXTRACT(EPOCH FROM now() - COALESCE(pg_last_xact_replay_timestamp(), pg_postmaster_start_time())))"
    " AS integer) AS seconds");

QSqlDatabase readSession()
{
    // The false keeps Qt from opening a closed connection here; opening is left to
    // openReadSession().
    return QSqlDatabase::database(QLatin1String(StandbyReads::SessionName), false);
}

}  // namespace

StandbyReads &StandbyReads::instance()
{
    static StandbyReads reads;
    return reads;
}

QString standbyLagText(int seconds)
{
    return QCoreApplication::translate("Database", "备用服务器的数据落后约 %1 秒，最近的修改可能尚未显示。").arg(seconds);
}

// Whether the settings let reads use the second connection; says once a
// session why they do not where they name it.
bool StandbyReads::allowed()
{
    const DatabaseSettings &settings = connection().settings();
    if (!settings.standbyReads)
        return false;
    // An invalid timer means no failure since the last close(), so the session may be tried. After
    // a failure the answer is no until 60 * 1000 ms have passed.
    if (settings.driver == Driver::Postgres)
        return !m_openingFailed.isValid() || m_openingFailed.hasExpired(qint64(RetryOpeningSeconds) * 1000);
    if (!m_choiceLogged)
        qCWarning(settingsLog).nospace() << "standby_reads=on is ignored with driver=" << driverName(settings.driver)
                                         << ": reads use a standby with PostgreSQL only";
    m_choiceLogged = true;
    return false;
}

bool StandbyReads::sessionOpen() const
{
    return QSqlDatabase::contains(QLatin1String(SessionName)) && readSession().isOpen();
}

QSqlDatabase StandbyReads::database()
{
    if (!allowed())
        return connection().database();
    if (!sessionOpen()) {
        // A session that is registered but no longer open is removed first. close() also clears
        // the failure timer, so it has to run before the start() below, not after it.
        close();
        const QString failure = connection().openReadSession(QLatin1String(SessionName));
        if (!failure.isEmpty()) {
            qCWarning(databaseLog).nospace() << "read connection not opened, reads run on the main connection: "
                                             << failure;
            m_openingFailed.start();
            return connection().database();
        }
    }
    return readSession();
}

bool StandbyReads::sessionGone()
{
    // A statement refused because another one's answer is awaited: the
    // session is in use, not gone.
    if (serverwait::answerAwaited())
        return false;
    const QSqlDatabase db = readSession();
    // The signs known locally come first; only when they show nothing does SELECT 1 ask the
    // server, and any error from it counts as gone.
    if (!db.isOpen() || db.lastError().type() == QSqlError::ConnectionError)
        return true;
    const PGconn *conn = postgresHandle(db);
    if (conn && PQstatus(conn) == CONNECTION_BAD)
        return true;
    TextResult result;
    return runStatement(db, QStringLiteral("SELECT 1"), {}, true, result).isValid();
}

QString StandbyReads::failureReport(const QString &sessionName, const QSqlError &error, const QString &text)
{
    if (sessionName != QLatin1String(SessionName))
        return connection().failureReport(error, text);
    if (!QSqlDatabase::contains(QLatin1String(SessionName)) || !sessionGone())
        return text;
    qCWarning(databaseLog) << "read connection lost (the next read connects again)";
    close();
    return connectionLostNotice() + QLatin1Char('\n') + text;
}

std::optional<int> StandbyReads::lagSeconds()
{
    // Without an open second session there is no standby read to judge, and asking must not open
    // one.
    if (!allowed() || !sessionOpen())
        return std::nullopt;
    Query lag;
    lag.allowStandby();
    lag.setSql(kLagStatement);
    lag.open();
    // Anything but true, such as a primary's false, means there is no lag to report, whatever the
    // seconds say.
    if (lag.field(QStringLiteral("behind")) != QLatin1String("true"))
        return std::nullopt;
    const int seconds = toInt(lag.field(QStringLiteral("seconds")));
    if (seconds < LagNoticeSeconds)
        return std::nullopt;
    return seconds;
}

void StandbyReads::close()
{
    m_openingFailed.invalidate();
    m_choiceLogged = false;
    if (!QSqlDatabase::contains(QLatin1String(SessionName)))
        return;
    {
        // This handle must go out of scope before removeDatabase(), because Qt expects no copy of
        // the connection to be in use by then.
        QSqlDatabase db = readSession();
        db.close();
    }
    QSqlDatabase::removeDatabase(QLatin1String(SessionName));
}

}  // namespace varnelo
