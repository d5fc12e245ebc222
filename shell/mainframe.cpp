#include "shell/mainframe.h"

#include "data/query.h"
#include "shell/loginwindow.h"
#include "shell/currentuser.h"
#include "shell/guard.h"
#include "shell/messagebox.h"
#include "shell/navigation.h"

#include <QCloseEvent>

namespace varnelo {

MainFrame::MainFrame(QWidget *parent) : ChromeWindow(WindowKind::MainFrame, parent)
{
    setObjectName(QStringLiteral("Form11"));
    setWindowTitle(QStringLiteral("选课系统"));
    setClientSize(784, 542);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(128, 128, 128));
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    client->setAutoFillBackground(true);
    client->setPalette(p);
    setCentralWidget(client);
    ADOQuery1 = new Query(this, QStringLiteral("ADOQuery1"));
    FormCreate();
}

void MainFrame::FormCreate()
{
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

bool MainFrame::FormCloseQuery()
{
    if (!askYesNo(this, QStringLiteral("将注销登录，确定继续？"), QStringLiteral("提示"), QMessageBox::Information))
        return false;
    return guarded(this, [this] {
        ADOQuery1->setSql(QStringLiteral("UPDATE VOQ_Users SET Userstate=:a WHERE Usertype=:b"));
        ADOQuery1->bind(QStringLiteral("a"), QStringLiteral("0"));
        ADOQuery1->bind(QStringLiteral("b"), currentUser().roleCode());
        ADOQuery1->execute();
    });
}

void MainFrame::closeEvent(QCloseEvent *event)
{
    if (programExiting()) {
        event->accept();
        return;
    }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    // Nobody at the desk may keep working in the previous user's windows.
    closeUserWindows(this);
    if (LoginWindow *login = LoginWindow::instance())
        login->showAfterLogout();
    currentUser().clearPersonalFields();
}

}  // namespace varnelo
