#include "shell/navigation.h"

#include "shell/loginwindow.h"
#include "shell/chrome.h"
#include "data/command.h"
#include "shell/currentuser.h"
#include "shell/messagebox.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace varnelo {

static WindowFactory s_factory;

void setWindowFactory(WindowFactory factory)
{
    s_factory = std::move(factory);
}

void centreOnScreen(QWidget *window)
{
    if (QScreen *screen = window->screen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

// A window opened without modality while a modal window is open belongs to
// that modal window (its transient child): the modal window then does not
// block it, so it is usable at once, while every window below the modal one
// stays blocked.
static void attachToActiveModalWindow(QWidget *window)
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || modal == window)
        return;
    window->winId();  // creates the window's QWindow
    if (QWindow *handle = window->windowHandle())
        handle->setTransientParent(modal->windowHandle());
}

void showWindow(QWidget *window, bool modal)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (modal)
        window->setWindowModality(Qt::ApplicationModal);
    else
        attachToActiveModalWindow(window);
    centreOnScreen(window);
    window->show();
    window->raise();
    window->activateWindow();
}

// The menu commands that open a window of the kind; the selection windows
// are reached through the hub's command. The main frame (the login's) and the
// change-password dialog (the home windows') belong to no command.
static QList<Command> commandsOpening(WindowKind kind)
{
    switch (kind) {
    case WindowKind::StudentHome: return {Command::StudentAccount, Command::StudentInformation};
    case WindowKind::TeacherHome: return {Command::TeacherAccount, Command::TeacherInformation};
    case WindowKind::Hub:
    case WindowKind::Compulsory:
    case WindowKind::Limited:
    case WindowKind::Public:
    case WindowKind::PhysicalEducation: return {Command::CourseSelection};
    case WindowKind::StudentRecords: return {Command::AllStudents};
    case WindowKind::TeacherRecords: return {Command::AllTeachers};
    case WindowKind::ScoreQuery: return {Command::ScoreQuery};
    case WindowKind::Roster: return {Command::Roster};
    case WindowKind::About: return {Command::About};
    case WindowKind::MainFrame:
    case WindowKind::ChangePassword:
    case WindowKind::CourseStatistics: return {};
    }
    return {};
}

bool mayOpenWindow(WindowKind kind)
{
    const QList<Command> commands = commandsOpening(kind);
    const CurrentUser &user = currentUser();
    // The course-wide statistics are an administrator's, whatever the string says.
    const bool allowed = kind != WindowKind::CourseStatistics || user.isManager();
    const bool permitted = commands.isEmpty()
                           || std::any_of(commands.begin(), commands.end(), [&](Command c) { return user.permits(c); });
    if (allowed && permitted)
        return true;
    warn(QApplication::activeWindow(), QCoreApplication::translate("Navigation", "对不起，您没有使用该功能的权限！"));
    return false;
}

QWidget *openWindow(WindowKind kind, bool modal, int tab)
{
    if (!mayOpenWindow(kind))
        return nullptr;
    QWidget *w = s_factory ? s_factory(kind) : nullptr;
    if (!w)
        return nullptr;
    if (tab >= 0)
        if (auto *chrome = qobject_cast<ChromeWindow *>(w))
            chrome->selectTab(tab);
    showWindow(w, modal);
    return w;
}

static bool s_exiting = false;

bool programExiting()
{
    return s_exiting;
}

void resetProgramExiting()
{
    s_exiting = false;
}

// The program's own windows: top-level widgets without a parent widget. The
// other top-level widgets (a combo box's list, a menu, a tool tip, a message
// box) belong to a widget that holds on to them and deletes them itself.
static bool isProgramWindow(QWidget *w)
{
    if (!w->isWindow() || w->parentWidget())
        return false;
    switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
        return false;
    default:
        return true;
    }
}

// Closes (and so deletes) every window of the program but the ones given. The
// windows' own closing questions are skipped while this runs.
static void closeAllBut(QWidget *keep, QWidget *keepToo = nullptr)
{
    const bool wasExiting = s_exiting;
    s_exiting = true;
    // Closing one window may close others, so take guarded pointers first.
    QList<QPointer<QWidget>> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != keep && w != keepToo && isProgramWindow(w))
            windows << w;
    for (const QPointer<QWidget> &w : windows) {
        if (!w)
            continue;
        // The login window belongs to main(), which ends the program with it.
        if (w != LoginWindow::instance())
            w->setAttribute(Qt::WA_DeleteOnClose);
        w->close();
    }
    s_exiting = wasExiting;
}

void closeUserWindows(QWidget *except)
{
    closeAllBut(LoginWindow::instance(), except);
}

void exitProgram()
{
    s_exiting = true;
    closeAllBut(nullptr);
    QCoreApplication::exit(0);
}

}  // namespace varnelo
