#include "records/statements.h"

#include "data/query.h"

namespace varnelo::records {

QString recordsUnderNode(const RecordsStatements &statements, int depth)
{
    return QString::fromUtf8(statements.allRecords) + QLatin1Char('\n')
           + QString::fromUtf8(statements.nodeConditions.at(depth - 1));
}

void bindPath(Query &query, const RecordsStatements &statements, const QStringList &path)
{
    for (int level = 0; level < path.size(); ++level)
        query.bind(statements.pathPlaceholders.at(level), path.at(level));
}

void bindNumber(Query &query, const QString &number)
{
    query.bind(QStringLiteral("number"), number);
}

void bindCollege(Query &query, const QString &college)
{
    query.bind(QStringLiteral("college"), college);
}

const RecordsStatements &studentStatements()
{
    static const RecordsStatements statements{
        kStudentTreePaths,
        kAllStudents,
        {kStudentsOfCollege, kStudentsOfSpeciality, kStudentsOfClass},
        {QStringLiteral("college"), QStringLiteral("speciality"), QStringLiteral("class")},
        kSpecialitiesOfCollege,
        kStudentByNumber,
        kDeleteStudent,
    };
    return statements;
}

void bindStudentRecord(Query &query, const StudentRecord &record)
{
    const Student &s = record.student;
    bindNumber(query, s.number);
    query.bind(QStringLiteral("name"), s.name);
    bindCollege(query, s.college);
    query.bind(QStringLiteral("speciality"), s.speciality);
    query.bind(QStringLiteral("year"), s.yearOfEntry);
    query.bind(QStringLiteral("class"), s.classNumber);
    query.bind(QStringLiteral("sex"), record.sex);
    query.bindInt(QStringLiteral("age"), record.age);
}

const RecordsStatements &teacherStatements()
{
    static const RecordsStatements statements{
        kTeacherTreePaths,
        kAllTeachers,
        {kTeachersOfCollege, kTeachersOfOffice},
        {QStringLiteral("college"), QStringLiteral("office")},
        kOfficesOfCollege,
        kTeacherByNumber,
        kDeleteTeacher,
    };
    return statements;
}

void bindTeacherRecord(Query &query, const TeacherRecord &record)
{
    bindNumber(query, record.number);
    query.bind(QStringLiteral("name"), record.name);
    query.bind(QStringLiteral("sex"), record.sex);
    query.bindInt(QStringLiteral("age"), record.age);
    bindCollege(query, record.college);
    query.bind(QStringLiteral("office"), record.office);
    query.bind(QStringLiteral("title"), record.title);
    query.bindDouble(QStringLiteral("wage"), record.wage);
}

void bindPassword(Query &query, const QString &passwordHash)
{
    query.bind(QStringLiteral("password"), passwordHash);
}

QString passwordStatement(const char *statement, Role role)
{
    const RoleTable &columns = roleTable(role);
    return QString::fromUtf8(statement).arg(QLatin1String(columns.table), QLatin1String(columns.number),
                                            QLatin1String(columns.password));
}

void bindAccount(Query &query, const QString &account)
{
    query.bind(QStringLiteral("account"), account);
}

void bindReplacement(Query &query, const QString &passwordHash, const QString &verified)
{
    bindPassword(query, passwordHash);
    query.bind(QStringLiteral("verified"), verified);
}

}  // namespace varnelo::records
