#pragma once
// The fourteen commands of the shared menu bar. Each value is the command's
// position in the role's permission string (1..14), whose character at that
// position enables ("1") or disables ("0") it.
namespace varnelo {

enum class Command {
    Login = 1,           // 文件 > 用户登录
    Logout,              // 文件 > 用户注销
    Exit,                // 文件 > 系统退出
    StudentAccount,      // 学生管理 > 用户管理: student home, account tab
    StudentInformation,  // 学生管理 > 信息浏览: student home, information tab
    CourseSelection,     // 学生管理 > 选课系统: selection hub
    ScoreQuery,          // 学生管理 > 查询系统
    TeacherAccount,      // 教师管理 > 用户管理: teacher home, account tab
    TeacherInformation,  // 教师管理 > 信息浏览: teacher home, information tab
    Roster,              // 教师管理 > 学生管理: students of the teacher's courses, grade entry
    AllStudents,         // 公共查询 > 全体学生查询 / 公共管理 > 全体学生管理
    AllTeachers,         // 公共查询 > 全体教师查询 / 公共管理 > 全体教师管理
    Feedback,            // 帮助 > 问题反馈
    About,               // 帮助 > 关于
};

inline constexpr int kCommandCount = 14;

// The command's position in the permission string (1..14).
constexpr int position(Command command)
{
    return static_cast<int>(command);
}

// The command at a position of the permission string (1..14).
constexpr Command commandAt(int position)
{
    return static_cast<Command>(position);
}

}  // namespace varnelo
