// Shared chrome, main frame, logout, program exit, About box, the message
// route's shorthands, image buttons, modality through the window system.
#include "app/startup.h"
#include "app/translations.h"
#include "data/connection.h"
#include "data/databasesettings.h"
#include "data/displaysettings.h"
#include "grades/scorequerywindow.h"
#include "home/studenthomewindow.h"
#include "selection/selectionhubwindow.h"
#include "shell/aboutbox.h"
#include "shell/chrome.h"
#include "shell/loginwindow.h"
#include "shell/mainframe.h"
#include "shell/messagebox.h"
#include "shell/navigation.h"
#include "support/dbsuite.h"
#include "support/fixture.h"
#include "support/pages/loginpage.h"
#include "widgets/formcontrols.h"
#include "widgets/imagebutton.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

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


// Input through the window system: the events go to the widget's window
// (its QWindow) as a mouse or keyboard would send them, so Qt's modal
// blocking applies, and popups (lists, menus) open as real windows.
void clickThroughWindow(QWidget *widget, const QPoint &position)
{
    QVERIFY(widget);
    QWidget *window = widget->window();
    QVERIFY(window->windowHandle());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, widget->mapTo(window, position));
}
void clickThroughWindow(QWidget *widget)
{
    QVERIFY(widget);
    clickThroughWindow(widget, widget->rect().center());
}
void keyThroughWindow(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(window->windowHandle(), key, modifiers);
}
// Clicks into the field, selects what it holds and types over it (ASCII).
void typeThroughWindow(QLineEdit *field, const QString &text)
{
    clickThroughWindow(field);
    keyThroughWindow(field->window(), Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : text)
        QTest::keyClick(field->window()->windowHandle(), c.toLatin1());
    QCOMPARE(field->text(), text);
}
// Opens the list with a click and picks the item with the arrow keys and Enter.
void chooseThroughWindow(QComboBox *box, const QString &item)
{
    clickThroughWindow(box);
    QWidget *list = box->view()->window();
    QVERIFY2(list->isVisible(), "the list did not open");
    const int target = box->findText(item);
    QVERIFY(target >= 0);
    while (box->view()->currentIndex().row() < target)
        keyThroughWindow(list, Qt::Key_Down);
    while (box->view()->currentIndex().row() > target)
        keyThroughWindow(list, Qt::Key_Up);
    keyThroughWindow(list, Qt::Key_Return);
    QVERIFY(!list->isVisible());
    QCOMPARE(box->currentText(), item);
}
// The menu of the window's menu bar that holds the command.
QMenu *menuHolding(ChromeWindow *window, QAction *command)
{
    for (int m = 0; m < 5; ++m)
        if (window->menu(m)->actions().contains(command))
            return window->menu(m);
    return nullptr;
}
// Clicks the menu's title in the menu bar; true when the menu opened.
bool openMenuThroughWindow(ChromeWindow *window, QMenu *menu)
{
    QMenuBar *bar = window->menuBar();
    clickThroughWindow(bar, bar->actionGeometry(menu->menuAction()).center());
    return menu->isVisible();
}
// Chooses a command as a user does: a click on its menu, then on the command
// (which may close the window, menu and all).
void chooseCommandThroughMenus(ChromeWindow *window, Command command)
{
    QAction *action = window->command(command);
    QPointer<QMenu> menu = menuHolding(window, action);
    QVERIFY(menu);
    QVERIFY2(openMenuThroughWindow(window, menu), qPrintable(menu->title()));
    clickThroughWindow(menu, menu->actionGeometry(action).center());
    QVERIFY(!menu || !menu->isVisible());
}
// The close box of a window (through the window system, questions included).
void closeThroughWindow(QWidget *window)
{
    QVERIFY(window->windowHandle());
    window->windowHandle()->close();
    vt::settle();
}

// Pixels of a strong red in what the widget shows.
int redPixels(QWidget *widget)
{
    const QImage image = widget->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 180 && c.green() < 90 && c.blue() < 90)
                ++count;
        }
    return count;
}

// True when the panel shows the whole text, none of it cut off; or, when the
// bar has no more room, the text shortened with "…" and whole in the tool tip.
bool showsWholeText(StatusPanel *panel, const QString &text)
{
    const int indent = panel->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
    const int room = panel->contentsRect().width() - indent;
    const QFontMetrics metrics = panel->fontMetrics();
    if (panel->text() == text)
        return panel->toolTip().isEmpty() && metrics.horizontalAdvance(text) <= room;
    const int barEnd = panel->parentWidget()->contentsRect().right();
    return panel->text().endsWith(QChar(0x2026)) && panel->toolTip() == plainToolTip(text)
           && metrics.horizontalAdvance(panel->text()) <= room && panel->geometry().right() >= barEnd - 4;
}

// Runs the real message box of the message route (no script) and answers it
// with its first button; returns what the user saw: the text's format and the
// buttons' texts.
struct ShownBox {
    Qt::TextFormat format = Qt::AutoText;
    QString text;
    QStringList buttons;
};
ShownBox showRealBox(const std::function<void()> &show)
{
    // An earlier test that ended the program (系统退出, closing the login
    // window) leaves Qt returning at once from every nested event loop, the
    // box's too, until the application's own loop has run again.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    ShownBox seen;
    QTimer::singleShot(0, [&seen] {
        auto *box = vt::topLevel<QMessageBox>();
        if (!box)
            return;
        auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        seen.format = label ? label->textFormat() : Qt::AutoText;
        seen.text = label ? label->text() : QString();
        for (QAbstractButton *b : box->buttons())
            seen.buttons << b->text();
        seen.buttons.sort();
        box->buttons().first()->click();
    });
    show();
    return seen;
}

}  // namespace

class TestShell : public vt::DbSuite {
    Q_OBJECT


    // Logs in through the login window as a user would.
    LoginWindow *loginAs(const QString &role, const QString &account, const QString &password)
    {
        LoginWindow *login = LoginWindow::instance() ? LoginWindow::instance() : new LoginWindow;
        login->show();
        vt::LoginPage{login}.logIn(role, account, password);
        return login;
    }
    QString roleState(const QString &role)
    {
        return db->scalar(QStringLiteral("SELECT Userstate FROM VOQ_Users WHERE Usertype=:a"), {role});
    }

    // Logs in through the window system: the role chosen from the opened
    // list, account and password typed, 登录 clicked. Returns the new frame.
    MainFrame *loginThroughWindow(LoginWindow *login, const QString &role, const QString &account,
                                  const QString &password)
    {
        const vt::LoginPage page{login};
        chooseThroughWindow(page.roleBox(), role);
        typeThroughWindow(page.accountField(), account);
        typeThroughWindow(page.passwordField(), password);
        clickThroughWindow(page.loginButton());
        return vt::topLevel<MainFrame>();
    }

private slots:
    void initTestCase()
    {
        vt::initTestProcess();
        QVERIFY(installTranslations(InterfaceLanguage::Chinese));  // Qt's own, as the program does at start-up
    }

    void init()
    {
        openDatabase();
        db->addUsers(QStringLiteral("11111111111111"), QStringLiteral("11011111111111"),
                     QStringLiteral("11111111111111"));
        db->addStudent(QStringLiteral("2006010101"), QStringLiteral("张伟"), QStringLiteral("计算机学院"),
                       QStringLiteral("软件工程"), QStringLiteral("2006"), QStringLiteral("1"));
        db->addTeacher(QStringLiteral("1001"), QStringLiteral("李娜"), QStringLiteral("计算机学院"),
                       QStringLiteral("软件教研室"));
        db->addManager(QStringLiteral("admin"), QStringLiteral("王强"));
    }

    void cleanup()
    {
        closeDatabase();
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
        for (int i = 0; i < 4; ++i)
            QCOMPARE(frame->statusPanel(i)->width(), widths[i]);
        QVERIFY(frame->statusPanel(4)->width() >= widths[4]);  // the last panel takes the rest of the bar
        QVERIFY(frame->statusPanel(4)->geometry().right() < frame->statusBar()->width());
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
        const vt::LoginPage page{login};
        QCOMPARE(page.roleBox()->currentText(), QStringLiteral("学生"));
        QCOMPARE(page.accountField()->text(), QStringLiteral("2006010101"));
        QVERIFY(page.passwordField()->text().isEmpty());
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

    // The database cannot be reached any more (server gone, file moved): the
    // logout still ends the session on the desk (the user's windows close,
    // the record is cleared, the login window comes back) and only then is
    // the failed reset of the role's state reported; 系统退出 still ends the
    // program. Chosen through the menus, as a user does.
    void logoutWithTheDatabaseGone_data()
    {
        QTest::addColumn<int>("command");
        QTest::newRow("用户注销") << int(Command::Logout);
        QTest::newRow("用户登录") << int(Command::Login);
        QTest::newRow("系统退出") << int(Command::Exit);
    }
    void logoutWithTheDatabaseGone()
    {
        QFETCH(int, command);
        LoginWindow *login = loginAs(QStringLiteral("管理员"), QStringLiteral("admin"), QStringLiteral("admin123"));
        auto *frame = vt::topLevel<MainFrame>();
        QVERIFY(frame);
        QVERIFY(openWindow(WindowKind::StudentRecords, false));  // opened without modality
        DatabaseSettings gone = db->settings();
        if (gone.driver == Driver::Postgres)
            gone.port = 1;  // nothing listens there
        else
            gone.path += QStringLiteral(".moved");
        connection().configure(gone);

        // What the desk showed when each box came up.
        QStringList seen;
        setMessageHandler([&seen, login](const MessageRequest &box) {
            seen << QStringLiteral("%1|%2|frame %3|windows %4|login %5|user %6")
                        .arg(box.icon == QMessageBox::Critical ? QStringLiteral("error report") : box.text,
                             box.title)
                        .arg(vt::topLevel<MainFrame>() ? 1 : 0)
                        .arg(vt::topLevels<ChromeWindow>().size())
                        .arg(login->isVisible() ? 1 : 0)
                        .arg(vt::user().id);
            return box.buttons & QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::Ok;
        });
        chooseCommandThroughMenus(frame, Command(command));
        vt::settle();
        if (Command(command) == Command::Exit) {
            QCOMPARE(seen, QStringList{QStringLiteral("确定退出？|提示|frame 1|windows 2|login 0|user admin")});
            QVERIFY(programExiting());
            QVERIFY(vt::topLevels<QWidget>().isEmpty());
            return;
        }
        QCOMPARE(seen, (QStringList{QStringLiteral("将注销登录，确定继续？|提示|frame 1|windows 2|login 0|user admin"),
                                    QStringLiteral("error report|Varnelo|frame 0|windows 0|login 1|user ")}));
        QVERIFY(!vt::topLevel<MainFrame>());
        QVERIFY(login->isVisible());
        QCOMPARE(vt::user().roleCode(), QStringLiteral("Manager"));

        // Back on its feet, the database serves the next person at once.
        connection().configure(db->settings());
        QVERIFY(loginThroughWindow(login, QStringLiteral("学生"), QStringLiteral("2006010101"), QStringLiteral("123456")));
        QCOMPARE(roleState(QStringLiteral("Student")), QStringLiteral("1"));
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

    // One desk, two people: the first logs in and out, the second logs in as
    // another role, opens windows through the menus and closes them, logs
    // out, and the program is closed; all through the window system (lists
    // and menus open as real popups), as a mouse and keyboard would do it.
    void logoutLoginCycleThroughTheWindowSystem_data()
    {
        QTest::addColumn<QStringList>("first");   // role, account, password
        QTest::addColumn<QStringList>("second");  // role, account, password, role code
        QTest::addColumn<QList<int>>("commands");  // chosen by the second user
        QTest::addColumn<QStringList>("opened");   // object names of the windows they open
        const QStringList student{QStringLiteral("学生"), QStringLiteral("2006010101"), QStringLiteral("123456"),
                                  QStringLiteral("Student")};
        const QStringList teacher{QStringLiteral("教师"), QStringLiteral("1001"), QStringLiteral("123456"),
                                  QStringLiteral("Teacher")};
        const QStringList manager{QStringLiteral("管理员"), QStringLiteral("admin"), QStringLiteral("admin123"),
                                  QStringLiteral("Manager")};
        QTest::newRow("student, then teacher")
            << student << teacher
            << QList<int>{int(Command::TeacherAccount), int(Command::Roster), int(Command::About)}
            << QStringList{QStringLiteral("Form12"), QStringLiteral("Form13"), QStringLiteral("AboutBox")};
        QTest::newRow("teacher, then manager")
            << teacher << manager << QList<int>{int(Command::AllStudents), int(Command::AllTeachers)}
            << QStringList{QStringLiteral("Form5"), QStringLiteral("Form4")};
        QTest::newRow("manager, then student")
            << manager << student
            << QList<int>{int(Command::StudentInformation), int(Command::CourseSelection), int(Command::ScoreQuery)}
            << QStringList{QStringLiteral("Form1"), QStringLiteral("Form2"), QStringLiteral("Form6")};
    }

    void logoutLoginCycleThroughTheWindowSystem()
    {
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        QFETCH(QList<int>, commands);
        QFETCH(QStringList, opened);
        auto *login = new LoginWindow;
        login->show();

        MainFrame *frame = loginThroughWindow(login, first[0], first[1], first[2]);
        QVERIFY2(frame, qPrintable(boxes->texts().join(QLatin1Char('/'))));
        closeThroughWindow(frame);  // the close box: the logout question, answered 是
        QVERIFY(!vt::topLevel<MainFrame>());
        QVERIFY(login->isVisible());
        QCOMPARE(roleState(first[3]), QStringLiteral("0"));

        // The next person uses the login window the first one left.
        frame = loginThroughWindow(login, second[0], second[1], second[2]);
        QVERIFY2(frame, qPrintable(boxes->texts().join(QLatin1Char('/'))));
        QCOMPARE(vt::user().roleCode(), second[3]);
        QCOMPARE(roleState(second[3]), QStringLiteral("1"));
        for (int i = 0; i < commands.size(); ++i) {
            chooseCommandThroughMenus(frame, Command(commands[i]));
            QWidget *window = QApplication::activeModalWidget();
            QVERIFY2(window && window->isVisible(), qPrintable(opened[i]));
            QCOMPARE(window->objectName(), opened[i]);
            closeThroughWindow(window);
            QCOMPARE(QApplication::activeModalWidget(), nullptr);
        }
        boxes->clear();
        closeThroughWindow(frame);
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("将注销登录，确定继续？")});
        QVERIFY(!vt::topLevel<MainFrame>());
        QCOMPARE(roleState(second[3]), QStringLiteral("0"));

        // The login window still works: its list opens and closes again.
        chooseThroughWindow(vt::LoginPage{login}.roleBox(), first[0]);
        closeThroughWindow(login);  // the program's closing question, answered 是
        QCOMPARE(boxes->last(), QStringLiteral("确认要退出本系统吗?"));
        QVERIFY(!login->isVisible());
    }

    // A window opened without modality while a modal window is open responds at
    // once; the windows below the modal one still do not. Clicks go through
    // the window system, where modal blocking applies.
    void windowOpenedWithoutModalityOverAModalOneResponds()
    {
        vt::setUser(QStringLiteral("Student"), QStringLiteral("2006010101"), QStringLiteral("张伟"));
        auto *frame = qobject_cast<MainFrame *>(openWindow(WindowKind::MainFrame, false));
        QVERIFY(frame);
        chooseCommandThroughMenus(frame, Command::CourseSelection);  // the hub, modal
        auto *hub = qobject_cast<SelectionHubWindow *>(QApplication::activeModalWidget());
        QVERIFY(hub);
        chooseCommandThroughMenus(hub, Command::StudentAccount);  // a student home over it, modal
        auto *home = qobject_cast<StudentHomeWindow *>(QApplication::activeModalWidget());
        QVERIFY(home);
        clickThroughWindow(home->findChild<QWidget *>(QStringLiteral("Image11")));  // 查询系统: leaves the home
        vt::settle();
        QVERIFY(!vt::topLevel<StudentHomeWindow>());
        auto *query = vt::topLevel<ScoreQueryWindow>();
        QVERIFY(query);
        QCOMPARE(query->windowModality(), Qt::NonModal);
        QCOMPARE(QApplication::activeModalWidget(), hub);

        // The score query takes a click on its menu bar.
        QVERIFY(openMenuThroughWindow(query, query->menu(4)));
        keyThroughWindow(query->menu(4), Qt::Key_Escape);
        QVERIFY(!query->menu(4)->isVisible());
        // The hub, modal, too.
        QVERIFY(openMenuThroughWindow(hub, hub->menu(4)));
        keyThroughWindow(hub->menu(4), Qt::Key_Escape);
        // The frame below the hub does not.
        QVERIFY(!openMenuThroughWindow(frame, frame->menu(4)));
        QVERIFY(frame->isVisible());
    }

    // A name is shown as the characters it holds: no markup in the status
    // panels, the captions or the message boxes.
    void namesAreShownAsPlainText()
    {
        const QString name = QStringLiteral("<font color=red>张伟</font>[2009010101]<font size=1 color=#efefef>");
        db->exec(QStringLiteral("UPDATE VOQ_Students SET Sname=:a WHERE Sno='2006010101'"), {name});
        loginAs(QStringLiteral("学生"), QStringLiteral("2006010101"), QStringLiteral("123456"));
        auto *frame = vt::topLevel<MainFrame>();
        QVERIFY(frame);
        auto *home = qobject_cast<ChromeWindow *>(openWindow(WindowKind::StudentHome, false));
        QVERIFY(home);
        QCOMPARE(home->windowTitle(), QStringLiteral("欢迎您登录—") + name);
        for (ChromeWindow *window : {static_cast<ChromeWindow *>(frame), home}) {
            StatusPanel *panel = window->statusPanel(0);
            QCOMPARE(panel->panelText(), QStringLiteral("用户：2006010101(%1)").arg(name));
            QCOMPARE(redPixels(panel), 0);
            // The characters themselves (shortened, with the whole text in the tool tip).
            QVERIFY2(panel->text().startsWith(QStringLiteral("用户：2006010101(<font")), qPrintable(panel->text()));
            QCOMPARE(panel->toolTip(), plainToolTip(panel->panelText()));  // shown as text, not markup
        }
        boxes.reset();  // the real box
        const ShownBox shown = showRealBox([&] { inform(frame, name); });
        QCOMPARE(shown.format, Qt::PlainText);
        QCOMPARE(shown.text, name);
        boxes = std::make_unique<vt::MessageScript>();
    }

    // Qt's own texts are Chinese: the buttons of the message boxes read 是,
    // 否 and 确定 (with their keyboard letters).
    void messageBoxButtonsAreChinese()
    {
        boxes.reset();  // the real boxes
        const ShownBox question = showRealBox([] { askYesNo(nullptr, QStringLiteral("确定退出？")); });
        const ShownBox notice = showRealBox([] { inform(nullptr, QStringLiteral("登录成功!")); });
        boxes = std::make_unique<vt::MessageScript>();
        QCOMPARE(question.buttons, (QStringList{QStringLiteral("否(&N)"), QStringLiteral("是(&Y)")}));
        QCOMPARE(notice.buttons, QStringList{QStringLiteral("确定")});
    }

    // The contact address in the last panel of every status bar is read whole.
    void contactAddressIsNotCutOff_data()
    {
        QTest::addColumn<int>("kind");
        const QList<QPair<const char *, WindowKind>> windows = {
            {"main frame", WindowKind::MainFrame},      {"student home", WindowKind::StudentHome},
            {"teacher home", WindowKind::TeacherHome},  {"hub", WindowKind::Hub},
            {"compulsory", WindowKind::Compulsory},     {"limited elective", WindowKind::Limited},
            {"public elective", WindowKind::Public},    {"physical education", WindowKind::PhysicalEducation},
            {"student records", WindowKind::StudentRecords}, {"teacher records", WindowKind::TeacherRecords},
            {"score query", WindowKind::ScoreQuery},    {"roster", WindowKind::Roster}};
        for (const auto &[name, kind] : windows)
            QTest::newRow(name) << int(kind);
    }

    void contactAddressIsNotCutOff()
    {
        QFETCH(int, kind);
        vt::setUser(QStringLiteral("Student"), QStringLiteral("2006010101"), QStringLiteral("张伟"));
        auto *window = qobject_cast<ChromeWindow *>(openWindow(WindowKind(kind), false));
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const int last = kind == int(WindowKind::MainFrame) ? 4 : 3;
        const QString contact = QStringLiteral("联系方式： ") + displaySettings().contactEmail;
        QVERIFY2(showsWholeText(window->statusPanel(last), contact),
                 qPrintable(QStringLiteral("%1 in %2 px").arg(window->statusPanel(last)->text()).arg(window->statusPanel(last)->width())));
        QVERIFY(window->statusPanel(last)->geometry().right() < window->statusBar()->width());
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
        ImageButton captionOnly(&window, QPoint(0, 40), QStringLiteral("Image8"), QStringLiteral("Label21"),
                                QStringLiteral("普通考试查询"), looks, ImageButton::ClickArea::CaptionOnly);
        QSignalSpy clicked(&button, &ImageButton::clicked);
        QSignalSpy clickedOnCaption(&captionOnly, &ImageButton::clicked);
        window.show();
        const QImage normal = looks.normal->pixmap().toImage();
        const QImage hover = looks.hover->pixmap().toImage();
        const QImage pressed = looks.pressed->pixmap().toImage();
        QVERIFY(normal != hover && hover != pressed && normal != pressed);
        for (ImageButton *b : {&button, &captionOnly}) {
            QCOMPARE(lookOf(b->picture()), normal);
            for (QWidget *target : {static_cast<QWidget *>(b->picture()), static_cast<QWidget *>(b->caption())}) {
                QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
                QApplication::sendEvent(target, &enter);
                QCOMPARE(lookOf(b->picture()), hover);
                QTest::mousePress(target, Qt::LeftButton, {}, QPoint(2, 2));
                QCOMPARE(lookOf(b->picture()), pressed);
                QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(2, 2));
                QCOMPARE(lookOf(b->picture()), hover);
                QEvent leave(QEvent::Leave);
                QApplication::sendEvent(target, &leave);
                QCOMPARE(lookOf(b->picture()), normal);
            }
        }
        QCOMPARE(clicked.size(), 2);           // on the picture and on the caption
        QCOMPARE(clickedOnCaption.size(), 1);  // on the caption only
    }
};

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
