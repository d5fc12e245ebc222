#pragma once
// Swallows the mouse and key events of the widgets it watches: a read-only
// control (a radio group showing a value) looks like any other, but the user
// cannot change it. Tab and Shift+Tab still move the focus on.
#include <QObject>

namespace varnelo {

class ReadOnlyFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

}  // namespace varnelo
