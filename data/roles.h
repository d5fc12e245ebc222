#pragma once
// The three roles and, for each, the login list's item, the table that holds
// its accounts, the account and password columns, the code stored in
// VOQ_Users.Usertype and the name shown in captions. The item and the name
// are interface texts of the context "Role" (shown through roleText()); the
// code is what the database stores.
#include <QCoreApplication>
#include <QString>
#include <optional>

namespace varnelo {

enum class Role { Student, Teacher, Manager };

struct RoleTable {
    Role role;
    const char *item;      // the login list's item: "学生", "教师", "管理员"
    const char *table;     // VOQ_Students, VOQ_Teachers, VOQ_Managers
    const char *number;    // Sno, Tno, Mno
    const char *password;  // Spassword, Tpassword, Mpassword
    const char *code;      // VOQ_Users.Usertype: "Student", "Teacher", "Manager"
    const char *display;   // "学生", "教师", "管理员"
};

inline constexpr RoleTable kRoleTables[] = {
    {Role::Student, QT_TRANSLATE_NOOP("Role", "学生"), "VOQ_Students", "Sno", "Spassword", "Student",
     QT_TRANSLATE_NOOP("Role", "学生")},
    {Role::Teacher, QT_TRANSLATE_NOOP("Role", "教师"), "VOQ_Teachers", "Tno", "Tpassword", "Teacher",
     QT_TRANSLATE_NOOP("Role", "教师")},
    {Role::Manager, QT_TRANSLATE_NOOP("Role", "管理员"), "VOQ_Managers", "Mno", "Mpassword", "Manager",
     QT_TRANSLATE_NOOP("Role", "管理员")},
};

inline const RoleTable &roleTable(Role role)
{
    return kRoleTables[static_cast<int>(role)];
}

// The role code as VOQ_Users stores it ("Student", ...).
inline QString roleCode(Role role)
{
    return QLatin1String(roleTable(role).code);
}

// An item or name of the table in the interface's language.
inline QString roleText(const char *text)
{
    return QCoreApplication::translate("Role", text);
}

// The role of a login list item as shown.
inline const RoleTable *roleByItem(const QString &item)
{
    for (const RoleTable &r : kRoleTables)
        if (item == roleText(r.item))
            return &r;
    return nullptr;
}

// With personal database accounts (PostgreSQL), the login role of a person:
// s<Sno>, t<Tno>, m_<Mno>.
inline QString personRoleName(Role role, const QString &account)
{
    static const char *const prefixes[] = {"s", "t", "m_"};
    return QLatin1String(prefixes[static_cast<int>(role)]) + account;
}

inline std::optional<Role> roleFromCode(const QString &code)
{
    for (const RoleTable &r : kRoleTables)
        if (code == QLatin1String(r.code))
            return r.role;
    return std::nullopt;
}

}  // namespace varnelo
