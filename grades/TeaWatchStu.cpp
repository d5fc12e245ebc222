/*
 * Sets up a 640 by 480 roster window with its status bar and menu steps.
 */
#include "grades/TeaWatchStu.h"

namespace varnelo {

TForm13::TForm13(QWidget *parent) : ChromeWindow(WindowKind::Roster, parent)
{
    setObjectName(QStringLiteral("Form13"));
    setClientSize(640, 480);
    fillStatusBar();
    applyMenuSteps();
}

}  // namespace varnelo
