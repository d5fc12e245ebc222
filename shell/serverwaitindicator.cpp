#include "shell/serverwaitindicator.h"

#include "shell/messagebox.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace varnelo {

namespace {

// The panel: Esc and 取消 ask for the cancel, and the panel stays until the
// wait is over (the server's answer to the cancel may take a moment).
class WaitPanel : public QDialog {
public:
    WaitPanel(QWidget *parent, bool &cancelAsked) : QDialog(parent), m_cancelAsked(cancelAsked)
    {
        setObjectName(QStringLiteral("ServerWaitPanel"));
        setWindowTitle(programTitle());
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        setWindowModality(Qt::ApplicationModal);
        auto *text = new QLabel(QCoreApplication::translate("ServerWait", "正在等待数据库服务器…"));
        text->setObjectName(QStringLiteral("ServerWaitText"));
        text->setTextFormat(Qt::PlainText);
        auto *busy = new QProgressBar;
        busy->setRange(0, 0);  // moving to and fro: no end known
        busy->setTextVisible(false);
        busy->setFixedHeight(12);
        m_cancelButton = new QPushButton(QCoreApplication::translate("ServerWait", "取消"));
        m_cancelButton->setObjectName(QStringLiteral("ServerWaitCancel"));
        m_cancelButton->setAutoDefault(false);
        connect(m_cancelButton, &QPushButton::clicked, this, &WaitPanel::reject);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(m_cancelButton);
        // A frame of its own, so that the panel stands out from the window
        // under it also where the desktop draws no window frame.
        auto *frame = new QFrame(this);
        frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
        frame->setLineWidth(2);
        auto *inside = new QVBoxLayout(frame);
        inside->addWidget(text);
        inside->addWidget(busy);
        inside->addLayout(buttons);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(frame);
        setFixedWidth(300);
    }

    void reject() override
    {
        m_cancelAsked = true;
        m_cancelButton->setEnabled(false);
    }

private:
    bool &m_cancelAsked;
    QPushButton *m_cancelButton = nullptr;
};

ServerWaitIndicator *g_indicator = nullptr;

}  // namespace

// A widget painting now: a statement run from its paint (a grid reading the
// page it shows) must not let another paint run in the middle of it.
bool ServerWaitIndicator::paintUnderWay()
{
    const QWidgetList widgets = QApplication::allWidgets();
    return std::any_of(widgets.cbegin(), widgets.cend(),
                       [](const QWidget *w) { return w->testAttribute(Qt::WA_WState_InPaintEvent); });
}

bool ServerWaitIndicator::stillWaiting(int elapsedMs)
{
    if (!m_started) {
        m_started = true;
        m_cancelAsked = false;
        m_insidePaint = paintUnderWay();
    }
    if (m_insidePaint)
        return false;
    if (!m_panel && elapsedMs >= ShowAfterMs)
        showPanel();
    // Until the panel is there, the user's input waits for the statement's
    // end; the panel, modal, then keeps it from every other window.
    QCoreApplication::processEvents(m_panel ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    return m_cancelAsked;
}

void ServerWaitIndicator::showPanel()
{
    QWidget *over = QApplication::activeModalWidget();
    if (!over)
        over = QApplication::activeWindow();
    m_panel = new WaitPanel(over, m_cancelAsked);
    m_panel->show();
    m_panel->raise();
    m_panel->activateWindow();
}

void ServerWaitIndicator::waitOver()
{
    delete m_panel;
    m_started = false;
    m_insidePaint = false;
    m_cancelAsked = false;
}

void installServerWaitIndicator()
{
    if (!g_indicator)
        g_indicator = new ServerWaitIndicator;
    setWaitPresenter(g_indicator);
}

}  // namespace varnelo
