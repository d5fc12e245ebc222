#include "data/serverwait.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <libpq-fe.h>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <thread>

namespace varnelo {

namespace {

// The presenter and the mark of a wait are the calling thread's own: a
// thread with connections of its own (the load benchmark's desks) waits for
// its answers without the windows' presenter and without refusing the
// statements of other threads. The answer limit is the program's.
thread_local WaitPresenter *t_presenter = nullptr;
std::atomic<int> g_answerLimitMs{0};
thread_local bool t_awaiting = false;

// Marks the wait for its duration.
class AwaitingMark {
public:
    AwaitingMark() { t_awaiting = true; }
    ~AwaitingMark() { t_awaiting = false; }
    AwaitingMark(const AwaitingMark &) = delete;
    AwaitingMark &operator=(const AwaitingMark &) = delete;
};

// Waits at most ms for the socket to have something to read.
void waitForInput(int socket, int ms)
{
    pollfd watched{socket, POLLIN, 0};
    ::poll(&watched, 1, ms);
}

// Asks the server to cancel what the session runs. libpq's cancel opens a
// connection of its own, which a dead network path would hold up: it is sent
// from a thread of its own (PQcancel is made for that), so the wait goes on.
void sendCancel(PGconn *conn)
{
    PGcancel *cancel = PQgetCancel(conn);
    if (!cancel)
        return;
    std::thread([cancel] {
        char error[256];
        PQcancel(cancel, error, sizeof error);
        PQfreeCancel(cancel);
    }).detach();
}

// Ends the session from this side: libpq then finds it closed, so that the
// connection is reported gone and opened afresh by the next statement.
void shutSession(PGconn *conn)
{
    ::shutdown(PQsocket(conn), SHUT_RDWR);
    PQconsumeInput(conn);
}

}  // namespace

void setWaitPresenter(WaitPresenter *presenter)
{
    t_presenter = presenter;
}

namespace serverwait {

void setAnswerLimitMs(int ms)
{
    g_answerLimitMs = qMax(0, ms);
}

int answerLimitMs()
{
    return g_answerLimitMs;
}

bool answerAwaited()
{
    return t_awaiting;
}

Outcome awaitAnswer(PGconn *conn)
{
    const AwaitingMark mark;
    QElapsedTimer clock;
    clock.start();
    WaitPresenter *presenter = nullptr;  // once it has been called
    qint64 cancelledAt = -1;
    Outcome outcome = Outcome::Answered;
    for (;;) {
        if (!PQconsumeInput(conn)) {
            outcome = Outcome::Broken;
            break;
        }
        if (!PQisBusy(conn)) {
            outcome = cancelledAt >= 0 ? Outcome::Cancelled : Outcome::Answered;
            break;
        }
        const qint64 waited = clock.elapsed();
        const bool pastLimit = g_answerLimitMs > 0 && waited >= g_answerLimitMs;
        const bool cancelUnanswered = cancelledAt >= 0 && waited - cancelledAt >= CancelGraceMs;
        if (pastLimit || cancelUnanswered) {
            shutSession(conn);
            outcome = cancelledAt >= 0 ? Outcome::Abandoned : Outcome::GivenUp;
            break;
        }
        waitForInput(PQsocket(conn), SliceMs);
        if (t_presenter && clock.elapsed() >= SliceMs) {
            presenter = t_presenter;
            if (presenter->stillWaiting(int(clock.elapsed())) && cancelledAt < 0) {
                cancelledAt = clock.elapsed();
                sendCancel(conn);
            }
        }
    }
    if (presenter)
        presenter->waitOver();
    return outcome;
}

namespace {

// What the connecting thread leaves for the program's thread.
struct Connecting {
    std::mutex lock;
    std::condition_variable finished;
    bool done = false;
    LocatedServer result;
};

void connectOnce(const std::shared_ptr<Connecting> &state, QByteArray conninfo)
{
    PGconn *conn = PQconnectdb(conninfo.constData());
    conninfo.fill('\0');
    LocatedServer located;
    if (PQstatus(conn) == CONNECTION_OK) {
        located.host = QString::fromUtf8(PQhost(conn));
        located.hostaddr = QString::fromUtf8(PQhostaddr(conn));
        located.port = QString::fromUtf8(PQport(conn));
    } else {
        located.error = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        if (located.error.isEmpty())
            located.error = QCoreApplication::translate("Database", "无法连接数据库");
    }
    PQfinish(conn);
    const std::lock_guard<std::mutex> hold(state->lock);
    state->result = located;
    state->done = true;
    state->finished.notify_all();
}

}  // namespace

LocatedServer locateServer(QByteArray conninfo)
{
    auto state = std::make_shared<Connecting>();
    std::thread(connectOnce, state, conninfo).detach();
    conninfo.fill('\0');
    const AwaitingMark mark;
    QElapsedTimer clock;
    clock.start();
    WaitPresenter *presenter = nullptr;
    LocatedServer located;
    for (;;) {
        {
            std::unique_lock<std::mutex> hold(state->lock);
            if (state->finished.wait_for(hold, std::chrono::milliseconds(SliceMs), [&] { return state->done; })) {
                located = state->result;
                break;
            }
        }
        if (t_presenter) {
            presenter = t_presenter;
            if (presenter->stillWaiting(int(clock.elapsed()))) {
                located.cancelled = true;  // the thread ends on its own; its result is dropped
                break;
            }
        }
    }
    if (presenter)
        presenter->waitOver();
    return located;
}

QString givenUpText()
{
    return QCoreApplication::translate("Database", "数据库服务器在 %1 秒内没有应答。").arg(g_answerLimitMs.load() / 1000);
}

QString cancelledText()
{
    return QCoreApplication::translate("Database", "已取消，这一步操作没有执行。");
}

QString abandonedText()
{
    return QCoreApplication::translate("Database", "已取消等待；数据库服务器没有应答，这一步操作可能没有完成。");
}

QString connectingCancelledText()
{
    return QCoreApplication::translate("Database", "已取消连接数据库服务器。");
}

QString busyText()
{
    return QCoreApplication::translate("Database", "数据库服务器正在处理上一条语句，请稍后再试。");
}

}  // namespace serverwait

}  // namespace varnelo
