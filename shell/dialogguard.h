#pragma once
// Lets a window hold at most one change-password dialog at a time: the
// reference empties itself when the dialog closes (it deletes itself on close).
#include <QPointer>
#include <QWidget>

namespace varnelo {

class DialogGuard {
public:
    // Opens the dialog modally unless one is open already.
    void open();
    QWidget *dialog() const { return m_dialog; }

private:
    QPointer<QWidget> m_dialog;
};

}  // namespace varnelo
