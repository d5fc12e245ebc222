#pragma once
// Compulsory course selection. A term choice enrols the student in every
// compulsory course offered to the student's college and speciality in that
// term; the student then picks, per course, one offering (teacher and room),
// and may clear that choice to pick another while the course has no score.
// A row without a teacher takes no seat; clearing the choice frees its seat.
#include "selection/selectionwindow.h"

class QModelIndex;

namespace varnelo {

class CompulsorySelectionWindow : public SelectionWindow {
    Q_OBJECT
public:
    explicit CompulsorySelectionWindow(QWidget *parent = nullptr);

private:
    // The window's fixed layout and texts.
    static SelectionLayout layout();
    void initialise();
    void onTermChosen() override;
    void listCourses() override;
    void listOfferingsOf(const QModelIndex &course);  // a click on a course of the listing
    void chooseOffering() override;      // the offering becomes the course's teacher and room
    void deleteListedCourse() override;  // teacher and room of an ungraded course are cleared
    // Tests the rules for choosing the offering for the course's row; shows
    // the refusal and returns true when they refuse.
    bool refuseChoiceOf(const QString &courseName, const Offering &offering);
    // The offering becomes the row's teacher and room: the rows changed (0
    // when a rule refused it).
    int assign(const QString &courseName, const Offering &offering);

    void enrolInTerm();

    Query *m_enrolledCoursesQuery = nullptr;  // the student's enrolments among the term's compulsory offerings
    Query *m_offeredCoursesQuery = nullptr;   // the term's compulsory courses of the college and speciality
};

}  // namespace varnelo
