#pragma once
// Teacher home: the teacher's own record, read-only, the change-password entry
// and the feedback form; the function panel leads on to the roster and grade
// entry.
#include "home/homewindow.h"

namespace varnelo {

class TeacherHomeWindow : public HomeWindow {
    Q_OBJECT
public:
    explicit TeacherHomeWindow(QWidget *parent = nullptr);

private:
    // The window's fixed layout and texts.
    static HomeLayout layout();
};

}  // namespace varnelo
