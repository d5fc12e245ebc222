#include "selection/publicelectivewindow.h"

#include "data/query.h"
#include "selection/statements.h"
#include <QCoreApplication>

namespace varnelo {

using namespace selection;

namespace {

SelectionLayout publicLayout()
{
    return {.kind = WindowKind::Public,
            .objectName = QStringLiteral("Form9"),
            .caption = QCoreApplication::translate("PublicElectiveWindow", "选课系统>>公选课管理"),
            .title = QCoreApplication::translate("PublicElectiveWindow", "公选课管理"),
            .coursesCaption = QCoreApplication::translate("PublicElectiveWindow", "已选课程浏览(选择公选课程及教师)："),
            .clientSize = QSize(694, 582),
            .resizable = true,
            .courses = courseListingColumns(),
            .offerings = electiveOfferingColumns(),
            .courseType = QStringLiteral("公选课"),
            .listingSql = courseListing};
}

}  // namespace

PublicElectiveWindow::PublicElectiveWindow(QWidget *parent) : ElectiveWindow(publicLayout(), parent)
{
    initialise();
}

void PublicElectiveWindow::listOfferings()
{
    m_offeringsQuery->setSql(withClassroomLabel(offeringsOfType));
    bindCourseType(*m_offeringsQuery);
    m_offeringsQuery->open();
}

}  // namespace varnelo
