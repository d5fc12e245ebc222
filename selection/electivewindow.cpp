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
    if (offeringsFollowTerm() || !m_offeringsQuery->isOpen())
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
// allows it. The listing is read again after a refusal too: the row that
// refused it may have been written at another desk since the listing. The
// offerings hold nothing a choice changes: they are not read again.
void ElectiveWindow::chooseOffering()
{
    const int row = actedRow(m_offeringsGrid);
    if (row < 0)
        return;
    const Offering offering = offeringAt(row);
    if (!refuseChoice(offering))
        recordChoice(offering);
    refreshListing();
}

// A graded course is not removed (changeListedCourse).
void ElectiveWindow::deleteListedCourse()
{
    changeListedCourse(tr("确定删除记录?"), kDeleteEnrolmentOfCourseNamed);
}

void ElectiveWindow::explainCourseTakenInTerm(const Offering &offering)
{
    const Enrolment enrolment = enrolmentOf(offering.course);
    if (enrolment.exists)
        showRefusal(enrolment.graded ? gradedChangeText() : alreadyChosenText());
}

// The insert writes nothing when the student has the course in the term
// already (also when chosen at another desk at the same moment): the student
// is then told why.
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
        explainCourseTakenInTerm(offering);
}

}  // namespace varnelo
