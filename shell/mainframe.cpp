#include "shell/mainframe.h"

#include "data/connection.h"
#include "data/logging.h"
#include "data/query.h"
#include "shell/currentuser.h"
#include "shell/guard.h"
#include "shell/loginwindow.h"
#include "shell/messagebox.h"
#include "shell/navigation.h"
#include "shell/statements.h"

#include <QCloseEvent>

namespace varnelo {

MainFrame::MainFrame(QWidget *parent) : ChromeWindow(WindowKind::MainFrame, parent)
{
    setObjectName(QStringLiteral("Form11"));
    setWindowTitle(tr("选课系统"));
    setClientSize(784, 542);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(128, 128, 128));
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    client->setAutoFillBackground(true);
    client->setPalette(p);
    setCentralWidget(client);
    m_roleStateQuery = new Query(this, QStringLiteral("ADOQuery1"));
    fillStatusBar();
    applyMenuSteps();  // the frame keeps its two log-in commands
}

void MainFrame::commandTriggered(Command command)
{
    if (command == Command::Login || command == Command::Logout) {  // the close runs the logout
        close();
        return;
    }
    ChromeWindow::commandTriggered(command);
}

void MainFrame::closeEvent(QCloseEvent *event)
{
    if (programExiting()) {
        event->accept();
        return;
    }
    if (!askYesNo(this, tr("将注销登录，确定继续？"), tr("提示"), QMessageBox::Information)) {
        event->ignore();
        return;
    }
    event->accept();
    qCInfo(loginLog).nospace() << "logout: " << qUtf8Printable(currentUser().roleCode()) << " account " << currentUser().id;
    endSessionOnThisDesk();
    markRoleLoggedOut();
    connection().logOutPerson();  // personal database accounts: the person's connection ends with the session
}

void MainFrame::endSessionOnThisDesk()
{
    // Nobody at the desk may keep working in the previous user's windows,
    // whatever the database says.
    closeUserWindows(this);
    hide();
    if (LoginWindow *login = LoginWindow::instance())
        login->showAfterLogout();
    currentUser().clearPersonalFields();
}

void MainFrame::markRoleLoggedOut()
{
    // The record keeps the role code; a failure is reported over the login window.
    guarded(LoginWindow::instance(), [this] {
        shell::setRoleState(*m_roleStateQuery, currentUser().roleCode(), shell::RoleState::LoggedOut);
    });
}

}  // namespace varnelo
