#pragma once

namespace varnelo {

// The windows that carry the shared menu bar, plus the two dialogs. The window
// factory (app/windowfactory) makes the class of each kind.
enum class WindowKind {
    MainFrame,
    StudentHome,
    TeacherHome,
    Hub,
    Compulsory,
    Limited,
    Public,
    PhysicalEducation,
    StudentRecords,
    TeacherRecords,
    ScoreQuery,
    Roster,
    About,
    ChangePassword,
    CourseStatistics,  // 公共管理 > 课程成绩统计 (administrators; no menu bar of its own)
};

}  // namespace varnelo
