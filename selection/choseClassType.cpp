/*
 * Sets up the hub window with the shared status bar and menu steps.
 */
#include "selection/choseClassType.h"

namespace varnelo {

TForm2::TForm2(QWidget *parent) : ChromeWindow(WindowKind::Hub, parent)
{
    setObjectName(QStringLiteral("Form2"));
    setClientSize(640, 480);
    fillStatusBar();
    applyMenuSteps();
}

}  // namespace varnelo
