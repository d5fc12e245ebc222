/*
 * States what sets the limited electives apart: the fixed texts and columns, and an offerings
 * query narrowed to the student's speciality and the window's term. Choosing, refusing and
 * removing run in the base class, which calls back into listOfferings.
 */
#include "selection/limitedelectivewindow.h"

#include "data/query.h"
#include "selection/statements.h"

namespace varnelo {

using namespace selection;

SelectionLayout LimitedElectiveWindow::layout()
{
    return {.kind = WindowKind::Limited,
            .objectName = QStringLiteral("Form8"),
            .caption = tr("选课系统>>限选课管理"),
            .title = tr("限选课管理"),
            .coursesCaption = tr("已选课程浏览(选择限选课程及教师)："),
            .clientSize = QSize(688, 548),
            .resizable = false,
            .courses = courseListingColumns(),
            .offerings = electiveOfferingColumns(),
            .courseType = QStringLiteral("限选课"),
            .listingSql = kCourseListing};
}

LimitedElectiveWindow::LimitedElectiveWindow(QWidget *parent) : ElectiveWindow(layout(), parent)
{
    initialise();
}

void LimitedElectiveWindow::listOfferings()
{
    // The rows belong to the term bound here, so a later term change empties the grid.
    m_offeringsQuery->setSql(withDatabaseExpressions(kOfferingsForSpeciality));
    bindCourseType(*m_offeringsQuery);
    bindSpeciality(*m_offeringsQuery, m_student);
    bindTerm(*m_offeringsQuery, m_term);
    m_offeringsQuery->open();
}

}  // namespace varnelo
