#pragma once
// The main frame: the window a user works from after logging in. It shows the
// menu bar and the status bar; closing it is the logout.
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
    bool confirmLogout();  // asks, then marks the role logged out; false keeps the frame open

    Query *m_roleStateQuery = nullptr;
};

}  // namespace varnelo
