/*
 * Sets up the limited elective window with nothing beyond the shared chrome.
 */
#include "selection/choselimitClass.h"

namespace varnelo {

TForm8::TForm8(QWidget *parent) : ChromeWindow(WindowKind::Limited, parent)
{
    setObjectName(QStringLiteral("Form8"));
    setClientSize(640, 480);
    fillStatusBar();
    applyMenuSteps();
}

}  // namespace varnelo
