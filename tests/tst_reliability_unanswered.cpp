// A server that stops answering: the desk reaches the server through a proxy
// that can stop forwarding while it keeps every connection open (a hung
// server, or a network path that swallows what is sent while the peer's end
// still acknowledges it: neither TCP keepalives nor tcp_user_timeout see
// anything wrong). A statement that waits shows "正在等待数据库服务器…" with
// 取消 after a second, the windows go on painting and their clocks go on, no
// user input reaches them but the cancel; the server is given up and
// reported within 15 seconds, and the next action connects again. 取消 on a
// statement that a lock holds up ends it at once, on the same session, and
// so it does while the desk is still connecting.
#include "data/connection.h"
#include "data/query.h"
#include "data/serverwait.h"
#include "shell/loginwindow.h"
#include "support/driving.h"
#include "support/pages/loginpage.h"
#include "support/reliability.h"
#include "support/school.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace varnelo;
using seed::Me;

namespace {

// A TCP proxy on a loopback port of its own, forwarding to the server, on a
// thread of its own (the program's thread waits in the statement under
// test). stall() stops the forwarding both ways on every connection, open or
// to come; the connections stay open and the system still acknowledges what
// the client sends.
class StallingProxy {
public:
    explicit StallingProxy(int serverPort) : m_serverPort(serverPort)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = loopback(0);
        ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::listen(m_listener, 16);
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { forward(); });
    }
    ~StallingProxy()
    {
        m_stop = true;
        m_thread.join();
        for (int fd : m_sockets)
            ::close(fd);
        ::close(m_listener);
    }
    StallingProxy(const StallingProxy &) = delete;
    StallingProxy &operator=(const StallingProxy &) = delete;

    int port() const { return m_port; }
    void stall() { m_stalled = true; }
    void resume() { m_stalled = false; }

private:
    static sockaddr_in loopback(int port)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(quint16(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }

    // Every pair of sockets: m_sockets[2k] the client's, m_sockets[2k+1] the server's.
    void forward()
    {
        while (!m_stop) {
            std::vector<pollfd> watched{{m_listener, POLLIN, 0}};
            if (!m_stalled)
                for (int fd : m_sockets)
                    watched.push_back({fd, POLLIN, 0});
            if (::poll(watched.data(), watched.size(), 20) <= 0)
                continue;
            if (watched[0].revents & POLLIN)
                accept();
            for (size_t i = 1; i < watched.size(); ++i)
                if ((watched[i].revents & (POLLIN | POLLHUP | POLLERR)) && isOpen(watched[i].fd))
                    pass(watched[i].fd);
        }
    }
    void accept()
    {
        const int client = ::accept(m_listener, nullptr, nullptr);
        const int server = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = loopback(m_serverPort);
        if (client < 0 || ::connect(server, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
            ::close(client);
            ::close(server);
            return;
        }
        m_sockets.push_back(client);
        m_sockets.push_back(server);
    }
    // Whether the socket is still one of a pair (a pair ended by a side
    // that came earlier in this round is gone).
    bool isOpen(int fd) const { return std::find(m_sockets.begin(), m_sockets.end(), fd) != m_sockets.end(); }
    // Passes what one side sent to the other; a side that ended ends the other.
    void pass(int from)
    {
        const auto at = std::find(m_sockets.begin(), m_sockets.end(), from) - m_sockets.begin();
        const int to = m_sockets[at ^ 1];
        char buffer[65536];
        const ssize_t got = ::recv(from, buffer, sizeof buffer, 0);
        if (got > 0 && ::send(to, buffer, size_t(got), MSG_NOSIGNAL) == got)
            return;
        ::close(from);
        ::close(to);
        m_sockets.erase(m_sockets.begin() + (at & ~1), m_sockets.begin() + (at & ~1) + 2);
    }

    int m_serverPort;
    int m_listener = -1;
    int m_port = 0;
    std::vector<int> m_sockets;
    std::atomic<bool> m_stalled{false};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The panel that a waiting statement shows, when it is on screen.
QDialog *waitPanel()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("ServerWaitPanel") && w->isVisible())
            return qobject_cast<QDialog *>(w);
    return nullptr;
}

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

}  // namespace

class TestUnanswered : public QObject {
    Q_OBJECT

    std::unique_ptr<vt::DbFixture> db;
    std::unique_ptr<vt::MessageScript> boxes;

    static QPushButton *loginButton(LoginWindow *login) { return login->findChild<QPushButton *>(QStringLiteral("btnlogin")); }
    static QString clockText(LoginWindow *login)
    {
        QStringList texts;
        for (QLabel *label : login->findChildren<QLabel *>())
            if (label->text().startsWith(QStringLiteral("当前时间：")))
                texts << label->text();
        return texts.join(QLatin1Char('|'));
    }

    // The login window of a desk that has logged in once with a wrong
    // password, so that its session is open.
    LoginWindow *openLoginWithASession()
    {
        auto *login = new LoginWindow;
        login->show();
        login->activateWindow();
        if (!QTest::qWaitForWindowActive(login))
            qWarning("login window not active");
        vt::LoginPage{login}.logIn(QStringLiteral("学生"), Me, QStringLiteral("wrong"));
        if (boxes->texts() != QStringList{QStringLiteral("账户或密码错误，请检查……!")})
            qWarning("first login: %s", qPrintable(boxes->texts().join(QLatin1Char('|'))));
        boxes->clear();
        return login;
    }

private slots:
    void initTestCase()
    {
        vt::initTestProcess();
        if (!vt::onPostgres())
            QSKIP("a database server that stops answering");
    }

    void init()
    {
        db = std::make_unique<vt::DbFixture>();
        boxes = std::make_unique<vt::MessageScript>();
        seed::school(*db);
    }

    void cleanup()
    {
        vt::closeAllWindows();
        boxes.reset();
        db.reset();
    }

    void silentServerIsGivenUp()
    {
        StallingProxy proxy(db->settings().port);
        DatabaseSettings throughProxy = db->settings();
        throughProxy.host = QStringLiteral("127.0.0.1");
        throughProxy.port = proxy.port();
        connection().configure(throughProxy);
        LoginWindow *login = openLoginWithASession();

        // While the login's statement waits: after a second the panel, the
        // clock going on, a requested repaint done, and a click on 登录 (a
        // second login, were it taken) not taken.
        PaintCounter paints(login);
        struct Seen {
            bool panelShown = false;
            QString panelText;
            QString clockBefore, clockAfter;
            int paintsBefore = -1, paintsAfter = -1;
        } seen;
        QTimer::singleShot(1300, login, [&] {
            QDialog *panel = waitPanel();
            seen.panelShown = panel != nullptr;
            if (QLabel *text = panel ? panel->findChild<QLabel *>(QStringLiteral("ServerWaitText")) : nullptr)
                seen.panelText = text->text();
            seen.clockBefore = clockText(login);
            seen.paintsBefore = paints.count;
            login->update();
            QPushButton *button = loginButton(login);
            QTest::mouseClick(login->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              button->mapTo(login, button->rect().center()));
        });
        QTimer::singleShot(2600, login, [&] {
            seen.clockAfter = clockText(login);
            seen.paintsAfter = paints.count;
        });
        proxy.stall();
        QElapsedTimer clock;
        clock.start();
        login->findChild<QLineEdit *>(QStringLiteral("logpassword"))->setText(QStringLiteral("123456"));
        vt::click(loginButton(login));
        const qint64 waited = clock.elapsed();

        QVERIFY2(waited < 15000, qPrintable(QString::number(waited)));
        QCOMPARE(boxes->shown().size(), 1);
        QVERIFY2(rel::isConnectionLostReport(boxes->shown().first()), qPrintable(boxes->last()));
        QVERIFY2(boxes->last().contains(QStringLiteral("数据库服务器在 14 秒内没有应答")), qPrintable(boxes->last()));
        QVERIFY(seen.panelShown);
        QCOMPARE(seen.panelText, QStringLiteral("正在等待数据库服务器…"));
        QVERIFY2(seen.clockAfter != seen.clockBefore, qPrintable(seen.clockBefore));
        QVERIFY2(seen.paintsAfter > seen.paintsBefore, qPrintable(QString::number(seen.paintsBefore)));
        QVERIFY(!waitPanel());

        // The server answers again: the next action connects afresh and works.
        proxy.resume();
        boxes->clear();
        vt::click(loginButton(login));
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("登录成功!")});
    }

    // The first login connects through the proxy that has stopped
    // forwarding: the windows paint meanwhile, the panel comes after a
    // second, and 取消 ends the attempt at once; once the server answers
    // again the next attempt connects.
    void cancelWhileConnecting()
    {
        StallingProxy proxy(db->settings().port);
        DatabaseSettings throughProxy = db->settings();
        throughProxy.host = QStringLiteral("127.0.0.1");
        throughProxy.port = proxy.port();
        connection().configure(throughProxy);
        auto *login = new LoginWindow;
        login->show();
        PaintCounter paints(login);
        int paintsBefore = -1;
        bool panelShown = false;
        QTimer::singleShot(1300, login, [&] {
            QDialog *panel = waitPanel();
            panelShown = panel != nullptr;
            paintsBefore = paints.count;
            login->update();
            QTimer::singleShot(200, login, [panel = QPointer<QDialog>(panel)] {
                if (auto *cancel = panel ? panel->findChild<QPushButton *>(QStringLiteral("ServerWaitCancel")) : nullptr)
                    QTest::mouseClick(panel->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                                      cancel->mapTo(panel, cancel->rect().center()));
            });
        });
        proxy.stall();
        QElapsedTimer clock;
        clock.start();
        vt::LoginPage{login}.logIn(QStringLiteral("学生"), Me, QStringLiteral("123456"));
        const qint64 waited = clock.elapsed();

        QVERIFY(panelShown);
        QVERIFY2(paints.count > paintsBefore, qPrintable(QString::number(paintsBefore)));
        QVERIFY2(waited < 1500 + serverwait::SliceMs * 4, qPrintable(QString::number(waited)));
        QCOMPARE(boxes->shown().size(), 1);
        QVERIFY(rel::isGeneralErrorReport(boxes->shown().first()));
        QVERIFY2(boxes->last().startsWith(QStringLiteral("已取消连接数据库服务器。")), qPrintable(boxes->last()));
        QVERIFY(vt::user().id.isEmpty());

        proxy.resume();
        boxes->clear();
        vt::click(loginButton(login));
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("登录成功!")});
    }

    // Another desk holds the table the login reads; the user cancels the
    // wait: the statement ends at once with the program's words, the session
    // stays, and the next try (the table free again) works on it.
    void cancelEndsAWaitingStatement()
    {
        LoginWindow *login = openLoginWithASession();
        const int session = rel::sharedConnectionBackendPid();
        rel::Desk2 desk2(db->settings());
        QVERIFY(desk2.exec(QStringLiteral("BEGIN")));
        QVERIFY2(desk2.exec(QStringLiteral("LOCK TABLE VOQ_Students IN ACCESS EXCLUSIVE MODE")), qPrintable(desk2.lastError()));

        bool panelShown = false;
        QString refused;
        QTimer::singleShot(1300, login, [&] {
            QDialog *panel = waitPanel();
            panelShown = panel != nullptr;
            // A statement that a timer would run meanwhile is refused, and
            // leaves the waiting one and its session alone.
            try {
                Query meanwhile;
                meanwhile.setSql(QStringLiteral("SELECT 1 AS one"));
                meanwhile.open();
            } catch (const DbError &error) {
                refused = error.message();
            }
            if (auto *cancel = panel ? panel->findChild<QPushButton *>(QStringLiteral("ServerWaitCancel")) : nullptr)
                QTest::mouseClick(panel->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                                  cancel->mapTo(panel, cancel->rect().center()));
        });
        QElapsedTimer clock;
        clock.start();
        vt::click(loginButton(login));
        const qint64 waited = clock.elapsed();

        QVERIFY(panelShown);
        QCOMPARE(refused, QStringLiteral("数据库服务器正在处理上一条语句，请稍后再试。"));
        QVERIFY2(waited < 1300 + serverwait::CancelGraceMs, qPrintable(QString::number(waited)));
        QCOMPARE(boxes->shown().size(), 1);
        QVERIFY(rel::isGeneralErrorReport(boxes->shown().first()));
        QVERIFY2(boxes->last().startsWith(QStringLiteral("已取消，这一步操作没有执行。")), qPrintable(boxes->last()));
        QVERIFY(!waitPanel());

        QVERIFY(desk2.exec(QStringLiteral("COMMIT")));
        boxes->clear();
        login->findChild<QLineEdit *>(QStringLiteral("logpassword"))->setText(QStringLiteral("123456"));
        vt::click(loginButton(login));
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("登录成功!")});
        QCOMPARE(rel::sharedConnectionBackendPid(), session);
    }
};

QTEST_MAIN(TestUnanswered)
#include "tst_reliability_unanswered.moc"
