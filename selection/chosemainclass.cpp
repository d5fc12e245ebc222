/*
 * Sets up the compulsory course window with the shared chrome alone.
 */
#include "selection/chosemainclass.h"

namespace varnelo {

TForm7::TForm7(QWidget *parent) : ChromeWindow(WindowKind::Compulsory, parent)
{
    setObjectName(QStringLiteral("Form7"));
    setClientSize(640, 480);
    fillStatusBar();
    applyMenuSteps();
}

}  // namespace varnelo
