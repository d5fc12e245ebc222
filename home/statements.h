#pragma once
// The statements of the home windows: the logged-in user's own row, which the
// record tab shows read-only.
namespace varnelo::homesql {

inline constexpr char kStudentRecord[] = R"(SELECT * FROM VOQ_Students WHERE Sno = :user)";
inline constexpr char kTeacherRecord[] = R"(SELECT * FROM VOQ_Teachers WHERE Tno = :user)";

}  // namespace varnelo::homesql
