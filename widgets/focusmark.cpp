#include "widgets/focusmark.h"

#include <QEvent>
#include <QFocusFrame>
#include <QPointer>
#include <QWidget>

namespace varnelo {

namespace {

// Shows its frame around the control on focus in and hides it on focus out.
// The frame is made at the first focus, when the control has its place among
// its neighbours (the frame sets itself among them).
class FocusMark : public QObject {
public:
    explicit FocusMark(QWidget *control) : QObject(control), m_control(control)
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            if (!m_frame)
                m_frame = new QFocusFrame(m_control);
            m_frame->setWidget(m_control);
            m_frame->show();
        } else if (event->type() == QEvent::FocusOut && m_frame) {
            m_frame->hide();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_control;
    QPointer<QFocusFrame> m_frame;
};

}  // namespace

void markFocus(QWidget *control)
{
    new FocusMark(control);
}

}  // namespace varnelo
