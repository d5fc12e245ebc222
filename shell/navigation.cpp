#include "shell/navigation.h"

#include "shell/loginwindow.h"
#include "shell/chrome.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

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

void showWindow(QWidget *window, bool modal)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (modal)
        window->setWindowModality(Qt::ApplicationModal);
    centreOnScreen(window);
    window->show();
    window->raise();
    window->activateWindow();
}

QWidget *openWindow(WindowKind kind, bool modal, int tab)
{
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

// Closes (and so deletes) every top-level window but the login window. The
// windows' own closing questions are skipped while this runs.
static void closeAllBut(QWidget *keep, QWidget *keepToo = nullptr)
{
    const bool wasExiting = s_exiting;
    s_exiting = true;
    // Closing one window may close others, so take guarded pointers first.
    QList<QPointer<QWidget>> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != keep && w != keepToo && w->isWindow())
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
