#include "widgets/focusmark.h"

#include <QEvent>
#include <QFocusFrame>
#include <QWidget>

namespace varnelo {

namespace {

// Shows its frame around the control on focus in and hides it on focus out.
class FocusMark : public QObject {
public:
    explicit FocusMark(QWidget *control) : QObject(control), m_frame(new QFocusFrame(control->parentWidget()))
    {
        m_frame->hide();
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            m_frame->setWidget(static_cast<QWidget *>(watched));
            m_frame->show();
        } else if (event->type() == QEvent::FocusOut) {
            m_frame->hide();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QFocusFrame *m_frame;
};

}  // namespace

void markFocus(QWidget *control)
{
    new FocusMark(control);
}

}  // namespace varnelo
