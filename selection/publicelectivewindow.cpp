#include "selection/publicelectivewindow.h"

#include "data/connection.h"
#include "data/query.h"

namespace varnelo {

namespace {

const QString kPublic = QStringLiteral("公选课");

SelectionLayout publicLayout()
{
    return {WindowKind::Public,
            QStringLiteral("Form9"),
            QStringLiteral("选课系统>>公选课管理"),
            QStringLiteral("公选课管理"),
            QStringLiteral("已选课程浏览(选择公选课程及教师)："),
            QSize(694, 582),
            true,
            courseListingColumns(),
            electiveOfferingColumns()};
}

}  // namespace

PublicElectiveWindow::PublicElectiveWindow(QWidget *parent) : ElectiveWindow(publicLayout(), kPublic, parent)
{
    FormCreate();
}

void PublicElectiveWindow::openOfferings()
{
    ADOQuery5->setSql(QStringLiteral(
                          "select Cname 课程名称,Ctype 课程类型,Tname 授课教师, Ttitle 职称, Ccredit*16 学时, Ccredit 学分, "
                          "%1 教室, Clcontainer 容纳人数, VOQ_Arrangecourses.Cno, VOQ_Arrangecourses.Tno, "
                          "VOQ_Arrangecourses.Clno from VOQ_Arrangecourses, VOQ_Courses ,VOQ_Teachers,VOQ_Classrooms "
                          "Where Ctype=:a  AND VOQ_Arrangecourses.Cno=VOQ_Courses.Cno  AND "
                          "VOQ_Arrangecourses.Clno=VOQ_Classrooms.Clno  AND VOQ_Arrangecourses.Tno=VOQ_Teachers.Tno")
                          .arg(connection().dialect().classroomLabel()));
    ADOQuery5->bind(QStringLiteral("a"), kPublic);
    ADOQuery5->open();
}

}  // namespace varnelo
