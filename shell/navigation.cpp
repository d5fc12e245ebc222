#include "shell/navigation.h"

#include "grades/TeaWatchStu.h"
#include "grades/searchScore.h"
#include "home/StuInfo.h"
#include "home/teacherInfo.h"
#include "records/allStuInfo.h"
#include "records/allTeachInfo.h"
#include "records/changePassword.h"
#include "selection/chhosephysicalclass.h"
#include "selection/choseClassType.h"
#include "selection/chosemainclass.h"
#include "selection/choselimitClass.h"
#include "selection/chosepublicclass.h"
#include "shell/About.h"
#include "shell/MyLogin.h"
#include "shell/chrome.h"
#include "shell/main.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace varnelo {

static QWidget *createWindow(WindowKind kind)
{
    switch (kind) {
    case WindowKind::MainFrame: return new TForm11();
    case WindowKind::StudentHome: return new TForm1();
    case WindowKind::TeacherHome: return new TForm12();
    case WindowKind::Hub: return new TForm2();
    case WindowKind::Compulsory: return new TForm7();
    case WindowKind::Limited: return new TForm8();
    case WindowKind::Public: return new TForm9();
    case WindowKind::PhysicalEducation: return new TForm10();
    case WindowKind::StudentRecords: return new TForm5();
    case WindowKind::TeacherRecords: return new TForm4();
    case WindowKind::ScoreQuery: return new TForm6();
    case WindowKind::Roster: return new TForm13();
    case WindowKind::About: return new TAboutBox();
    case WindowKind::ChangePassword: return new TForm3();
    }
    return nullptr;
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
    QWidget *w = createWindow(kind);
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
        if (w != Tlogin::instance())
            w->setAttribute(Qt::WA_DeleteOnClose);
        w->close();
    }
    s_exiting = wasExiting;
}

void closeUserWindows(QWidget *except)
{
    closeAllBut(Tlogin::instance(), except);
}

void exitProgram()
{
    s_exiting = true;
    closeAllBut(nullptr);
    QCoreApplication::exit(0);
}

}  // namespace varnelo
