#pragma once
// Opening windows. Every opening creates a new instance (owned by no window)
// that deletes itself on close. A "modal" window is application-modal but shown
// with show(), not a nested event loop; whoever must act when it closes listens
// for its destroyed() signal.
#include "shell/windowkind.h"

#include <functional>

class QWidget;

namespace varnelo {

// Makes a new window of a kind. The application registers the one factory
// that knows every window class (app/windowfactory); the shell only asks it.
using WindowFactory = std::function<QWidget *(WindowKind)>;
void setWindowFactory(WindowFactory factory);

// Whether the role's permission string lets a window of the kind open, from
// whatever route (menu, function panel, hub): it does when one of the commands
// that open the kind is enabled. When not, the user is told so. A window that
// closes itself to make way for another asks first.
bool mayOpenWindow(WindowKind kind);

// Creates the window of the given kind (nullptr for a kind not built, or one
// the permission string disables: mayOpenWindow), selects the tab where the
// window has tabs (tab >= 0), shows it and returns it.
QWidget *openWindow(WindowKind kind, bool modal, int tab = -1);
// Every window opens centred on its screen.
void centreOnScreen(QWidget *window);
// Shows an already created window the same way. A window shown without
// modality while a modal window is open becomes that window's transient child,
// so that it responds at once; the windows below the modal one stay blocked.
void showWindow(QWidget *window, bool modal);

// Logout: closes every window the user opened (the windows without a parent
// widget, but the login window and the one given), without their questions.
// Popups, menus, tool tips and boxes stay with the widgets that own them.
void closeUserWindows(QWidget *except = nullptr);

// 系统退出: ends the program at once; every window goes, no question is asked.
void exitProgram();
bool programExiting();
void resetProgramExiting();  // tests

}  // namespace varnelo
