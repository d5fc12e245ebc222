/*
 * Gives a working window its menu bar, status bar and clock, and turns menu commands into opened
 * windows. The constructor walks two tables to create the actions and keeps them in position
 * order, so a command's position minus 1 is its index in m_commands. User data comes in later,
 * when fillStatusBar() and applyMenuSteps() read currentUser(). A triggered action goes to the
 * virtual commandTriggered(), which a derived window can override.
 */
#include "shell/chrome.h"

#include "data/displaysettings.h"
#include "shell/clock.h"
#include "shell/currentuser.h"
#include "shell/guard.h"
#include "shell/messagebox.h"
#include "shell/navigation.h"
#include "widgets/statuspanel.h"
#include "shell/version.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

namespace varnelo {

namespace {

// The command range is 1-based: {4, 4} covers positions 4 to 7, which are kCommands[3] to
// kCommands[6]. The ranges must follow each other without gap or overlap, because buildMenuBar()
// appends the actions in this order and command() finds them by position.
struct MenuSpec {
    const char *objectName;
    const char *caption;
    int firstCommand;  // position of its first command
    int commandCount;
};

// Menus in order; their commands follow positions 1..14.
// Captions are texts of the context "ChromeWindow".
const MenuSpec kMenus[] = {
    {"N1", QT_TRANSLATE_NOOP("ChromeWindow", "文件"), 1, 3},
    {"N5", QT_TRANSLATE_NOOP("ChromeWindow", "学生管理"), 4, 4},
    {"N10", QT_TRANSLATE_NOOP("ChromeWindow", "教师管理"), 8, 3},
    {"N15", QT_TRANSLATE_NOOP("ChromeWindow", "公共查询"), 11, 2},
    {"N18", QT_TRANSLATE_NOOP("ChromeWindow", "帮助"), 13, 2},
};

struct CommandSpec {
    const char *objectName;
    const char *caption;
};

// A row's index plus 1 is its command's position, so "N9" at index 6 is position 7. Moving a row
// alone would give a command the caption and name of another.
const CommandSpec kCommands[kCommandCount] = {
    {"N2", QT_TRANSLATE_NOOP("ChromeWindow", "用户登录")},
    {"N3", QT_TRANSLATE_NOOP("ChromeWindow", "用户注销")},
    {"N4", QT_TRANSLATE_NOOP("ChromeWindow", "系统退出")},
    {"N6", QT_TRANSLATE_NOOP("ChromeWindow", "用户管理")},
    {"N7", QT_TRANSLATE_NOOP("ChromeWindow", "信息浏览")},
    {"N8", QT_TRANSLATE_NOOP("ChromeWindow", "选课系统")},
    {"N9", QT_TRANSLATE_NOOP("ChromeWindow", "查询系统")},
    {"N11", QT_TRANSLATE_NOOP("ChromeWindow", "用户管理")},
    {"N12", QT_TRANSLATE_NOOP("ChromeWindow", "信息浏览")},
    {"N13", QT_TRANSLATE_NOOP("ChromeWindow", "学生管理")},
    {"N16", QT_TRANSLATE_NOOP("ChromeWindow", "全体学生查询")},
    {"N17", QT_TRANSLATE_NOOP("ChromeWindow", "全体教师查询")},
    {"N19", QT_TRANSLATE_NOOP("ChromeWindow", "问题反馈")},
    {"N20", QT_TRANSLATE_NOOP("ChromeWindow", "关于")},
};

bool isSelectionWindow(WindowKind k)
{
    return k == WindowKind::Compulsory || k == WindowKind::Limited || k == WindowKind::Public
           || k == WindowKind::PhysicalEducation;
}

// Status panel widths per window (the clock is always panel 2).
QVector<int> panelWidths(WindowKind k)
{
    // The number of widths is also the number of panels created. fillStatusBar() writes panels 0,
    // 1 and 3, and in the main frame 4 as well, so a kind listed here needs four widths and
    // MainFrame five. A kind that falls to the default gets no panels, and the text and clock
    // updates then do nothing.
    switch (k) {
    case WindowKind::StudentHome: return {185, 100, 125, 130};
    case WindowKind::TeacherHome: return {185, 100, 140, 180};
    case WindowKind::Hub: return {180, 90, 155, 180};
    case WindowKind::Compulsory: return {180, 100, 140, 180};
    case WindowKind::Limited: return {180, 100, 145, 180};
    case WindowKind::Public: return {180, 100, 140, 180};
    case WindowKind::PhysicalEducation: return {175, 100, 135, 180};
    case WindowKind::StudentRecords: return {180, 100, 140, 185};
    case WindowKind::TeacherRecords: return {180, 100, 155, 180};
    case WindowKind::ScoreQuery: return {180, 100, 140, 180};
    case WindowKind::Roster: return {180, 100, 140, 180};
    case WindowKind::MainFrame: return {175, 90, 130, 125, 150};
    default: return {};
    }
}

}  // namespace

QString ChromeWindow::menuName(WindowKind kind, int menuIndex)
{
    // In the selection windows this name follows on from MenuItem1 to MenuItem3, which
    // commandName() gives to three commands of menu 1. menuIndex is not checked and must be 0 to
    // 4.
    if (menuIndex == 2 && isSelectionWindow(kind))
        return QStringLiteral("MenuItem4");
    return QLatin1String(kMenus[menuIndex].objectName);
}

QString ChromeWindow::commandName(WindowKind kind, Command command)
{
    const int position = varnelo::position(command);
    // Position 5 becomes MenuItem1 and position 7 MenuItem3, while position 4 keeps its table name
    // N6.
    if (isSelectionWindow(kind) && position >= 5 && position <= 7)
        return QStringLiteral("MenuItem%1").arg(position - 4);
    return QLatin1String(kCommands[position - 1].objectName);
}

ChromeWindow::ChromeWindow(WindowKind kind, QWidget *parent) : QMainWindow(parent), m_kind(kind)
{
    // Closing deletes the window, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    buildMenuBar();
    buildStatusBar();
    m_clockTimer = new QTimer(this);
    m_clockTimer->setObjectName(QStringLiteral("Timer1"));
    m_clockTimer->setInterval(100);
    connect(m_clockTimer, &QTimer::timeout, this, &ChromeWindow::updateClock);
    m_clockTimer->start();
    // Shows the time at once instead of after the first timeout; the panels must exist by now.
    updateClock();
}

void ChromeWindow::buildMenuBar()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    for (int index = 0; index < 5; ++index) {
        const MenuSpec &spec = kMenus[index];
        QMenu *menu = bar->addMenu(QCoreApplication::translate("ChromeWindow", spec.caption));
        menu->setObjectName(menuName(m_kind, index));
        menu->menuAction()->setObjectName(menu->objectName());
        m_menus << menu;
        for (int p = spec.firstCommand; p < spec.firstCommand + spec.commandCount; ++p) {
            QAction *action = menu->addAction(QCoreApplication::translate("ChromeWindow", kCommands[p - 1].caption));
            const Command command = commandAt(p);
            action->setObjectName(commandName(m_kind, command));
            // The lambda copies the command, since the loop variable is gone by the time the
            // action fires. The call is virtual, so an override in a derived window is reached.
            connectGuarded(action, &QAction::triggered, this, [this, command] { commandTriggered(command); });
            m_commands << action;
        }
    }
    // 公共管理 > 课程成绩统计: an administrator's own command, outside the
    // permission string; shown only to an administrator (applyMenuSteps).
    m_courseStatistics = m_menus[3]->addAction(tr("课程成绩统计"));
    // The action stays out of m_commands, so the loop over positions in applyMenuSteps() leaves it
    // alone.
    m_courseStatistics->setObjectName(QStringLiteral("CourseStatisticsAction"));
    m_courseStatistics->setVisible(false);
    connectGuarded(m_courseStatistics, &QAction::triggered, this,
                   [] { openWindow(WindowKind::CourseStatistics, false); });
}

void ChromeWindow::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    const QVector<int> widths = panelWidths(m_kind);
    // The last panel (the contact address) takes the rest of the bar, so
    // that its text is not cut off.
    for (int i = 0; i < widths.size(); ++i)
        m_panels << new StatusPanel(bar, QStringLiteral("StatusPanel%1").arg(i), widths[i], i == widths.size() - 1);
}

QAction *ChromeWindow::command(Command command) const
{
    // value() gives a null pointer for an index outside the list, as it does in the two getters
    // below.
    return m_commands.value(position(command) - 1);
}

QMenu *ChromeWindow::menu(int index) const
{
    return m_menus.value(index);
}

StatusPanel *ChromeWindow::statusPanel(int index) const
{
    return m_panels.value(index);
}

void ChromeWindow::fillStatusBar()
{
    const CurrentUser &u = currentUser();
    const QString contact = tr("联系方式： ") + displaySettings().contactEmail;
    if (m_panels.size() < 4)
        return;
    // Both values go in through one arg() call, so a sequence such as %2 inside the id is not
    // replaced by the name.
    m_panels[0]->setPanelText(tr("用户：%1(%2)").arg(u.id, u.name));
    m_panels[1]->setPanelText(tr("权限：") + u.roleName);
    // Only the main frame has a fifth panel: the version takes panel 3 there and the contact moves
    // to panel 4.
    if (m_kind == WindowKind::MainFrame) {
        m_panels[3]->setPanelText(versionLabel(VersionForm::FourParts) + QLatin1Char(' '));
        m_panels[4]->setPanelText(contact);
    } else {
        m_panels[3]->setPanelText(contact);
    }
}

void ChromeWindow::applyMenuSteps()
{
    const CurrentUser &u = currentUser();
    // Permission string: a "0" disables its command; a missing character counts as "0".
    for (int p = 1; p <= kCommandCount; ++p)
        m_commands[p - 1]->setEnabled(u.permits(commandAt(p)));
    // False for a manager and also while no role is set, so both get the management captions.
    const bool query = u.isStudent() || u.isTeacher();
    m_menus[3]->setTitle(query ? tr("公共查询") : tr("公共管理"));
    command(Command::AllStudents)->setText(query ? tr("全体学生查询") : tr("全体学生管理"));
    command(Command::AllTeachers)->setText(query ? tr("全体教师查询") : tr("全体教师管理"));
    m_courseStatistics->setVisible(u.isManager());
    // Has to come after the loop above, which would otherwise enable the two commands again
    // whenever the permission string allows them.
    if (m_kind != WindowKind::MainFrame) {
        command(Command::Login)->setEnabled(false);
        command(Command::Logout)->setEnabled(false);
    }
}

void ChromeWindow::runCreationSteps(const std::function<void()> &steps)
{
    guarded(this, steps);
}

void ChromeWindow::setClientSize(int width, int height)
{
    // The window's height includes the menu bar, so its hint is added: with a hint of 22, a height
    // of 400 gives 422. The hint depends on the menus, which the constructor has already added.
    const int menuHeight = menuBar()->sizeHint().height();
    setFixedSize(width, height + menuHeight);
}

void ChromeWindow::updateClock()
{
    if (StatusPanel *p = statusPanel(2))
        p->setText(clockText(QTime::currentTime()));
}

void ChromeWindow::commandTriggered(Command command)
{
    switch (command) {
    case Command::Login:
    case Command::Logout:
        return;  // child windows: always disabled; the main frame overrides
    case Command::Exit:
        if (askYesNo(this, tr("确定退出？"), tr("提示"), QMessageBox::Information))
            exitProgram();
        return;
    // The account and information commands open the same window kind and differ only in the last
    // argument, 0 or 1; the teacher pair below follows the same pattern.
    case Command::StudentAccount: openWindow(WindowKind::StudentHome, true, 0); return;
    case Command::StudentInformation: openWindow(WindowKind::StudentHome, true, 1); return;
    case Command::CourseSelection: openWindow(WindowKind::Hub, true); return;
    case Command::ScoreQuery: openWindow(WindowKind::ScoreQuery, true); return;
    case Command::TeacherAccount: openWindow(WindowKind::TeacherHome, true, 0); return;
    case Command::TeacherInformation: openWindow(WindowKind::TeacherHome, true, 1); return;
    case Command::Roster: openWindow(WindowKind::Roster, true); return;
    case Command::AllStudents: openWindow(WindowKind::StudentRecords, true); return;
    case Command::AllTeachers: openWindow(WindowKind::TeacherRecords, true); return;
    case Command::Feedback: return;  // 问题反馈: no action
    case Command::About: openWindow(WindowKind::About, true); return;
    }
}

}  // namespace varnelo
