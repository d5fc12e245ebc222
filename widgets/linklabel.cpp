/*
 * Switches a label between two looks as the pointer enters and leaves, and turns mouse releases
 * into signals. A left-button release inside the label emits released() first and clicked()
 * second.
 */
#include "widgets/linklabel.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

namespace varnelo {

LinkLabel::LinkLabel(const QString &text, const QColor &color, QWidget *parent) : QLabel(text, parent), m_color(color)
{
    setTextFormat(Qt::PlainText);  // a caption from the settings is never markup
    setCursor(Qt::PointingHandCursor);
    setLook(false);
}

void LinkLabel::setLook(bool hot)
{
    QFont f = font();
    f.setUnderline(hot);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, hot ? QColor(Qt::red) : m_color);
    setPalette(p);
}

void LinkLabel::enterEvent(QEnterEvent *event)
{
    setLook(true);
    QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent *event)
{
    setLook(false);
    QLabel::leaveEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // Read before the first signal, so its handlers cannot change the outcome.
    const Qt::MouseButton button = event->button();
    const bool inside = rect().contains(event->position().toPoint());
    emit released(button);
    if (button == Qt::LeftButton && inside)
        emit clicked();
}

void openAddress(const QString &address)
{
    // A missing scheme is filled in, so a bare host name opens too.
    QDesktopServices::openUrl(QUrl::fromUserInput(address));
}

}  // namespace varnelo
