// Login window and start-up: input checks, credential check, current-user
// record, VOQ_Users, reset, keys, closing question.
#include "data/connection.h"
#include "data/passwords.h"
#include "shell/loginwindow.h"
#include "shell/mainframe.h"
#include "support/dbsuite.h"
#include "support/fixture.h"
#include "support/pages/loginpage.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QTest>
#include <sodium.h>

using namespace varnelo;

// The window is driven through its page (support/pages/loginpage.h).
class TestLogin : public vt::DbSuite, vt::LoginPage {
    Q_OBJECT

    LoginWindow *login = nullptr;
    QString roleState(const QString &role)
    {
        return db->scalar(QStringLiteral("SELECT Userstate FROM VOQ_Users WHERE Usertype=:a"), {role});
    }

    QString studentPassword() { return db->scalar(QStringLiteral("SELECT Spassword FROM VOQ_Students WHERE Sno='2006010101'")); }
    int failuresOf(const QString &role, const QString &account)
    {
        return db->count(QStringLiteral("SELECT Lfailures FROM VOQ_LoginFailures WHERE Lrole=:a AND Laccount=:b AND Lhost=:c"),
                         {role, account, QSysInfo::machineHostName()});
    }
    static QString waitMessage(int seconds) { return QStringLiteral("密码错误次数过多，请 %1 秒后再试。").arg(seconds); }

private slots:
    void initTestCase() { vt::initTestProcess(); }

    void init()
    {
        openDatabase();
        db->addUsers(QStringLiteral("11100001111111"), QStringLiteral("11111110001111"), QStringLiteral("11100000001111"));
        db->addStudent(QStringLiteral("2006010101"), QStringLiteral("张伟"), QStringLiteral("计算机学院"),
                       QStringLiteral("软件工程"), QStringLiteral("2006"), QStringLiteral("1"), QStringLiteral("男"), 20,
                       QStringLiteral("s3cret"));
        db->addTeacher(QStringLiteral("1001"), QStringLiteral("李娜"), QStringLiteral("计算机学院"),
                       QStringLiteral("软件教研室"), QStringLiteral("副教授"), 8000);
        db->addManager(QStringLiteral("admin"), QStringLiteral("王强"));
        login = new LoginWindow;
        attach(login);
        login->show();
    }

    void cleanup()
    {
        passwords::setCost({crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN});
        login = nullptr;
        closeDatabase();
    }

    // An empty focus column means the focus is not checked for that row. The message column is the
    // one box expected, so the rows also fix which check speaks first.
    void inputChecksComeInOrder_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("placeholder role") << QStringLiteral("――用户类型――") << "2006010101" << "s3cret"
                                          << QStringLiteral("请选择登录类型") << "";
        // Three blanks count as no account, while the row with one blank before a real number gets
        // the ordinary refusal: the account is not trimmed into a match.
        QTest::newRow("blank account") << QStringLiteral("学生") << "   " << "s3cret" << QStringLiteral("请输入账号！")
                                       << "logname";
        QTest::newRow("blank password") << QStringLiteral("学生") << "2006010101" << "   "
                                        << QStringLiteral("请输入密码！") << "logpassword";
        QTest::newRow("leading blank in account") << QStringLiteral("学生") << " 2006010101" << "s3cret"
                                                  << QStringLiteral("账户或密码错误，请检查……!") << "";
        QTest::newRow("wrong password") << QStringLiteral("学生") << "2006010101" << "wrong"
                                        << QStringLiteral("账户或密码错误，请检查……!") << "";
        // Pasted into the text of a WHERE clause, this input would make the condition true for any
        // row. The expected refusal shows that it is compared as plain data.
        QTest::newRow("SQL in account") << QStringLiteral("学生") << "' OR '1'='1" << "' OR '1'='1"
                                        << QStringLiteral("账户或密码错误，请检查……!") << "";
    }

    void inputChecksComeInOrder()
    {
        QFETCH(QString, role);
        QFETCH(QString, account);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        fill(role, account, password);
        // Read after fill and just before the click, so that a difference can come from the click
        // alone.
        const qint64 before = Connection::instance().statementCount();
        vt::click(loginButton());
        // Compares the complete list, so a second box after the first refusal fails the test as
        // well as a wrong text.
        QCOMPARE(boxes->texts(), QStringList{message});
        if (message == QStringLiteral("请选择登录类型"))
            QCOMPARE(Connection::instance().statementCount(), before);  // nothing sent
        // focusWidget() of the window names the child that holds or would get the focus inside it,
        // so the check does not need the window to be the active one on the desktop.
        if (!focus.isEmpty())
            QCOMPARE(login->focusWidget() ? login->focusWidget()->objectName() : QString(), focus);
        // Inputs stay as they were; nobody is logged in.
        QCOMPARE(accountField()->text(), account);
        QCOMPARE(passwordField()->text(), password);
        QVERIFY(login->isVisible());
        QVERIFY(vt::user().id.isEmpty());
        QCOMPARE(roleState(QStringLiteral("Student")), QStringLiteral("0"));
    }

    // The record column joins nine fields with bars, and a field the role does not have stays
    // empty but keeps its place. The manager has just an id and a name, so seven bars follow the
    // name.
    void successFillsRecordPerRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("usertype");
        QTest::addColumn<QString>("record");  // id|name|college|speciality|department|title|yearOfEntry|classNumber|age
        QTest::addColumn<QString>("power");
        QTest::newRow("student") << QStringLiteral("学生") << "2006010101" << "s3cret" << "Student"
                                 << QStringLiteral("2006010101|张伟|计算机学院|软件工程|||2006|1|20") << "11100001111111";
        QTest::newRow("teacher") << QStringLiteral("教师") << "1001" << "123456" << "Teacher"
                                 << QStringLiteral("1001|李娜|计算机学院||软件教研室|副教授|||40") << "11111110001111";
        QTest::newRow("manager") << QStringLiteral("管理员") << "admin" << "admin123" << "Manager"
                                 << QStringLiteral("admin|王强|||||||") << "11100000001111";
    }

    void successFillsRecordPerRole()
    {
        QFETCH(QString, role);
        QFETCH(QString, account);
        QFETCH(QString, password);
        QFETCH(QString, usertype);
        QFETCH(QString, record);
        QFETCH(QString, power);
        fill(role, account, password);
        vt::click(loginButton());
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("登录成功!")});
        // Success is announced with the warning icon too; icon and title are pinned together with
        // the text.
        QCOMPARE(boxes->shown().first().icon, QMessageBox::Warning);
        QCOMPARE(boxes->shown().first().title, QStringLiteral("提示"));
        const CurrentUser &u = vt::user();
        // The order must match the one noted beside the record column. Joining keeps empty fields,
        // so a value that lands in the wrong field changes the text: a teacher's department stored
        // as speciality would move one bar to the left.
        const QStringList got{u.id, u.name, u.college, u.speciality, u.department, u.title, u.yearOfEntry, u.classNumber, u.age};
        QCOMPARE(got.join(QLatin1Char('|')), record);
        QCOMPARE(u.roleCode(), usertype);
        QCOMPARE(u.roleName, role);
        QCOMPARE(u.permissions, power);
        QCOMPARE(roleState(usertype), QStringLiteral("1"));
        // The window is hidden, not destroyed, and is used again after the session. The account
        // stays for the next login while the password is emptied.
        QVERIFY(!login->isVisible());
        QVERIFY(passwordField()->text().isEmpty());
        QCOMPARE(accountField()->text(), account);
        QVERIFY(vt::topLevel<MainFrame>());
    }

    // Every login of a role names the same row of VOQ_Users: it is written
    // only when the state it holds differs (a desk logging in while another
    // of the role is in writes nothing there).
    void roleStateIsWrittenOnlyWhenItDiffers_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("writes");
        QTest::newRow("logged out") << "0" << 1;
        QTest::newRow("logged in at another desk") << "1" << 0;
    }
    void roleStateIsWrittenOnlyWhenItDiffers()
    {
        QFETCH(QString, stored);
        QFETCH(int, writes);
        db->exec(QStringLiteral("UPDATE VOQ_Users SET Userstate=:a WHERE Usertype='Manager'"), {stored});
        int updates = 0;
        connection().setStatementRecorder([&updates](const QString &sql, const auto &, bool) {
            updates += sql.trimmed().startsWith(QLatin1String("UPDATE VOQ_Users"));
        });
        fill(QStringLiteral("管理员"), QStringLiteral("admin"), QStringLiteral("admin123"));
        vt::click(loginButton());
        connection().setStatementRecorder({});
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("登录成功!")});
        QCOMPARE(updates, writes);
        QCOMPARE(roleState(QStringLiteral("Manager")), QStringLiteral("1"));
    }

    // Puts a clear password, with a blank inside, straight into the manager's row. Here the column
    // is wide enough, so by the time the click returns the login must have accepted the value and
    // stored a hash in its place; olderDatabaseClearPasswordLogsIn covers the narrow columns.
    void legacyClearPasswordIsUpgradedOnce()
    {
        db->exec(QStringLiteral("UPDATE VOQ_Managers SET Mpassword='old pass' WHERE Mno='admin'"));
        fill(QStringLiteral("管理员"), QStringLiteral("admin"), QStringLiteral("old pass"));
        vt::click(loginButton());
        QCOMPARE(boxes->last(), QStringLiteral("登录成功!"));
        const QString stored = db->scalar(QStringLiteral("SELECT Mpassword FROM VOQ_Managers WHERE Mno='admin'"));
        QVERIFY(passwords::isHash(stored));
        QVERIFY(passwords::verify(QStringLiteral("old pass"), stored));
        QVERIFY(!stored.contains(QStringLiteral("old pass")));
    }

    // A database filled by older tools: clear passwords in CHAR(10) columns
    // (padded with blanks) or VARCHAR(20) columns, too narrow for a hash. The
    // student logs in; the clear value stays as it is until the upgrade
    // widens the column (on SQLite too, which would store any length: one
    // rule for every database).
    void olderDatabaseClearPasswordLogsIn_data()
    {
        QTest::addColumn<QString>("columnType");
        QTest::addColumn<QString>("stored");
        // "abc123" plus four blanks fills the ten characters. The blanks are written out because
        // SQLite does not pad CHAR columns, so both databases hold the same value.
        QTest::newRow("CHAR(10), padded") << "CHAR(10)" << "abc123    ";
        QTest::newRow("VARCHAR(20)") << "VARCHAR(20)" << "abc123";
    }

    void olderDatabaseClearPasswordLogsIn()
    {
        QFETCH(QString, columnType);
        QFETCH(QString, stored);
        db->exec(QStringLiteral("DROP TABLE VOQ_Reports"));  // its rows refer to the students
        db->exec(QStringLiteral("DROP TABLE VOQ_Students"));
        // The type goes in as text because a column type cannot be a bound parameter. The INSERT
        // below names no columns and relies on the order given here.
        db->exec(QStringLiteral("CREATE TABLE VOQ_Students (Sno VARCHAR(20) NOT NULL PRIMARY KEY, Sname VARCHAR(20), "
                                "Scollege VARCHAR(40), Sspeciality VARCHAR(40), Syear VARCHAR(10), Sclass VARCHAR(10), "
                                "Ssex VARCHAR(4), Sage INTEGER, Spassword %1)").arg(columnType));
        db->exec(QStringLiteral("INSERT INTO VOQ_Students VALUES ('2009010101', '李明', '计算机学院', '软件工程', "
                                "'2009', '1', '男', 19, :a)"), {stored});
        // Makes sure that the database hands back the value with its blanks before the login runs.
        // Without this, the later comparison could not tell a value left alone from one changed on
        // the way in.
        QCOMPARE(db->scalar(QStringLiteral("SELECT Spassword FROM VOQ_Students")), stored);

        fill(QStringLiteral("学生"), QStringLiteral("2009010101"), QStringLiteral("abc123"));
        vt::click(loginButton());
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("登录成功!")});
        QCOMPARE(vt::user().id, QStringLiteral("2009010101"));
        QCOMPARE(roleState(QStringLiteral("Student")), QStringLiteral("1"));
        const QString after = db->scalar(QStringLiteral("SELECT Spassword FROM VOQ_Students"));
        QCOMPARE(after, stored);  // declared too narrow for a hash: kept as it was

        // A wrong password is still refused, blanks or not.
        auto *frame = vt::topLevel<MainFrame>();
        // The session has to end before the login window can be used again. The script is cleared
        // afterwards so that whatever the closing showed does not count as part of the next
        // attempt.
        frame->close();
        vt::settle();
        boxes->clear();
        // "abc12" is the stored password without its last character. Ignoring the padding must not
        // turn into accepting a beginning of the password.
        fill(QStringLiteral("学生"), QStringLiteral("2009010101"), QStringLiteral("abc12"));
        vt::click(loginButton());
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("账户或密码错误，请检查……!")});
    }

    // Every refusal checks exactly one hash: the account's, or a dummy one
    // when there is no such account or it keeps a clear value, so the time a
    // refusal takes does not tell which accounts exist.
    void everyRefusalChecksOneHash_data()
    {
        QTest::addColumn<QString>("account");
        QTest::newRow("known account, wrong password") << "2006010101";
        QTest::newRow("unknown account") << "2099999999";
        QTest::newRow("account keeping a clear value") << "2006010102";
    }
    void everyRefusalChecksOneHash()
    {
        QFETCH(QString, account);
        db->addStudent(QStringLiteral("2006010102"), QStringLiteral("李明"), QStringLiteral("计算机学院"),
                       QStringLiteral("软件工程"), QStringLiteral("2006"), QStringLiteral("1"));
        // Overwrites the value addStudent stored with clear text. The student is added for each
        // row of the table, so the three cases run on the same data and differ in the account
        // typed.
        db->exec(QStringLiteral("UPDATE VOQ_Students SET Spassword='plain-1' WHERE Sno='2006010102'"));
        fill(QStringLiteral("学生"), account, QStringLiteral("wrong-1"));
        // The counter is a running total, so the test looks at the difference. For the account
        // with a clear value a plain comparison alone would give 0; the expected 1 is the dummy
        // check.
        const qint64 before = passwords::verifyCount();
        vt::click(loginButton());
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("账户或密码错误，请检查……!")});
        QCOMPARE(passwords::verifyCount() - before, 1);
    }

    // A stored Argon2i string is a hash like an Argon2id one: typed as the
    // password it is refused; the password it hashes logs in, and the value
    // is stored again as Argon2id.
    void argon2iHashIsVerifiedNotCompared()
    {
        // crypto_pwhash_STRBYTES has room for the closing zero that libsodium writes, so the
        // buffer can be read as a C string. The 6 is the length of "i-pass", and a result of 0
        // means the hash was made.
        char made[crypto_pwhash_STRBYTES];
        QCOMPARE(crypto_pwhash_str_alg(made, "i-pass", 6, crypto_pwhash_argon2i_OPSLIMIT_MIN,
                                       crypto_pwhash_argon2i_MEMLIMIT_MIN, crypto_pwhash_ALG_ARGON2I13),
                 0);
        const QString stored = QString::fromLatin1(made);
        db->exec(QStringLiteral("UPDATE VOQ_Students SET Spassword=:a WHERE Sno='2006010101'"), {stored});
        // Types the stored string itself as the password. If the value were taken for clear text
        // the two would be equal and the login would succeed.
        fill(QStringLiteral("学生"), QStringLiteral("2006010101"), stored);
        vt::click(loginButton());
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("账户或密码错误，请检查……!")});
        QCOMPARE(studentPassword(), stored);

        boxes->clear();
        // A refusal leaves role and account in place, so replacing the password is enough for the
        // second attempt.
        passwordField()->setText(QStringLiteral("i-pass"));
        vt::click(loginButton());
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("登录成功!")});
        const QString renewed = studentPassword();
        QVERIFY2(renewed.startsWith(QLatin1String("$argon2id$")), qPrintable(renewed));
        QVERIFY(passwords::verify(QStringLiteral("i-pass"), renewed));
    }

    // A hash made at a lower cost than the desk's (the fixture's are the
    // cheapest) is made again at the next successful login, and only once.
    void weakHashIsRenewedAtTheNextLogin()
    {
        const QString weak = studentPassword();
        // libsodium writes the memory cost in KiB: the minimum of 8192 bytes gives m=8, and twice
        // that gives the m=16 expected below. The comma keeps m=8 from matching a longer number
        // such as m=80.
        QVERIFY2(weak.contains(QLatin1String("m=8,")), qPrintable(weak));
        passwords::setCost({crypto_pwhash_OPSLIMIT_MIN, 2 * crypto_pwhash_MEMLIMIT_MIN});
        fill(QStringLiteral("学生"), QStringLiteral("2006010101"), QStringLiteral("wrong-1"));
        vt::click(loginButton());
        QCOMPARE(studentPassword(), weak);  // a refusal renews nothing

        passwordField()->setText(QStringLiteral("s3cret"));
        vt::click(loginButton());
        QCOMPARE(boxes->last(), QStringLiteral("登录成功!"));
        const QString renewed = studentPassword();
        QVERIFY2(renewed.contains(QLatin1String("m=16,")), qPrintable(renewed));
        QVERIFY(passwords::verify(QStringLiteral("s3cret"), renewed));

        // Closes the session to log in a second time at the unchanged cost. The password has to be
        // set again because a successful login empties the field.
        vt::topLevel<MainFrame>()->close();
        vt::settle();
        passwordField()->setText(QStringLiteral("s3cret"));
        vt::click(loginButton());
        QCOMPARE(boxes->last(), QStringLiteral("登录成功!"));
        // Equal text proves that nothing was hashed again: a new hash would carry a new random
        // salt and differ even at the same cost.
        QCOMPARE(studentPassword(), renewed);
    }

    // Guessing: five wrong passwords in a row are answered as usual; then the
    // account must wait at this desk 1, 2, 4 ... seconds after each failure, and an
    // attempt meanwhile, the right password too, is refused with the time
    // left and without a look at the password. The count is the database's:
    // a new login window at this desk (a restart) sees it. Once the time has
    // passed the attempt is checked; a success clears the count.
    void repeatedFailuresMakeTheAccountWait()
    {
        fill(QStringLiteral("管理员"), QStringLiteral("admin"), QStringLiteral("guess"));
        for (int attempt = 1; attempt <= 5; ++attempt) {
            boxes->clear();
            vt::click(loginButton());
            QCOMPARE(boxes->texts(), QStringList{QStringLiteral("账户或密码错误，请检查……!")});
        }
        QCOMPARE(failuresOf(QStringLiteral("Manager"), QStringLiteral("admin")), 5);

        delete login;
        login = new LoginWindow;
        attach(login);
        login->show();
        fill(QStringLiteral("管理员"), QStringLiteral("admin"), QStringLiteral("admin123"));
        boxes->clear();
        const qint64 checks = passwords::verifyCount();
        vt::click(loginButton());
        QCOMPARE(boxes->texts(), QStringList{waitMessage(1)});
        QCOMPARE(passwords::verifyCount(), checks);
        QVERIFY(login->isVisible());
        QVERIFY(vt::user().id.isEmpty());
        QCOMPARE(failuresOf(QStringLiteral("Manager"), QStringLiteral("admin")), 5);  // a refused attempt is not counted

        // The same account number of another role is not held up.
        fill(QStringLiteral("学生"), QStringLiteral("admin"), QStringLiteral("guess"));
        boxes->clear();
        vt::click(loginButton());
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("账户或密码错误，请检查……!")});

        QTest::qWait(1100);
        fill(QStringLiteral("管理员"), QStringLiteral("admin"), QStringLiteral("guess"));
        boxes->clear();
        vt::click(loginButton());
        vt::click(loginButton());
        QCOMPARE(boxes->texts(), (QStringList{QStringLiteral("账户或密码错误，请检查……!"), waitMessage(2)}));
        QCOMPARE(failuresOf(QStringLiteral("Manager"), QStringLiteral("admin")), 6);

        QTest::qWait(2100);
        passwordField()->setText(QStringLiteral("admin123"));
        boxes->clear();
        vt::click(loginButton());
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("登录成功!")});
        QCOMPARE(db->count(QStringLiteral("SELECT COUNT(*) FROM VOQ_LoginFailures WHERE Lrole='Manager'")), 0);
    }

    // The wait doubles with every further failure, up to 30 seconds.
    void waitDoublesUpToThirtySeconds_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<int>("seconds");
        QTest::newRow("4: none yet") << 4 << 0;
        QTest::newRow("7") << 7 << 4;
        QTest::newRow("9") << 9 << 16;
        QTest::newRow("10: capped") << 10 << 30;
        QTest::newRow("1000: capped") << 1000 << 30;
    }
    void waitDoublesUpToThirtySeconds()
    {
        QFETCH(int, failures);
        QFETCH(int, seconds);
        fill(QStringLiteral("教师"), QStringLiteral("1001"), QStringLiteral("guess"));
        vt::click(loginButton());  // the row, with the time of this failure
        // Changes the count and keeps the time of the real failure, so high counts need no long
        // series of attempts. No WHERE is needed, as the fresh database holds the one row just
        // made.
        db->exec(QStringLiteral("UPDATE VOQ_LoginFailures SET Lfailures=:a"), {failures});
        passwordField()->setText(QStringLiteral("123456"));
        boxes->clear();
        // Uses the right password, so four failures, which ask for no wait, end in a login, while
        // the other rows must show the full wait.
        vt::click(loginButton());
        QCOMPARE(boxes->texts(), QStringList{seconds > 0 ? waitMessage(seconds) : QStringLiteral("登录成功!")});
    }

    // Without a row in VOQ_Users the teacher still gets in, but with empty permissions. The main
    // frame must read the missing text as no permission at all, not as no restriction.
    void missingRoleRowDisablesEveryCommand()
    {
        db->exec(QStringLiteral("DELETE FROM VOQ_Users WHERE Usertype='Teacher'"));
        fill(QStringLiteral("教师"), QStringLiteral("1001"), QStringLiteral("123456"));
        vt::click(loginButton());
        QCOMPARE(vt::user().permissions, QString());
        auto *frame = vt::topLevel<MainFrame>();
        QVERIFY(frame);
        // Positions count from 1 up to and including kCommandCount. The failure text is the
        // position of the command that was enabled.
        for (int p = 1; p <= kCommandCount; ++p)
            QVERIFY2(!frame->command(commandAt(p))->isEnabled(), qPrintable(QString::number(p)));
    }

    void spaceKeyInPasswordIsRefused()
    {
        passwordField()->setFocus();
        // Real key events pass through the field's key filter, which setText in fill goes around.
        // The space brings a message, and the letters typed before it stay.
        QTest::keyClicks(passwordField(), QStringLiteral("ab"));
        QTest::keyClick(passwordField(), Qt::Key_Space);
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("密码不能为空格!")});
        QCOMPARE(passwordField()->text(), QStringLiteral("ab"));
    }

    void enterInPasswordLogsInButNotInAccount()
    {
        fill(QStringLiteral("学生"), QStringLiteral("2006010101"), QStringLiteral("s3cret"));
        // All three inputs are valid here, so a login started from the account field would succeed
        // and show a box. An empty script shows that the key did nothing.
        QTest::keyClick(accountField(), Qt::Key_Return);
        QVERIFY(boxes->shown().isEmpty());
        QVERIFY(login->isVisible());
        QTest::keyClick(passwordField(), Qt::Key_Return);
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("登录成功!")});
        QVERIFY(!login->isVisible());
    }

    void resetEmptiesAndFocusesAccount()
    {
        fill(QStringLiteral("教师"), QStringLiteral("1001"), QStringLiteral("x"));
        vt::click(resetButton());
        QCOMPARE(roleBox()->currentIndex(), 0);
        QVERIFY(accountField()->text().isEmpty());
        QVERIFY(passwordField()->text().isEmpty());
        QCOMPARE(login->focusWidget(), accountField());
    }

    void closingAsksAndNoKeepsWindow()
    {
        // The answer has to be set before close(), because the question is asked while close() is
        // still running.
        boxes->answer(QMessageBox::No);
        login->close();
        QCOMPARE(boxes->last(), QStringLiteral("确认要退出本系统吗?"));
        QCOMPARE(boxes->shown().last().defaultButton, QMessageBox::No);
        QVERIFY(login->isVisible());
        // A refused close must leave the window fully opaque as well as visible.
        QCOMPARE(login->windowOpacity(), 1.0);
        boxes->answer(QMessageBox::Yes);
        login->close();
        QVERIFY(!login->isVisible());
    }

    void databaseDownThenUp()
    {
        // A database that cannot be reached: the general error report, the
        // window stays; once it is back the next attempt succeeds.
        DatabaseSettings broken = db->settings();
        if (vt::onPostgres())
            broken.port = 1;  // nothing listens there
        else
            broken.path += QStringLiteral(".missing");
        Connection::instance().configure(broken);
        fill(QStringLiteral("学生"), QStringLiteral("2006010101"), QStringLiteral("s3cret"));
        vt::click(loginButton());
        QCOMPARE(boxes->shown().size(), 1);
        QCOMPARE(boxes->shown().first().icon, QMessageBox::Critical);
        QCOMPARE(boxes->shown().first().title, QStringLiteral("Varnelo"));
        QVERIFY(boxes->last().endsWith(QLatin1Char('.')));
        QVERIFY(login->isVisible());
        // Role, account and password are still filled in after the error, so another click makes a
        // complete attempt. The error stays in the script, which is why the success is read with
        // last().
        Connection::instance().configure(db->settings());
        vt::click(loginButton());
        QCOMPARE(boxes->last(), QStringLiteral("登录成功!"));
    }

    void staticTexts()
    {
        QCOMPARE(login->windowTitle(), QStringLiteral("Varnelo—登陆"));
        QCOMPARE(login->size(), QSize(470, 344));
        QCOMPARE(roleBox()->currentText(), QStringLiteral("――用户类型――"));
        // Only the beginnings are compared, since the text after them may change, as the time
        // does.
        QVERIFY(statusPanel(1)->text().startsWith(QStringLiteral("当前时间：")));
        QVERIFY(statusPanel(2)->text().startsWith(QStringLiteral("版本号：1.0.0")));
    }

    // Tab goes round the account, the password and the two buttons; the role
    // box is no tab stop.
    void tabSkipsTheRoleBox()
    {
        QVERIFY(QTest::qWaitForWindowActive(login));
        accountField()->setFocus();
        QStringList visited;
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, (QStringList{QStringLiteral("logpassword"), QStringLiteral("btnlogin"), QStringLiteral("Button5"),
                                       QStringLiteral("logname"), QStringLiteral("logpassword")}));
    }

    // A login with the keyboard alone: Alt+T into the role box, an arrow key
    // for the role, Tab to the account and the password, Enter.
    void keyboardAloneLogsIn()
    {
        QVERIFY(QTest::qWaitForWindowActive(login));
        QTest::keyClick(accountField(), Qt::Key_T, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), roleBox());
        QTest::keyClick(roleBox(), Qt::Key_Down);
        QCOMPARE(roleBox()->currentText(), QStringLiteral("学生"));
        QTest::keyClick(roleBox(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), accountField());
        QTest::keyClicks(accountField(), QStringLiteral("2006010101"));
        QTest::keyClick(accountField(), Qt::Key_Tab);
        QTest::keyClicks(passwordField(), QStringLiteral("s3cret"));
        QTest::keyClick(passwordField(), Qt::Key_Return);
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("登录成功!")});
        QCOMPARE(vt::user().id, QStringLiteral("2006010101"));
    }

    // Up and Down in the account box choose the role above or below (as in the
    // role box: no wrapping at either end) and leave the focus and the typed
    // account where they are.
    void arrowKeysInTheAccountBoxChooseTheRole()
    {
        QVERIFY(QTest::qWaitForWindowActive(login));
        vt::typeText(accountField(), QStringLiteral("1001"));
        QStringList shown;
        for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) {
            QTest::keyClick(accountField(), key);
            shown << roleBox()->currentText();
        }
        QCOMPARE(shown, (QStringList{QStringLiteral("――用户类型――"), QStringLiteral("学生"), QStringLiteral("教师"),
                                     QStringLiteral("管理员"), QStringLiteral("管理员"), QStringLiteral("管理员"),
                                     QStringLiteral("教师")}));
        QCOMPARE(QApplication::focusWidget(), accountField());
        QCOMPARE(accountField()->text(), QStringLiteral("1001"));
        vt::typeText(passwordField(), QStringLiteral("123456"));
        QTest::keyClick(passwordField(), Qt::Key_Return);
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("登录成功!")});
        QCOMPARE(vt::user().roleCode(), QStringLiteral("Teacher"));
    }

    // The role box shows that it has the focus, whether it came by a click or
    // by Alt+T, and looks as before once the focus has left.
    void roleBoxShowsItsFocus()
    {
        QVERIFY(QTest::qWaitForWindowActive(login));
        accountField()->setFocus();
        const QRect around = QRect(roleBox()->mapTo(login, QPoint(0, 0)), roleBox()->size()).adjusted(-4, -4, 4, 4);
        const QImage unfocused = login->grab(around).toImage();
        QTest::mouseClick(roleBox(), Qt::LeftButton);
        QTRY_VERIFY(roleBox()->view()->isVisible());
        QTest::keyClick(roleBox()->view(), Qt::Key_Down);
        QTest::keyClick(roleBox()->view(), Qt::Key_Return);
        QTRY_VERIFY(!roleBox()->view()->isVisible());
        QCOMPARE(roleBox()->currentText(), QStringLiteral("学生"));
        QVERIFY(roleBox()->hasFocus());
        vt::chooseItem(roleBox(), QStringLiteral("――用户类型――"));  // the same text as before: only the focus differs
        QVERIFY(login->grab(around).toImage() != unfocused);
        accountField()->setFocus();
        QCOMPARE(login->grab(around).toImage(), unfocused);
        QTest::keyClick(accountField(), Qt::Key_T, Qt::AltModifier);
        QVERIFY(roleBox()->hasFocus());
        QVERIFY(login->grab(around).toImage() != unfocused);
        QTest::keyClick(roleBox(), Qt::Key_Tab);
        QCOMPARE(login->grab(around).toImage(), unfocused);
    }
};

// Generates main() with a QApplication. The class has Q_OBJECT inside a .cpp file, so the moc
// output is included after it.
QTEST_MAIN(TestLogin)
#include "tst_login.moc"
