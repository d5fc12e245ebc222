/*
 * Writes one row's grade through a statement with bound values. writeGrade names the writer on the
 * shared connection and then takes the same path as writeGradeInTransaction, whose caller must
 * have named the writer already.
 */
#include "grades/gradewriter.h"

#include "data/connection.h"
#include "data/query.h"
#include "grades/statements.h"
#include "shell/currentuser.h"

#include <QSysInfo>

namespace varnelo::grades {

SessionWriter currentWriter()
{
    const CurrentUser &user = currentUser();
    return SessionWriter{user.roleCode(), user.id, QSysInfo::machineHostName()};
}

bool writeGrade(const GradeWrite &write, const SessionWriter &writer)
{
    connection().setWriter(writer);
    return writeGradeInTransaction(write);
}

bool writeGradeInTransaction(const GradeWrite &write)
{
    Query update;
    update.setSql(kGradeUpdate);
    bindStudent(update, write.student);
    update.bind(QStringLiteral("courseNumber"), write.courseNumber);
    bindTerm(update, write.term);
    update.bind(QStringLiteral("listedPassed"), write.listedPassed);
    bindTeacher(update, write.teacher);
    bindRecordKind(update, write.passed);
    update.bindDouble(QStringLiteral("score"), write.score);
    // Success is exactly one affected row; a count of 0 is returned as false, not thrown.
    return update.execute() == 1;
}

}  // namespace varnelo::grades
