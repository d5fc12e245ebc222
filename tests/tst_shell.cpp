// Shared chrome, main frame, logout, program exit, About box, the message
// route's shorthands, image buttons.
// VARNELO_DB_SUITE
#include "shell/aboutbox.h"
#include "shell/chrome.h"
#include "shell/loginwindow.h"
#include "shell/mainframe.h"
#include "shell/messagebox.h"
#include "shell/navigation.h"
#include "support/fixture.h"
#include "widgets/imagebutton.h"

#include <QAction>
#include <QComboBox>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace varnelo;

namespace {

// A child window with nothing but the chrome, as every working window has it.
class ChildWindow : public ChromeWindow {
public:
    ChildWindow() : ChromeWindow(WindowKind::StudentRecords)
    {
        fillStatusBar();
        applyMenuSteps();
    }
};

QImage lookOf(QLabel *picture)
{
    return picture->pixmap().toImage();
}

QComboBox *roleBox(LoginWindow *login) { return login->findChild<QComboBox *>(QStringLiteral("logtype")); }
QLineEdit *accountField(LoginWindow *login) { return login->findChild<QLineEdit *>(QStringLiteral("logname")); }
QLineEdit *passwordField(LoginWindow *login) { return login->findChild<QLineEdit *>(QStringLiteral("logpassword")); }
QPushButton *loginButton(LoginWindow *login) { return login->findChild<QPushButton *>(QStringLiteral("btnlogin")); }

}  // namespace

class TestShell : public QObject {
    Q_OBJECT

    std::unique_ptr<vt::DbFixture> db;
    std::unique_ptr<vt::MessageScript> boxes;

    // Logs in through the login window as a user would.
    LoginWindow *loginAs(const QString &role, const QString &account, const QString &password)
    {
        LoginWindow *login = LoginWindow::instance() ? LoginWindow::instance() : new LoginWindow;
        login->show();
        vt::chooseItem(roleBox(login), role);
        vt::typeText(accountField(login), account);
        passwordField(login)->setText(password);
        vt::click(loginButton(login));
        return login;
    }
    QString roleState(const QString &role)
    {
        return db->scalar(QStringLiteral("SELECT Userstate FROM VOQ_Users WHERE Usertype=:a"), {role});
    }

private slots:
    void initTestCase() { vt::initTestProcess(); }

    void init()
    {
        db = std::make_unique<vt::DbFixture>();
        boxes = std::make_unique<vt::MessageScript>();
        db->addUsers(QStringLiteral("11111111111111"), QStringLiteral("11011111111111"),
                     QStringLiteral("11111111111111"));
        db->addStudent(QStringLiteral("2006010101"), QStringLiteral("张伟"), QStringLiteral("计算机学院"),
                       QStringLiteral("软件工程"), QStringLiteral("2006"), QStringLiteral("1"));
        db->addTeacher(QStringLiteral("1001"), QStringLiteral("李娜"), QStringLiteral("计算机学院"),
                       QStringLiteral("软件教研室"));
    }

    void cleanup()
    {
        vt::closeAllWindows();
        boxes.reset();
        db.reset();
    }

    void permissionString_data()
    {
        QTest::addColumn<QString>("power");
        QTest::addColumn<QString>("frameEnabled");  // position i enabled: '1'
        QTest::addColumn<QString>("childEnabled");
        QTest::newRow("all on") << "11111111111111" << "11111111111111" << "00111111111111";
        QTest::newRow("exit off") << "11011111111111" << "11011111111111" << "00011111111111";
        QTest::newRow("student string") << "11111110001111" << "11111110001111" << "00111110001111";
        QTest::newRow("other characters enable") << "1x1a1111111111" << "11111111111111" << "00111111111111";
        QTest::newRow("short string") << "1111" << "11110000000000" << "00110000000000";
        QTest::newRow("none") << "" << "00000000000000" << "00000000000000";
    }
    void permissionString()
    {
        QFETCH(QString, power);
        QFETCH(QString, frameEnabled);
        QFETCH(QString, childEnabled);
        vt::setUser(QStringLiteral("Student"), QStringLiteral("2006010101"), QStringLiteral("张伟"), power);
        auto enabled = [](ChromeWindow *w) {
            QString s;
            for (int p = 1; p <= kCommandCount; ++p)
                s += w->command(commandAt(p))->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
            return s;
        };
        MainFrame frame;
        ChildWindow child;
        QCOMPARE(enabled(&frame), frameEnabled);
        QCOMPARE(enabled(&child), childEnabled);
        for (int m = 0; m < 5; ++m)
            QVERIFY(frame.menu(m)->menuAction()->isEnabled());  // menus themselves never disabled
    }

    void captionsPerRole_data()
    {
        QTest::addColumn<QString>("usertype");
        QTest::addColumn<QStringList>("captions");
        const QStringList query{QStringLiteral("公共查询"), QStringLiteral("全体学生查询"), QStringLiteral("全体教师查询")};
        QTest::newRow("student") << "Student" << query;
        QTest::newRow("teacher") << "Teacher" << query;
        QTest::newRow("manager") << "Manager"
                                 << QStringList{QStringLiteral("公共管理"), QStringLiteral("全体学生管理"),
                                                QStringLiteral("全体教师管理")};
    }
    void captionsPerRole()
    {
        QFETCH(QString, usertype);
        QFETCH(QStringList, captions);
        vt::setUser(usertype, QStringLiteral("1"), QStringLiteral("某人"));
        MainFrame frame;
        QCOMPARE((QStringList{frame.menu(3)->title(), frame.command(Command::AllStudents)->text(), frame.command(Command::AllTeachers)->text()}), captions);
        QCOMPARE(frame.menu(3)->objectName(), QStringLiteral("N15"));
        QCOMPARE(frame.command(Command::AllStudents)->objectName(), QStringLiteral("N16"));
    }

    void itemNamesOfSelectionWindows()
    {
        QCOMPARE(ChromeWindow::commandName(WindowKind::Compulsory, Command::StudentInformation), QStringLiteral("MenuItem1"));
        QCOMPARE(ChromeWindow::commandName(WindowKind::PhysicalEducation, Command::ScoreQuery), QStringLiteral("MenuItem3"));
        QCOMPARE(ChromeWindow::menuName(WindowKind::Limited, 2), QStringLiteral("MenuItem4"));
        QCOMPARE(ChromeWindow::commandName(WindowKind::MainFrame, Command::StudentInformation), QStringLiteral("N7"));
        QCOMPARE(ChromeWindow::menuName(WindowKind::MainFrame, 2), QStringLiteral("N10"));
    }

    void frameStatusBarAndSize()
    {
        loginAs(QStringLiteral("学生"), QStringLiteral("2006010101"), QStringLiteral("123456"));
        auto *frame = vt::topLevel<MainFrame>();
        QVERIFY(frame);
        QCOMPARE(frame->windowTitle(), QStringLiteral("选课系统"));
        QCOMPARE(frame->statusPanel(0)->text(), QStringLiteral("用户：2006010101(张伟)"));
        QCOMPARE(frame->statusPanel(1)->text(), QStringLiteral("权限：学生"));
        QVERIFY(frame->statusPanel(2)->text().startsWith(QStringLiteral("当前时间：")));
        QCOMPARE(frame->statusPanel(3)->text(), QStringLiteral("版本号：1.0.0.0 "));
        QVERIFY(frame->statusPanel(4)->text().startsWith(QStringLiteral("联系方式： ")));
        const int widths[] = {175, 90, 130, 125, 150};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(frame->statusPanel(i)->width(), widths[i]);
        QCOMPARE(frame->minimumSize(), frame->maximumSize());
        QCOMPARE(frame->width(), 784);
    }

    void logoutAnsweredNoThenYes()
    {
        LoginWindow *login = loginAs(QStringLiteral("学生"), QStringLiteral("2006010101"), QStringLiteral("123456"));
        auto *frame = vt::topLevel<MainFrame>();
        QVERIFY(frame);
        QCOMPARE(roleState(QStringLiteral("Student")), QStringLiteral("1"));
        boxes->clear();
        boxes->answer(QMessageBox::No);
        frame->command(Command::Logout)->trigger();  // 用户注销
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("将注销登录，确定继续？")});
        QCOMPARE(boxes->shown().first().defaultButton, QMessageBox::No);
        QVERIFY(frame->isVisible());
        QCOMPARE(vt::user().id, QStringLiteral("2006010101"));
        QCOMPARE(roleState(QStringLiteral("Student")), QStringLiteral("1"));

        boxes->answer(QMessageBox::Yes);
        frame->command(Command::Login)->trigger();  // 用户登录 asks the same question
        vt::settle();
        QVERIFY(!vt::topLevel<MainFrame>());
        QCOMPARE(roleState(QStringLiteral("Student")), QStringLiteral("0"));
        const CurrentUser &u = vt::user();
        QVERIFY(u.id.isEmpty() && u.name.isEmpty() && u.college.isEmpty() && u.speciality.isEmpty()
                && u.yearOfEntry.isEmpty() && u.classNumber.isEmpty() && u.age.isEmpty());
        QCOMPARE(u.roleCode(), QStringLiteral("Student"));
        QCOMPARE(u.roleName, QStringLiteral("学生"));
        QCOMPARE(u.permissions, QStringLiteral("11111111111111"));
        QVERIFY(login->isVisible());
        QCOMPARE(roleBox(login)->currentText(), QStringLiteral("学生"));
        QCOMPARE(accountField(login)->text(), QStringLiteral("2006010101"));
        QVERIFY(passwordField(login)->text().isEmpty());
    }

    void closeBoxLogsOutEvenWithLogoutDisabled()
    {
        db->exec(QStringLiteral("UPDATE VOQ_Users SET Userpower='10011111111111' WHERE Usertype='Teacher'"));
        loginAs(QStringLiteral("教师"), QStringLiteral("1001"), QStringLiteral("123456"));
        auto *frame = vt::topLevel<MainFrame>();
        QVERIFY(!frame->command(Command::Logout)->isEnabled());
        QVERIFY(!frame->command(Command::Exit)->isEnabled());
        frame->close();
        vt::settle();
        QVERIFY(!vt::topLevel<MainFrame>());
        QCOMPARE(roleState(QStringLiteral("Teacher")), QStringLiteral("0"));
    }

    void logoutClosesTheUsersWindows()
    {
        loginAs(QStringLiteral("学生"), QStringLiteral("2006010101"), QStringLiteral("123456"));
        auto *frame = vt::topLevel<MainFrame>();
        frame->command(Command::About)->trigger();  // 关于, modal
        QVERIFY(vt::topLevel<AboutBox>());
        QWidget *other = openWindow(WindowKind::StudentRecords, false);  // opened without modality
        QVERIFY(other);
        frame->close();
        vt::settle();
        QVERIFY(!vt::topLevel<AboutBox>());
        QVERIFY(!vt::topLevel<ChromeWindow>());
        QVERIFY(LoginWindow::instance()->isVisible());
    }

    void logoutFailureKeepsTheFrame()
    {
        loginAs(QStringLiteral("学生"), QStringLiteral("2006010101"), QStringLiteral("123456"));
        auto *frame = vt::topLevel<MainFrame>();
        db->exec(QStringLiteral("DROP TABLE VOQ_Users"));
        boxes->clear();
        frame->close();
        QCOMPARE(boxes->shown().size(), 2);
        QCOMPARE(boxes->shown().at(1).icon, QMessageBox::Critical);
        QVERIFY(frame->isVisible());
        QVERIFY(!LoginWindow::instance()->isVisible());
        QCOMPARE(vt::user().id, QStringLiteral("2006010101"));
    }

    void programExitLeavesUserstateAndEveryWindowGoes()
    {
        loginAs(QStringLiteral("学生"), QStringLiteral("2006010101"), QStringLiteral("123456"));
        auto *frame = vt::topLevel<MainFrame>();
        openWindow(WindowKind::About, true);
        boxes->clear();
        boxes->answer(QMessageBox::No);
        frame->command(Command::Exit)->trigger();
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("确定退出？")});
        QCOMPARE(boxes->shown().first().icon, QMessageBox::Information);
        QCOMPARE(boxes->shown().first().defaultButton, QMessageBox::No);
        QVERIFY(frame->isVisible());
        boxes->clear();
        frame->command(Command::Exit)->trigger();  // Yes
        vt::settle();
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("确定退出？")});  // no logout or exit question
        QVERIFY(programExiting());
        QVERIFY(vt::topLevels<QWidget>().isEmpty());
        QCOMPARE(roleState(QStringLiteral("Student")), QStringLiteral("1"));
    }

    void newLoginGetsNewFrame()
    {
        loginAs(QStringLiteral("学生"), QStringLiteral("2006010101"), QStringLiteral("123456"));
        QPointer<MainFrame> first = vt::topLevel<MainFrame>();
        first->close();
        vt::settle();
        QVERIFY(!first);
        loginAs(QStringLiteral("教师"), QStringLiteral("1001"), QStringLiteral("123456"));
        auto *second = vt::topLevel<MainFrame>();
        QVERIFY(second);
        QCOMPARE(second->statusPanel(0)->text(), QStringLiteral("用户：1001(李娜)"));
        QCOMPARE(second->statusPanel(1)->text(), QStringLiteral("权限：教师"));
    }

    void aboutBox()
    {
        vt::setUser(QStringLiteral("Manager"), QStringLiteral("admin"), QStringLiteral("王强"));
        MainFrame frame;
        frame.command(Command::About)->trigger();
        auto *about = vt::topLevel<AboutBox>();
        QVERIFY(about);
        QCOMPARE(about->windowTitle(), QStringLiteral("关于"));
        QCOMPARE(about->windowModality(), Qt::ApplicationModal);
        QCOMPARE(about->findChild<QLabel *>(QStringLiteral("ProductName"))->text(), QStringLiteral("产品名称：Varnelo"));
        QCOMPARE(about->findChild<QLabel *>(QStringLiteral("Version"))->text(), QStringLiteral("版本号：1.0.0.0"));
        QCOMPARE(about->findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("如有疑问，请联系："));
        auto *ok = about->findChild<QPushButton *>(QStringLiteral("OKButton"));
        QVERIFY(ok->isDefault());
        vt::click(ok);
        vt::settle();
        QVERIFY(!vt::topLevel<AboutBox>());
    }

    // Each shorthand of the message route asks for one box: icon, title,
    // buttons, the preselected button and the modality.
    void messageShorthands()
    {
        using Box = QMessageBox;
        const Box::StandardButtons yesNo = Box::Yes | Box::No;
        const struct {
            const char *name;
            std::function<void()> show;
            MessageRequest expected;
        } cases[] = {
            {"inform", [] { inform(nullptr, QStringLiteral("t")); },
             {QStringLiteral("t"), QStringLiteral("提示"), Box::Information, Box::Ok, Box::Ok, false}},
            {"warn", [] { warn(nullptr, QStringLiteral("t"), QStringLiteral("警告")); },
             {QStringLiteral("t"), QStringLiteral("警告"), Box::Warning, Box::Ok, Box::Ok, false}},
            {"plainMessage", [] { plainMessage(nullptr, QStringLiteral("t")); },
             {QStringLiteral("t"), QStringLiteral("Varnelo"), Box::NoIcon, Box::Ok, Box::Ok, false}},
            {"notify, system-modal",
             [] { notify(nullptr, QStringLiteral("t"), QStringLiteral("提醒"), Box::Warning, BoxModality::System); },
             {QStringLiteral("t"), QStringLiteral("提醒"), Box::Warning, Box::Ok, Box::Ok, true}},
            {"askYesNo", [] { askYesNo(nullptr, QStringLiteral("t")); },
             {QStringLiteral("t"), QStringLiteral("提示"), Box::Question, yesNo, Box::No, false}},
            {"askYesNo, system-modal",
             [] { askYesNo(nullptr, QStringLiteral("t"), QStringLiteral("提示"), Box::Information, BoxModality::System); },
             {QStringLiteral("t"), QStringLiteral("提示"), Box::Information, yesNo, Box::No, true}},
        };
        for (const auto &c : cases) {
            boxes->clear();
            c.show();
            QVERIFY2(boxes->shown().size() == 1, c.name);
            const MessageRequest &r = boxes->shown().first();
            QVERIFY2(r.text == c.expected.text && r.title == c.expected.title && r.icon == c.expected.icon
                         && r.buttons == c.expected.buttons && r.defaultButton == c.expected.defaultButton
                         && r.systemModal == c.expected.systemModal,
                     c.name);
        }
        boxes->answer(QMessageBox::No);
        QVERIFY(!askYesNo(nullptr, QStringLiteral("t")));
        QVERIFY(askYesNo(nullptr, QStringLiteral("t")));  // the script's default answer: Yes
    }

    void imageButtonLooks()
    {
        QWidget window;
        const ImageButtonLooks looks = createLooks(&window, QStringLiteral("Image4"), QStringLiteral("Image5"),
                                                   QStringLiteral("Image6"));
        ImageButton button(&window, QPoint(0, 0), QStringLiteral("Image7"), QStringLiteral("Label20"),
                           QStringLiteral("用户管理"), looks);
        QSignalSpy clicked(&button, &ImageButton::clicked);
        QSignalSpy byCaption(&button, &ImageButton::captionClicked);
        window.show();
        const QImage normal = looks.normal->pixmap().toImage();
        const QImage hover = looks.hover->pixmap().toImage();
        const QImage pressed = looks.pressed->pixmap().toImage();
        QVERIFY(normal != hover && hover != pressed && normal != pressed);
        QCOMPARE(lookOf(button.picture()), normal);
        for (QWidget *target : {static_cast<QWidget *>(button.picture()), static_cast<QWidget *>(button.caption())}) {
            QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
            QApplication::sendEvent(target, &enter);
            QCOMPARE(lookOf(button.picture()), hover);
            QTest::mousePress(target, Qt::LeftButton, {}, QPoint(2, 2));
            QCOMPARE(lookOf(button.picture()), pressed);
            QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(2, 2));
            QCOMPARE(lookOf(button.picture()), hover);
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(target, &leave);
            QCOMPARE(lookOf(button.picture()), normal);
        }
        QCOMPARE(clicked.size(), 2);
        QCOMPARE(byCaption.size(), 1);
    }
};

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
