#pragma once
// The pattern of the three elective windows (limited, public, physical
// education): 确定 lists the offerings and the student's courses of the term,
// 选择 records an offering as an enrolment row of the window's term when the
// rules allow it, 删除 removes the student's row of a course in that term
// unless it holds a score. Each window states its offerings, its listing
// and its own rule; the site's rules (the registration period, the seats)
// are the same for all.
//
// A term choice refreshes the student's listing at once when it is shown, and
// empties the offerings where they depend on the term; offerings that do not
// are listed again, with the seats taken in the new term, so that the rows
// the student sees are those that 选择 and 删除 act on.
#include "selection/selectionwindow.h"

namespace varnelo {

class ElectiveWindow : public SelectionWindow {
    Q_OBJECT
protected:
    using SelectionWindow::SelectionWindow;
    void initialise();  // called by each window's constructor

    // What each window states.
    virtual void listOfferings() = 0;  // the offerings grid, listed by 确定
    virtual bool offeringsFollowTerm() const = 0;
    // Tests the window's own rule for the offering; shows the refusal and
    // returns true when it refuses.
    virtual bool refuseByWindowRule(const Offering &offering) = 0;
    // Writes the choice, its own condition holding every rule (in a
    // ChoiceTransaction): the rows written, 0 when a rule refused it.
    virtual int recordChoice(const Offering &offering) = 0;

    // The rule and the record shared by the windows whose offerings have a
    // classroom: a course once per term (a graded one is not chosen again),
    // stored with teacher and room.
    bool refuseCourseTakenInTerm(const Offering &offering);
    int enrolWithClassroom(const Offering &offering);

private:
    void onTermChosen() override;
    void listCourses() override;
    void chooseOffering() override;
    void deleteListedCourse() override;
    // The registration period, the window's rule, the seats, in that order.
    bool refuseChoice(const Offering &offering);
};

}  // namespace varnelo
