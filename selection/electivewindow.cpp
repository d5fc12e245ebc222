#include "selection/electivewindow.h"

#include "data/query.h"
#include "selection/statements.h"

#include <QTableView>

namespace varnelo {

using namespace selection;

void ElectiveWindow::initialise()
{
    fillStatusBar();
    runCreationSteps([this] {
        onTermChosen();
        showStudent();
    });
    applyMenuSteps();
}

void ElectiveWindow::onTermChosen()
{
    takeChosenTerm();
    if (offeringsFollowTerm())
        emptyOfferings();
    if (listingShown())
        showListing();
}

void ElectiveWindow::listCourses()
{
    listOfferings();
    m_coursesGrid->setEnabled(true);
    if (termText().isEmpty())
        return;
    showListing();
}

ElectiveWindow::Offering ElectiveWindow::offeringAt(int row) const
{
    return {valueAt(m_offeringsQuery, row, QStringLiteral("Cno")), valueAt(m_offeringsQuery, row, QStringLiteral("Tno")),
            valueAt(m_offeringsQuery, row, QStringLiteral("授课教师")),
            valueAt(m_offeringsQuery, row, QStringLiteral("Clno")),
            valueAt(m_offeringsQuery, row, QStringLiteral("教室"))};
}

// 选择 records the offering under the window's term, when the window's rule
// allows it. The grids are listed again after a refusal too: the row that
// refused it may have been written at another desk since the listing.
void ElectiveWindow::chooseOffering()
{
    const int row = actedRow(m_offeringsGrid);
    if (row < 0)
        return;
    const Offering offering = offeringAt(row);
    if (!refuseChoice(offering))
        recordChoice(offering);
    refreshGrids();
}

// A graded course is not removed (changeListedCourse).
void ElectiveWindow::deleteListedCourse()
{
    changeListedCourse(tr("确定删除记录?"), kDeleteEnrolmentOfCourseNamed);
}

bool ElectiveWindow::refuseCourseTakenInTerm(const Offering &offering)
{
    const Enrolment enrolment = enrolmentOf(offering.course);
    if (!enrolment.exists)
        return false;
    showRefusal(enrolment.graded ? gradedChangeText() : alreadyChosenText());
    return true;
}

// The insert writes nothing when the course is there already (chosen at
// another desk since the test): the student is told as by the test.
void ElectiveWindow::enrolWithClassroom(const Offering &offering)
{
    m_enrolmentQuery->setSql(kEnrolInOffering);
    bindStudent(*m_enrolmentQuery, m_student);
    m_enrolmentQuery->bind(QStringLiteral("course"), offering.course);
    m_enrolmentQuery->bind(QStringLiteral("teacher"), offering.teacher);
    m_enrolmentQuery->bind(QStringLiteral("teacherName"), offering.teacherName);
    m_enrolmentQuery->bind(QStringLiteral("room"), offering.room);
    m_enrolmentQuery->bind(QStringLiteral("roomLabel"), offering.roomLabel);
    bindTerm(*m_enrolmentQuery, m_term);
    if (m_enrolmentQuery->execute() == 0)
        refuseCourseTakenInTerm(offering);
}

}  // namespace varnelo
