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
    else if (offeringsShown())
        listOfferings();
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

bool ElectiveWindow::refuseChoice(const Offering &offering)
{
    return refuseClosedRegistration() || refuseByWindowRule(offering) || refuseFullOffering(offering);
}

// 选择 records the offering under the window's term, when the rules allow
// it. A write that writes nothing was refused by a rule that another desk's
// choice (or the site) made true since the tests: the student is told as by
// the tests. The grids are listed again after a refusal too, so that the
// student sees the rows that refused it.
void ElectiveWindow::chooseOffering()
{
    const int row = actedRow(m_offeringsGrid);
    if (row < 0)
        return;
    const Offering offering = offeringAt(row);
    if (!refuseChoice(offering) && recordChoice(offering) == 0)
        refuseChoice(offering);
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

int ElectiveWindow::enrolWithClassroom(const Offering &offering)
{
    ChoiceTransaction choice(m_student, m_term);
    choice.lockSeatsOf(offering);
    m_enrolmentQuery->setSql(withDatabaseExpressions(kEnrolInOffering));
    bindStudent(*m_enrolmentQuery, m_student);
    m_enrolmentQuery->bind(QStringLiteral("course"), offering.course);
    m_enrolmentQuery->bind(QStringLiteral("teacher"), offering.teacher);
    m_enrolmentQuery->bind(QStringLiteral("teacherName"), offering.teacherName);
    m_enrolmentQuery->bind(QStringLiteral("room"), offering.room);
    m_enrolmentQuery->bind(QStringLiteral("roomLabel"), offering.roomLabel);
    bindTerm(*m_enrolmentQuery, m_term);
    return choice.write(*m_enrolmentQuery);
}

}  // namespace varnelo
