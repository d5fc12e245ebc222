/*
 * Supplies the public electives' texts, resizable layout and offerings query to the shared
 * elective flow, which decides when the query runs.
 */
#include "selection/publicelectivewindow.h"

#include "data/query.h"
#include "selection/statements.h"

namespace varnelo {

using namespace selection;

SelectionLayout PublicElectiveWindow::layout()
{
    return {.kind = WindowKind::Public,
            .objectName = QStringLiteral("Form9"),
            .caption = tr("选课系统>>公选课管理"),
            .title = tr("公选课管理"),
            .coursesCaption = tr("已选课程浏览(选择公选课程及教师)："),
            .clientSize = QSize(694, 582),
            .resizable = true,
            .courses = courseListingColumns(),
            .offerings = electiveOfferingColumns(),
            .courseType = QStringLiteral("公选课"),
            .listingSql = kCourseListing};
}

PublicElectiveWindow::PublicElectiveWindow(QWidget *parent) : ElectiveWindow(layout(), parent)
{
    initialise();
}

void PublicElectiveWindow::listOfferings()
{
    m_offeringsQuery->setSql(withDatabaseExpressions(kOfferingsOfType));
    bindCourseType(*m_offeringsQuery);
    // No speciality is bound, unlike for the limited electives. The term serves the count of taken
    // seats, so the grid has to be listed again whenever m_term changes.
    bindTerm(*m_offeringsQuery, m_term);
    m_offeringsQuery->open();
}

}  // namespace varnelo
