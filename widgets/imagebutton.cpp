/*
 * Turns two labels in a flat group box into one button whose artwork follows the pointer. The
 * pixmaps sit in hidden labels that belong to the window; each button holds only pointers to them,
 * so those labels have to outlive it. An event filter on the picture and the caption swaps the
 * look on enter, leave, press and release, and a left press followed by a release inside the label
 * becomes a click signal. Both labels share one pressed flag.
 */
#include "widgets/imagebutton.h"

#include "widgets/fonts.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>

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
                         const QString &caption, const ImageButtonLooks &looks)
    : QObject(parent), m_looks(looks)
{
    auto *box = new QGroupBox(parent);
    box->setObjectName(pictureName + QStringLiteral("Box"));
    box->setGeometry(pos.x(), pos.y(), 128, 37);
    box->setFlat(true);
    box->setStyleSheet(QStringLiteral("QGroupBox { border: none; margin: 0; padding: 0; }"));
    m_box = box;

    m_picture = new QLabel(box);
    m_picture->setObjectName(pictureName);
    m_picture->setGeometry(2, 3, 124, 32);
    m_picture->setScaledContents(true);
    m_picture->setCursor(Qt::PointingHandCursor);

    m_caption = new QLabel(caption, box);
    m_caption->setObjectName(captionName);
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setFont(pixelFont(QStringLiteral("宋体"), 15));
    m_caption->adjustSize();  // the caption covers its text only, the rest is picture
    // Centres the caption over the picture, whose offset is (2, 3): a caption 60 wide and 16 high
    // goes to 2 + 32 = 34, 3 + 8 = 11. It needs the size that adjustSize() has just set.
    m_caption->move(2 + (124 - m_caption->width()) / 2, 3 + (32 - m_caption->height()) / 2);
    m_caption->setCursor(Qt::PointingHandCursor);
    m_caption->setAttribute(Qt::WA_TranslucentBackground);

    m_picture->installEventFilter(this);
    m_caption->installEventFilter(this);
    showLook(m_looks.normal);
}

void ImageButton::showLook(QLabel *look)
{
    // A missing look leaves the current picture in place.
    if (look)
        m_picture->setPixmap(look->pixmap());
}

bool ImageButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_picture && watched != m_caption)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    // Moving between picture and caption sends Leave to one, then Enter to the other, so the hover
    // look wins.
    case QEvent::Enter:
        showLook(m_looks.hover);
        break;
    case QEvent::Leave:
        showLook(m_looks.normal);
        m_down = false;
        break;
    case QEvent::MouseButtonPress:
        showLook(m_looks.pressed);
        m_down = true;
        break;
    case QEvent::MouseButtonRelease: {
        showLook(m_looks.hover);
        const auto *me = static_cast<QMouseEvent *>(event);
        auto *w = static_cast<QWidget *>(watched);
        const bool inside = w->rect().contains(me->position().toPoint());
        // Each release uses up the press, so one outside the label or of another button leaves no
        // click pending.
        const bool wasDown = m_down;
        m_down = false;
        if (wasDown && inside && me->button() == Qt::LeftButton) {
            // The handler may close the window; emit last.
            if (watched == m_picture)
                emit pictureClicked();
            else
                emit captionClicked();
            emit clicked();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace varnelo
