#pragma once
// Reads a standby may answer. A site with a primary and hot standbys can let
// the reads that only show what is there (the score statistics, transcripts,
// grade sheets, and exports that read a grid's rows from the database) run on
// a standby, off the primary that takes the desks' writes:
//
//   [database]
//   standby_reads=on
//
// A statement marked with Query::allowStandby() then runs on a second
// connection, opened on the first such read with the same servers and login
// (Connection::openReadSession: target_session_attrs=prefer-standby, every
// transaction read-only), waited for without freezing as the main
// connection's openings are (取消 stops it). libpq takes a standby when one
// answers, the primary otherwise. When the second connection cannot be
// opened, the reads run on the main connection (logged) for
// RetryOpeningSeconds; the first read after that tries again. Writes never
// go there: only Query::open() is routed, and the session refuses writes
// besides.
//
// Off (the default), on SQLite and on SQL Server (logged as ignored), every
// statement runs on the main connection.
//
// How far the standby is behind (lagSeconds(), one statement on the same
// session right after the reads): the standby is behind when WAL it has
// received is not yet replayed (pg_last_wal_receive_lsn() differs from
// pg_last_wal_replay_lsn()) and the last transaction it replayed committed
// LagNoticeSeconds ago or longer; the age of that transaction is how far.
// An idle standby that has replayed everything it received is current,
// however old its last transaction.
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace varnelo {

class StandbyReads {
public:
    static constexpr const char *SessionName = "StandbyReads";
    // A standby less far behind than this is taken as current.
    static constexpr int LagNoticeSeconds = 5;
    // How long the reads stay on the main connection after the second one
    // could not be opened.
    static constexpr int RetryOpeningSeconds = 60;

    static StandbyReads &instance();

    // The session a read marked for a standby runs on: the second
    // connection's (opened first when needed) where the settings allow it
    // and it opens, the main connection's otherwise. Throws DbError.
    QSqlDatabase database();
    // The text the user sees for a read that failed on the session named:
    // the main connection's report for its own session; the second
    // connection is closed when found gone, and the text says so first.
    QString failureReport(const QString &sessionName, const QSqlError &error, const QString &text);

    // How many seconds the server of the last reads is behind its primary:
    // none when they ran on the main connection, on a primary, or on a
    // current standby. Throws DbError.
    std::optional<int> lagSeconds();

    // Closes the second connection (the next read opens it again).
    void close();

private:
    StandbyReads() = default;
    bool allowed();
    bool sessionOpen() const;
    bool sessionGone();

    // When the opening last failed (invalid: it did not since close()).
    QElapsedTimer m_openingFailed;
    // The settings' choice was logged since close().
    bool m_choiceLogged = false;
};

inline StandbyReads &standbyReads() { return StandbyReads::instance(); }

// The notice a window shows for reads lagSeconds() found behind.
QString standbyLagText(int seconds);

}  // namespace varnelo
