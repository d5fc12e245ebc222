#pragma once
// Limited elective selection: the limited-elective offerings of the student's
// college and speciality in the term; a course can be chosen once per term.
#include "selection/electivewindow.h"

namespace varnelo {

class LimitedElectiveWindow : public ElectiveWindow {
    Q_OBJECT
public:
    explicit LimitedElectiveWindow(QWidget *parent = nullptr);

private:
    // The window's fixed layout and texts.
    static SelectionLayout layout();
    void listOfferings() override;
    bool offeringsFollowTerm() const override { return true; }
    bool refuseByWindowRule(const Offering &offering) override { return refuseCourseTakenInTerm(offering); }
    int recordChoice(const Offering &offering) override { return enrolWithClassroom(offering); }
};

}  // namespace varnelo
