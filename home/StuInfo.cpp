/*
 * Sets up the student home window's name and size, then its status bar and menu steps.
 */
#include "home/StuInfo.h"

namespace varnelo {

TForm1::TForm1(QWidget *parent) : ChromeWindow(WindowKind::StudentHome, parent)
{
    setObjectName(QStringLiteral("Form1"));
    setClientSize(640, 480);
    fillStatusBar();
    applyMenuSteps();
}

}  // namespace varnelo
