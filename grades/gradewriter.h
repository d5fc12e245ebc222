#pragma once
// Writing one enrolment row's grade together with its history row
// (VOQ_ScoreHistory), in one transaction: both are written, or neither.
#include "data/term.h"

#include <QString>

namespace varnelo::grades {

// The row as it was listed, and what is written to it.
struct GradeWrite {
    QString student, courseNumber;
    Term term;
    QString listedPassed;  // the make-up flag the row was listed with
    QString teacher;       // the row's teacher (only a teacher's own rows are written)
    QString passed;        // the flag written
    QString score;         // the score written, as typed (a decimal number)
};

// Who writes: role code and account of the logged-in user, and the desk.
struct Writer {
    QString role, account, host;
};

// The writer of this desk: the current user and QSysInfo::machineHostName().
Writer currentWriter();

// Locks the row, records the history row, writes the grade, commits. False,
// with nothing written, when the row is no longer as listed (changed or
// removed by another desk). Throws DbError, with nothing written, when a
// statement or the commit fails (a history that cannot be written included).
bool writeGrade(const GradeWrite &write, const Writer &writer);

// The same three statements in a transaction the caller holds (an import
// of a class's grades writes them all in one): false when the row is no
// longer as listed, with nothing of it written.
bool writeGradeInTransaction(const GradeWrite &write, const Writer &writer);

}  // namespace varnelo::grades
