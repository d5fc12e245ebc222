#include "selection/compulsoryselectionwindow.h"

#include "data/query.h"
#include "selection/statements.h"
#include "shell/guard.h"

#include <QSet>
#include <QTableView>

namespace varnelo {

using namespace selection;

SelectionLayout CompulsorySelectionWindow::layout()
{
    return {.kind = WindowKind::Compulsory,
            .objectName = QStringLiteral("Form7"),
            .caption = tr("选课系统>>必修课管理"),
            .title = tr("必修课管理"),
            .coursesCaption = tr("已选课程浏览(选择授课教师)："),
            .clientSize = QSize(666, 511),
            .resizable = false,
            .courses = courseListingColumns(),
            .offerings = {{QT_TRANSLATE_NOOP("GridColumn", "课程名称"), 120},
                          {QT_TRANSLATE_NOOP("GridColumn", "授课教师"), 80},
                          {QT_TRANSLATE_NOOP("GridColumn", "职称"), 60},
                          {QT_TRANSLATE_NOOP("GridColumn", "教室"), 100},
                          {QT_TRANSLATE_NOOP("GridColumn", "容纳人数"), 70, true},
                          takenSeatsColumn()},
            .courseType = QStringLiteral("必修课"),
            .listingSql = kCourseListing};
}

CompulsorySelectionWindow::CompulsorySelectionWindow(QWidget *parent) : SelectionWindow(layout(), parent)
{
    m_enrolledCoursesQuery = new Query(this, QStringLiteral("ADOQuery2"));
    m_offeredCoursesQuery = new Query(this, QStringLiteral("ADOQuery3"));
    connectGuarded(m_coursesGrid, &QTableView::clicked, this, &CompulsorySelectionWindow::listOfferingsOf);
    initialise();
}

void CompulsorySelectionWindow::initialise()
{
    fillStatusBar();
    runCreationSteps([this] {
        showStudent();
        onTermChosen();  // opening the window enrols the student in the initial term
    });
    applyMenuSteps();
}

// A term choice enrols first; the listing, once shown, then shows the new term
// at once, and the offerings of the previous term's course are gone.
void CompulsorySelectionWindow::onTermChosen()
{
    takeChosenTerm();
    emptyOfferings();
    m_listingQuery->close();
    enrolInTerm();
    if (listingShown())
        showListing();
}

void CompulsorySelectionWindow::enrolInTerm()
{
    if (!writerIsStudent())
        return;
    m_offeredCoursesQuery->setSql(kOfferedCourses);
    bindSpeciality(*m_offeredCoursesQuery, m_student);
    bindTerm(*m_offeredCoursesQuery, m_term);
    bindCourseType(*m_offeredCoursesQuery);
    m_offeredCoursesQuery->open();

    m_enrolledCoursesQuery->setSql(kEnrolmentsInOfferedCourses);
    bindStudent(*m_enrolledCoursesQuery, m_student);
    bindSpeciality(*m_enrolledCoursesQuery, m_student);
    bindTerm(*m_enrolledCoursesQuery, m_term);
    bindCourseType(*m_enrolledCoursesQuery);
    m_enrolledCoursesQuery->open();

    // Compared as sets: a course the student has in several terms counts once.
    QSet<QString> enrolled;
    for (m_enrolledCoursesQuery->first(); !m_enrolledCoursesQuery->eof(); m_enrolledCoursesQuery->next())
        enrolled.insert(m_enrolledCoursesQuery->field(QStringLiteral("Cno")));
    for (m_offeredCoursesQuery->first(); !m_offeredCoursesQuery->eof(); m_offeredCoursesQuery->next()) {
        const QString course = m_offeredCoursesQuery->field(QStringLiteral("Cno"));
        if (enrolled.contains(course))
            continue;
        m_enrolmentQuery->setSql(kEnrolWithoutOffering);
        bindStudent(*m_enrolmentQuery, m_student);
        m_enrolmentQuery->bind(QStringLiteral("course"), course);
        // This insert binds the semester as a whole number.
        m_enrolmentQuery->bind(QStringLiteral("year"), m_term.year);
        m_enrolmentQuery->bindInt(QStringLiteral("semester"), m_term.semester);
        m_enrolmentQuery->execute();
    }
}

void CompulsorySelectionWindow::listCourses()
{
    emptyOfferings();
    m_coursesGrid->setEnabled(true);
    if (termText().isEmpty())
        return;
    showListing();
}

void CompulsorySelectionWindow::listOfferingsOf(const QModelIndex &course)
{
    m_offeringsQuery->setSql(withDatabaseExpressions(kOfferingsOfCourse));
    bindSpeciality(*m_offeringsQuery, m_student);
    bindTerm(*m_offeringsQuery, m_term);
    m_offeringsQuery->bind(QStringLiteral("courseName"), valueAt(m_listingQuery, course.row(), QStringLiteral("课程名称")));
    m_offeringsQuery->open();
}

// The test and the update find the student's regular row of the course in
// the window's term only: a row of the same course in another term, and a
// make-up examination row, keep their teacher and grade. A row with a teacher
// or a score is not chosen again, and nothing is chosen outside the term's
// registration period or in a full offering; the update holds those rules
// too, under the locks of a ChoiceTransaction, and when it changes nothing
// the student is told why. The grids are listed again after a refusal too:
// the choice that refused it may have been made at another desk since the
// listing.
void CompulsorySelectionWindow::chooseOffering()
{
    const int row = actedRow(m_offeringsGrid);
    if (row < 0)
        return;
    const QString courseName = valueAt(m_offeringsQuery, row, QStringLiteral("课程名称"));
    const Offering offering = offeringAt(row);
    if (!refuseChoiceOf(courseName, offering) && assign(courseName, offering) == 0)
        refuseChoiceOf(courseName, offering);
    refreshGrids();
}

int CompulsorySelectionWindow::assign(const QString &courseName, const Offering &offering)
{
    ChoiceTransaction choice(m_student, m_term);
    choice.lockSeatsOf(offering);
    m_enrolmentQuery->setSql(withDatabaseExpressions(kAssignOffering));
    m_enrolmentQuery->bind(QStringLiteral("teacher"), offering.teacher);
    m_enrolmentQuery->bind(QStringLiteral("teacherName"), offering.teacherName);
    m_enrolmentQuery->bind(QStringLiteral("room"), offering.room);
    m_enrolmentQuery->bind(QStringLiteral("roomLabel"), offering.roomLabel);
    m_enrolmentQuery->bind(QStringLiteral("course"), offering.course);
    bindStudent(*m_enrolmentQuery, m_student);
    m_enrolmentQuery->bind(QStringLiteral("courseName"), courseName);
    bindTerm(*m_enrolmentQuery, m_term);
    return choice.write(*m_enrolmentQuery);
}

bool CompulsorySelectionWindow::refuseChoiceOf(const QString &courseName, const Offering &offering)
{
    if (refuseClosedRegistration())
        return true;
    const Enrolment enrolment = enrolmentNamed(courseName);
    if (enrolment.graded)
        showRefusal(gradedChangeText());
    else if (enrolment.hasTeacher)
        showRefusal(alreadyChosenText());
    else
        return refuseFullOffering(offering);
    return true;
}

void CompulsorySelectionWindow::deleteListedCourse()
{
    changeListedCourse(tr("确定删除记录，重新选择 ?"), kClearOffering);
}

}  // namespace varnelo
