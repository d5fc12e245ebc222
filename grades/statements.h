#pragma once
// The statements of the score query and the roster, and the helpers that bind
// their placeholders. A statement with optional parts is its base text
// followed by the conditions below, in the order they are listed.
#include "data/pagedsource.h"
#include "data/query.h"
#include "data/term.h"
#include "grades/classname.h"

#include <QString>
#include <optional>

namespace varnelo::grades {

// Spassed of an enrolment row.
inline const QString kNormalRecord = QStringLiteral("1");
inline const QString kMakeUpRecord = QStringLiteral("0");  // a make-up or retake record

// The 备注 column of both grids: 补考 on a make-up or retake record, empty on a
// normal one (bound by bindRecordKindMark).
inline const QString kRecordKindMark = QStringLiteral("CASE WHEN Spassed = :makeUpFlag THEN :makeUpMark ELSE '' END 备注");

// Score query: the student's own records.

// The names of the courses the student has records of in an academic year; a
// course with two records is named twice.
inline const QString kStudentCoursesOfYear = QStringLiteral(R"(SELECT Cname
FROM VOQ_Reports , VOQ_Courses
WHERE VOQ_Reports.Cno = VOQ_Courses.Cno AND Sno = :student AND Cyear = :year)");

// The student's grades in an academic year, as the score grid shows them.
inline const QString kStudentGradesOfYear = QStringLiteral(R"(SELECT Cyear 实际学年, Csemester 学期,
       Cname 课程名称, Ctype 课程性质, Ccredit*16 学时, Ccredit 学分, Sscore 成绩, )") + kRecordKindMark
                                          + QStringLiteral(R"(
FROM VOQ_Reports , VOQ_Courses
WHERE VOQ_Reports.Cno = VOQ_Courses.Cno AND Sno = :student AND Cyear = :year)");

// Roster and grade entry: the teacher's own enrolments.

// The names of the teacher's courses in a term.
inline const QString kTeacherCoursesOfTerm = QStringLiteral(R"(SELECT DISTINCT Cname
FROM VOQ_Arrangecourses, VOQ_Courses
WHERE Tno = :teacher AND Ayear = :year AND Asemester = :semester
  AND VOQ_Arrangecourses.Cno = VOQ_Courses.Cno)");

// The classes of the students enrolled with the teacher in a term, course by
// course (a class taking two of the teacher's courses is there for each): the
// whole class list of the term in one statement, from which the window takes
// the classes of the course chosen.
inline const QString kTeacherClassesByCourseOfTerm = QStringLiteral(R"(SELECT DISTINCT Cname, Sspeciality, Syear, Sclass
FROM VOQ_Reports, VOQ_Students, VOQ_Courses
WHERE Tno = :teacher AND Cyear = :year AND Csemester = :semester
  AND VOQ_Reports.Sno = VOQ_Students.Sno AND VOQ_Reports.Cno = VOQ_Courses.Cno
ORDER BY Cname, Sspeciality, Syear, Sclass)");

// The roster grid read a page at a time (data/pagedmodel): its select list
// (the row's key first: kRosterKey; then the grid's columns and what loading
// a student needs), its tables and its condition, which kOfCourse and kOfClass
// narrow. The key, the course, the student and the make-up flag, is the
// enrolment row's own key within the teacher's term, and the order of the rows.
inline const QString kRosterColumns = QStringLiteral(R"(VOQ_Reports.Cno, VOQ_Reports.Sno, Spassed,
       Cname 课程名称, Sname 姓名, VOQ_Reports.Sno 学号,
       Scollege 学院, Sspeciality 专业, Syear 年级, Sclass 班级, Sscore 成绩,
       CASE WHEN Spassed = '0' THEN '补考' ELSE '' END 备注, Ssex)");
inline const QString kRosterTables = QStringLiteral("VOQ_Reports, VOQ_Students, VOQ_Courses");
inline const QString kRosterCondition = QStringLiteral(R"(Tno = :teacher AND Cyear = :year AND Csemester = :semester
  AND VOQ_Reports.Cno = VOQ_Courses.Cno AND VOQ_Reports.Sno = VOQ_Students.Sno)");
inline const QStringList kRosterKey{QStringLiteral("VOQ_Reports.Cno"), QStringLiteral("VOQ_Reports.Sno"),
                                    QStringLiteral("Spassed")};
// The roster key of the row of that course, student and flag.
inline QStringList rosterRowKey(const QString &courseNumber, const QString &student, const QString &passed)
{
    return {courseNumber, student, passed};
}

// Grade and make-up flag of exactly one enrolment row: the student's, in the
// course and term, with the flag as it was listed, of the teacher's own. The
// database adds the row's history (VOQ_ScoreHistory) in the same statement.
inline const QString kGradeUpdate = QStringLiteral(R"(UPDATE VOQ_Reports SET Sscore = :score, Spassed = :passed
WHERE Sno = :student AND Cno = :courseNumber AND Cyear = :year AND Csemester = :semester
  AND Spassed = :listedPassed AND Tno = :teacher)");

// Whether the student has a record of the course in the term with the given
// make-up flag: the one key an enrolment row must not share with another.
inline const QString kRecordOfKind = QStringLiteral(R"(SELECT Spassed
FROM VOQ_Reports
WHERE Sno = :student AND Cno = :courseNumber AND Cyear = :year AND Csemester = :semester AND Spassed = :passed)");

// The history of a student's course in a term (either record), newest first.
inline const QString kScoreHistoryOfEnrolment = QStringLiteral(R"(SELECT Hwhen, Spassed, Hold, Hnew, Hrole, Haccount, Hhost
FROM VOQ_ScoreHistory
WHERE Sno = :student AND Cno = :courseNumber AND Cyear = :year AND Csemester = :semester
ORDER BY Hwhen DESC, Hno DESC)");

// Grade statistics of a course in a term, for one kind of record (normal or
// make-up), computed by the database. Both statements are a head, the
// conditions of the scope (kOfTeacher, kOfClass) and a tail; see
// scoreFiguresStatement and scoreMedianStatement.
inline const QString kScopeOfStatistics = QStringLiteral(R"(
FROM VOQ_Reports, VOQ_Students, VOQ_Courses
WHERE VOQ_Reports.Sno = VOQ_Students.Sno AND VOQ_Reports.Cno = VOQ_Courses.Cno
  AND Cname = :course AND Cyear = :year AND Csemester = :semester AND Spassed = :passed)");

// Counts, mean, mean of squares (the variance is AVG(x*x) - AVG(x)^2: SQLite
// has no STDDEV), extremes, passes and the five bands. Always one row; on no
// graded row the averages and extremes are NULL.
inline const QString kScoreFiguresHead = QStringLiteral(R"(SELECT COUNT(*) enrolled, COUNT(Sscore) graded,
       AVG(Sscore) mean, AVG(Sscore * Sscore) meanSquare, MAX(Sscore) highest, MIN(Sscore) lowest,
       SUM(CASE WHEN Sscore >= 60 THEN 1 ELSE 0 END) passes,
       SUM(CASE WHEN Sscore < 60 THEN 1 ELSE 0 END) band0,
       SUM(CASE WHEN Sscore >= 60 AND Sscore < 70 THEN 1 ELSE 0 END) band1,
       SUM(CASE WHEN Sscore >= 70 AND Sscore < 80 THEN 1 ELSE 0 END) band2,
       SUM(CASE WHEN Sscore >= 80 AND Sscore < 90 THEN 1 ELSE 0 END) band3,
       SUM(CASE WHEN Sscore >= 90 THEN 1 ELSE 0 END) band4)");

// The median: the mean of the middle one or two graded scores, found by
// their place in score order (no database here has one MEDIAN function).
inline const QString kScoreMedianHead = QStringLiteral(R"(SELECT AVG(Sscore) median
FROM (SELECT Sscore, ROW_NUMBER() OVER (ORDER BY Sscore) place, COUNT(*) OVER () graded)");
inline const QString kScoreMedianTail = QStringLiteral(R"(
  AND Sscore IS NOT NULL) ranked
WHERE place IN ((graded + 1) / 2, (graded + 2) / 2))");

// The courses with enrolments in a term, for the statistics of a whole course.
inline const QString kCoursesOfTerm = QStringLiteral(R"(SELECT DISTINCT Cname
FROM VOQ_Reports, VOQ_Courses
WHERE VOQ_Reports.Cno = VOQ_Courses.Cno AND Cyear = :year AND Csemester = :semester
ORDER BY Cname)");

// Conditions that narrow the statements above.
inline const QString kInSemester = QStringLiteral("\n  AND Csemester = :semester");
inline const QString kOfCourse = QStringLiteral("\n  AND Cname = :course");
inline const QString kOfClass =
    QStringLiteral("\n  AND Sspeciality = :speciality AND Syear = :entryYear AND Sclass = :classNumber");
inline const QString kOfRecordKind = QStringLiteral("\n  AND Spassed = :passed");
inline const QString kOfTeacher = QStringLiteral("\n  AND Tno = :teacher");
inline const QString kBySemester = QStringLiteral("\nORDER BY Csemester");

// The roster of the teacher's term, of one course (or every course: "") and
// one class (or every class).
inline PagedSource rosterSource(const QString &teacher, const Term &term, const QString &course,
                                const std::optional<ClassEntry> &klass)
{
    PagedSource source{kRosterColumns, kRosterTables, kRosterKey, kRosterCondition, {}};
    source.binds = {{QStringLiteral("teacher"), teacher},
                    {QStringLiteral("year"), term.year},
                    {QStringLiteral("semester"), QString::number(toInt(term.semester))}};
    if (!course.isEmpty()) {
        source.condition += kOfCourse;
        source.binds.append({QStringLiteral("course"), course});
    }
    if (klass) {
        source.condition += kOfClass;
        source.binds += {{QStringLiteral("speciality"), klass->speciality},
                         {QStringLiteral("entryYear"), klass->yearOfEntry},
                         {QStringLiteral("classNumber"), klass->classNumber}};
    }
    return source;
}

// A statistics statement for a scope: head, scope, its conditions, tail.
inline QString statisticsStatement(const QString &head, bool ofTeacher, bool ofClass, const QString &tail = QString())
{
    return head + kScopeOfStatistics + (ofTeacher ? kOfTeacher : QString()) + (ofClass ? kOfClass : QString()) + tail;
}

// Binding. Years and names are text; the semester is a whole number, except
// where a statement compares it as its digit text.

inline void bindStudent(Query &query, const QString &number)
{
    query.bind(QStringLiteral("student"), number);
}

inline void bindTeacher(Query &query, const QString &number)
{
    query.bind(QStringLiteral("teacher"), number);
}

inline void bindYear(Query &query, const QString &year)
{
    query.bind(QStringLiteral("year"), year);
}

// Throws DbError when the term has no semester digit.
inline void bindTerm(Query &query, const Term &term)
{
    bindYear(query, term.year);
    query.bindInt(QStringLiteral("semester"), term.semester);
}

inline void bindTermAsText(Query &query, const Term &term)
{
    bindYear(query, term.year);
    query.bind(QStringLiteral("semester"), term.semester);
}

inline void bindCourse(Query &query, const QString &name)
{
    query.bind(QStringLiteral("course"), name);
}

inline void bindClass(Query &query, const ClassEntry &entry)
{
    query.bind(QStringLiteral("speciality"), entry.speciality);
    query.bind(QStringLiteral("entryYear"), entry.yearOfEntry);
    query.bind(QStringLiteral("classNumber"), entry.classNumber);
}

inline void bindRecordKind(Query &query, const QString &passed)
{
    query.bind(QStringLiteral("passed"), passed);
}

inline void bindRecordKindMark(Query &query)
{
    query.bind(QStringLiteral("makeUpFlag"), kMakeUpRecord);
    query.bind(QStringLiteral("makeUpMark"), QStringLiteral("补考"));
}

}  // namespace varnelo::grades
