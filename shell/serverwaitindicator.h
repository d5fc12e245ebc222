#pragma once
// The windows' side of a wait for the database server's answer
// (data/serverwait.h). While a statement waits, the windows go on painting
// and their clocks go on (timers and paint events run, the user's input
// waits); one that has not answered after ShowAfterMs shows, over the active
// window, "正在等待数据库服务器…" with 取消, which asks the server to cancel
// the statement. While it is shown, it is the only window that takes input,
// so the program still does one thing at a time, in order.
#include "data/serverwait.h"

#include <QPointer>

class QDialog;

namespace varnelo {

class ServerWaitIndicator : public WaitPresenter {
public:
    static constexpr int ShowAfterMs = 1000;

    bool stillWaiting(int elapsedMs) override;
    void waitOver() override;

private:
    void showPanel();
    static bool paintUnderWay();

    QPointer<QDialog> m_panel;
    bool m_cancelAsked = false;
    bool m_started = false;
    bool m_insidePaint = false;  // the statement runs from a paint: nothing else may run
};

// Installs the program's one indicator (start-up, the tests' set-up).
void installServerWaitIndicator();

}  // namespace varnelo
