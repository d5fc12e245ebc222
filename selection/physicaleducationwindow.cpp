#include "selection/physicaleducationwindow.h"

#include "data/query.h"

namespace varnelo {

namespace {

const QString kPhysical = QStringLiteral("体育课");

SelectionLayout physicalLayout()
{
    return {WindowKind::PhysicalEducation,
            QStringLiteral("Form10"),
            QStringLiteral("选课系统>>体育课管理"),
            QStringLiteral("体育课管理"),
            QStringLiteral("已选课程浏览(选择一门体育课)："),
            QSize(604, 470),
            false,
            {{QStringLiteral("课程名称"), QStringLiteral("课程类型"), QStringLiteral("学时"), QStringLiteral("学分"),
              QStringLiteral("授课教师")},
             {QStringLiteral("学时"), QStringLiteral("学分")}},
            {{QStringLiteral("课程名称"), QStringLiteral("课程类型"), QStringLiteral("授课教师"), QStringLiteral("职称"),
              QStringLiteral("学时"), QStringLiteral("学分")},
             {QStringLiteral("职称"), QStringLiteral("学时"), QStringLiteral("学分")}}};
}

}  // namespace

PhysicalEducationWindow::PhysicalEducationWindow(QWidget *parent) : ElectiveWindow(physicalLayout(), kPhysical, parent)
{
    FormCreate();
}

void PhysicalEducationWindow::openOfferings()
{
    ADOQuery5->setSql(QStringLiteral(
        "select Cname 课程名称,Ctype 课程类型, Tname 授课教师,Ttitle 职称, Ccredit*16 学时, Ccredit 学分 "
        ",VOQ_Arrangecourses.Cno,VOQ_Arrangecourses.Tno from VOQ_Arrangecourses, VOQ_Courses ,VOQ_Teachers  Where "
        "Ctype=:a AND VOQ_Arrangecourses.Cno=VOQ_Courses.Cno  AND VOQ_Arrangecourses.Tno=VOQ_Teachers.Tno"));
    ADOQuery5->bind(QStringLiteral("a"), kPhysical);
    ADOQuery5->open();
}

QString PhysicalEducationWindow::listingSql() const
{
    return QStringLiteral(
        "SELECT Cname 课程名称,Ctype 课程类型, Ccredit*16 学时,  Ccredit 学分 ,Tname 授课教师  from VOQ_Reports, "
        "VOQ_Courses  where Sno=:a AND VOQ_Courses.Cno=VOQ_Reports.Cno AND Cyear=:b AND Csemester=:c  AND Ctype=:d");
}

// One PE course per term: the student's PE rows are counted in the window's
// term, the one the insert goes into. Before the student's listing has been
// loaded nothing is recorded.
bool PhysicalEducationWindow::refuseChoice(const Offering &)
{
    if (!listingShown())
        return true;
    ADOQuery1->setSql(QStringLiteral(
        "SELECT VOQ_Reports.Cno FROM VOQ_Reports, VOQ_Courses WHERE Sno=:a AND VOQ_Courses.Cno=VOQ_Reports.Cno AND "
        "Cyear=:b AND Csemester=:c AND Ctype=:d"));
    ADOQuery1->bind(QStringLiteral("a"), myid);
    ADOQuery1->bind(QStringLiteral("b"), myyear);
    ADOQuery1->bind(QStringLiteral("c"), mysemester);
    ADOQuery1->bind(QStringLiteral("d"), kPhysical);
    ADOQuery1->open();
    if (ADOQuery1->rowCount() == 0)
        return false;
    showRefusal(QStringLiteral("对不起，您已经选择一门体育课，要重新选择，请删除原体育课！"));
    return true;
}

// The insert itself holds the one-course rule too: it writes nothing when a
// PE course of the term is there already, so that two desks choosing at once
// cannot both pass the check above.
void PhysicalEducationWindow::recordChoice(const Offering &offering)
{
    ADOQuery1->setSql(QStringLiteral(
        "insert INTO VOQ_Reports (Sno, Cno,Tno,Tname,Cyear, Csemester,Spassed) "
        "SELECT :a,:b,:c,:d,:e,CAST(:f AS INTEGER),:g WHERE NOT EXISTS (SELECT VOQ_Reports.Cno FROM VOQ_Reports, "
        "VOQ_Courses WHERE Sno=:h AND VOQ_Courses.Cno=VOQ_Reports.Cno AND Cyear=:i AND Csemester=:j AND Ctype=:k)"));
    ADOQuery1->bind(QStringLiteral("a"), myid);
    ADOQuery1->bind(QStringLiteral("b"), offering.course);
    ADOQuery1->bind(QStringLiteral("c"), offering.teacher);
    ADOQuery1->bind(QStringLiteral("d"), offering.teacherName);
    ADOQuery1->bind(QStringLiteral("e"), myyear);
    ADOQuery1->bind(QStringLiteral("f"), mysemester);
    ADOQuery1->bind(QStringLiteral("g"), QStringLiteral("1"));
    ADOQuery1->bind(QStringLiteral("h"), myid);
    ADOQuery1->bind(QStringLiteral("i"), myyear);
    ADOQuery1->bind(QStringLiteral("j"), mysemester);
    ADOQuery1->bind(QStringLiteral("k"), kPhysical);
    if (ADOQuery1->execute() == 0)
        showRefusal(QStringLiteral("对不起，您已经选择一门体育课，要重新选择，请删除原体育课！"));
}

}  // namespace varnelo
