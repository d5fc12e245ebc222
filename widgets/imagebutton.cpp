#include "widgets/imagebutton.h"

#include "widgets/focusmark.h"
#include "widgets/fonts.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>

namespace varnelo {

static QLabel *hiddenPicture(QWidget *window, const QString &name, const QString &resource)
{
    auto *l = new QLabel(window);
    l->setObjectName(name);
    l->setPixmap(QPixmap(resource));
    l->setScaledContents(true);
    l->resize(124, 32);
    l->hide();
    return l;
}

ImageButtonLooks createLooks(QWidget *window, const QString &normalName, const QString &hoverName,
                             const QString &pressedName)
{
    return {hiddenPicture(window, normalName, QStringLiteral(":/images/button_normal.png")),
            hiddenPicture(window, hoverName, QStringLiteral(":/images/button_hover.png")),
            hiddenPicture(window, pressedName, QStringLiteral(":/images/button_pressed.png"))};
}

ImageButton::ImageButton(QWidget *parent, const QPoint &pos, const QString &pictureName, const QString &captionName,
                         const QString &caption, const ImageButtonLooks &looks, ClickArea clickArea)
    : QAbstractButton(parent), m_looks(looks), m_clickArea(clickArea)
{
    setObjectName(pictureName + QStringLiteral("Box"));
    setGeometry(pos.x(), pos.y(), 128, 37);
    setText(caption);  // what assistive technology reads; the caption label shows it
    setFocusPolicy(Qt::StrongFocus);
    markFocus(this);

    m_picture = new QLabel(this);
    m_picture->setObjectName(pictureName);
    m_picture->setGeometry(2, 3, 124, 32);
    m_picture->setScaledContents(true);
    m_picture->setCursor(Qt::PointingHandCursor);

    m_caption = new QLabel(caption, this);
    m_caption->setObjectName(captionName);
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setFont(pixelFont(QStringLiteral("宋体"), 15));
    m_caption->adjustSize();  // the caption covers its text only, the rest is picture
    m_caption->move(2 + (124 - m_caption->width()) / 2, 3 + (32 - m_caption->height()) / 2);
    m_caption->setCursor(Qt::PointingHandCursor);
    m_caption->setAttribute(Qt::WA_TranslucentBackground);

    // The labels pass the mouse on to the button (they take no click of their
    // own); the filter only follows it for the looks.
    m_picture->installEventFilter(this);
    m_caption->installEventFilter(this);
    connect(this, &QAbstractButton::pressed, this, &ImageButton::showLook);
    connect(this, &QAbstractButton::released, this, &ImageButton::showLook);
    showLook();
}

// The pressed look while a mouse button or the key is down, the hover look
// while the pointer is on it, else the normal look.
void ImageButton::showLook()
{
    const QLabel *look = (m_mouseDown || isDown()) ? m_looks.pressed : m_hovered ? m_looks.hover : m_looks.normal;
    if (look)
        m_picture->setPixmap(look->pixmap());
}

// A press on the picture (or the caption lying on it); for a caption-only
// button, a press that the caption took.
bool ImageButton::hitButton(const QPoint &pos) const
{
    if (m_clickArea == ClickArea::CaptionOnly)
        return m_pressedOn == m_caption && m_caption->geometry().contains(pos);
    return m_picture->geometry().contains(pos);
}

void ImageButton::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        click();  // as a push button's Enter: at once
        return;
    }
    QAbstractButton::keyPressEvent(event);  // Space: down on press, clicked on release
}

// The box itself is bare: the picture and the caption are its looks (and the
// focus mark lies around it).
void ImageButton::paintEvent(QPaintEvent *) {}

bool ImageButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_picture && watched != m_caption)
        return QAbstractButton::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
        m_hovered = true;
        break;
    case QEvent::Leave:
        m_hovered = false;
        m_mouseDown = false;
        break;
    case QEvent::MouseButtonPress:
        m_mouseDown = true;
        m_pressedOn = static_cast<QLabel *>(watched);
        break;
    case QEvent::MouseButtonRelease:
        m_mouseDown = false;
        m_hovered = true;
        break;
    default:
        return QAbstractButton::eventFilter(watched, event);
    }
    showLook();
    return QAbstractButton::eventFilter(watched, event);
}

}  // namespace varnelo
