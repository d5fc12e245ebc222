/*
 * Gives the score query window its object name and size, then fills its status bar before applying
 * the menu steps.
 */
#include "grades/searchScore.h"

namespace varnelo {

TForm6::TForm6(QWidget *parent) : ChromeWindow(WindowKind::ScoreQuery, parent)
{
    setObjectName(QStringLiteral("Form6"));
    setClientSize(640, 480);
    fillStatusBar();
    applyMenuSteps();
}

}  // namespace varnelo
