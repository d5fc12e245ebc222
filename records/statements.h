#pragma once
// The statements of the records windows and of the change-password dialog,
// with the helpers that bind their placeholders.
//
// The two records windows share their browsing and deleting: a
// RecordsStatements value names, for each window's table, the statements the
// shared part runs. Adding and changing a record are each window's own.
#include "data/pagedmodel.h"
#include "data/roles.h"
#include "data/student.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

namespace varnelo {
class Query;
}

namespace varnelo::records {

// What the shared part of a records window runs on the window's table.
struct RecordsStatements {
    // The tree: the colleges (the column that leads the table's class or
    // office index), and under a college (:college) the distinct paths of
    // the levels below it, read when the college is first expanded.
    QString collegeColumn;
    QString pathsUnderCollege;
    // The grid: its columns with the grid's titles (the number first), its
    // table, and its order, the number. Read a page at a time.
    QString gridColumns;
    QString table;
    QString number;
    // The grid under a node of the tree shows the rows that meet the
    // condition of the node's depth (one: a college); the node's path binds,
    // level by level, the placeholders in pathPlaceholders.
    QStringList nodeConditions;
    QStringList pathPlaceholders;
    QString unitsOfCollege;  // the second list, under :college
    QString recordByNumber;  // one whole record by :number (recordByNumber() completes it)
    // The same two for users who only look (students, teachers): without
    // what the window does not show them (a teacher's wage), which their
    // own database account may not read.
    QString viewerGridColumns;
    QString viewerRecordByNumber;
    // The rows of other tables that name the person of :number (enrolments,
    // grades, teaching): a record with any is never deleted.
    QString linkedRows;
    QString deleteRecord;  // by :number, only while no row names the person
};

// The grid's rows under the node of that path, every level bound to the
// placeholder of its level; every record for an empty path.
PagedSource gridSource(const RecordsStatements &statements, const QStringList &path, bool viewer);
void bindNumber(Query &query, const QString &number);
void bindCollege(Query &query, const QString &college);

// --- student records: VOQ_Students ---

// The inner DISTINCT names the columns of the class index in its order, so
// the server reads the college's part of the index alone, without a sort;
// the outer one drops the year.
inline const QString kStudentPathsUnderCollege = QStringLiteral(R"(SELECT DISTINCT Sspeciality, Sclass
FROM (SELECT DISTINCT Sspeciality, Syear, Sclass FROM VOQ_Students WHERE Scollege = :college) classes)");

inline const QString kStudentGridColumns = QStringLiteral(R"(Sno 学号, Sname 姓名, Ssex 性别, Scollege 学院, Sspeciality 专业,
       Syear 年份, Sclass 班级, Sage 年龄)");

inline const QString kStudentsOfCollege = QStringLiteral(R"(Scollege = :college)");

inline const QString kStudentsOfSpeciality = QStringLiteral(R"(Scollege = :college AND Sspeciality = :speciality)");

inline const QString kStudentsOfClass = QStringLiteral(R"(Scollege = :college AND Sspeciality = :speciality
  AND Sclass = :class)");

inline const QString kSpecialitiesOfCollege = QStringLiteral(R"(SELECT DISTINCT Sspeciality FROM VOQ_Students
WHERE Scollege = :college)");

// %1: ", Spassword" with shared database accounts (recordByNumber()).
inline const QString kStudentByNumber = QStringLiteral(R"(SELECT Sno, Sname, Scollege, Sspeciality, Syear, Sclass, Ssex, Sage%1
FROM VOQ_Students WHERE Sno = :number)");

inline const QString kRowsOfStudent = QStringLiteral(R"(SELECT COUNT(*) FROM VOQ_Reports WHERE Sno = :number)");

// The condition holds the rule itself: an enrolment made on another desk
// after the window's check keeps the student.
inline const QString kDeleteStudent = QStringLiteral(R"(DELETE FROM VOQ_Students WHERE Sno = :number
  AND NOT EXISTS (SELECT 1 FROM VOQ_Reports WHERE VOQ_Reports.Sno = VOQ_Students.Sno))");

// Positional: the columns of VOQ_Students stand in this order.
inline const QString kInsertStudent = QStringLiteral(R"(INSERT INTO VOQ_Students
VALUES (:number, :name, :college, :speciality, :year, :class, :sex, :age, :password))");

// A change is written only while every column it writes still holds what
// the form loaded (:loaded_...; a missing age as -1): a change made on
// another desk in between is never overwritten unseen.
// The stored password stays: none was typed.
inline const QString kUpdateStudent = QStringLiteral(R"(UPDATE VOQ_Students
SET Sname = :name, Scollege = :college, Sspeciality = :speciality, Syear = :year,
    Sclass = :class, Ssex = :sex, Sage = :age
WHERE Sno = :number
  AND Sname = :loaded_name AND Scollege = :loaded_college AND Sspeciality = :loaded_speciality
  AND Syear = :loaded_year AND Sclass = :loaded_class AND Ssex = :loaded_sex
  AND COALESCE(Sage, -1) = :loaded_age)");

inline const QString kUpdateStudentAndPassword = QStringLiteral(R"(UPDATE VOQ_Students
SET Sname = :name, Scollege = :college, Sspeciality = :speciality, Syear = :year,
    Sclass = :class, Ssex = :sex, Sage = :age, Spassword = :password
WHERE Sno = :number
  AND Sname = :loaded_name AND Scollege = :loaded_college AND Sspeciality = :loaded_speciality
  AND Syear = :loaded_year AND Sclass = :loaded_class AND Ssex = :loaded_sex
  AND COALESCE(Sage, -1) = :loaded_age AND Spassword = :loaded_password)");

// The statement of one whole record of the role's table by :number: its
// columns, with the password column only for an administrator where the
// client keeps passwords (shared database accounts; with personal ones the
// server does, and an administrator may not read the column).
QString recordByNumber(const RecordsStatements &statements, Role role, bool viewer);

const RecordsStatements &studentStatements();

// A student's record as the window writes it; the password as its hash, ""
// when none was typed.
struct StudentRecord {
    Student student;
    QString sex;
    QString age;
    QString passwordHash;
};

// Every column but the password; the age as a whole number (a text that is
// none throws).
void bindStudentRecord(Query &query, const StudentRecord &record);

// --- teacher records: VOQ_Teachers ---

inline const QString kTeacherPathsUnderCollege = QStringLiteral(R"(SELECT DISTINCT Tdept FROM VOQ_Teachers
WHERE Tcollege = :college)");

inline const QString kTeacherGridColumns = QStringLiteral(R"(Tno 工号, Tname 姓名, Tsex 性别, Tage 年龄, Tcollege 学院,
       Tdept 办公室, Ttitle 称谓, Twages 工资)");
// For students and teachers: the wage column stays (hidden) and holds nothing.
inline const QString kTeacherGridColumnsForViewers = QStringLiteral(R"(Tno 工号, Tname 姓名, Tsex 性别, Tage 年龄, Tcollege 学院,
       Tdept 办公室, Ttitle 称谓, NULL 工资)");

inline const QString kTeachersOfCollege = QStringLiteral(R"(Tcollege = :college)");

inline const QString kTeachersOfOffice = QStringLiteral(R"(Tcollege = :college AND Tdept = :office)");

inline const QString kOfficesOfCollege = QStringLiteral(R"(SELECT DISTINCT Tdept FROM VOQ_Teachers
WHERE Tcollege = :college)");

// %1: ", Tpassword" with shared database accounts (recordByNumber()).
inline const QString kTeacherByNumber = QStringLiteral(R"(SELECT Tno, Tname, Tsex, Tage, Tcollege, Tdept, Ttitle, Twages%1
FROM VOQ_Teachers WHERE Tno = :number)");
// For students and teachers, who see no wages (%1: empty).
inline const QString kTeacherByNumberForViewers = QStringLiteral(R"(SELECT Tno, Tname, Tsex, Tage, Tcollege, Tdept, Ttitle%1
FROM VOQ_Teachers WHERE Tno = :number)");

inline const QString kRowsOfTeacher = QStringLiteral(R"(SELECT COUNT(*)
FROM (SELECT Tno FROM VOQ_Reports UNION ALL SELECT Tno FROM VOQ_Arrangecourses) linked
WHERE Tno = :number)");

inline const QString kDeleteTeacher = QStringLiteral(R"(DELETE FROM VOQ_Teachers WHERE Tno = :number
  AND NOT EXISTS (SELECT 1 FROM VOQ_Reports WHERE VOQ_Reports.Tno = VOQ_Teachers.Tno)
  AND NOT EXISTS (SELECT 1 FROM VOQ_Arrangecourses WHERE VOQ_Arrangecourses.Tno = VOQ_Teachers.Tno))");

// Positional: the columns of VOQ_Teachers stand in this order.
inline const QString kInsertTeacher = QStringLiteral(R"(INSERT INTO VOQ_Teachers
VALUES (:number, :name, :sex, :age, :college, :office, :title, :wage, :password))");

// Written only while the columns hold what the form loaded, as for students;
// the wage, a floating-point number read as text, matches within half a fen.
// The stored password stays: none was typed.
inline const QString kUpdateTeacher = QStringLiteral(R"(UPDATE VOQ_Teachers
SET Tname = :name, Tsex = :sex, Tage = :age, Tcollege = :college, Tdept = :office,
    Ttitle = :title, Twages = :wage
WHERE Tno = :number
  AND Tname = :loaded_name AND Tsex = :loaded_sex AND COALESCE(Tage, -1) = :loaded_age
  AND Tcollege = :loaded_college AND Tdept = :loaded_office AND Ttitle = :loaded_title
  AND ABS(COALESCE(Twages, -1) - :loaded_wage) < 0.005)");

inline const QString kUpdateTeacherAndPassword = QStringLiteral(R"(UPDATE VOQ_Teachers
SET Tname = :name, Tsex = :sex, Tage = :age, Tcollege = :college, Tdept = :office,
    Ttitle = :title, Twages = :wage, Tpassword = :password
WHERE Tno = :number
  AND Tname = :loaded_name AND Tsex = :loaded_sex AND COALESCE(Tage, -1) = :loaded_age
  AND Tcollege = :loaded_college AND Tdept = :loaded_office AND Ttitle = :loaded_title
  AND ABS(COALESCE(Twages, -1) - :loaded_wage) < 0.005 AND Tpassword = :loaded_password)");

const RecordsStatements &teacherStatements();

// A teacher's record as the window writes it; the password as its hash, ""
// when none was typed.
struct TeacherRecord {
    QString number;
    QString name;
    QString sex;
    QString age;
    QString college;
    QString office;
    QString title;
    QString wage;
    QString passwordHash;
};

// Every column but the password; the age as a whole number, then the wage as
// a floating-point number (a text that is no number throws).
void bindTeacherRecord(Query &query, const TeacherRecord &record);

// --- either record ---

void bindPassword(Query &query, const QString &passwordHash);

// A record as the form loaded it: every column's value as stored ("" for
// NULL), by the column's name in lower case.
using StoredRow = QHash<QString, QString>;
StoredRow storedRow(const Query &query);  // the current row

// Binds the :loaded_... placeholders of an update: the columns it writes as
// the form loaded them, the password with them when one is written.
void bindLoadedStudent(Query &query, const StoredRow &loaded, bool withPassword);
void bindLoadedTeacher(Query &query, const StoredRow &loaded, bool withPassword);

// --- change of password: the account table of the user's role ---
// %1 is the role's table, %2 its account column, %3 its password column
// (roleTable); passwordStatement() fills them in.

// The stored password of the account.
inline const QString kStoredPassword = QStringLiteral(R"(SELECT %3 FROM %1 WHERE %2 = :account)");

// The new password, written only while the stored one is still the value
// that was verified.
inline const QString kReplacePassword = QStringLiteral(R"(UPDATE %1 SET %3 = :password
WHERE %2 = :account AND %3 = :verified)");

QString passwordStatement(const QString &statement, Role role);
void bindAccount(Query &query, const QString &account);
void bindReplacement(Query &query, const QString &passwordHash, const QString &verified);

}  // namespace varnelo::records
