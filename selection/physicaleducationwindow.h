#pragma once
// Physical education selection: every PE offering (a sport with its teacher,
// no classroom), whatever its college, speciality and term; one PE course per
// term, counted in the term the choice is recorded in; a graded PE course is
// neither removed nor changed for another.
#include "selection/electivewindow.h"

namespace varnelo {

class PhysicalEducationWindow : public ElectiveWindow {
    Q_OBJECT
public:
    explicit PhysicalEducationWindow(QWidget *parent = nullptr);

private:
    // The window's fixed layout and texts.
    static SelectionLayout layout();
    void listOfferings() override;
    bool offeringsFollowTerm() const override { return false; }
    bool refuseByWindowRule(const Offering &offering) override;
    int recordChoice(const Offering &offering) override;
    // Tests the one-course rule in the window's term; shows the refusal and returns true when it refuses.
    bool refuseSecondCourse();
};

}  // namespace varnelo
