#include "selection/physicaleducationwindow.h"

#include "data/query.h"
#include "selection/statements.h"

namespace varnelo {

using namespace selection;

SelectionLayout PhysicalEducationWindow::layout()
{
    return {.kind = WindowKind::PhysicalEducation,
            .objectName = QStringLiteral("Form10"),
            .caption = tr("选课系统>>体育课管理"),
            .title = tr("体育课管理"),
            .coursesCaption = tr("已选课程浏览(选择一门体育课)："),
            .clientSize = QSize(604, 470),
            .resizable = false,
            .courses = {{QT_TRANSLATE_NOOP("GridColumn", "课程名称"), 120},
                        {QT_TRANSLATE_NOOP("GridColumn", "课程类型"), 70},
                        {QT_TRANSLATE_NOOP("GridColumn", "学时"), 50, true},
                        {QT_TRANSLATE_NOOP("GridColumn", "学分"), 50, true},
                        {QT_TRANSLATE_NOOP("GridColumn", "授课教师"), 80}},
            .offerings = {{QT_TRANSLATE_NOOP("GridColumn", "课程名称"), 120},
                          {QT_TRANSLATE_NOOP("GridColumn", "课程类型"), 70},
                          {QT_TRANSLATE_NOOP("GridColumn", "授课教师"), 80},
                          {QT_TRANSLATE_NOOP("GridColumn", "职称"), 60, true},
                          {QT_TRANSLATE_NOOP("GridColumn", "学时"), 50, true},
                          {QT_TRANSLATE_NOOP("GridColumn", "学分"), 50, true},
                          takenSeatsColumn()},
            .courseType = QStringLiteral("体育课"),
            .listingSql = kCourseListingWithoutRoom};
}

PhysicalEducationWindow::PhysicalEducationWindow(QWidget *parent) : ElectiveWindow(layout(), parent)
{
    initialise();
}

void PhysicalEducationWindow::listOfferings()
{
    m_offeringsQuery->setSql(withDatabaseExpressions(kOfferingsOfTypeWithoutRoom));
    bindCourseType(*m_offeringsQuery);
    bindTerm(*m_offeringsQuery, m_term);
    m_offeringsQuery->open();
}

// One PE course per term: the student's PE rows are counted in the window's
// term, the one the insert goes into. A PE course that holds a score is not
// changed for another. Before the student's listing has been loaded nothing
// is recorded.
bool PhysicalEducationWindow::refuseByWindowRule(const Offering &)
{
    return !listingShown() || refuseSecondCourse();
}

bool PhysicalEducationWindow::refuseSecondCourse()
{
    m_enrolmentQuery->setSql(kCoursesOfTypeInTerm);
    bindStudent(*m_enrolmentQuery, m_student);
    bindTerm(*m_enrolmentQuery, m_term);
    bindCourseType(*m_enrolmentQuery);
    m_enrolmentQuery->open();
    if (m_enrolmentQuery->rowCount() == 0)
        return false;
    bool graded = false;
    for (m_enrolmentQuery->first(); !m_enrolmentQuery->eof(); m_enrolmentQuery->next())
        graded = graded || !m_enrolmentQuery->field(QStringLiteral("Sscore")).isEmpty();
    showRefusal(graded ? gradedChangeText()
                       : tr("对不起，您已经选择一门体育课，要重新选择，请删除原体育课！"));
    return true;
}

// The insert itself holds the one-course rule too, under the student's lock
// for the term: it writes nothing when a PE course of the term is there
// already, so that two desks choosing at the same instant cannot both pass
// the check above.
int PhysicalEducationWindow::recordChoice(const Offering &offering)
{
    ChoiceTransaction choice(m_student, m_term);
    m_enrolmentQuery->setSql(withDatabaseExpressions(kEnrolInOnlyCourseOfType));
    bindStudent(*m_enrolmentQuery, m_student);
    m_enrolmentQuery->bind(QStringLiteral("course"), offering.course);
    m_enrolmentQuery->bind(QStringLiteral("teacher"), offering.teacher);
    m_enrolmentQuery->bind(QStringLiteral("teacherName"), offering.teacherName);
    bindTerm(*m_enrolmentQuery, m_term);
    bindCourseType(*m_enrolmentQuery);
    return choice.write(*m_enrolmentQuery);
}

}  // namespace varnelo
