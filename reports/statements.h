#pragma once
// The statements of the printed documents: the teacher's grade sheet of a
// class and the student's transcript, with the helpers that bind them. The
// figures (averages, counts, credits) are computed by the database, one
// aggregate statement per document.
#include "data/query.h"
#include "data/term.h"

#include <QString>

namespace varnelo::reports {

// Spassed of an enrolment row: "1" a normal record, "0" a make-up or retake record.
inline const QString kNormalRecord = QStringLiteral("1");
inline const QString kMakeUpRecord = QStringLiteral("0");

// --- grade sheet: the teacher's enrolments of a term, by course and class ---

// The rows of the sheets, a class of a course after another, each student's
// normal record before the make-up one.
inline const QString kGradeSheetRows = QStringLiteral(R"(SELECT VOQ_Reports.Cno, Cname, Scollege, Sspeciality, Syear,
       Sclass, VOQ_Reports.Sno, Sname, Ssex, Sscore, Spassed
FROM VOQ_Reports, VOQ_Students, VOQ_Courses
WHERE Tno = :teacher AND Cyear = :year AND Csemester = :semester
  AND VOQ_Reports.Cno = VOQ_Courses.Cno AND VOQ_Reports.Sno = VOQ_Students.Sno)");

// The figures of each sheet: the students, and over the normal records with a
// score, their number, the average, highest and lowest score and how many
// passed (60 or more).
inline const QString kGradeSheetFigures = QStringLiteral(R"(SELECT VOQ_Reports.Cno, Scollege, Sspeciality, Syear,
       Sclass, COUNT(DISTINCT VOQ_Reports.Sno) students,
       COUNT(CASE WHEN Spassed = :normalFlag THEN Sscore END) graded,
       AVG(CASE WHEN Spassed = :normalFlag THEN Sscore END) average,
       MAX(CASE WHEN Spassed = :normalFlag THEN Sscore END) highest,
       MIN(CASE WHEN Spassed = :normalFlag THEN Sscore END) lowest,
       SUM(CASE WHEN Spassed = :normalFlag AND Sscore >= 60 THEN 1 ELSE 0 END) passed
FROM VOQ_Reports, VOQ_Students, VOQ_Courses
WHERE Tno = :teacher AND Cyear = :year AND Csemester = :semester
  AND VOQ_Reports.Cno = VOQ_Courses.Cno AND VOQ_Reports.Sno = VOQ_Students.Sno)");

// Conditions that narrow both, then their endings.
inline const QString kSheetOfCourse = QStringLiteral("\n  AND Cname = :course");
inline const QString kSheetOfClass =
    QStringLiteral("\n  AND Sspeciality = :speciality AND Syear = :entryYear AND Sclass = :classNumber");
inline const QString kGradeSheetOrder = QStringLiteral(
    "\nORDER BY Cname, VOQ_Reports.Cno, Scollege, Sspeciality, Syear, Sclass, VOQ_Reports.Sno, Spassed DESC");
inline const QString kGradeSheetGroups =
    QStringLiteral("\nGROUP BY VOQ_Reports.Cno, Scollege, Sspeciality, Syear, Sclass");

// --- transcript: every course a student has a record of ---

inline const QString kTranscriptStudent = QStringLiteral(R"(SELECT Sno, Sname, Scollege, Sspeciality, Syear, Sclass
FROM VOQ_Students
WHERE Sno = :student)");

// One row per course and term: the score of the normal record beside that of
// the make-up or retake record, and whether each record exists.
inline const QString kTranscriptCourses = QStringLiteral(R"(SELECT Cyear, Csemester, Cname, Ctype, Ccredit,
       MAX(CASE WHEN Spassed = :normalFlag THEN 1 ELSE 0 END) hasNormal,
       MAX(CASE WHEN Spassed = :normalFlag THEN Sscore END) score,
       MAX(CASE WHEN Spassed = :makeUpFlag THEN 1 ELSE 0 END) hasMakeUp,
       MAX(CASE WHEN Spassed = :makeUpFlag THEN Sscore END) makeUpScore
FROM VOQ_Reports, VOQ_Courses
WHERE VOQ_Reports.Cno = VOQ_Courses.Cno AND Sno = :student
GROUP BY Cyear, Csemester, VOQ_Reports.Cno, Cname, Ctype, Ccredit
ORDER BY Cyear, Csemester, Cname)");

// The credits earned (a course's final score, the make-up one where there is
// one, is 60 or more) and the credit-weighted average of the final scores,
// per term and, in the row with an empty year, overall.
inline const QString kTranscriptTotals = QStringLiteral(R"(WITH finals AS (
  SELECT Cyear, Csemester, Ccredit,
         COALESCE(MAX(CASE WHEN Spassed = :makeUpFlag THEN Sscore END),
                  MAX(CASE WHEN Spassed = :normalFlag THEN Sscore END)) finalScore
  FROM VOQ_Reports, VOQ_Courses
  WHERE VOQ_Reports.Cno = VOQ_Courses.Cno AND Sno = :student
  GROUP BY Cyear, Csemester, VOQ_Reports.Cno, Ccredit)
SELECT Cyear, Csemester,
       SUM(CASE WHEN finalScore >= 60 THEN Ccredit ELSE 0 END) earned,
       SUM(Ccredit * finalScore) / NULLIF(SUM(CASE WHEN finalScore IS NOT NULL THEN Ccredit END), 0) weighted
FROM finals
GROUP BY Cyear, Csemester
UNION ALL
SELECT '', 0,
       SUM(CASE WHEN finalScore >= 60 THEN Ccredit ELSE 0 END),
       SUM(Ccredit * finalScore) / NULLIF(SUM(CASE WHEN finalScore IS NOT NULL THEN Ccredit END), 0)
FROM finals)");

inline void bindNormalFlag(Query &query)
{
    query.bind(QStringLiteral("normalFlag"), kNormalRecord);
}

inline void bindMakeUpFlag(Query &query)
{
    query.bind(QStringLiteral("makeUpFlag"), kMakeUpRecord);
}

inline void bindStudent(Query &query, const QString &number)
{
    query.bind(QStringLiteral("student"), number);
}

}  // namespace varnelo::reports
