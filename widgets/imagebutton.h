#pragma once
// Image buttons: a picture (124 x 32, stretched) with a caption label lying on
// it, inside a small box (128 x 37) that is the button. The three looks
// (normal, hover, pressed) are held by three hidden pictures of the window and
// shared by all its buttons; the mouse on the picture or on the caption shows
// them on the picture.
//
// The box is a button like any other: a tab stop with a focus mark, pressed
// by Space or Enter (the pressed look while the key is down), read by
// assistive technology as a button named by its caption. A click counts on
// the picture (the caption lies on it) or, for a button whose picture only
// shows the looks, on the caption alone (the keyboard presses it either way).
#include <QAbstractButton>
#include <QPoint>

class QLabel;
class QWidget;

namespace varnelo {

struct ImageButtonLooks {
    QLabel *normal = nullptr;
    QLabel *hover = nullptr;
    QLabel *pressed = nullptr;
};

// Creates the three hidden pictures of a window with the given object names
// (e.g. "Image4", "Image5", "Image6"), holding the project's artwork.
ImageButtonLooks createLooks(QWidget *window, const QString &normalName, const QString &hoverName,
                             const QString &pressedName);

class ImageButton : public QAbstractButton {
    Q_OBJECT
public:
    // Where a mouse click presses the button.
    enum class ClickArea { Picture, CaptionOnly };

    // Builds the box with picture and caption at pos inside parent; the box
    // is named after the picture ("Image7Box").
    ImageButton(QWidget *parent, const QPoint &pos, const QString &pictureName, const QString &captionName,
                const QString &caption, const ImageButtonLooks &looks, ClickArea clickArea = ClickArea::Picture);

    QLabel *picture() const { return m_picture; }
    QLabel *caption() const { return m_caption; }

protected:
    bool hitButton(const QPoint &pos) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showLook();

    QLabel *m_picture = nullptr;
    QLabel *m_caption = nullptr;
    ImageButtonLooks m_looks;
    ClickArea m_clickArea;
    bool m_hovered = false;    // the pointer is on the picture or the caption
    bool m_mouseDown = false;  // a mouse button went down there
    const QLabel *m_pressedOn = nullptr;  // the picture or the caption, where the mouse went down last
};

}  // namespace varnelo
