#pragma once
// Waiting for a PostgreSQL server's answer without freezing the windows.
//
// A statement is sent with one of libpq's asynchronous calls (PQsendQuery,
// PQsendPrepare, PQsendQueryPrepared, ...); awaitAnswer() then polls the
// connection's socket in short slices and, between them, lets the windows'
// layer (a WaitPresenter) keep the windows painting and, after a while, show
// that the program waits, with a button to cancel. The program still runs one
// statement at a time, in order: awaitAnswer() returns only when the answer is
// in, the user has cancelled, or the server is given up.
//
// A server that has not answered within the answer limit (the server's own
// statement time-out and a margin for the answer to travel) is given up: its
// session is shut, so that the connection reports it gone and the next
// statement connects afresh (to whichever server is the primary then).
#include <QByteArray>
#include <QString>

struct pg_conn;

namespace varnelo {

// What the windows do while an answer is awaited. Without one (varnelo-admin,
// the data layer's own tests) the thread simply waits for the socket.
class WaitPresenter {
public:
    virtual ~WaitPresenter() = default;
    // Called about every SliceMs while an answer is awaited, with the time
    // waited so far; returns true once the user has asked to cancel.
    virtual bool stillWaiting(int elapsedMs) = 0;
    // The answer is in, or the wait was given up or cancelled.
    virtual void waitOver() = 0;
};

// Installs the presenter (null: none) for the calling thread's waits (the
// windows' thread); the caller keeps it alive. Other threads wait without one.
void setWaitPresenter(WaitPresenter *presenter);

namespace serverwait {

// How often the socket is looked at between calls of the presenter.
inline constexpr int SliceMs = 50;
// How long the server's answer to a cancel is awaited before its session is
// given up.
inline constexpr int CancelGraceMs = 2000;

// The longest wait for an answer, in milliseconds; 0: no limit (the long
// loads of varnelo-admin, whose server sessions have no time-out either).
void setAnswerLimitMs(int ms);
int answerLimitMs();

// Whether a statement's answer is being awaited on the calling thread. The
// presenter lets timers and paint events run meanwhile; a statement one of
// them would start is refused (see busyText()), never sent on the busy
// session. Another thread's statements run on sessions of their own.
bool answerAwaited();

enum class Outcome {
    Answered,   // libpq holds the whole answer: read it with PQgetResult
    Cancelled,  // the user cancelled and the server confirmed: read the answer (its error says so)
    GivenUp,    // no answer within the limit: the session is shut
    Abandoned,  // no answer to the user's cancel: the session is shut
    Broken,     // the connection ended (libpq's error message says why)
};

// Waits for the whole answer to what was just sent on the connection.
Outcome awaitAnswer(pg_conn *conn);

// The server a connection string leads to: libpq connects on a thread of
// its own (its host list, target_session_attrs and connect_timeout as
// given) while the windows wait as for an answer, and the connection is
// closed again at once. The program then opens its own connection to that
// one server, which on a working server takes a moment. The conninfo's bytes
// are overwritten once used.
struct LocatedServer {
    QString host, hostaddr, port;  // the server that took the connection
    QString error;                 // libpq's words when none did
    bool cancelled = false;        // the user stopped waiting
    bool found() const { return error.isEmpty() && !cancelled; }
};
LocatedServer locateServer(QByteArray conninfo);

// The texts the user sees for a wait that ended without an answer.
QString givenUpText();
QString cancelledText();
QString abandonedText();
QString busyText();
QString connectingCancelledText();

}  // namespace serverwait

}  // namespace varnelo
