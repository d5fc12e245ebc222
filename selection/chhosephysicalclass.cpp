/*
 * Gives the physical education window its object name, fixed starting size and shared chrome.
 */
#include "selection/chhosephysicalclass.h"

namespace varnelo {

TForm10::TForm10(QWidget *parent) : ChromeWindow(WindowKind::PhysicalEducation, parent)
{
    setObjectName(QStringLiteral("Form10"));
    setClientSize(640, 480);
    fillStatusBar();
    applyMenuSteps();
}

}  // namespace varnelo
