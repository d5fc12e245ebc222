#pragma once
// The main frame: the window a user works from after logging in. It shows the
// menu bar and the status bar; closing it is the logout, which ends the
// session on the desk even when the database cannot be reached.
#include "shell/chrome.h"

namespace varnelo {

class Query;

class MainFrame : public ChromeWindow {
    Q_OBJECT
public:
    explicit MainFrame(QWidget *parent = nullptr);

protected:
    void commandTriggered(Command command) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The logout, after the question: the session ends on the desk first
    // (windows closed, record cleared, login window shown), then the role's
    // state is reset in the database, where a failure is only reported.
    void endSessionOnThisDesk();
    void markRoleLoggedOut();

    Query *m_roleStateQuery = nullptr;
};

}  // namespace varnelo
