/*
 * Sets up the StudentRecords window: name, client size, status bar, then menu steps.
 */
#include "records/allStuInfo.h"

namespace varnelo {

TForm5::TForm5(QWidget *parent) : ChromeWindow(WindowKind::StudentRecords, parent)
{
    setObjectName(QStringLiteral("Form5"));
    setClientSize(640, 480);
    fillStatusBar();
    applyMenuSteps();
}

}  // namespace varnelo
