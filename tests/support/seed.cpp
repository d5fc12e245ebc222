/*
 * Turns plain structs into rows of the course tables, one INSERT for each call through the
 * fixture's execNamed. Values travel as pairs of placeholder name and value, the name written
 * without its colon, so a placeholder and its key must be renamed together. Optional texts pass
 * through one helper that decides between text and NULL; the other fields are bound just as the
 * caller filled them.
 */
#include "support/seed.h"

namespace vt {

namespace {

// The text, or NULL when it is empty.
QVariant textOrNull(const QString &text)
{
    // A default QVariant is invalid and Qt binds it as NULL; an empty but non-null QString would
    // be stored as an empty string, which IS NULL does not match.
    return text.isEmpty() ? QVariant() : QVariant(text);
}

}  // namespace

// A caller that leaves out kind and credit gets the struct's defaults, 必修课 and 3.
void addCourse(DbFixture &db, const Course &course)
{
    db.execNamed(QStringLiteral("INSERT INTO VOQ_Courses (Cno, Cname, Ctype, Ccredit) "
                                "VALUES (:course, :name, :kind, :credit)"),
                 {{QStringLiteral("course"), course.number},
                  {QStringLiteral("name"), course.name},
                  {QStringLiteral("kind"), course.kind},
                  {QStringLiteral("credit"), course.credit}});
}

void addClassroom(DbFixture &db, const Classroom &classroom)
{
    db.execNamed(QStringLiteral("INSERT INTO VOQ_Classrooms (Clno, CLbuild, CLflag, CLnum, CLcontainer) "
                                "VALUES (:classroom, :building, :block, :room, :seats)"),
                 {{QStringLiteral("classroom"), classroom.number},
                  {QStringLiteral("building"), classroom.building},
                  {QStringLiteral("block"), classroom.block},
                  {QStringLiteral("room"), classroom.room},
                  {QStringLiteral("seats"), classroom.seats}});
}

// Only the classroom may be absent: the offering of C401 in school() passes "" and gets a NULL
// Clno.
void addOffering(DbFixture &db, const Offering &offering)
{
    db.execNamed(QStringLiteral("INSERT INTO VOQ_Arrangecourses (Cno, Tno, Clno, Acollege, Aspeciality, Ayear, Asemester) "
                                "VALUES (:course, :teacher, :classroom, :college, :speciality, :year, :semester)"),
                 {{QStringLiteral("course"), offering.course},
                  {QStringLiteral("teacher"), offering.teacher},
                  {QStringLiteral("classroom"), textOrNull(offering.classroom)},
                  {QStringLiteral("college"), offering.college},
                  {QStringLiteral("speciality"), offering.speciality},
                  {QStringLiteral("year"), offering.year},
                  {QStringLiteral("semester"), offering.semester}});
}

// Teacher and classroom names are stored as given, not looked up from their numbers, so the caller
// keeps the pairs matching, as R2 with 二教B202. The score needs no helper, since its default
// QVariant already binds as NULL.
void addEnrolment(DbFixture &db, const Enrolment &enrolment)
{
    db.execNamed(QStringLiteral("INSERT INTO VOQ_Reports (Sno, Cno, Tno, Tname, Clno, Clname, Cyear, Csemester, Sscore, "
                                "Spassed) VALUES (:student, :course, :teacher, :teacherName, :classroom, "
                                ":classroomName, :year, :semester, :score, :passed)"),
                 {{QStringLiteral("student"), enrolment.student},
                  {QStringLiteral("course"), enrolment.course},
                  {QStringLiteral("teacher"), textOrNull(enrolment.teacher)},
                  {QStringLiteral("teacherName"), textOrNull(enrolment.teacherName)},
                  {QStringLiteral("classroom"), textOrNull(enrolment.classroom)},
                  {QStringLiteral("classroomName"), textOrNull(enrolment.classroomName)},
                  {QStringLiteral("year"), enrolment.year},
                  {QStringLiteral("semester"), enrolment.semester},
                  {QStringLiteral("score"), enrolment.score},
                  {QStringLiteral("passed"), enrolment.passed}});
}

}  // namespace vt
