#include "selection/electivewindow.h"

#include "data/query.h"

#include <QTableView>

namespace varnelo {

ElectiveWindow::ElectiveWindow(const SelectionLayout &layout, const QString &courseType, QWidget *parent)
    : SelectionWindow(layout, parent), m_courseType(courseType)
{
}

void ElectiveWindow::FormCreate()
{
    fillStatusBar();
    runCreationSteps([this] {
        copyStudent();
        ComboBox1Select();
        showStudent();
    });
    applyMenuSteps();
}

void ElectiveWindow::ComboBox1Select()
{
    takeTerm();
    if (offeringsFollowTerm())
        emptyOfferings();
    if (listingShown())
        openListing(listingSql(), m_courseType);
}

void ElectiveWindow::Button1Click()
{
    openOfferings();
    DBGrid1->setEnabled(true);
    if (termText().isEmpty())
        return;
    openListing(listingSql(), m_courseType);
}

ElectiveWindow::Offering ElectiveWindow::offeringAt(int row) const
{
    return {valueAt(ADOQuery5, row, QStringLiteral("Cno")), valueAt(ADOQuery5, row, QStringLiteral("Tno")),
            valueAt(ADOQuery5, row, QStringLiteral("授课教师")), valueAt(ADOQuery5, row, QStringLiteral("Clno")),
            valueAt(ADOQuery5, row, QStringLiteral("教室"))};
}

// 选择 records the offering under the window's term, when the window's rule allows it.
void ElectiveWindow::N9Click()
{
    const int row = actedRow(DBGrid2);
    if (row < 0)
        return;
    const Offering offering = offeringAt(row);
    if (refuseChoice(offering))
        return;
    recordChoice(offering);
    refreshGrids();
}

void ElectiveWindow::N7Click()
{
    changeListedCourse(QStringLiteral("确定删除记录?"),
                       QStringLiteral("delete from VOQ_Reports WHERE Sno=:a  AND Cno=(select Cno From VOQ_Courses "
                                      "WHere Cname=:b)   AND Cyear=:c AND Csemester=:d"));
}

bool ElectiveWindow::refuseCourseTakenInTerm(const Offering &offering)
{
    ADOQuery1->setSql(QStringLiteral(
        "SELECT * FROM VOQ_Reports WHERE Sno=:a AND Cno=:b  AND Cyear=:c AND Csemester=:d"));
    ADOQuery1->bind(QStringLiteral("a"), myid);
    ADOQuery1->bind(QStringLiteral("b"), offering.course);
    ADOQuery1->bind(QStringLiteral("c"), myyear);
    ADOQuery1->bind(QStringLiteral("d"), mysemester);
    ADOQuery1->open();
    if (ADOQuery1->rowCount() == 0)
        return false;
    showRefusal(QStringLiteral("对不起，您已经选择该课程，要重新选择，请删除原记录！"));
    return true;
}

void ElectiveWindow::insertWithClassroom(const Offering &offering)
{
    ADOQuery1->setSql(QStringLiteral(
        "insert INTO VOQ_Reports (Sno, Cno,Tno,Tname,Clno,Clname,Cyear, Csemester,Spassed) "
        "values(:a,:b,:c,:d,:e,:f,:g,:h,:i);"));
    ADOQuery1->bind(QStringLiteral("a"), myid);
    ADOQuery1->bind(QStringLiteral("b"), offering.course);
    ADOQuery1->bind(QStringLiteral("c"), offering.teacher);
    ADOQuery1->bind(QStringLiteral("d"), offering.teacherName);
    ADOQuery1->bind(QStringLiteral("e"), offering.room);
    ADOQuery1->bind(QStringLiteral("f"), offering.roomLabel);
    ADOQuery1->bind(QStringLiteral("g"), myyear);
    ADOQuery1->bind(QStringLiteral("h"), mysemester);
    ADOQuery1->bind(QStringLiteral("i"), QStringLiteral("1"));
    ADOQuery1->execute();
}

}  // namespace varnelo
