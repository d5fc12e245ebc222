#pragma once
// The statements of the home windows: the logged-in user's own row, which the
// record tab shows read-only (every column but the password, which a person
// with a database account of their own may not read).
namespace varnelo::homesql {

inline constexpr char kStudentRecord[] = R"(SELECT Sno, Sname, Scollege, Sspeciality, Syear, Sclass, Ssex, Sage
FROM VOQ_Students WHERE Sno = :user)";
inline constexpr char kTeacherRecord[] = R"(SELECT Tno, Tname, Tsex, Tage, Tcollege, Tdept, Ttitle, Twages
FROM VOQ_Teachers WHERE Tno = :user)";

}  // namespace varnelo::homesql
