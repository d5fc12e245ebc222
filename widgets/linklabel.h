#pragma once
// A label that acts as a link: hand cursor; the pointer entering underlines it
// and turns it red, leaving restores its own colour. Emits clicked() when a
// mouse button that opens it (the left one unless set) is released over it,
// when Enter or Space is pressed while it has the focus (a tab stop, with a
// focus mark), and when assistive technology presses it: there it is a link,
// named by its text.
#include <QColor>
#include <QLabel>

namespace varnelo {

class LinkLabel : public QLabel {
    Q_OBJECT
public:
    LinkLabel(const QString &text, const QColor &color, QWidget *parent = nullptr);

    void setClickButtons(Qt::MouseButtons buttons) { m_clickButtons = buttons; }

public slots:
    void activate() { emit clicked(); }

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setLook(bool hot);
    QColor m_color;
    Qt::MouseButtons m_clickButtons = Qt::LeftButton;
};

// Opens a web address in the user's browser.
void openAddress(const QString &address);

}  // namespace varnelo
