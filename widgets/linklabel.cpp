/*
 * Turns a label into a link: mouse, keyboard and accessibility input all end in activate(), which
 * emits clicked(), while setLook() alone changes the appearance. An accessible interface, supplied
 * by a factory, presents the label as a link and calls back into activate(). openAddress() stands
 * apart: a label only signals, and its user decides what to open.
 */
#include "widgets/linklabel.h"

#include "widgets/focusmark.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QUrl>

namespace varnelo {

namespace {

// What assistive technology sees of a link label: a link named by its text
// that can be pressed.
class LinkLabelAccessible : public QAccessibleWidget {
public:
    explicit LinkLabelAccessible(LinkLabel *link) : QAccessibleWidget(link, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override
    {
        // A name set with setAccessibleName() wins; the label's text stands in only while that is
        // empty.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return link()->text();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override { return QStringList{pressAction()} << QAccessibleWidget::actionNames(); }

    void doAction(const QString &actionName) override
    {
        if (actionName == pressAction() && link()->isEnabled())
            link()->activate();
        else
            QAccessibleWidget::doAction(actionName);
    }

private:
    LinkLabel *link() const { return static_cast<LinkLabel *>(widget()); }
};

QAccessibleInterface *linkLabelInterface(const QString &className, QObject *object)
{
    // Qt asks with the class names up an object's inheritance chain; null leaves other widgets to
    // other factories.
    if (className == QLatin1String(LinkLabel::staticMetaObject.className()))
        return new LinkLabelAccessible(static_cast<LinkLabel *>(object));
    return nullptr;
}

}  // namespace

LinkLabel::LinkLabel(const QString &text, const QColor &color, QWidget *parent) : QLabel(text, parent), m_color(color)
{
    // A function-local static runs its initialiser once, so the factory is installed with the
    // first label and not again for later ones.
    static const bool accessible = [] {
        QAccessible::installFactory(linkLabelInterface);
        return true;
    }();
    Q_UNUSED(accessible);
    setTextFormat(Qt::PlainText);  // a caption from the settings is never markup
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    markFocus(this);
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

void LinkLabel::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // A held key activates once; its repeats are still swallowed here.
        if (!event->isAutoRepeat())
            activate();
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // Dragging off the label before letting go cancels the click.
    if ((m_clickButtons & event->button()) && rect().contains(event->position().toPoint()))
        activate();
}

void openAddress(const QString &address)
{
    // fromUserInput() adds a scheme to a bare host name, which openUrl() needs to pick the
    // browser.
    QDesktopServices::openUrl(QUrl::fromUserInput(address));
}

}  // namespace varnelo
