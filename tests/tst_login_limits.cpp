// The login's limits at a site of many desks: a guesser at one desk holds
// up that desk only, while the owner of the account logs in at another; the
// password checks of one account from every desk together stay within the
// minute's limit, also when many desks try at the same instant; and an older
// database's count of failed logins is brought to the per-desk form by
// varnelo-admin upgrade. Each other desk is this test program started again,
// on a connection of its own and with a host name of its own.
#include "data/connection.h"
#include "data/loginthrottle.h"
#include "data/passwords.h"
#include "data/schema.h"
#include "shell/loginwindow.h"
#include "support/childdesk.h"
#include "support/dbsuite.h"
#include "support/pages/loginpage.h"
#include "support/school.h"

#include <QElapsedTimer>
#include <QSysInfo>
#include <memory>

using namespace varnelo;

namespace {

const QString kWrong = QStringLiteral("账户或密码错误，请检查……!");
const QString kLoggedIn = QStringLiteral("登录成功!");
QString waitMessage(int seconds)
{
    return QStringLiteral("密码错误次数过多，请 %1 秒后再试。").arg(seconds);
}

// The account every desk here tries: the administrator's.
const QString kRole = QStringLiteral("Manager");
const QString kAccount = QStringLiteral("admin");
const QString kPassword = QStringLiteral("admin123");

// What another desk is asked to do, handed to it in its environment:
//   guess DESK MS       a login window at DESK clicks 登录 with a wrong
//                       password for the account, again and again, for MS
//                       milliseconds after the word
//   reserve DESK COUNT  the throttle of DESK reserves COUNT attempts of the
//                       account one after another on the word
// --- the other desk (a child process) ---

using vt::awaitTheWord;
using vt::say;

// Clicks 登录 as fast as a user could (the wait's refusals cost nothing),
// then says how many guesses were checked and how many were held.
int guessAtTheWindow(const QString &desk, int milliseconds)
{
    connection().setWriter(SessionWriter{QString(), QString(), desk});
    vt::MessageScript boxes;
    auto *login = new LoginWindow;
    login->show();
    const vt::LoginPage page{login};
    page.fill(QStringLiteral("管理员"), kAccount, QStringLiteral("guess"));
    awaitTheWord();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        vt::click(page.loginButton());
        QTest::qWait(20);
    }
    int checked = 0, held = 0;
    for (const QString &text : boxes.texts()) {
        if (text == kWrong)
            ++checked;
        else if (text.startsWith(QStringLiteral("密码错误次数过多")))
            ++held;
        else
            say(QStringLiteral("error\t") + text);
    }
    say(QStringLiteral("checked\t%1\t%2").arg(checked).arg(held));
    return 0;
}

int reserveAtOnce(const QString &desk, int attempts)
{
    const LoginThrottle throttle(desk);
    connection().database();  // connected before the word
    awaitTheWord();
    int reserved = 0;
    for (int i = 0; i < attempts; ++i)
        if (throttle.reserve(kRole, kAccount).reserved())
            ++reserved;
    say(QStringLiteral("reserved\t%1").arg(reserved));
    return 0;
}

int runDesk()
{
    int argc = 1;
    char name[] = "desk";
    char *argv[] = {name, nullptr};
    QApplication app(argc, argv);
    vt::connectChildDesk();
    const QStringList order = vt::childDeskOrder();
    try {
        if (order.value(0) == QLatin1String("guess"))
            return guessAtTheWindow(order.value(1), order.value(2).toInt());
        return reserveAtOnce(order.value(1), order.value(2).toInt());
    } catch (const DbError &error) {
        say(QStringLiteral("error\t") + QString(error.message()).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        return 1;
    }
}

// --- the other desks as the test sees them ---

// The fields of the desk's line that starts with the word, once it has
// finished; empty when the desk did not get there.
QStringList finish(vt::ChildDesk &desk, const QString &word)
{
    const QString line = desk.readUntil(word);
    desk.waitForFinished();
    return line.isNull() ? QStringList() : line.split(QLatin1Char('\t')).mid(1);
}

}  // namespace

class TestLoginLimits : public vt::DbSuite, vt::LoginPage {
    Q_OBJECT

    LoginWindow *login = nullptr;

    void openLoginWindow()
    {
        vt::closeAllWindows();
        login = new LoginWindow;
        attach(login);
        login->show();
    }

    // The administrator at this desk types the account and the password and clicks 登录.
    QStringList ownerLogsIn()
    {
        openLoginWindow();
        boxes->clear();
        vt::chooseItem(roleBox(), QStringLiteral("管理员"));
        vt::typeText(accountField(), kAccount);
        vt::typeText(passwordField(), kPassword);
        vt::click(loginButton());
        return boxes->texts();
    }

    int failuresAt(const QString &desk)
    {
        return db->count(QStringLiteral("SELECT Lfailures FROM VOQ_LoginFailures WHERE Lrole=:a AND Laccount=:b AND Lhost=:c"),
                         {kRole, kAccount, desk});
    }
    int accountChecks()
    {
        return db->count(QStringLiteral("SELECT Lchecks FROM VOQ_LoginChecks WHERE Lrole=:a AND Laccount=:b"),
                         {kRole, kAccount});
    }

public:
    // Started as another desk, the program is that desk, and no test runs.
    static void initMain()
    {
        if (vt::isChildDesk())
            std::exit(runDesk());
    }

private slots:
    void initTestCase() { vt::initTestProcess(); }

    void init()
    {
        openDatabase();
        db->addUsers();
        db->addManager(kAccount, QStringLiteral("王强"), kPassword);
    }

    void cleanup()
    {
        login = nullptr;
        closeDatabase();
    }

    // One desk trying as fast as its own waits let it checks at most
    // OneDeskChecksPerWindow passwords in a window of the account, fewer
    // than the window allows: the owner at another desk always has checks left.
    void oneDeskAloneNeverFillsTheAccountsWindow()
    {
        QList<qint64> attemptsMs;  // from the first attempt
        qint64 at = 0;
        for (int failures = 0; at < 10 * LoginThrottle::AccountWindowSeconds * 1000; ++failures) {
            at += LoginThrottle::delayAfter(failures) * qint64(1000);
            attemptsMs << at;
        }
        int most = 0;
        for (int first = 0; first < attemptsMs.size(); ++first) {
            int inWindow = 0;
            for (int i = first; i < attemptsMs.size(); ++i)
                if (attemptsMs.at(i) - attemptsMs.at(first) < LoginThrottle::AccountWindowSeconds * 1000)
                    ++inWindow;
            most = std::max(most, inWindow);
        }
        QCOMPARE(most, LoginThrottle::OneDeskChecksPerWindow);
        QVERIFY(most < LoginThrottle::AccountChecksPerWindow);
    }

    // Desk A guesses the administrator's password at its login window as
    // fast as its waits allow, past the free attempts into the waits; the
    // administrator at this desk types the right one four times meanwhile
    // and gets in every time. Each desk's count is its own: A's holds only
    // A, this desk's success clears this desk's. The account's window
    // counts every check of both desks and none of A's held attempts.
    void aGuesserAtOneDeskDoesNotKeepTheOwnerOut()
    {
        const QString deskA = QStringLiteral("desk-a");
        vt::ChildDesk guesser(*db, {QStringLiteral("guess"), deskA, QStringLiteral("9000")});
        QVERIFY2(guesser.ready(), qPrintable(guesser.output()));
        guesser.go();
        QElapsedTimer clock;
        clock.start();
        while (failuresAt(deskA) < LoginThrottle::FreeAttempts && clock.elapsed() < 20000)
            QTest::qWait(50);
        QCOMPARE(failuresAt(deskA), LoginThrottle::FreeAttempts);

        for (int login = 1; login <= 4; ++login) {
            QCOMPARE(ownerLogsIn(), QStringList{kLoggedIn});
            QTest::qWait(1200);
        }
        const QStringList guessed = finish(guesser, QStringLiteral("checked"));
        QVERIFY2(!guessed.isEmpty(), qPrintable(guesser.output()));
        const int checked = guessed.value(0).toInt();
        // 5 at once, then one after 1, 2 and 4 s: A went on guessing while the owner logged in.
        QVERIFY2(checked >= LoginThrottle::FreeAttempts + 3, qPrintable(guessed.join(QLatin1Char(' '))));
        QVERIFY2(guessed.value(1).toInt() > 0, "the guesser was never held");
        QCOMPARE(failuresAt(deskA), checked);
        QCOMPARE(db->count(QStringLiteral("SELECT COUNT(*) FROM VOQ_LoginFailures WHERE Lhost=:a"),
                           {QSysInfo::machineHostName()}),
                 0);
        QCOMPARE(accountChecks(), checked + 4);
    }

    // Many desks at the same instant, each reserving attempts of the account
    // on a connection of its own: no more passwords are checked than the
    // account's window allows (twenty desks of their own) or than one desk's
    // free attempts (twenty windows of one desk); what is not checked is
    // counted nowhere.
    void desksAtTheSameInstantCheckNoMoreThanAllowed_data()
    {
        QTest::addColumn<bool>("oneDesk");
        QTest::addColumn<int>("checked");
        QTest::newRow("twenty desks") << false << int(LoginThrottle::AccountChecksPerWindow);
        QTest::newRow("twenty windows of one desk") << true << int(LoginThrottle::FreeAttempts);
    }
    void desksAtTheSameInstantCheckNoMoreThanAllowed()
    {
        QFETCH(bool, oneDesk);
        QFETCH(int, checked);
        const int desks = 20;
        const int attemptsEach = 3;
        std::vector<std::unique_ptr<vt::ChildDesk>> started;
        for (int i = 1; i <= desks; ++i) {
            const QString desk = oneDesk ? QStringLiteral("desk-1") : QStringLiteral("desk-%1").arg(i);
            started.push_back(std::make_unique<vt::ChildDesk>(
                *db, QStringList{QStringLiteral("reserve"), desk, QString::number(attemptsEach)}));
        }
        for (const auto &desk : started)
            QVERIFY2(desk->ready(), qPrintable(desk->output()));
        for (const auto &desk : started)
            desk->go();
        int reserved = 0;
        for (const auto &desk : started) {
            const QStringList answer = finish(*desk, QStringLiteral("reserved"));
            QVERIFY2(!answer.isEmpty(), qPrintable(desk->output()));
            reserved += answer.value(0).toInt();
        }
        QCOMPARE(reserved, checked);
        QCOMPARE(accountChecks(), checked);
        QCOMPARE(db->count(QStringLiteral("SELECT SUM(Lfailures) FROM VOQ_LoginFailures")), checked);
    }

    // The account's window full: the owner's right password is held with
    // the seconds until the window ends, unchecked and counted nowhere; once
    // it has ended a new window starts with the owner's check, and a check
    // that fits in the window goes on. A success keeps the window's checks.
    void aFullWindowHoldsEveryDesk_data()
    {
        QTest::addColumn<int>("checks");
        QTest::addColumn<int>("ageMs");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("checksAfter");
        const int full = LoginThrottle::AccountChecksPerWindow;
        const int window = LoginThrottle::AccountWindowSeconds * 1000;
        QTest::newRow("full, just begun") << full << 0 << waitMessage(LoginThrottle::AccountWindowSeconds) << full;
        QTest::newRow("full, half gone") << full << window / 2 << waitMessage(LoginThrottle::AccountWindowSeconds / 2) << full;
        QTest::newRow("full, ended") << full << window << kLoggedIn << 1;
        QTest::newRow("one check left") << full - 1 << 0 << kLoggedIn << full;
    }
    void aFullWindowHoldsEveryDesk()
    {
        QFETCH(int, checks);
        QFETCH(int, ageMs);
        QFETCH(QString, box);
        QFETCH(int, checksAfter);
        db->exec(QStringLiteral("INSERT INTO VOQ_LoginChecks (Lrole, Laccount, Lsince, Lchecks) VALUES (:a, :b, %1 - :c, :d)")
                     .arg(connection().dialect().epochMilliseconds()),
                 {kRole, kAccount, ageMs, checks});
        const qint64 verified = passwords::verifyCount();
        QCOMPARE(ownerLogsIn(), QStringList{box});
        QCOMPARE(accountChecks(), checksAfter);
        QCOMPARE(passwords::verifyCount() > verified, box == kLoggedIn);
        QCOMPARE(db->count(QStringLiteral("SELECT COUNT(*) FROM VOQ_LoginFailures")), 0);
    }

    // A database whose failed logins older tools counted per account alone:
    // the login names the table it lacks; varnelo-admin upgrade makes the
    // count again per desk, as the schema declares it, with the account's
    // window beside it, and the shared desk role gets what the login's
    // statements need and no more; the owner then logs in.
    void upgradeCountsPerDesk()
    {
        const bool sqlite = db->settings().driver == Driver::Sqlite;
        db->exec(QStringLiteral("DROP TABLE VOQ_LoginChecks"));
        db->exec(QStringLiteral("DROP TABLE VOQ_LoginFailures"));
        db->exec(QStringLiteral("CREATE TABLE VOQ_LoginFailures (Lrole %1 NOT NULL, Laccount %1 NOT NULL, "
                                "Lfailures INTEGER NOT NULL, Llast %2 NOT NULL, PRIMARY KEY (Lrole, Laccount))%3")
                     .arg(sqlite ? QStringLiteral("TEXT") : QStringLiteral("VARCHAR(200)"),
                          sqlite ? QStringLiteral("INTEGER") : QStringLiteral("BIGINT"),
                          sqlite ? QStringLiteral(" STRICT") : QString()));
        db->exec(QStringLiteral("INSERT INTO VOQ_LoginFailures VALUES (:a, :b, 12, %1)").arg(connection().dialect().epochMilliseconds()),
                 {kRole, kAccount});
        const QStringList refused = ownerLogsIn();
        QCOMPARE(refused.size(), 1);
        QVERIFY2(refused.first().contains(QStringLiteral("数据库缺少本版本需要的表（VOQ_LoginChecks），请管理员运行 varnelo-admin upgrade。")),
                 qPrintable(refused.first()));
        vt::closeAllWindows();
        connection().close();

        const QString upgraded = seed::admin(*db, {QStringLiteral("upgrade")});
        QVERIFY2(upgraded.contains(QStringLiteral("Made the table VOQ_LoginFailures again, per account and desk"))
                     && upgraded.contains(QStringLiteral("Added the table VOQ_LoginChecks.")),
                 qPrintable(upgraded));
        if (sqlite) {
            for (const QString &table : {QStringLiteral("VOQ_LoginFailures"), QStringLiteral("VOQ_LoginChecks")}) {
                QString declared;
                for (const QString &statement : schemaStatements(Driver::Sqlite))
                    if (statement.startsWith(QStringLiteral("CREATE TABLE %1 (").arg(table)))
                        declared = statement.simplified();
                QCOMPARE(db->scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name=:a"), {table}).simplified(),
                         declared);
            }
        } else {
            const struct {
                const char *table, *privilege;
                bool granted;
            } rights[] = {
                {"VOQ_LoginFailures", "SELECT", true}, {"VOQ_LoginFailures", "INSERT", true},
                {"VOQ_LoginFailures", "UPDATE", true}, {"VOQ_LoginFailures", "DELETE", true},
                {"VOQ_LoginChecks", "SELECT", true},   {"VOQ_LoginChecks", "INSERT", true},
                {"VOQ_LoginChecks", "UPDATE", true},   {"VOQ_LoginChecks", "DELETE", false},
                {"VOQ_LoginChecks", "TRUNCATE", false},
            };
            for (const auto &right : rights)
                QVERIFY2(db->count(QStringLiteral("SELECT CASE WHEN has_table_privilege('varnelo_desk', :a, :b) THEN 1 ELSE 0 END"),
                                   {QString::fromLatin1(right.table), QString::fromLatin1(right.privilege)})
                             == int(right.granted),
                         qPrintable(QStringLiteral("%1 %2").arg(right.table, right.privilege)));
        }
        QCOMPARE(db->count(QStringLiteral("SELECT COUNT(*) FROM VOQ_LoginFailures")), 0);
        QCOMPARE(ownerLogsIn(), QStringList{kLoggedIn});
        QCOMPARE(accountChecks(), 1);
    }
};

QTEST_MAIN(TestLoginLimits)
#include "tst_login_limits.moc"
