#pragma once
// Class names composed from a student's speciality, year of entry (four
// digits, of which the third and fourth give the two-digit year) and class
// number. The score query's heading always puts a "0" before the class number;
// the roster's class entries do not.
#include "data/student.h"

#include <QString>

namespace varnelo::grades {

inline QString twoDigitYear(const QString &yearOfEntry)
{
    return yearOfEntry.mid(2, 2).trimmed();
}

// The score query's heading: "软件工程" + "09" + "0" + "2".
inline QString studentClassName(const Student &student)
{
    return student.speciality.trimmed() + twoDigitYear(student.yearOfEntry) + QLatin1Char('0')
           + student.classNumber.trimmed();
}

// One class of the roster's class list, with what its filter needs.
struct ClassEntry {
    QString speciality;   // as stored, trimmed
    QString yearOfEntry;  // four digits as stored, trimmed
    QString classNumber;  // trimmed

    // "软件工程" + "09" + "2".
    QString name() const { return speciality + twoDigitYear(yearOfEntry) + classNumber; }
};

}  // namespace varnelo::grades
