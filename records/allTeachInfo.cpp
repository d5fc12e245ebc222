/*
 * Sets up the TeacherRecords window: name, client size, status bar, then menu steps.
 */
#include "records/allTeachInfo.h"

namespace varnelo {

TForm4::TForm4(QWidget *parent) : ChromeWindow(WindowKind::TeacherRecords, parent)
{
    setObjectName(QStringLiteral("Form4"));
    setClientSize(640, 480);
    fillStatusBar();
    applyMenuSteps();
}

}  // namespace varnelo
