#pragma once
// The statements of the course selection windows, written once, with the
// helpers that bind what most of them share.
//
// Placeholders: :student (Sno), :college and :speciality (the student's),
// :year and :semester (the window's term, "2008/2009" and "1"), :courseType
// (Ctype, "必修课" ...), :course (Cno), :courseName (Cname), :teacher (Tno),
// :teacherName, :room (Clno) and :roomLabel (the classroom as the offerings
// show it). New enrolment rows are normal examination records (Spassed '1').
//
// Braced names stand for what each database writes its own way, or for a
// condition several statements share; withDatabaseExpressions() puts them in:
// {classroomLabel}, the classroom's label (building, flag and number);
// {now}, the database server's clock (milliseconds since 1970), so that every
// desk reads one clock; {takenSeats} and {takenSeatsWithoutRoom}, the seats
// taken in the window's term of the offering of the row
// (VOQ_Arrangecourses); {chosenOfferingSeats}, those of the offering a
// choice names (:course, :teacher, :room); {registrationOpen}, the term's
// registration period holds the database's clock now, or the term has none;
// {seatLeft}, the chosen offering has a seat left, or seats are not
// enforced, or its classroom's capacity is unknown.
//
// Seats: an offering (course, teacher and classroom) in a term takes at most
// its classroom's CLcontainer regular enrolment rows when the site enforces
// seat limits (VOQ_Settings "seats" = "enforce"). A compulsory row without a
// teacher takes no seat. A choice's write holds the selection rules in its
// own condition, inside the locks of ChoiceTransaction (choicerules.h), so
// that no other desk's choice comes between its test and its write.
//
// The windows list, choose and remove only the regular enrolment row of a
// course and term (Spassed '1'); a make-up examination row (Spassed '0') is
// the grade entry's, and no statement here reads or changes it. A row that
// holds a score is never cleared, removed or chosen again: the statements
// that change a row say so in their condition, so that the test holds even
// when another desk grades or changes the row at the same moment.
#include "data/student.h"
#include "data/term.h"

#include <QString>

namespace varnelo {
class Query;
}

namespace varnelo::selection {

// --- The student's listing (the upper grid) -------------------------------

// The student's courses of a type in a term, with teacher and classroom.
inline const QString kCourseListing = QStringLiteral(R"(SELECT Cname 课程名称, Ctype 课程类型, Ccredit*16 学时, Ccredit 学分,
       Tname 授课教师, Clname 教室
FROM VOQ_Reports, VOQ_Courses
WHERE Sno = :student AND VOQ_Courses.Cno = VOQ_Reports.Cno
  AND Cyear = :year AND Csemester = :semester AND Ctype = :courseType AND Spassed = '1')");

// The same without the classroom (physical education has none).
inline const QString kCourseListingWithoutRoom = QStringLiteral(R"(SELECT Cname 课程名称, Ctype 课程类型, Ccredit*16 学时, Ccredit 学分,
       Tname 授课教师
FROM VOQ_Reports, VOQ_Courses
WHERE Sno = :student AND VOQ_Courses.Cno = VOQ_Reports.Cno
  AND Cyear = :year AND Csemester = :semester AND Ctype = :courseType AND Spassed = '1')");

// --- Compulsory courses ----------------------------------------------------

// The courses of a type offered to a college and speciality in a term.
inline const QString kOfferedCourses = QStringLiteral(R"(SELECT DISTINCT VOQ_Arrangecourses.Cno
FROM VOQ_Arrangecourses, VOQ_Courses
WHERE Acollege = :college AND Aspeciality = :speciality AND Ayear = :year AND Asemester = :semester
  AND VOQ_Arrangecourses.Cno = VOQ_Courses.Cno AND Ctype = :courseType)");

// The student's enrolment rows (of any term) in those courses.
inline const QString kEnrolmentsInOfferedCourses = QStringLiteral(R"(SELECT Cno
FROM VOQ_Reports
WHERE Sno = :student AND Cno IN (
    SELECT DISTINCT VOQ_Arrangecourses.Cno
    FROM VOQ_Courses, VOQ_Arrangecourses
    WHERE Acollege = :college AND Aspeciality = :speciality AND Ayear = :year AND Asemester = :semester
      AND VOQ_Arrangecourses.Cno = VOQ_Courses.Cno AND Ctype = :courseType))");

// An enrolment row without teacher, classroom and score.
inline const QString kEnrolWithoutOffering = QStringLiteral(R"(INSERT INTO VOQ_Reports
       (Sno, Cno, Cyear, Csemester, Spassed)
VALUES (:student, :course, :year, :semester, '1'))");

// The offerings of a course to a college and speciality in a term.
inline const QString kOfferingsOfCourse = QStringLiteral(R"(SELECT Cname 课程名称, Tname 授课教师, Ttitle 职称,
       {classroomLabel} 教室, CLcontainer 容纳人数, {takenSeats} 已选人数,
       VOQ_Arrangecourses.Cno, VOQ_Arrangecourses.Tno, VOQ_Arrangecourses.Clno
FROM VOQ_Courses, VOQ_Arrangecourses, VOQ_Classrooms, VOQ_Teachers
WHERE VOQ_Arrangecourses.Cno = VOQ_Courses.Cno AND VOQ_Arrangecourses.Tno = VOQ_Teachers.Tno
  AND VOQ_Classrooms.Clno = VOQ_Arrangecourses.Clno
  AND Acollege = :college AND Aspeciality = :speciality AND Ayear = :year AND Asemester = :semester
  AND Cname = :courseName)");

// The student's regular row of a course (by name) in a term.
inline const QString kEnrolmentOfCourseNamed = QStringLiteral(R"(SELECT Tno, Sscore
FROM VOQ_Reports
WHERE Sno = :student AND Cno = (SELECT Cno FROM VOQ_Courses WHERE Cname = :courseName)
  AND Cyear = :year AND Csemester = :semester AND Spassed = '1')");

// Records an offering's teacher and classroom on that row, while it has
// neither a teacher nor a score, the term's registration is open and the
// offering (:course, :teacher, :room) has a seat left.
inline const QString kAssignOffering = QStringLiteral(R"(UPDATE VOQ_Reports
SET Tno = :teacher, Tname = :teacherName, Clno = :room, Clname = :roomLabel
WHERE Sno = :student AND Cno = (SELECT Cno FROM VOQ_Courses WHERE Cname = :courseName)
  AND Cyear = :year AND Csemester = :semester AND Spassed = '1'
  AND Tno IS NULL AND Sscore IS NULL
  AND {registrationOpen} AND {seatLeft})");

// Clears teacher and classroom of that row (its seat is free again), while
// it has no score and the term's registration is open.
inline const QString kClearOffering = QStringLiteral(R"(UPDATE VOQ_Reports
SET Tno = NULL, Tname = NULL, Clno = NULL, Clname = NULL
WHERE Sno = :student AND Cno = (SELECT Cno FROM VOQ_Courses WHERE Cname = :courseName)
  AND Cyear = :year AND Csemester = :semester AND Spassed = '1' AND Sscore IS NULL
  AND {registrationOpen})");

// --- Electives (limited, public, physical education) ------------------------

// The limited-elective offerings of a college and speciality in a term.
inline const QString kOfferingsForSpeciality = QStringLiteral(R"(SELECT Cname 课程名称, Ctype 课程类型, Tname 授课教师, Ttitle 职称,
       Ccredit*16 学时, Ccredit 学分,
       {classroomLabel} 教室, CLcontainer 容纳人数, {takenSeats} 已选人数,
       VOQ_Arrangecourses.Cno, VOQ_Arrangecourses.Tno, VOQ_Arrangecourses.Clno
FROM VOQ_Arrangecourses, VOQ_Courses, VOQ_Teachers, VOQ_Classrooms
WHERE Ctype = :courseType AND Acollege = :college AND Aspeciality = :speciality
  AND VOQ_Arrangecourses.Cno = VOQ_Courses.Cno AND Ayear = :year AND Asemester = :semester
  AND VOQ_Arrangecourses.Clno = VOQ_Classrooms.Clno AND VOQ_Arrangecourses.Tno = VOQ_Teachers.Tno)");

// Every public-elective offering, whatever its college, speciality and term;
// the seats taken are those of the window's term, the term a choice is
// recorded in. Here and in the next statement the course type is part of the
// text (the window's own constant, nothing typed): PostgreSQL keeps one plan
// for a text, where a bound type is planned again at every run (the types'
// rows differ too much for one plan to serve them all), which cost more than
// reading the offerings.
inline const QString kPublicElectiveOfferings = QStringLiteral(R"(SELECT Cname 课程名称, Ctype 课程类型, Tname 授课教师, Ttitle 职称,
       Ccredit*16 学时, Ccredit 学分,
       {classroomLabel} 教室, CLcontainer 容纳人数, {takenSeats} 已选人数,
       VOQ_Arrangecourses.Cno, VOQ_Arrangecourses.Tno, VOQ_Arrangecourses.Clno
FROM VOQ_Arrangecourses, VOQ_Courses, VOQ_Teachers, VOQ_Classrooms
WHERE Ctype = '公选课' AND VOQ_Arrangecourses.Cno = VOQ_Courses.Cno
  AND VOQ_Arrangecourses.Clno = VOQ_Classrooms.Clno AND VOQ_Arrangecourses.Tno = VOQ_Teachers.Tno)");

// Every physical-education offering, without classroom (the seats taken are
// the rows of the course and teacher).
inline const QString kPhysicalEducationOfferings = QStringLiteral(R"(SELECT Cname 课程名称, Ctype 课程类型, Tname 授课教师, Ttitle 职称,
       Ccredit*16 学时, Ccredit 学分, {takenSeatsWithoutRoom} 已选人数,
       VOQ_Arrangecourses.Cno, VOQ_Arrangecourses.Tno
FROM VOQ_Arrangecourses, VOQ_Courses, VOQ_Teachers
WHERE Ctype = '体育课' AND VOQ_Arrangecourses.Cno = VOQ_Courses.Cno
  AND VOQ_Arrangecourses.Tno = VOQ_Teachers.Tno)");

// The student's regular row of a course (by number) in a term.
inline const QString kEnrolmentOfCourse = QStringLiteral(R"(SELECT Tno, Sscore
FROM VOQ_Reports
WHERE Sno = :student AND Cno = :course AND Cyear = :year AND Csemester = :semester AND Spassed = '1')");

// An enrolment row with teacher and classroom, written only while the
// student has no regular row of the course in the term, the term's
// registration is open and the offering has a seat left.
inline const QString kEnrolInOffering = QStringLiteral(R"(INSERT INTO VOQ_Reports
       (Sno, Cno, Tno, Tname, Clno, Clname, Cyear, Csemester, Spassed)
SELECT :student, :course, :teacher, :teacherName, :room, :roomLabel, :year, CAST(:semester AS INTEGER), '1'
WHERE NOT EXISTS (
    SELECT Cno
    FROM VOQ_Reports
    WHERE Sno = :student AND Cno = :course AND Cyear = :year AND Csemester = :semester AND Spassed = '1')
  AND {registrationOpen} AND {seatLeft})");

// The student's regular rows of a course type in a term, with their scores.
inline const QString kCoursesOfTypeInTerm = QStringLiteral(R"(SELECT VOQ_Reports.Cno, Sscore
FROM VOQ_Reports, VOQ_Courses
WHERE Sno = :student AND VOQ_Courses.Cno = VOQ_Reports.Cno
  AND Cyear = :year AND Csemester = :semester AND Ctype = :courseType AND Spassed = '1')");

// An enrolment row with teacher and no classroom, written only while the
// student has no course of the type in the term and the term's registration
// is open.
inline const QString kEnrolInOnlyCourseOfType = QStringLiteral(R"(INSERT INTO VOQ_Reports
       (Sno, Cno, Tno, Tname, Cyear, Csemester, Spassed)
SELECT :student, :course, :teacher, :teacherName, :year, CAST(:semester AS INTEGER), '1'
WHERE NOT EXISTS (
    SELECT VOQ_Reports.Cno
    FROM VOQ_Reports, VOQ_Courses
    WHERE Sno = :student AND VOQ_Courses.Cno = VOQ_Reports.Cno
      AND Cyear = :year AND Csemester = :semester AND Ctype = :courseType AND Spassed = '1')
  AND {registrationOpen})");

// Removes the student's regular row of a course (by name) in a term, while
// it has no score and the term's registration is open.
inline const QString kDeleteEnrolmentOfCourseNamed = QStringLiteral(R"(DELETE FROM VOQ_Reports
WHERE Sno = :student AND Cno = (SELECT Cno FROM VOQ_Courses WHERE Cname = :courseName)
  AND Cyear = :year AND Csemester = :semester AND Spassed = '1' AND Sscore IS NULL
  AND {registrationOpen})");

// --- Seat limits and registration periods ----------------------------------

// The term's registration period (none: always open), and whether the
// database's clock is inside it now (open_now 1).
inline const QString kRegistrationOfTerm = QStringLiteral(R"(SELECT Ropens, Rcloses,
       CASE WHEN Ropens IS NOT NULL AND {now} >= Ropens AND {now} < Rcloses THEN 1 ELSE 0 END AS open_now
FROM VOQ_RegistrationPeriods
WHERE Ryear = :year AND Rsemester = :semester)");

// The chosen offering's classroom capacity, the seats taken in the term and
// whether the site enforces seat limits (seats_enforced 1).
inline const QString kSeatsOfOffering = QStringLiteral(R"(SELECT CLcontainer AS capacity, {chosenOfferingSeats} AS taken_seats,
       CASE WHEN EXISTS (SELECT 1 FROM VOQ_Settings WHERE Name = 'seats' AND Value = 'enforce')
            THEN 1 ELSE 0 END AS seats_enforced
FROM VOQ_Classrooms
WHERE Clno = :room)");

// The conditions of the writes (see {registrationOpen} and {seatLeft} above).
inline const QString kRegistrationOpenCondition = QStringLiteral(R"(NOT EXISTS (
    SELECT 1 FROM VOQ_RegistrationPeriods
    WHERE Ryear = :year AND Rsemester = :semester
      AND (Ropens IS NULL OR {now} < Ropens OR {now} >= Rcloses)))");
inline const QString kSeatLeftCondition = QStringLiteral(R"(NOT EXISTS (
    SELECT 1 FROM VOQ_Classrooms, VOQ_Settings
    WHERE VOQ_Classrooms.Clno = :room AND VOQ_Settings.Name = 'seats' AND VOQ_Settings.Value = 'enforce'
      AND CLcontainer <= {chosenOfferingSeats}))");

// The seats taken in the window's term (:year, :semester) of the offering
// of the given course, teacher and classroom (SQL expressions; an empty
// classroom: any, as for physical education, whose rows have none). With
// personal accounts on PostgreSQL through varnelo_taken_seats(), which counts
// every desk's rows whatever the row-level security lets the student read;
// otherwise (shared accounts read every row) a count inside the statement,
// which the server plans with it: the function, SECURITY DEFINER, is run and
// planned row by row (100 ms for the 400 public offerings at 60,000 students,
// against 35 ms).
QString takenSeats(const QString &course, const QString &teacher, const QString &room);

// The statement that takes the lock named :lock until the transaction ends,
// excluding every other desk that asks for it; empty where a write already
// excludes every other writer (SQLite).
QString choiceLockStatement();

// --- Binding ---------------------------------------------------------------

// The statement with the braced names above replaced by the connection's expressions.
QString withDatabaseExpressions(QString sql);

// :year and :semester as text.
void bindTerm(Query &query, const Term &term);
// :student, the student's number.
void bindStudent(Query &query, const Student &student);
// :college and :speciality, the student's.
void bindSpeciality(Query &query, const Student &student);

}  // namespace varnelo::selection
