#pragma once
// A frame drawn around a control while it has the keyboard focus, however the
// focus came (a click, a shortcut, the program): for controls whose own look
// shows the focus only after Tab, or not at all.
class QWidget;

namespace varnelo {

void markFocus(QWidget *control);

}  // namespace varnelo
