// Server faults: a server that cannot be reached at login, a session that
// ends under a working window (server restart, dropped link), and a session
// that ends just before a write. The user gets the general error report (for
// a lost session it says so in the program's words: the connection will be
// opened again at the next action), no statement is half-written, the window
// stays usable and the next try works without restarting the program. The server's own session ending is played
// by a second connection ending ours.
#include "data/passwords.h"
#include "grades/rosterwindow.h"
#include "records/studentrecordswindow.h"
#include "records/teacherrecordswindow.h"
#include "records/changepassworddialog.h"
#include "selection/compulsoryselectionwindow.h"
#include "selection/limitedelectivewindow.h"
#include "shell/loginwindow.h"
#include "shell/mainframe.h"
#include "shell/navigation.h"
#include "support/dbsuite.h"
#include "support/pages/changepasswordpage.h"
#include "support/pages/loginpage.h"
#include "support/pages/rosterpage.h"
#include "support/reliability.h"
#include "support/school.h"

using namespace varnelo;
using seed::Me;

class TestFaults : public vt::DbSuite {
    Q_OBJECT

    std::unique_ptr<rel::Desk2> desk2;

    // The last box was the general error report, and the only box since the last clear.
    void expectGeneralErrorReport()
    {
        QCOMPARE(boxes->shown().size(), 1);
        const MessageRequest &box = boxes->shown().first();
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.title, QStringLiteral("Varnelo"));
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY(!box.text.isEmpty());
    }

    // The general error report of a lost session, and the only box since the
    // last clear: the program's words first, then the server's text.
    void expectConnectionLostReport()
    {
        expectGeneralErrorReport();
        QVERIFY2(rel::isConnectionLostReport(boxes->shown().first()), qPrintable(boxes->last()));
    }

    static LoginWindow *openLogin()
    {
        auto *login = new LoginWindow;
        login->show();
        return login;
    }
    static QPushButton *loginButton(LoginWindow *login)
    {
        return login->findChild<QPushButton *>(QStringLiteral("btnlogin"));
    }

private slots:
    void initTestCase()
    {
        vt::initTestProcess();
        if (!vt::onPostgres())
            QSKIP("server faults need a database server");
    }

    void init()
    {
        openDatabase();
        seed::school(*db);
        desk2 = std::make_unique<rel::Desk2>(db->settings());
    }

    void cleanup()
    {
        vt::closeAllWindows();
        desk2.reset();
        closeDatabase();
    }

    // The server is not there at the first login: the general error report,
    // which names no connection secret; once it is back, the next attempt of
    // the same window succeeds.
    void serverDownAtLoginThenBack()
    {
        DatabaseSettings settings = db->settings();
        settings.password = rel::connectionSecret(*db);
        DatabaseSettings down = settings;
        down.port = 1;  // nothing listens there
        connection().configure(down);
        LoginWindow *login = openLogin();
        vt::LoginPage{login}.logIn(QStringLiteral("学生"), Me, QStringLiteral("123456"));
        expectGeneralErrorReport();
        QVERIFY(!boxes->last().contains(rel::connectionSecret(*db)));
        QVERIFY2(!rel::isConnectionLostReport(boxes->shown().first()), "no connection was there to lose");
        QVERIFY(login->isVisible());
        QVERIFY(vt::user().id.isEmpty());

        connection().configure(settings);
        boxes->clear();
        vt::click(loginButton(login));
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("登录成功!")});
        QCOMPARE(vt::user().id, Me);
    }

    // The session ends while a window is open: the window's next statement
    // reports the error, the one after works.
    void sessionEndsUnderTheLoginWindow()
    {
        LoginWindow *login = openLogin();
        vt::LoginPage{login}.logIn(QStringLiteral("学生"), Me, QStringLiteral("wrong"));
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("账户或密码错误，请检查……!")});
        QVERIFY(rel::killConnection(*desk2));
        boxes->clear();
        vt::click(loginButton(login));
        expectConnectionLostReport();
        QVERIFY(login->isVisible());
        boxes->clear();
        login->findChild<QLineEdit *>(QStringLiteral("logpassword"))->setText(QStringLiteral("123456"));
        vt::click(loginButton(login));
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("登录成功!")});
        QCOMPARE(db->scalar(QStringLiteral("SELECT Userstate FROM VOQ_Users WHERE Usertype='Student'")),
                 QStringLiteral("1"));
    }

    void sessionEndsUnderTheRecordsWindow_data()
    {
        QTest::addColumn<bool>("students");
        QTest::newRow("students") << true;
        QTest::newRow("teachers") << false;
    }

    void sessionEndsUnderTheRecordsWindow()
    {
        QFETCH(bool, students);
        vt::RecordsPage ui = rel::openRecords(students);
        const QString number = students ? seed::Classmate : QStringLiteral("1002");
        const int rows = ui.grid()->model()->rowCount();
        QVERIFY(rel::killConnection(*desk2));
        ui.clickRecord(number);
        expectConnectionLostReport();
        QVERIFY(ui.window()->isVisible());
        QCOMPARE(ui.grid()->model()->rowCount(), rows);  // the rows on screen stay
        boxes->clear();
        ui.clickRecord(number);
        QVERIFY(boxes->shown().isEmpty());
        QCOMPARE(ui.numberField()->text(), number);
    }

    // A window opened after the session ended reports at creation, opens all
    // the same, and the next window works.
    void sessionEndsBeforeAWindowOpens()
    {
        seed::loginAsMe();
        connection().database();
        QVERIFY(rel::killConnection(*desk2));
        QPointer<QWidget> first = openWindow(WindowKind::StudentHome, true, 1);
        expectConnectionLostReport();
        QVERIFY(first && first->isVisible());
        QCOMPARE(first->findChild<QLineEdit *>(QStringLiteral("DBEdit1"))->text(), QString());
        first->close();
        vt::settle();
        boxes->clear();
        QWidget *second = openWindow(WindowKind::StudentHome, true, 1);
        QVERIFY(boxes->shown().isEmpty());
        QCOMPARE(second->findChild<QLineEdit *>(QStringLiteral("DBEdit1"))->text(), Me);
    }

    // The records window sends its count ahead before it builds itself; after
    // the session ended that count meets it first: one report, the window
    // opens, and the next one counts every record.
    void sessionEndsBeforeTheRecordsWindowOpens()
    {
        vt::RecordsPage first = rel::openRecords(true);
        const int rows = first.grid()->model()->rowCount();
        QVERIFY(rows > 0);
        first.window()->close();
        vt::settle();
        QVERIFY(rel::killConnection(*desk2));
        boxes->clear();
        vt::RecordsPage failed = rel::openRecords(true);
        expectConnectionLostReport();
        QVERIFY(failed.window()->isVisible());
        failed.window()->close();
        vt::settle();
        boxes->clear();
        vt::RecordsPage again = rel::openRecords(true);
        QVERIFY(boxes->shown().isEmpty());
        QCOMPARE(again.grid()->model()->rowCount(), rows);
    }

    // The session ends under the main frame (a server restart): 用户注销 from
    // the menu still ends the session on the desk (the frame and the user's
    // windows close, the record is cleared, the login window comes back),
    // then the role's state that could not be reset is reported as a lost
    // connection; the next login connects again.
    void logoutAfterTheSessionEnded()
    {
        LoginWindow *login = openLogin();
        vt::LoginPage{login}.logIn(QStringLiteral("学生"), Me, QStringLiteral("123456"));
        auto *frame = vt::topLevel<MainFrame>();
        QVERIFY(frame);
        frame->show();
        QVERIFY(openWindow(WindowKind::ScoreQuery, false));
        QVERIFY(rel::killConnection(*desk2));
        boxes->clear();
        rel::chooseFromMenus(frame, Command::Logout);
        vt::settle();
        QCOMPARE(boxes->shown().size(), 2);
        QCOMPARE(boxes->texts().first(), QStringLiteral("将注销登录，确定继续？"));
        QVERIFY2(rel::isConnectionLostReport(boxes->shown().at(1)), qPrintable(boxes->last()));
        QVERIFY(!vt::topLevel<MainFrame>());
        QVERIFY(vt::topLevels<ChromeWindow>().isEmpty());
        QVERIFY(login->isVisible());
        QVERIFY(vt::user().id.isEmpty());
        QCOMPARE(db->scalar(QStringLiteral("SELECT Userstate FROM VOQ_Users WHERE Usertype='Student'")),
                 QStringLiteral("1"));  // the reset never reached the server

        boxes->clear();
        vt::LoginPage{login}.logIn(QStringLiteral("学生"), Me, QStringLiteral("123456"));
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("登录成功!")});
    }

    // The session ends just before a window's write: the write does not
    // happen, the user is told, and pressing the same button again writes it
    // once.
    void sessionEndsJustBeforeAWrite_data()
    {
        QTest::addColumn<QString>("write");
        QTest::newRow("student added") << "student added";
        QTest::newRow("teacher added") << "teacher added";
        QTest::newRow("student changed") << "student changed";
        QTest::newRow("teacher changed") << "teacher changed";
        QTest::newRow("student deleted") << "student deleted";
        QTest::newRow("limited elective chosen") << "limited elective chosen";
        QTest::newRow("compulsory teacher chosen") << "compulsory teacher chosen";
        QTest::newRow("password changed") << "password changed";
        QTest::newRow("grade entered") << "grade entered";
    }

    void sessionEndsJustBeforeAWrite()
    {
        QFETCH(QString, write);
        rel::StatementLog log;
        bool killed = false;
        auto killBefore = [&](const QString &pattern) {
            log.before(pattern, [&] { killed = rel::killConnection(*desk2); });
        };

        // Prepares the window up to the write, and says how to press the
        // button again; the boxes the first press shows are checked below.
        std::function<void()> press;
        QString table;
        QString key;
        QStringList expectedFirst;   // boxes of the failed attempt, the report of the lost connection as "!"
        QStringList expectedSecond;  // boxes of the retry
        std::function<bool()> written;
        QStringList alsoWritten;  // another table's row the write adds: table, part of the row

        if (write == QLatin1String("student added") || write == QLatin1String("teacher added")) {
            const bool students = write.startsWith(QLatin1String("student"));
            vt::RecordsPage ui = rel::openRecords(students);
            table = ui.table();
            key = students ? QStringLiteral("2008030101") : QStringLiteral("4001");
            vt::click(ui.newButton());
            ui.fillNew(key, QStringLiteral("陈明"));
            killBefore(QStringLiteral("^insert into %1").arg(table));
            press = [ui] { vt::click(ui.addButton()); };
            // Adding catches its own failures and says so in its own words.
            expectedFirst = {QStringLiteral("确认添加？"), QStringLiteral("查找过程出错!")};
            expectedSecond = {QStringLiteral("确认添加？"),
                              students ? QStringLiteral("添加学生成功!") : QStringLiteral("添加教师成功!")};
            written = [this, ui, key] {
                return db->count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2=:a").arg(ui.table(), ui.key()), {key})
                       == 1;
            };
        } else if (write == QLatin1String("student changed") || write == QLatin1String("teacher changed")) {
            const bool students = write.startsWith(QLatin1String("student"));
            vt::RecordsPage ui = rel::openRecords(students);
            table = ui.table();
            key = students ? seed::Classmate : QStringLiteral("1002");
            ui.clickRecord(key);
            vt::click(ui.modifyButton());
            vt::paste(ui.nameField(), QStringLiteral("新名字"));
            killBefore(QStringLiteral("^update %1").arg(table));
            press = [ui] { vt::click(ui.saveButton()); };
            expectedFirst = {QStringLiteral("确认修改？"), QStringLiteral("!")};
            expectedSecond = {QStringLiteral("确认修改？"), QStringLiteral("修改成功!")};
            const QString name = students ? QStringLiteral("Sname") : QStringLiteral("Tname");
            written = [this, ui, key, name] {
                return db->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3=:a").arg(name, ui.table(), ui.key()), {key})
                       == QStringLiteral("新名字");
            };
        } else if (write == QLatin1String("student deleted")) {
            vt::RecordsPage ui = rel::openRecords(true);
            table = ui.table();
            key = seed::Linguist;
            ui.clickRecord(key);
            killBefore(QStringLiteral("^delete from VOQ_Students"));
            press = [ui] { vt::click(ui.deleteButton()); };
            expectedFirst = {QStringLiteral("确认删除该学生（2006020101 王芳）所有信息？"), QStringLiteral("!")};
            expectedSecond = {QStringLiteral("确认删除该学生（2006020101 王芳）所有信息？"), QStringLiteral("删除成功！")};
            written = [this] { return db->count(QStringLiteral("SELECT COUNT(*) FROM VOQ_Students WHERE Sno=:a"), {seed::Linguist}) == 0; };
        } else if (write == QLatin1String("limited elective chosen")) {
            seed::loginAsMe();
            vt::SelectionPage ui{openWindow(WindowKind::Limited, true)};
            table = QStringLiteral("VOQ_Reports");
            key = Me;
            ui.pressOk();
            ui.clickOffering(QStringLiteral("软件测试"), QStringLiteral("赵强"));
            killBefore(QStringLiteral("^insert into VOQ_Reports"));
            press = [ui] { ui.choose(); };
            expectedFirst = {QStringLiteral("!")};
            expectedSecond = {};
            written = [this] { return seed::rowsOf(*db, Me) == QStringList{QStringLiteral("C201|1002|赵强|R2|二教B202|2008/2009|1||1")}; };
        } else if (write == QLatin1String("compulsory teacher chosen")) {
            seed::loginAsMe();
            vt::SelectionPage ui{openWindow(WindowKind::Compulsory, true)};
            table = QStringLiteral("VOQ_Reports");
            key = Me;
            ui.pressOk();
            vt::SelectionPage::clickRow(ui.courses(), QStringLiteral("高等数学"));
            vt::SelectionPage::clickRow(ui.offerings(), QStringLiteral("赵强"), 1);
            killBefore(QStringLiteral("^update VOQ_Reports"));
            press = [ui] { ui.choose(); };
            expectedFirst = {QStringLiteral("!")};
            expectedSecond = {};
            written = [this] {
                return seed::rowsOf(*db, Me).contains(QStringLiteral("C101|1002|赵强|R2|二教B202|2008/2009|1||1"));
            };
        } else if (write == QLatin1String("grade entered")) {
            vt::addEnrolment(*db, {Me, "C101", "2008/2009", 1, "1001", "李娜", "R1", "一教A101"});
            vt::setUser(QStringLiteral("Teacher"), QStringLiteral("1001"), QStringLiteral("李娜"));
            vt::RosterPage ui{openWindow(WindowKind::Roster, true)};
            table = QStringLiteral("VOQ_Reports");
            key = Me;
            ui.listRoster();
            ui.clickStudent(Me);
            vt::typeText(ui.scoreField(), QStringLiteral("88"));
            killBefore(QStringLiteral("^update VOQ_Reports"));
            press = [ui] { vt::click(ui.enterButton()); };
            expectedFirst = {QStringLiteral("!")};
            expectedSecond = {QStringLiteral("学生成绩录入成功！")};
            written = [this] {
                return db->scalar(QStringLiteral("SELECT Sscore FROM VOQ_Reports WHERE Sno=:a AND Cno='C101'"), {Me})
                       == QStringLiteral("88");
            };
            // The grade's history row, written with it.
            alsoWritten = {QStringLiteral("VOQ_ScoreHistory"),
                           QStringLiteral("|%1|C101|2008/2009|1|1||88|Teacher|1001|").arg(Me)};
        } else {
            vt::setUser(QStringLiteral("Student"), Me, QStringLiteral("张伟"));
            auto *dialog = qobject_cast<ChangePasswordDialog *>(openWindow(WindowKind::ChangePassword, true));
            QVERIFY(dialog);
            table = QStringLiteral("VOQ_Students");
            key = Me;
            const vt::ChangePasswordPage page{dialog};
            page.fill(QStringLiteral("123456"), QStringLiteral("n3w"), QStringLiteral("n3w"));
            killBefore(QStringLiteral("^update VOQ_Students"));
            press = [page] { vt::click(page.changeButton()); };
            expectedFirst = {QStringLiteral("确认修改密码?"), QStringLiteral("!")};
            expectedSecond = {QStringLiteral("确认修改密码?"), QStringLiteral("密码修改成功！")};
            written = [this] {
                return passwords::verify(QStringLiteral("n3w"),
                                         db->scalar(QStringLiteral("SELECT Spassword FROM VOQ_Students WHERE Sno=:a"), {Me}));
            };
        }
        if (QTest::currentTestFailed())
            return;

        const rel::Snapshot before = rel::snapshot(*db);
        boxes->clear();
        press();
        QVERIFY(killed);
        QStringList first = boxes->texts();
        for (int i = 0; i < boxes->shown().size(); ++i)
            if (rel::isConnectionLostReport(boxes->shown().at(i)))
                first[i] = QStringLiteral("!");
        QCOMPARE(first, expectedFirst);
        // Nothing at all was written.
        QCOMPARE(rel::changes(before, rel::snapshot(*db)), QStringList());
        QVERIFY(!written());

        // The same window, the same button: written once, nothing else changed.
        boxes->clear();
        press();
        QCOMPARE(boxes->texts(), expectedSecond);
        QVERIFY(written());
        QStringList others = rel::changesBesides(rel::changes(before, rel::snapshot(*db)), table, key);
        if (!alsoWritten.isEmpty()) {
            QCOMPARE(others.size(), 1);
            QVERIFY2(others.first().startsWith(QStringLiteral("+%1: ").arg(alsoWritten.first()))
                         && others.first().contains(alsoWritten.last()),
                     qPrintable(others.first()));
            others.clear();
        }
        QCOMPARE(others, QStringList());
    }

    // The compulsory window enrols course by course at opening. A session
    // that ends between two of those inserts leaves the first in place (each
    // statement stands on its own) and the window says so; the next term
    // choice enrols the rest, and no course twice.
    void sessionEndsDuringAutomaticEnrolment()
    {
        seed::loginAsMe();
        rel::StatementLog log;
        bool killed = false;
        log.before(QStringLiteral("^insert into VOQ_Reports"), [&] { killed = rel::killConnection(*desk2); }, 2);
        vt::SelectionPage ui{openWindow(WindowKind::Compulsory, true)};
        QVERIFY(killed);
        expectConnectionLostReport();
        QVERIFY(ui.window()->isVisible());
        QCOMPARE(seed::rowsOf(*db, Me).size(), 1);

        boxes->clear();
        ui.chooseTerm(QStringLiteral("2008/2009(1)"));
        QVERIFY(boxes->shown().isEmpty());
        QCOMPARE(seed::rowsOf(*db, Me),
                 (QStringList{"C101|||||2008/2009|1||1", "C102|||||2008/2009|1||1", "C103|||||2008/2009|1||1"}));
        ui.pressOk();
        QCOMPARE(seed::sorted(ui.courseNames()), seed::sorted({"高等数学", "数据结构", "大学英语"}));
    }
};

QTEST_MAIN(TestFaults)
#include "tst_reliability_faults.moc"
