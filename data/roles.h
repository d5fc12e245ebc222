#pragma once
// The three roles: the login list's item, the table that holds the role's
// accounts, its account and password columns, the role code and display name.
#include <QString>

namespace varnelo {

struct RoleTable {
    const char *item;      // "学生", "教师", "管理员"
    const char *table;     // VOQ_Students, VOQ_Teachers, VOQ_Managers
    const char *number;    // Sno, Tno, Mno
    const char *password;  // Spassword, Tpassword, Mpassword
    const char *usertype;  // "Student", "Teacher", "Manager"
    const char *display;   // "学生", "教师", "管理员"
};

inline constexpr RoleTable kRoleTables[] = {
    {"学生", "VOQ_Students", "Sno", "Spassword", "Student", "学生"},
    {"教师", "VOQ_Teachers", "Tno", "Tpassword", "Teacher", "教师"},
    {"管理员", "VOQ_Managers", "Mno", "Mpassword", "Manager", "管理员"},
};

inline const RoleTable *roleByItem(const QString &item)
{
    for (const RoleTable &r : kRoleTables)
        if (item == QString::fromUtf8(r.item))
            return &r;
    return nullptr;
}

inline const RoleTable *roleByUsertype(const QString &usertype)
{
    for (const RoleTable &r : kRoleTables)
        if (usertype == QLatin1String(r.usertype))
            return &r;
    return nullptr;
}

}  // namespace varnelo
