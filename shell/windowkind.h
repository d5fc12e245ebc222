#pragma once

namespace varnelo {

// The windows that carry the shared menu bar, plus the two dialogs.
enum class WindowKind {
    MainFrame,          // TForm11
    StudentHome,        // TForm1
    TeacherHome,        // TForm12
    Hub,                // TForm2
    Compulsory,         // TForm7
    Limited,            // TForm8
    Public,             // TForm9
    PhysicalEducation,  // TForm10
    StudentRecords,     // TForm5
    TeacherRecords,     // TForm4
    ScoreQuery,         // TForm6
    Roster,             // TForm13
    About,              // TAboutBox
    ChangePassword,     // TForm3
};

}  // namespace varnelo
