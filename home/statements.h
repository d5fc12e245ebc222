#pragma once
// The statements of the home windows: the logged-in user's own row, which the
// record tab shows read-only (every column but the password, which a person
// with a database account of their own may not read).
#include <QString>

namespace varnelo::home {

inline const QString kStudentRecord = QStringLiteral(R"(SELECT Sno, Sname, Scollege, Sspeciality, Syear, Sclass, Ssex, Sage
FROM VOQ_Students WHERE Sno = :user)");
inline const QString kTeacherRecord = QStringLiteral(R"(SELECT Tno, Tname, Tsex, Tage, Tcollege, Tdept, Ttitle, Twages
FROM VOQ_Teachers WHERE Tno = :user)");

}  // namespace varnelo::home
