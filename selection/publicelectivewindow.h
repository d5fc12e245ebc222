#pragma once
// Public elective selection: every public-elective offering of the school,
// whatever its college, speciality and term, recorded under the window's
// term; a course can be chosen once per term. The window can be resized: the
// header band follows the width, the groups keep their places and sizes.
#include "selection/electivewindow.h"

namespace varnelo {

class PublicElectiveWindow : public ElectiveWindow {
    Q_OBJECT
public:
    explicit PublicElectiveWindow(QWidget *parent = nullptr);

private:
    // The window's fixed layout and texts.
    static SelectionLayout layout();
    void listOfferings() override;
    bool offeringsFollowTerm() const override { return false; }
    bool refuseByWindowRule(const Offering &offering) override { return refuseCourseTakenInTerm(offering); }
    int recordChoice(const Offering &offering) override { return enrolWithClassroom(offering); }
};

}  // namespace varnelo
