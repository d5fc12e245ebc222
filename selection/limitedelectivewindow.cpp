#include "selection/limitedelectivewindow.h"

#include "data/connection.h"
#include "data/query.h"

namespace varnelo {

namespace {

const QString kLimited = QStringLiteral("限选课");

SelectionLayout limitedLayout()
{
    return {WindowKind::Limited,
            QStringLiteral("Form8"),
            QStringLiteral("选课系统>>限选课管理"),
            QStringLiteral("限选课管理"),
            QStringLiteral("已选课程浏览(选择限选课程及教师)："),
            QSize(688, 548),
            false,
            courseListingColumns(),
            electiveOfferingColumns()};
}

}  // namespace

LimitedElectiveWindow::LimitedElectiveWindow(QWidget *parent) : ElectiveWindow(limitedLayout(), kLimited, parent)
{
    FormCreate();
}

void LimitedElectiveWindow::openOfferings()
{
    ADOQuery5->setSql(QStringLiteral(
                          "select Cname 课程名称,Ctype 课程类型,Tname 授课教师,Ttitle 职称, Ccredit*16 学时, Ccredit 学分 "
                          ",%1 教室,CLcontainer 容纳人数,  VOQ_Arrangecourses.Cno,VOQ_Arrangecourses.Tno,"
                          "VOQ_Arrangecourses.Clno from VOQ_Arrangecourses, VOQ_Courses ,VOQ_Teachers,VOQ_Classrooms "
                          "Where Ctype=:a AND Acollege=:b  AND Aspeciality=:c AND VOQ_Arrangecourses.Cno=VOQ_Courses.Cno"
                          "  AND Ayear=:d AND Asemester=:e AND VOQ_Arrangecourses.Clno=VOQ_Classrooms.Clno  AND "
                          "VOQ_Arrangecourses.Tno=VOQ_Teachers.Tno")
                          .arg(connection().dialect().classroomLabel()));
    ADOQuery5->bind(QStringLiteral("a"), kLimited);
    ADOQuery5->bind(QStringLiteral("b"), mycollege);
    ADOQuery5->bind(QStringLiteral("c"), myspeciality);
    ADOQuery5->bind(QStringLiteral("d"), myyear);
    ADOQuery5->bind(QStringLiteral("e"), mysemester);
    ADOQuery5->open();
}

}  // namespace varnelo
