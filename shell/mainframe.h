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
    void FormCreate();
    bool FormCloseQuery();  // the logout; false keeps the frame open

    Query *ADOQuery1 = nullptr;
};

}  // namespace varnelo
