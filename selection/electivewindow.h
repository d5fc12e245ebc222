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
    // Whether the offerings are the term's; otherwise they are the same in
    // every term and are read once for the window, at the first 确定.
    virtual bool offeringsFollowTerm() const = 0;
    // Refuses, before anything is written, a choice the window does not take
    // at all; shows the refusal and returns true when it refuses. The
    // window's rule (a course once per term, one PE course) is the record's
    // own statement, which writes nothing where the rule refuses and then
    // tells the student why: no test reads the rows first.
    virtual bool refuseChoice(const Offering &offering) = 0;
    virtual void recordChoice(const Offering &offering) = 0;

    // The record shared by the windows whose offerings have a classroom,
    // stored with teacher and room, and its rule: a course once per term (a
    // graded one is not chosen again).
    void explainCourseTakenInTerm(const Offering &offering);
    void enrolWithClassroom(const Offering &offering);

private:
    void onTermChosen() override;
    void listCourses() override;
    void chooseOffering() override;
    void deleteListedCourse() override;
    Offering offeringAt(int row) const;
};

}  // namespace varnelo
