#pragma once
// The current-user record: twelve texts filled at login, partly cleared at
// logout. It lives in the login window; every window reads it through
// currentUser().
#include <QString>

namespace varnelo {

class Query;

struct CurrentUser {
    QString myid, myname, mycollege, myspeciality, mydept, mytitle, myyear, myclass, myage;
    QString Usertype;  // "Student", "Teacher" or "Manager"
    QString mypower;   // "学生", "教师" or "管理员"
    QString power;     // the role's permission string

    // Logout: everything but Usertype, mypower and power is emptied.
    void clearPersonalFields()
    {
        myid.clear(); myname.clear(); mycollege.clear(); myspeciality.clear(); myclass.clear();
        myyear.clear(); myage.clear(); mydept.clear(); mytitle.clear();
    }
    // Login: the fields of the role's own row (current row of the query),
    // trimmed, as the role in Usertype has them.
    void fillFrom(const Query &row);

    bool isStudent() const { return Usertype == QLatin1String("Student"); }
    bool isTeacher() const { return Usertype == QLatin1String("Teacher"); }
    bool isManager() const { return Usertype == QLatin1String("Manager"); }
};

// The record of the login window (or, before one exists, a standalone record).
CurrentUser &currentUser();

}  // namespace varnelo
