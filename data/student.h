#pragma once
// A student as the windows that act for one use it: number, name, and where
// the student belongs (college, speciality, year of entry, class).
#include <QString>

namespace varnelo {

struct Student {
    QString number;       // Sno
    QString name;         // Sname
    QString college;      // Scollege
    QString speciality;   // Sspeciality
    QString yearOfEntry;  // Syear, "2006"
    QString classNumber;  // Sclass, "1"
};

}  // namespace varnelo
