#pragma once
// An up-down control attached to a line edit: two small arrow buttons at the
// edit's right side that step the whole number in the edit within a range.
// A click reads the edit's number (when it holds one), steps it and writes it
// back; Up and Down keys do the same while the control has the focus.
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace varnelo {

class UpDown : public QWidget {
    Q_OBJECT
public:
    UpDown(QLineEdit *associate, int minimum, int maximum, QWidget *parent);

    int position() const { return m_position; }
    void step(int delta);
    // Stands at the right side of the edit, which gives up the room it takes.
    void attach();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QLineEdit *m_associate;
    QToolButton *m_up;
    QToolButton *m_down;
    int m_minimum;
    int m_maximum;
    int m_position = 0;
};

}  // namespace varnelo
