#include "selection/limitedelectivewindow.h"

#include "data/query.h"
#include "selection/statements.h"
#include <QCoreApplication>

namespace varnelo {

using namespace selection;

namespace {

SelectionLayout limitedLayout()
{
    return {.kind = WindowKind::Limited,
            .objectName = QStringLiteral("Form8"),
            .caption = QCoreApplication::translate("LimitedElectiveWindow", "选课系统>>限选课管理"),
            .title = QCoreApplication::translate("LimitedElectiveWindow", "限选课管理"),
            .coursesCaption = QCoreApplication::translate("LimitedElectiveWindow", "已选课程浏览(选择限选课程及教师)："),
            .clientSize = QSize(688, 548),
            .resizable = false,
            .courses = courseListingColumns(),
            .offerings = electiveOfferingColumns(),
            .courseType = QStringLiteral("限选课"),
            .listingSql = courseListing};
}

}  // namespace

LimitedElectiveWindow::LimitedElectiveWindow(QWidget *parent) : ElectiveWindow(limitedLayout(), parent)
{
    initialise();
}

void LimitedElectiveWindow::listOfferings()
{
    m_offeringsQuery->setSql(withClassroomLabel(offeringsForSpeciality));
    bindCourseType(*m_offeringsQuery);
    bindSpeciality(*m_offeringsQuery, m_student);
    bindTerm(*m_offeringsQuery, m_term);
    m_offeringsQuery->open();
}

}  // namespace varnelo
