/*
 * Sets up the public elective window, using only the shared chrome.
 */
#include "selection/chosepublicclass.h"

namespace varnelo {

TForm9::TForm9(QWidget *parent) : ChromeWindow(WindowKind::Public, parent)
{
    setObjectName(QStringLiteral("Form9"));
    setClientSize(640, 480);
    fillStatusBar();
    applyMenuSteps();
}

}  // namespace varnelo
