#pragma once
// The grade sheet of a class: for each course and class of the teacher's
// roster in a term, the college, course, class, term and teacher, a table of
// the students (number, name, sex, score, 补考 on a make-up record), the
// class's figures (students, average, highest, lowest, pass rate, over the
// normal records with a score) and lines for the teacher's signature and the
// date. Several courses or classes make several sheets, each from a new page.
#include "data/term.h"

#include <QString>
#include <memory>

class QTextDocument;

namespace varnelo {

struct GradeSheetChoice {
    QString teacher;      // number
    QString teacherName;
    Term term;
    QString course;       // a course name; "" for every course of the term
    // One class, or every class when the speciality is "".
    QString speciality, yearOfEntry, classNumber;
};

// Reads the sheets' rows and figures (throws DbError; a standby may answer,
// data/standbyreads.h) and lays them out; the
// document is empty of rows when the teacher has none.
std::unique_ptr<QTextDocument> gradeSheetDocument(const GradeSheetChoice &choice);

}  // namespace varnelo
