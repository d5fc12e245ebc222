#pragma once
// Image buttons: a picture (124 x 32, stretched) with a caption label lying on
// it, inside a small group box (128 x 37). The three looks (normal, hover,
// pressed) are held by three hidden pictures of the window and shared by all
// its buttons; the caption's mouse events act on the picture.
#include <QObject>
#include <QPixmap>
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

class ImageButton : public QObject {
    Q_OBJECT
public:
    // Builds the group box with picture and caption at pos inside parent.
    ImageButton(QWidget *parent, const QPoint &pos, const QString &pictureName, const QString &captionName,
                const QString &caption, const ImageButtonLooks &looks);

    QLabel *picture() const { return m_picture; }
    QLabel *caption() const { return m_caption; }
    QWidget *box() const { return m_box; }

signals:
    void clicked();         // a click on the picture or on the caption
    void pictureClicked();  // on the picture only
    void captionClicked();  // on the caption only

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showLook(QLabel *look);

    QWidget *m_box = nullptr;
    QLabel *m_picture = nullptr;
    QLabel *m_caption = nullptr;
    ImageButtonLooks m_looks;
    bool m_down = false;
};

}  // namespace varnelo
