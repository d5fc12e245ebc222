#pragma once
// A label that acts as a link: hand cursor; the pointer entering underlines it
// and turns it red, leaving restores its own colour. Emits clicked() on a
// left-button click and released(button) on the release of any button.
#include <QColor>
#include <QLabel>

namespace varnelo {

class LinkLabel : public QLabel {
    Q_OBJECT
public:
    LinkLabel(const QString &text, const QColor &color, QWidget *parent = nullptr);

signals:
    void clicked();
    void released(Qt::MouseButton button);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setLook(bool hot);
    QColor m_color;
};

// Opens a web address in the user's browser.
void openAddress(const QString &address);

}  // namespace varnelo
