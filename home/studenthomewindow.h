#pragma once
// Student home: the student's own record, read-only, the change-password entry
// and the feedback form; the function panel leads on to course selection and
// the score query.
#include "home/homewindow.h"

namespace varnelo {

class StudentHomeWindow : public HomeWindow {
    Q_OBJECT
public:
    explicit StudentHomeWindow(QWidget *parent = nullptr);
};

}  // namespace varnelo
