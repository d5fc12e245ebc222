#include "grades/gradewriter.h"

#include "data/connection.h"
#include "data/dberror.h"
#include "data/dialect.h"
#include "data/query.h"
#include "data/transaction.h"
#include "grades/statements.h"
#include "shell/currentuser.h"

#include <QSysInfo>
#include <QCoreApplication>

namespace varnelo::grades {

namespace {

// The placeholders every statement of the write shares: the row as listed.
void bindListedRow(Query &query, const GradeWrite &write)
{
    bindStudent(query, write.student);
    query.bind(QStringLiteral("courseNumber"), write.courseNumber);
    bindTerm(query, write.term);
    query.bind(QStringLiteral("listedPassed"), write.listedPassed);
    bindTeacher(query, write.teacher);
}

}  // namespace

Writer currentWriter()
{
    const CurrentUser &user = currentUser();
    return Writer{user.roleCode(), user.id, QSysInfo::machineHostName()};
}

bool writeGrade(const GradeWrite &write, const Writer &writer)
{
    Transaction transaction(connection().database());
    if (!writeGradeInTransaction(write, writer))
        return false;  // rolled back: nothing was written
    transaction.commit();
    return true;
}

bool writeGradeInTransaction(const GradeWrite &write, const Writer &writer)
{
    Query statement;
    statement.setSql(kLockEnrolment);
    bindListedRow(statement, write);
    if (statement.execute() == 0)
        return false;

    statement.setSql(kScoreHistoryEntry.arg(connection().dialect().epochMilliseconds()));
    bindListedRow(statement, write);
    bindRecordKind(statement, write.passed);
    statement.bindDouble(QStringLiteral("score"), write.score);
    statement.bind(QStringLiteral("role"), writer.role);
    statement.bind(QStringLiteral("account"), writer.account);
    statement.bind(QStringLiteral("host"), writer.host);
    if (statement.execute() != 1)
        throw DbError(QCoreApplication::translate("GradeWriter", "成绩修改记录未能写入，成绩未修改。"));

    statement.setSql(kGradeUpdate);
    bindListedRow(statement, write);
    bindRecordKind(statement, write.passed);
    statement.bindDouble(QStringLiteral("score"), write.score);
    if (statement.execute() != 1)
        throw DbError(QCoreApplication::translate("GradeWriter", "成绩未能写入。"));
    return true;
}

}  // namespace varnelo::grades
