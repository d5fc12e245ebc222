/*
 * Sets up a TeacherHome window with the shared chrome, 640 by 480.
 */
#include "home/teacherInfo.h"

namespace varnelo {

TForm12::TForm12(QWidget *parent) : ChromeWindow(WindowKind::TeacherHome, parent)
{
    setObjectName(QStringLiteral("Form12"));
    setClientSize(640, 480);
    fillStatusBar();
    applyMenuSteps();
}

}  // namespace varnelo
