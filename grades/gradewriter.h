#pragma once
// Writing one enrolment row's grade. The database itself records the change
// in VOQ_ScoreHistory, in the same statement (a trigger on VOQ_Reports): the
// writer is told to the session first (data/sessionwriter), so that the
// history names who wrote and from which desk.
#include "data/sessionwriter.h"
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

// The writer of this desk: role code and account of the current user, and
// QSysInfo::machineHostName().
SessionWriter currentWriter();

// Names the writer to the session and writes the grade. False, with nothing
// written, when the row is no longer as listed (changed or removed by another
// desk). Throws DbError, with nothing written, when the statement fails (a
// history row that cannot be written fails it).
bool writeGrade(const GradeWrite &write, const SessionWriter &writer);

// The same write in a transaction the caller holds (an import of a class's
// grades writes them all in one), for the writer the caller named before it
// began the transaction (Connection::setWriter: a writer named inside it would
// be forgotten by the session if it rolled back): false when the row is no
// longer as listed, with nothing of it written.
bool writeGradeInTransaction(const GradeWrite &write);

}  // namespace varnelo::grades
