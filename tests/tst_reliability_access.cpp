// Access: students and teachers cannot reach a statement that writes student
// or teacher records, whatever their permission string and whatever controls
// are forced open; a logged-out desk keeps no window of the previous user;
// no password, hash or connection secret reaches a window, a message box or
// the program's standard output and error (the program here is this test
// started again with --login-run, going through the real start-up and login);
// the program reaches the database its settings file names, and no other.
#include "data/passwords.h"
#include "grades/rosterwindow.h"
#include "records/changepassworddialog.h"
#include "shell/loginwindow.h"
#include "shell/mainframe.h"
#include "shell/navigation.h"
#include "app/startup.h"
#include "support/dbsuite.h"
#include "support/files.h"
#include "support/pages/changepasswordpage.h"
#include "support/pages/loginpage.h"
#include "support/pages/rosterpage.h"
#include "support/programs.h"
#include "support/reliability.h"
#include "support/school.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <sodium.h>

using namespace varnelo;
using seed::Me;

namespace {

const QString kStudentPassword = QStringLiteral("Stu-pw-4471");
const QString kTeacherPassword = QStringLiteral("Tea-pw-8812");
const QString kManagerPassword = QStringLiteral("Man-pw-2390");

// Logs in at the desk's login window (made when there is none yet).
LoginWindow *loginAs(const QString &role, const QString &account, const QString &password)
{
    LoginWindow *login = LoginWindow::instance() ? LoginWindow::instance() : new LoginWindow;
    login->show();
    vt::LoginPage{login}.logIn(role, account, password);
    return login;
}

// The child: the program's start-up as main() does it, with the settings of
// XDG_CONFIG_HOME; in its event loop a wrong login, the right one, then
// 系统退出 from the main frame. Boxes are answered and printed, so that their
// texts are checked with the rest of the output.
int loginRun(int argc, char **argv)
{
    QApplication app(argc, argv);
    initialiseApplication(app);
    connection();
    LoginWindow login;
    login.show();
    setMessageHandler([](const MessageRequest &r) {
        std::printf("box: %s | %s\n", qPrintable(r.title), qPrintable(r.text));
        std::fflush(stdout);
        return (r.buttons & QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    });
    const QString account = QString::fromLocal8Bit(argv[2]);
    const QString password = QString::fromLocal8Bit(argv[3]);
    QTimer::singleShot(0, &login, [&] {
        auto *role = login.findChild<QComboBox *>(QStringLiteral("logtype"));
        role->setCurrentIndex(role->findText(QStringLiteral("学生")));
        login.findChild<QLineEdit *>(QStringLiteral("logname"))->setText(account);
        auto *typed = login.findChild<QLineEdit *>(QStringLiteral("logpassword"));
        auto *button = login.findChild<QPushButton *>(QStringLiteral("btnlogin"));
        typed->setText(password + QStringLiteral("-wrong"));
        button->click();
        typed->setText(password);
        button->click();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *frame = qobject_cast<MainFrame *>(w))
                frame->command(Command::Exit)->trigger();  // 系统退出
        if (!programExiting())
            exitProgram();
    });
    return app.exec();
}

}  // namespace

class TestAccess : public vt::DbSuite {
    Q_OBJECT


    // The passwords, every stored password value and the connection secret.
    QStringList secrets()
    {
        QStringList s{rel::connectionSecret(*db), kStudentPassword, kTeacherPassword, kManagerPassword, QStringLiteral("$argon2")};
        for (const QString &q : {QStringLiteral("SELECT Spassword FROM VOQ_Students"),
                                 QStringLiteral("SELECT Tpassword FROM VOQ_Teachers"),
                                 QStringLiteral("SELECT Mpassword FROM VOQ_Managers")})
            for (const QString &stored : db->rows(q))
                s << stored << stored.section(QLatin1Char('$'), -1);  // the whole value and its hash part
        return s;
    }

    void expectNoSecretShown(const QString &where)
    {
        const QStringList found = rel::leaks(rel::shownTextsOfAllWindows() + boxes->texts(), secrets());
        QVERIFY2(found.isEmpty(), qPrintable(where + QStringLiteral(": ") + found.join(QStringLiteral("; "))));
    }

    // Starts the program (this test again, with --login-run) in that
    // environment, and collects what it printed.
    static void runTheProgram(const QMap<QString, QString> &environment, QString &out, QString &err)
    {
        vt::ProgramStart start;
        start.environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        start.environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=true"));
        for (auto i = environment.begin(); i != environment.end(); ++i)
            start.environment.insert(i.key(), i.value());
        const vt::ProgramRun program =
            vt::runProgram(QCoreApplication::applicationFilePath(), {QStringLiteral("--login-run"), Me, kStudentPassword}, start);
        out = program.out;
        err = program.err;
        QVERIFY2(program.finished, qPrintable(out + err));
    }

    QStringList recordRows()
    {
        return db->rows(QStringLiteral("SELECT * FROM VOQ_Students ORDER BY Sno"))
               + db->rows(QStringLiteral("SELECT * FROM VOQ_Teachers ORDER BY Tno"));
    }

private slots:
    void initTestCase() { vt::initTestProcess(); }

    void init()
    {
        openDatabase();
        seed::school(*db);
        db->exec(QStringLiteral("UPDATE VOQ_Students SET Spassword=:a WHERE Sno=:b"), {passwords::hash(kStudentPassword), Me});
        db->exec(QStringLiteral("UPDATE VOQ_Teachers SET Tpassword=:a WHERE Tno='1001'"), {passwords::hash(kTeacherPassword)});
        db->addManager(QStringLiteral("admin"), QStringLiteral("王强"), kManagerPassword);
        // The connection password is in the settings as a site with a server
        // login would have it (the test server does not ask for it).
        DatabaseSettings s = db->settings();
        s.password = rel::connectionSecret(*db);
        connection().configure(s);
    }

    void cleanup()
    {
        passwords::setCost({crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN});
        closeDatabase();
    }

    // --- writes of records ---

    void recordsStayReadOnlyWhateverIsForced_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<Command>("command");
        QTest::newRow("student, students' records") << "学生" << Command::AllStudents;
        QTest::newRow("student, teachers' records") << "学生" << Command::AllTeachers;
        QTest::newRow("teacher, students' records") << "教师" << Command::AllStudents;
        QTest::newRow("teacher, teachers' records") << "教师" << Command::AllTeachers;
    }

    // Logged in with every command allowed, the user opens a records window
    // from the menu, forces every control and popup item open, fills a
    // complete record and presses everything: no statement that writes
    // VOQ_Students or VOQ_Teachers runs, and their rows stay.
    void recordsStayReadOnlyWhateverIsForced()
    {
        QFETCH(QString, role);
        QFETCH(Command, command);
        const bool student = role == QStringLiteral("学生");
        loginAs(role, student ? Me : QStringLiteral("1001"), student ? kStudentPassword : kTeacherPassword);
        auto *frame = vt::topLevel<MainFrame>();
        QVERIFY(frame);
        QVERIFY(frame->command(command)->isEnabled());
        boxes->clear();
        const QStringList before = recordRows();
        rel::StatementLog log;
        frame->command(command)->trigger();
        vt::RecordsPage ui{QApplication::activeModalWidget()};
        QVERIFY(ui.window());
        QCOMPARE(ui.student(), command == Command::AllStudents);
        ui.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(ui.window()));

        auto forceOpen = [&] {
            for (QWidget *w : ui.window()->findChildren<QWidget *>()) {
                w->setEnabled(true);
                if (w->isHidden() && w->parentWidget() && w->parentWidget()->objectName() == QLatin1String("GroupBox2"))
                    w->show();
            }
            for (QAction *a : ui.window()->findChildren<QAction *>())
                a->setEnabled(true);
        };
        const QString existing = ui.student() ? seed::Classmate : QStringLiteral("1002");
        forceOpen();
        ui.clickRecord(existing);
        forceOpen();
        vt::click(ui.newButton());
        forceOpen();
        ui.fillNew(ui.student() ? QStringLiteral("2008030101") : QStringLiteral("4001"), QStringLiteral("陈明"));
        vt::click(ui.addButton());
        forceOpen();
        ui.clickRecord(existing);
        forceOpen();
        ui.modifyAction()->trigger();
        forceOpen();
        vt::click(ui.modifyButton());
        forceOpen();
        vt::paste(ui.nameField(), QStringLiteral("新名字"));
        vt::paste(ui.passwordField(), QStringLiteral("newpw"));
        vt::click(ui.saveButton());
        forceOpen();
        ui.deleteAction()->trigger();
        forceOpen();
        vt::click(ui.deleteButton());

        QCOMPARE(log.writesTo({QStringLiteral("VOQ_Students"), QStringLiteral("VOQ_Teachers")}), QStringList());
        QCOMPARE(recordRows(), before);
        for (const QString &text : boxes->texts())
            QVERIFY2(!text.contains(QStringLiteral("成功")), qPrintable(text));
    }

    // --- grades ---

    QStringList reportRows()
    {
        return db->rows(QStringLiteral("SELECT Sno, Cno, Tno, Cyear, Csemester, Sscore, Spassed FROM VOQ_Reports "
                                       "ORDER BY Sno, Cno, Cyear, Csemester, Spassed"));
    }

    // The grade update names the teacher: a row that passed to another
    // teacher after it was listed (the student chose again) is not written,
    // and the teacher is told.
    void teacherCannotGradeARowOfAnotherTeacher()
    {
        vt::addEnrolment(*db, {Me, "C101", "2008/2009", 1, "1001", "李娜", "R1", "一教A101"});
        loginAs(QStringLiteral("教师"), QStringLiteral("1001"), kTeacherPassword);
        vt::topLevel<MainFrame>()->command(Command::Roster)->trigger();
        vt::RosterPage ui{QApplication::activeModalWidget()};
        QVERIFY(qobject_cast<RosterWindow *>(ui.window()));
        ui.listRoster();
        ui.clickStudent(Me);
        vt::typeText(ui.scoreField(), QStringLiteral("99"));
        db->exec(QStringLiteral("UPDATE VOQ_Reports SET Tno='1002', Tname='赵强' WHERE Sno=:a AND Cno='C101'"), {Me});
        const QStringList before = reportRows();
        boxes->clear();
        rel::StatementLog log;
        vt::click(ui.enterButton());
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("学生成绩录入失败，该记录已被修改，请重新查询！")});
        QCOMPARE(reportRows(), before);
        // And the roster no longer lists the row.
        ui.listRoster();
        QVERIFY(!ui.studentNumbers().contains(Me));
    }

    // The grade entry, forced open before any student is loaded, writes nothing.
    void forcedGradeEntryWithoutALoadedRowWritesNothing()
    {
        vt::addEnrolment(*db, {Me, "C101", "2008/2009", 1, "1001", "李娜", "R1", "一教A101"});
        loginAs(QStringLiteral("教师"), QStringLiteral("1001"), kTeacherPassword);
        vt::topLevel<MainFrame>()->command(Command::Roster)->trigger();
        vt::RosterPage ui{QApplication::activeModalWidget()};
        ui.listRoster();
        const QStringList before = reportRows();
        ui.scoreField()->setEnabled(true);
        ui.enterButton()->setEnabled(true);
        vt::typeText(ui.scoreField(), QStringLiteral("99"));
        vt::click(ui.enterButton());
        QCOMPARE(reportRows(), before);
    }

    // A student whose permission string opens the roster, and whose number
    // happens to be a teacher's number too, grades nothing.
    void studentCannotGradeThroughTheRoster()
    {
        db->addStudent(QStringLiteral("1001"), QStringLiteral("同号"), QStringLiteral("计算机学院"),
                       QStringLiteral("软件工程"), QStringLiteral("2008"), QStringLiteral("2"), QStringLiteral("男"), 20,
                       kStudentPassword);
        vt::addEnrolment(*db, {Me, "C101", "2008/2009", 1, "1001", "李娜", "R1", "一教A101"});
        const QStringList before = reportRows();
        loginAs(QStringLiteral("学生"), QStringLiteral("1001"), kStudentPassword);
        auto *frame = vt::topLevel<MainFrame>();
        QVERIFY(frame && frame->command(Command::Roster)->isEnabled());
        frame->command(Command::Roster)->trigger();
        vt::RosterPage ui{QApplication::activeModalWidget()};
        QVERIFY(qobject_cast<RosterWindow *>(ui.window()));
        ui.listRoster();
        if (ui.studentNumbers().contains(Me)) {
            ui.clickStudent(Me);
            ui.scoreField()->setEnabled(true);
            ui.enterButton()->setEnabled(true);
            vt::typeText(ui.scoreField(), QStringLiteral("99"));
            vt::click(ui.enterButton());
        }
        QCOMPARE(reportRows(), before);
    }

    // --- the permission string and the role ---

    // A window shown on the desk, by its documented name.
    static QWidget *shownWindow(const QString &objectName)
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == objectName && w->isVisible())
                return w;
        return nullptr;
    }

    // A command the role's permission string disables opens its window by no
    // route: not by the disabled menu command, nor by a function panel (the
    // student home's, the hub's), nor by any other opening. The user is told,
    // the window the route started from stays, and nothing is written.
    void disabledCommandOpensNoWindow_data()
    {
        QTest::addColumn<QString>("power");     // the students' permission string
        QTest::addColumn<QString>("from");      // the window the route starts from: Form1 home, Form2 hub, "" none
        QTest::addColumn<QString>("control");   // the panel button clicked there
        QTest::addColumn<WindowKind>("target"); // opened directly when there is no panel button
        QTest::addColumn<QString>("refused");   // the window that must not open
        // Position 6 is 选课系统, 7 查询系统.
        QTest::newRow("student home's 选课系统") << "11111001111111" << "Form1" << "Label21" << WindowKind::Hub << "Form2";
        QTest::newRow("student home's 查询系统") << "11111001111111" << "Form1" << "Image11" << WindowKind::ScoreQuery << "Form6";
        QTest::newRow("hub's 查询系统") << "11111101111111" << "Form2" << "Label4" << WindowKind::ScoreQuery << "Form6";
        QTest::newRow("hub's 信息浏览") << "11100111111111" << "Form2" << "Label20" << WindowKind::StudentHome << "Form1";
        QTest::newRow("compulsory window") << "11111001111111" << "" << "" << WindowKind::Compulsory << "Form7";
        QTest::newRow("students' records") << "11111111110111" << "" << "" << WindowKind::StudentRecords << "Form5";
    }

    void disabledCommandOpensNoWindow()
    {
        QFETCH(QString, power);
        QFETCH(QString, from);
        QFETCH(QString, control);
        QFETCH(WindowKind, target);
        QFETCH(QString, refused);
        db->exec(QStringLiteral("UPDATE VOQ_Users SET Userpower=:a WHERE Usertype='Student'"), {power});
        const QStringList before = reportRows();
        loginAs(QStringLiteral("学生"), Me, kStudentPassword);
        auto *frame = vt::topLevel<MainFrame>();
        QVERIFY(frame);
        boxes->clear();
        QWidget *start = nullptr;
        if (from == QLatin1String("Form1")) {
            frame->command(Command::StudentAccount)->trigger();
            start = shownWindow(from);
        } else if (from == QLatin1String("Form2")) {
            frame->command(Command::CourseSelection)->trigger();
            start = shownWindow(from);
        }
        if (start) {
            QWidget *button = start->findChild<QWidget *>(control);
            QVERIFY2(button, qPrintable(control));
            vt::clickWidget(button);
        } else {
            QVERIFY(from.isEmpty());
            QCOMPARE(openWindow(target, true), nullptr);
        }
        vt::settle();
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("对不起，您没有使用该功能的权限！")});
        QVERIFY(!shownWindow(refused));
        if (!from.isEmpty())
            QCOMPARE(shownWindow(from), start);  // the route's window stays
        QCOMPARE(reportRows(), before);
        // The main frame's menu shows the command disabled, as before.
        const Command command = target == WindowKind::ScoreQuery  ? Command::ScoreQuery
                                : target == WindowKind::StudentRecords ? Command::AllStudents
                                : target == WindowKind::StudentHome    ? Command::StudentInformation
                                                                       : Command::CourseSelection;
        QVERIFY(!frame->command(command)->isEnabled());
    }

    // The selection windows write enrolment rows for a logged-in student only:
    // a teacher or an administrator whose permission string enables 选课系统
    // opens them and reads, but every writing command (the compulsory
    // window's enrolment at opening, 选择, 删除) is refused with a message
    // before any statement writes.
    void selectionWritesOnlyForAStudent_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<WindowKind>("window");
        QTest::addColumn<int>("refusalsAtOpening");
        QTest::newRow("teacher, compulsory") << "Teacher" << WindowKind::Compulsory << 1;
        QTest::newRow("teacher, limited") << "Teacher" << WindowKind::Limited << 0;
        QTest::newRow("teacher, physical education") << "Teacher" << WindowKind::PhysicalEducation << 0;
        QTest::newRow("administrator, compulsory") << "Manager" << WindowKind::Compulsory << 1;
        QTest::newRow("administrator, public") << "Manager" << WindowKind::Public << 0;
    }

    void selectionWritesOnlyForAStudent()
    {
        QFETCH(QString, role);
        QFETCH(WindowKind, window);
        QFETCH(int, refusalsAtOpening);
        // The account number is a student's too: a write would land on Me.
        vt::setUser(role, Me, QStringLiteral("某"));
        const QString refusal = QStringLiteral("只有学生用户才能选课，未做任何修改！");
        const QStringList before = reportRows();
        rel::StatementLog log;
        vt::SelectionPage ui{openWindow(window, true)};
        QVERIFY(ui.window());
        QCOMPARE(boxes->texts(), QStringList(refusalsAtOpening, refusal));
        boxes->clear();
        ui.chooseTerm(QStringLiteral("2008/2009(1)"));
        ui.pressOk();
        for (const QString &command : {QStringLiteral("N9"), QStringLiteral("N7")}) {  // 选择, 删除
            QAction *action = ui.window()->findChild<QAction *>(command);
            QVERIFY2(action, qPrintable(command));
            action->trigger();
        }
        QStringList expected{refusal, refusal};
        if (window == WindowKind::Compulsory)
            expected.prepend(refusal);  // the term choice enrols
        QCOMPARE(boxes->texts(), expected);
        QCOMPARE(log.writesTo({QStringLiteral("VOQ_Reports")}), QStringList());
        QCOMPARE(reportRows(), before);
    }

    // --- logout ---

    // After the logout no window of the student is left, open or hidden, and
    // the next user of the desk finds nothing of the student's on screen.
    void loggedOutDeskHoldsNoWindowOfThePreviousUser()
    {
        LoginWindow *login = loginAs(QStringLiteral("学生"), Me, kStudentPassword);
        auto *frame = vt::topLevel<MainFrame>();
        QVERIFY(frame);
        for (Command command : {Command::StudentAccount, Command::CourseSelection, Command::ScoreQuery,
                                Command::AllStudents, Command::AllTeachers, Command::About})
            frame->command(command)->trigger();
        QWidget *home = openWindow(WindowKind::StudentHome, false, 0);
        vt::click(home->findChild<QPushButton *>(QStringLiteral("BitBtn1")));  // the password dialog over the home
        QVERIFY(vt::topLevel<ChangePasswordDialog>());
        for (WindowKind k : {WindowKind::Compulsory, WindowKind::Limited, WindowKind::Public, WindowKind::PhysicalEducation})
            QVERIFY(openWindow(k, true));
        QVERIFY(vt::topLevels<QWidget>().size() > 10);

        boxes->clear();
        frame->close();
        vt::settle();
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("将注销登录，确定继续？")});
        QStringList left;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            QWidget *top = w;
            while (top->parentWidget())
                top = top->parentWidget();
            if (top != login)
                left << QStringLiteral("%1 (%2)").arg(QLatin1String(w->metaObject()->className()), w->objectName());
        }
        QCOMPARE(left, QStringList());
        QVERIFY(login->isVisible());
        QVERIFY(vt::user().id.isEmpty() && vt::user().name.isEmpty());

        // The next user: a teacher at the same desk.
        loginAs(QStringLiteral("教师"), QStringLiteral("1001"), kTeacherPassword);
        auto *next = vt::topLevel<MainFrame>();
        QVERIFY(next);
        for (Command command : {Command::TeacherAccount, Command::TeacherInformation, Command::AllTeachers, Command::About})
            next->command(command)->trigger();
        QStringList texts;
        for (QWidget *w : vt::topLevels<QWidget>())
            if (w != login)
                texts << rel::shownTexts(w);
        QVERIFY(texts.size() > 50);
        QCOMPARE(rel::leaks(texts, {Me, QStringLiteral("张伟"), QStringLiteral("软件工程")}), QStringList());
    }

    // --- the login against a guesser ---

    // One attempt at the login window after some wrong passwords for the
    // same account, with the desk's hash cost above that of the stored
    // hashes. Probing: an unknown account is refused after one hash check,
    // as a known one is. Guessing: after five failures even the right
    // password waits, unchecked. A stored Argon2i hash typed as the password
    // is verified, not compared. A weak stored hash is renewed at the login.
    void loginGivesAGuesserNothing_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("typed");  // "<stored>": the value the table holds
        QTest::addColumn<int>("failuresBefore");
        QTest::addColumn<bool>("storeArgon2i");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("hashChecks");
        QTest::addColumn<bool>("storedRenewed");
        const QString wrong = QStringLiteral("账户或密码错误，请检查……!");
        QTest::newRow("probing: unknown account") << "2099999999" << "guess" << 0 << false << wrong << 1 << false;
        QTest::newRow("guessing: right password after five failures")
            << Me << kStudentPassword << 5 << false << QStringLiteral("密码错误次数过多，请 1 秒后再试。") << 0 << false;
        QTest::newRow("stored Argon2i hash typed") << Me << "<stored>" << 0 << true << wrong << 1 << false;
        QTest::newRow("weak stored hash") << Me << kStudentPassword << 0 << false << QStringLiteral("登录成功!") << 1 << true;
    }
    void loginGivesAGuesserNothing()
    {
        QFETCH(QString, account);
        QFETCH(QString, typed);
        QFETCH(int, failuresBefore);
        QFETCH(bool, storeArgon2i);
        QFETCH(QString, message);
        QFETCH(int, hashChecks);
        QFETCH(bool, storedRenewed);
        const QString passwordOfMe = QStringLiteral("SELECT Spassword FROM VOQ_Students WHERE Sno=:a");
        if (storeArgon2i) {
            char made[crypto_pwhash_STRBYTES];
            const QByteArray clear = kStudentPassword.toUtf8();
            QCOMPARE(crypto_pwhash_str_alg(made, clear.constData(), clear.size(), crypto_pwhash_argon2i_OPSLIMIT_MIN,
                                           crypto_pwhash_argon2i_MEMLIMIT_MIN, crypto_pwhash_ALG_ARGON2I13),
                     0);
            db->exec(QStringLiteral("UPDATE VOQ_Students SET Spassword=:a WHERE Sno=:b"), {QString::fromLatin1(made), Me});
        }
        const QString storedBefore = db->scalar(passwordOfMe, {Me});
        passwords::setCost({crypto_pwhash_OPSLIMIT_MIN, 2 * crypto_pwhash_MEMLIMIT_MIN});
        for (int i = 0; i < failuresBefore; ++i)
            loginAs(QStringLiteral("学生"), account, QStringLiteral("guess-%1").arg(i));
        boxes->clear();
        const qint64 checks = passwords::verifyCount();
        loginAs(QStringLiteral("学生"), account, typed == QLatin1String("<stored>") ? storedBefore : typed);
        QCOMPARE(boxes->texts(), QStringList{message});
        QCOMPARE(passwords::verifyCount() - checks, qint64(hashChecks));
        const QString storedAfter = db->scalar(passwordOfMe, {Me});
        QCOMPARE(storedAfter != storedBefore, storedRenewed);
        if (storedRenewed) {
            QVERIFY2(storedAfter.startsWith(QLatin1String("$argon2id$v=19$m=16,")), qPrintable(storedAfter));
            QVERIFY(passwords::verify(kStudentPassword, storedAfter));
        }
    }

    // --- secrets on screen ---

    void noSecretInAnyWindow_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QList<Command>>("commands");
        QTest::newRow("student") << "学生" << Me << kStudentPassword
                                 << QList<Command>{Command::StudentAccount, Command::StudentInformation,
                                                   Command::CourseSelection, Command::ScoreQuery, Command::AllStudents,
                                                   Command::AllTeachers, Command::About};
        QTest::newRow("teacher") << "教师" << "1001" << kTeacherPassword
                                 << QList<Command>{Command::TeacherAccount, Command::TeacherInformation, Command::Roster,
                                                   Command::AllStudents, Command::AllTeachers, Command::About};
        QTest::newRow("manager") << "管理员" << "admin" << kManagerPassword
                                 << QList<Command>{Command::AllStudents, Command::AllTeachers, Command::About};
    }

    // Every window the role can open, records loaded into every records
    // window, the password dialog with a failed change: no password, stored
    // hash or connection secret in any text on screen or in any box.
    void noSecretInAnyWindow()
    {
        QFETCH(QString, role);
        QFETCH(QString, account);
        QFETCH(QString, password);
        QFETCH(QList<Command>, commands);
        loginAs(role, account, password + QStringLiteral("x"));  // a failed login first
        loginAs(role, account, password);
        auto *frame = vt::topLevel<MainFrame>();
        QVERIFY(frame);
        expectNoSecretShown(QStringLiteral("main frame"));
        for (Command command : commands) {
            frame->command(command)->trigger();
            QWidget *w = QApplication::activeModalWidget();
            QVERIFY(w);
            if (w->objectName() == QLatin1String("Form5") || w->objectName() == QLatin1String("Form4")) {
                vt::RecordsPage ui{w};
                for (const QString &number : vt::columnTexts(ui.grid(), 0)) {
                    ui.clickRecord(number);
                    vt::click(ui.modifyButton());  // read-only users: nothing happens
                    expectNoSecretShown(w->windowTitle() + QLatin1Char(' ') + number);
                }
            }
            expectNoSecretShown(w->windowTitle());
        }
        if (role != QStringLiteral("管理员")) {
            auto *d = qobject_cast<ChangePasswordDialog *>(openWindow(WindowKind::ChangePassword, true));
            vt::ChangePasswordPage{d}.change(QStringLiteral("wrong"), QStringLiteral("abc"), QStringLiteral("abc"));
            QCOMPARE(boxes->last(), QStringLiteral("对不起，您输入的原密码错误，请重新输入！"));
            expectNoSecretShown(QStringLiteral("password dialog"));
        }
    }

    // --- the program's output ---

    void noSecretInTheProgramsOutput_data()
    {
        QTest::addColumn<bool>("serverThere");
        QTest::newRow("database reachable") << true;
        QTest::newRow("database not reachable") << false;
    }

    // The program started with a connection password in its settings, a
    // wrong login and a right one (or a database that is not there), with
    // every debug message of the toolkit switched on.
    void noSecretInTheProgramsOutput()
    {
        QFETCH(bool, serverThere);
        QTemporaryDir config;
        {
            QSettings ini(config.filePath(QStringLiteral("Varnelo/varnelo.conf")), QSettings::IniFormat);
            const DatabaseSettings &s = db->settings();
            ini.beginGroup(QStringLiteral("database"));
            ini.setValue(QStringLiteral("driver"), driverName(s.driver));
            if (s.driver == Driver::Sqlite) {
                ini.setValue(QStringLiteral("path"), serverThere ? s.path : s.path + QStringLiteral(".missing"));
            } else {
                ini.setValue(QStringLiteral("host"), s.host);
                ini.setValue(QStringLiteral("port"), serverThere ? s.port : 1);
                ini.setValue(QStringLiteral("name"), s.name);
                ini.setValue(QStringLiteral("user"), s.user);
            }
            ini.setValue(QStringLiteral("password"), rel::connectionSecret(*db));
            ini.endGroup();
        }
        connection().close();

        QString out, err;
        runTheProgram({{QStringLiteral("XDG_CONFIG_HOME"), config.path()}}, out, err);
        if (QTest::currentTestFailed())
            return;
        if (serverThere)
            QVERIFY2(out.contains(QStringLiteral("box: 提示 | 账户或密码错误，请检查……!"))
                         && out.contains(QStringLiteral("box: 提示 | 登录成功!")),
                     qPrintable(out + err));
        else
            QVERIFY2(out.count(QStringLiteral("box: Varnelo | ")) == 2, qPrintable(out + err));
        QCOMPARE(rel::leaks({out, err}, secrets()), QStringList());
    }

    // --- the settings file ---

    void settingsFileAtTheDocumentedPath_data()
    {
        QTest::addColumn<QString>("folder");    // "user" or "system"
        QTest::addColumn<QString>("text");      // %1: the lines that name the test's database
        QTest::addColumn<QString>("reported");  // "" for a login; else in the error report
        QTest::newRow("user file") << "user" << "[database]\n%1" << "";
        QTest::newRow("system-wide file") << "system" << "; the college's server\n[database]\n%1" << "";
        QTest::newRow("does not parse") << "user" << "[database\n%1" << QStringLiteral("第 1 行无法解析：[database");
        QTest::newRow("unknown driver") << "user" << "[database]\ndriver=oracle\nhost=db.example.edu.cn\n"
                                        << QStringLiteral("中的数据库驱动“oracle”未知");
    }

    // What a site writes where the README says, the user's file
    // ($XDG_CONFIG_HOME/Varnelo/varnelo.conf) or the system-wide one
    // ($XDG_CONFIG_DIRS/Varnelo/varnelo.conf), as an editor leaves it, is
    // what the program (its real start-up) logs in to. A file it cannot use
    // is said in the error report of the login, and the default database is
    // never opened or made in its place.
    void settingsFileAtTheDocumentedPath()
    {
        QFETCH(QString, folder);
        QFETCH(QString, text);
        QFETCH(QString, reported);
        const DatabaseSettings &s = db->settings();
        const QString database =
            s.driver == Driver::Sqlite
                ? QStringLiteral("driver=sqlite\npath=%1\n").arg(s.path)
                : QStringLiteral("driver=postgres\nhost=%1\nport=%2\nname=%3\nuser=%4\npassword=%5\n")
                      .arg(s.host)
                      .arg(s.port)
                      .arg(s.name, s.user, s.password);
        QTemporaryDir home;
        const QString user = home.filePath(QStringLiteral("config"));
        const QString system = home.filePath(QStringLiteral("xdg"));
        const QString data = home.filePath(QStringLiteral("data"));
        const QString where = folder == QLatin1String("user") ? user : system;
        const QString path = vt::settingsFileIn(where);
        vt::writeSettingsFile(where, text.arg(database));
        connection().close();

        QString out, err;
        runTheProgram({{QStringLiteral("XDG_CONFIG_HOME"), user},
                       {QStringLiteral("XDG_CONFIG_DIRS"), system},
                       {QStringLiteral("XDG_DATA_HOME"), data}},
                      out, err);
        if (QTest::currentTestFailed())
            return;
        if (reported.isEmpty()) {
            QVERIFY2(out.contains(QStringLiteral("box: 提示 | 登录成功!")), qPrintable(out + err));
        } else {
            // Both logins of the run: the report names the file and what is wrong with it.
            const QString report = QStringLiteral("box: Varnelo | 设置文件 %1").arg(path);
            QVERIFY2(out.count(report) == 2 && out.count(QStringLiteral("box: ")) == 2, qPrintable(out + err));
            QVERIFY2(out.contains(reported), qPrintable(out + err));
        }
        QVERIFY(!QFileInfo::exists(QDir(data).filePath(QStringLiteral("Varnelo/varnelo/varnelo.db"))));
        QCOMPARE(rel::leaks({out, err}, secrets()), QStringList());
    }
};

int main(int argc, char **argv)
{
    if (argc >= 4 && qstrcmp(argv[1], "--login-run") == 0)
        return loginRun(argc, argv);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestAccess test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_reliability_access.moc"
