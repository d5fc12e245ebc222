#pragma once
// The current-user record: the person's fields filled at login, partly
// cleared at logout. It lives in the login window; every window reads it
// through currentUser().
#include "data/roles.h"
#include "data/student.h"
#include "data/command.h"

#include <QString>
#include <optional>

namespace varnelo {

class Query;

struct CurrentUser {
    QString id, name, college, speciality, department, title, yearOfEntry, classNumber, age;
    std::optional<Role> role;  // none before the first login
    QString roleName;          // "学生", "教师" or "管理员"
    QString permissions;       // the role's permission string

    // Logout: everything but the role, its name and its permissions is emptied.
    void clearPersonalFields()
    {
        id.clear(); name.clear(); college.clear(); speciality.clear(); classNumber.clear();
        yearOfEntry.clear(); age.clear(); department.clear(); title.clear();
    }
    // Login: the fields of the role's own row (current row of the query),
    // trimmed, as the role has them.
    void fillFrom(const Query &row);

    bool isStudent() const { return role == Role::Student; }
    bool isTeacher() const { return role == Role::Teacher; }
    bool isManager() const { return role == Role::Manager; }
    // The logged-in student's fields (meaningful when the role is Student).
    Student student() const { return {id, name, college, speciality, yearOfEntry, classNumber}; }
    // The permission string enables the command: its character at the
    // command's position is there and is not "0".
    bool permits(Command command) const
    {
        const int p = position(command);
        return p <= permissions.size() && permissions.at(p - 1) != QLatin1Char('0');
    }
    // The role code as VOQ_Users stores it; empty before the first login.
    QString roleCode() const { return role ? varnelo::roleCode(*role) : QString(); }
};

// The record of the login window (or, before one exists, a standalone record).
CurrentUser &currentUser();

}  // namespace varnelo
