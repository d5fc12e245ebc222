#pragma once
// An up-down control attached to a line edit: two small arrow buttons at the
// edit's right side that step the whole number in the edit within a range.
// A click reads the edit's number (when it holds one), steps it and writes it
// back; Up and Down keys do the same while the control has the focus.
//
// The control follows its edit: while the edit is disabled or read-only the
// arrows are disabled and a step changes nothing, so a locked field cannot be
// changed through them. Assistive technology reads it as a spin field with
// the edit's name and value.
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace varnelo {

class UpDown : public QWidget {
    Q_OBJECT
public:
    UpDown(QLineEdit *associate, int minimum, int maximum, QWidget *parent);

    QLineEdit *associate() const { return m_associate; }
    int position() const { return m_position; }
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    // The range the steps stay in; the edit's text is left as it is.
    void setRange(int minimum, int maximum);
    void step(int delta);
    // Stands at the right side of the edit, which gives up the room it takes.
    void attach();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool associateEditable() const;
    void followAssociate();

    QLineEdit *m_associate;
    QToolButton *m_up;
    QToolButton *m_down;
    int m_minimum;
    int m_maximum;
    int m_position = 0;
};

}  // namespace varnelo
