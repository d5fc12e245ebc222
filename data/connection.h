#pragma once
// The one shared database connection of the program, named "ADOConnection1".
// It is not opened at start-up; the first statement opens it, and a
// statement after a lost connection opens it afresh.
//
// A server connection never waits without end on a dead network path: TCP
// keepalives find a silent server, and every statement and request has a
// time limit (see docs/ARCHITECTURE.md for the values). The client's own
// settings keep no database password: it is read from the settings file
// each time the connection opens and dropped once it is open.
#include "data/databasesettings.h"
#include "data/dberror.h"
#include "data/dialect.h"
#include "data/sessionwriter.h"
#include "data/statementahead.h"

#include <QObject>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

class QSqlError;

namespace varnelo {

// The program's words that lead a failed statement's text (the driver's text
// follows on the next line): the connection was gone (a server restart, a
// dropped link), the database was busy, the SQLite file holds no tables, a
// typed text was longer than its column.
QString connectionLostNotice();
QString databaseBusyNotice();
QString noTablesNotice(const QString &path);
QString valueTooLongNotice();

class Connection : public QObject {
    Q_OBJECT
public:
    static constexpr const char *ConnectionName = "ADOConnection1";

    // How long an SQLite statement waits for a write lock held elsewhere
    // before it fails with the busy notice.
    static constexpr int SqliteBusyTimeoutMs = 3000;
    // PostgreSQL: a silent peer is probed after KeepaliveIdleSeconds, then every
    // KeepaliveIntervalSeconds, and given up after KeepaliveCount probes
    // without an answer; data sent and not acknowledged within
    // UnacknowledgedDataMs ends the connection; the server cancels a statement
    // that runs longer than StatementTimeoutMs. (SQL Server: the connection
    // string's Timeout, SqlServerRequestTimeoutSeconds.)
    // A statement's answer is awaited StatementTimeoutMs and AnswerMarginMs
    // more (the server's own answer to its time-out); then the server is
    // given up (data/serverwait.h). Every one of these ends a wait within
    // 15 seconds.
    static constexpr int KeepaliveIdleSeconds = 5;
    static constexpr int KeepaliveIntervalSeconds = 2;
    static constexpr int KeepaliveCount = 3;
    static constexpr int UnacknowledgedDataMs = 12000;
    static constexpr int StatementTimeoutMs = 12000;
    static constexpr int AnswerMarginMs = 2000;

    // The one connection of the program (created on first use), or, on a
    // thread that holds a ThreadConnection, that thread's own.
    static Connection &instance();

    // The client's own settings, read from its files at start-up (until then
    // those of no file at all). The password is not kept: each opening reads
    // it from the same files again.
    void useClientSettings(const SettingsFiles &files);
    // Replaces the settings (closing any open connection), password
    // included; used by varnelo-admin, the benchmarks and tests.
    void configure(const DatabaseSettings &settings);
    // The settings in use; without the password when they are the client's own.
    const DatabaseSettings &settings() const { return m_settings; }
    // Why the client's settings files could not be used ("" when they
    // could). Until configure() is called, every statement fails with it:
    // the defaults never stand in for settings that were meant otherwise.
    const QString &settingsProblem() const { return m_settingsProblem; }
    const Dialect &dialect() const { return *m_dialect; }
    // Qt's name of the connection ("ADOConnection1" for the shared one).
    const QString &name() const { return m_name; }

    // The open connection; opens it first when needed. Throws DbError.
    QSqlDatabase database();
    // Called by the statement runner after a failed statement, with the
    // statement's error and its text: the text the user sees. A connection
    // that is gone is closed so that the next statement opens it again, and
    // the text says so first; so it does for a database that is busy and an
    // SQLite file without tables.
    QString failureReport(const QSqlError &error, const QString &text);
    // Closes the connection (the next statement opens it again).
    void close();
    // varnelo-admin's loads and index builds: no statement time-out on the
    // server and no limit on the wait for its answer, until configure().
    void allowLongStatements();

    // A statement without parameters that answers one value, sent ahead so
    // that the server works on it while the program goes on (PostgreSQL; see
    // StatementAhead): returns the ticket its answer is taken with, 0 when it
    // was not sent. Only that ticket takes the answer, so no other reader
    // sees a value older than its own work. Any other statement first waits
    // for the answer. Throws DbError when the connection cannot be opened.
    quint64 sendAhead(const QString &sql);
    // Whether the answer of the ticket is in (never waits).
    bool aheadAnswered(quint64 ticket);
    // The answer of the ticket, waiting for it if need be; none when it was
    // replaced by a later statement sent ahead or failed.
    std::optional<QString> takeAhead(quint64 ticket);

    // Personal accounts (PostgreSQL, accounts=personal): each person connects
    // as their own database role. logInAs() opens the connection as the role
    // with the password typed at the login: false when the server refuses
    // them; throws DbError when the server cannot be reached. Role and
    // password are kept while the person works (a lost connection opens again
    // with them) and forgotten by logOutPerson(), which closes the connection.
    // Until a person logs in, every statement fails.
    bool personalAccounts() const { return m_settings.personalAccounts; }
    bool logInAs(const QString &role, const QString &password);
    void logOutPerson();
    // Whether the server lets the role in with the password (a connection of
    // its own, closed at once): the check of an old password.
    bool acceptsLogin(const QString &role, const QString &password) const;

    // A second session of the same login beside this one, named
    // sessionName, for reads a standby may answer (data/standbyreads.h):
    // PostgreSQL, the same servers with target_session_attrs=prefer-standby,
    // every transaction read-only, found without freezing the windows as this
    // connection's are. With personal accounts it logs in as the person
    // logged in here (their role and the password kept for this connection);
    // otherwise with the settings' password, read from the files again.
    // Returns "" when it is open, else why not; throws DbError when the
    // user cancelled the wait. Closing this connection closes that session too.
    QString openReadSession(const QString &sessionName) const;

    // Who writes grades through this connection, as the database records it
    // in the history of scores (data/sessionwriter): told to the session now
    // when it is open, and to every session opened later. At first nobody is
    // named; the host is this desk's. Throws DbError.
    void setWriter(const SessionWriter &writer);
    const SessionWriter &writer() const { return m_writer; }

    // Number of statements run since start (for benchmarks).
    qint64 statementCount() const { return m_statementCount; }
    // How often the connection has been opened: a new number is a new
    // session (what a session has checked once is checked again).
    quint64 openings() const { return m_openings; }
    // Benchmarks record each statement (text and bound values) to replay it
    // without a window; nothing else records, and no statement is logged.
    using Binding = QPair<QString, QVariant>;
    using StatementRecorder = std::function<void(const QString &sql, const QVector<Binding> &binds, bool returnsRows)>;
    void setStatementRecorder(StatementRecorder recorder) { m_recorder = std::move(recorder); }
    void statementRun(const QString &sql, const QVector<Binding> &binds, bool returnsRows)
    {
        ++m_statementCount;
        if (m_recorder)
            m_recorder(sql, binds, returnsRows);
    }

private:
    friend class ThreadConnection;
    explicit Connection(const QString &name = QLatin1String(ConnectionName));
    void open();
    void limitStatements();
    bool connectionGone();
    QString passwordForOpening() const;
    void forgetPerson();

    const QString m_name;  // Qt's name of the connection
    quint64 m_openings = 0;
    DatabaseSettings m_settings;
    // The files the client's settings came from; empty when configure() gave them.
    QStringList m_passwordFiles;
    QString m_settingsProblem;
    // A statement found the connection gone; the next opening says it is back.
    bool m_connectionLost = false;
    QString m_personRole;
    QString m_personPassword;  // never logged or shown
    std::unique_ptr<Dialect> m_dialect;
    SessionWriter m_writer;
    bool m_longStatements = false;
    qint64 m_statementCount = 0;
    StatementRecorder m_recorder;
    StatementAhead m_ahead;
};

// A connection of the calling thread's own for as long as the object lives
// (the load benchmark's desks, a connection each): connection() on this thread
// is that one, with the settings given. Made, used and destroyed on one thread.
class ThreadConnection {
public:
    explicit ThreadConnection(const DatabaseSettings &settings);
    ~ThreadConnection();
    ThreadConnection(const ThreadConnection &) = delete;
    ThreadConnection &operator=(const ThreadConnection &) = delete;

private:
    std::unique_ptr<Connection> m_connection;
};

// Shorthand used by the windows.
inline Connection &connection() { return Connection::instance(); }

}  // namespace varnelo
