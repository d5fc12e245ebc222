#pragma once
// The pattern of the three elective windows (limited, public, physical
// education): 确定 lists the offerings and the student's courses of the term,
// 选择 records an offering as an enrolment row of the window's term when the
// window's rule allows it, 删除 removes the student's row of a course in that
// term unless it holds a score. Each window states its offerings, its listing
// and its rule.
//
// A term choice refreshes the student's listing at once when it is shown, and
// empties the offerings where they depend on the term, so that the rows the
// student sees are those that 选择 and 删除 act on.
#include "selection/selectionwindow.h"

namespace varnelo {

class ElectiveWindow : public SelectionWindow {
    Q_OBJECT
protected:
    // One row of the offerings, values trimmed.
    struct Offering {
        QString course;   // Cno
        QString teacher;  // Tno
        QString teacherName;
        QString room;     // Clno ("" without a classroom)
        QString roomLabel;
    };

    using SelectionWindow::SelectionWindow;
    void initialise();  // called by each window's constructor

    // What each window states.
    virtual void listOfferings() = 0;  // the offerings grid, listed by 确定
    virtual bool offeringsFollowTerm() const = 0;
    // Tests the window's rule for the offering; shows the refusal and returns true when it refuses.
    virtual bool refuseChoice(const Offering &offering) = 0;
    virtual void recordChoice(const Offering &offering) = 0;

    // The rule and the record shared by the windows whose offerings have a
    // classroom: a course once per term (a graded one is not chosen again),
    // stored with teacher and room.
    bool refuseCourseTakenInTerm(const Offering &offering);
    void enrolWithClassroom(const Offering &offering);

private:
    void onTermChosen() override;
    void listCourses() override;
    void chooseOffering() override;
    void deleteListedCourse() override;
    Offering offeringAt(int row) const;
};

}  // namespace varnelo
