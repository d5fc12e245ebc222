#include "records/statements.h"

#include "data/connection.h"
#include "data/query.h"

namespace varnelo::records {

PagedSource gridSource(const RecordsStatements &statements, const QStringList &path, bool viewer)
{
    PagedSource source{viewer ? statements.viewerGridColumns : statements.gridColumns, statements.table,
                       statements.number, QString(), {}};
    if (path.isEmpty())
        return source;
    source.condition = statements.nodeConditions.at(path.size() - 1);
    for (int level = 0; level < path.size(); ++level)
        source.binds.append({statements.pathPlaceholders.at(level), path.at(level)});
    return source;
}

void bindNumber(Query &query, const QString &number)
{
    query.bind(QStringLiteral("number"), number);
}

void bindCollege(Query &query, const QString &college)
{
    query.bind(QStringLiteral("college"), college);
}

QString recordByNumber(const RecordsStatements &statements, Role role, bool viewer)
{
    const bool withPassword = !viewer && !connection().personalAccounts();
    return (viewer ? statements.viewerRecordByNumber : statements.recordByNumber)
        .arg(withPassword ? QStringLiteral(", ") + QLatin1String(roleTable(role).password) : QString());
}

const RecordsStatements &studentStatements()
{
    static const RecordsStatements statements{
        QStringLiteral("Scollege"),
        kStudentPathsUnderCollege,
        kStudentGridColumns,
        QStringLiteral("VOQ_Students"),
        QStringLiteral("Sno"),
        {kStudentsOfCollege, kStudentsOfSpeciality, kStudentsOfClass},
        {QStringLiteral("college"), QStringLiteral("speciality"), QStringLiteral("class")},
        kSpecialitiesOfCollege,
        kStudentByNumber,
        kStudentGridColumns,
        kStudentByNumber,
        kRowsOfStudent,
        kDeleteStudent,
    };
    return statements;
}

// :number only finds the row in an update, so a changed number is not written by it.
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
        QStringLiteral("Tcollege"),
        kTeacherPathsUnderCollege,
        kTeacherGridColumns,
        QStringLiteral("VOQ_Teachers"),
        QStringLiteral("Tno"),
        {kTeachersOfCollege, kTeachersOfOffice},
        {QStringLiteral("college"), QStringLiteral("office")},
        kOfficesOfCollege,
        kTeacherByNumber,
        kTeacherGridColumnsForViewers,
        kTeacherByNumberForViewers,
        kRowsOfTeacher,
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

// Only for statements that name :password: the inserts, the updates ending in AndPassword, and the
// replacement.
void bindPassword(Query &query, const QString &passwordHash)
{
    query.bind(QStringLiteral("password"), passwordHash);
}

// The query must stand on a row. Lower-case keys let the lookups below work whatever case the
// column names arrive in.
StoredRow storedRow(const Query &query)
{
    StoredRow row;
    for (int c = 0; c < query.columnCount(); ++c)
        row.insert(query.columnNames().at(c).toLower(), query.text(c));
    return row;
}

namespace {

// A number column that may be NULL is compared as COALESCE(column, -1).
QString storedNumberOrMissing(const QString &stored)
{
    // A NULL age is loaded as "", becomes -1 here and equals COALESCE(Sage, -1); compared directly
    // with NULL, the condition would never hold.
    return stored.isEmpty() ? QStringLiteral("-1") : stored;
}

// Placeholder and column are separate because they can differ: "office" binds :loaded_office from
// the key "tdept". A key absent from the row yields an empty text, not an error.
void bindLoadedText(Query &query, const QString &placeholder, const StoredRow &loaded, const char *column)
{
    query.bind(QStringLiteral("loaded_") + placeholder, loaded.value(QLatin1String(column)));
}

}  // namespace

// withPassword must agree with the statement: true for kUpdateStudentAndPassword, false for
// kUpdateStudent, which has no :loaded_password.
void bindLoadedStudent(Query &query, const StoredRow &loaded, bool withPassword)
{
    bindLoadedText(query, QStringLiteral("name"), loaded, "sname");
    bindLoadedText(query, QStringLiteral("college"), loaded, "scollege");
    bindLoadedText(query, QStringLiteral("speciality"), loaded, "sspeciality");
    bindLoadedText(query, QStringLiteral("year"), loaded, "syear");
    bindLoadedText(query, QStringLiteral("class"), loaded, "sclass");
    bindLoadedText(query, QStringLiteral("sex"), loaded, "ssex");
    query.bindInt(QStringLiteral("loaded_age"), storedNumberOrMissing(loaded.value(QStringLiteral("sage"))));
    if (withPassword)
        bindLoadedText(query, QStringLiteral("password"), loaded, "spassword");
}

void bindLoadedTeacher(Query &query, const StoredRow &loaded, bool withPassword)
{
    bindLoadedText(query, QStringLiteral("name"), loaded, "tname");
    bindLoadedText(query, QStringLiteral("sex"), loaded, "tsex");
    query.bindInt(QStringLiteral("loaded_age"), storedNumberOrMissing(loaded.value(QStringLiteral("tage"))));
    bindLoadedText(query, QStringLiteral("college"), loaded, "tcollege");
    bindLoadedText(query, QStringLiteral("office"), loaded, "tdept");
    bindLoadedText(query, QStringLiteral("title"), loaded, "ttitle");
    // A missing wage gives -1 on both sides, a difference of 0, which is below 0.005.
    query.bindDouble(QStringLiteral("loaded_wage"), storedNumberOrMissing(loaded.value(QStringLiteral("twages"))));
    if (withPassword)
        bindLoadedText(query, QStringLiteral("password"), loaded, "tpassword");
}

QString passwordStatement(const QString &statement, Role role)
{
    const RoleTable &columns = roleTable(role);
    return statement.arg(QLatin1String(columns.table), QLatin1String(columns.number),
                                            QLatin1String(columns.password));
}

void bindAccount(Query &query, const QString &account)
{
    query.bind(QStringLiteral("account"), account);
}

// :account needs bindAccount() as well. The verified value is compared with the password column
// itself, so it has to be the text read from there.
void bindReplacement(Query &query, const QString &passwordHash, const QString &verified)
{
    bindPassword(query, passwordHash);
    query.bind(QStringLiteral("verified"), verified);
}

}  // namespace varnelo::records
