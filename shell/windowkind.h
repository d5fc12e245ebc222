#pragma once

namespace varnelo {

// The windows that carry the shared menu bar, plus the two dialogs.
enum class WindowKind {
    MainFrame,          // MainFrame
    StudentHome,        // StudentHomeWindow
    TeacherHome,        // TeacherHomeWindow
    Hub,                // SelectionHubWindow
    Compulsory,         // CompulsorySelectionWindow
    Limited,            // LimitedElectiveWindow
    Public,             // PublicElectiveWindow
    PhysicalEducation,  // PhysicalEducationWindow
    StudentRecords,     // StudentRecordsWindow
    TeacherRecords,     // TeacherRecordsWindow
    ScoreQuery,         // ScoreQueryWindow
    Roster,             // RosterWindow
    About,              // AboutBox
    ChangePassword,     // ChangePasswordDialog
};

}  // namespace varnelo
