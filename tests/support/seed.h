#pragma once
// Rows a test needs in the course tables: courses, classrooms, offerings and
// enrolments. Each helper runs one statement with named placeholders
// (:course, :term, ...), every value bound. An empty text and a null score
// are stored as NULL.
#include "support/fixture.h"

#include <QString>
#include <QVariant>

namespace vt {

// A row of VOQ_Courses.
struct Course {
    QString number;  // Cno
    QString name;
    QString kind = QStringLiteral("必修课");
    double credit = 3;
};
void addCourse(DbFixture &db, const Course &course);

// A row of VOQ_Classrooms: number, building, block and room ("一教", "A", "101"), seats.
struct Classroom {
    QString number;  // Clno
    QString building;
    QString block;
    QString room;
    int seats = 60;
};
void addClassroom(DbFixture &db, const Classroom &classroom);

// A row of VOQ_Arrangecourses: a course taught by a teacher (in a
// classroom, or none) to a college's speciality in a term.
struct Offering {
    QString course;
    QString teacher;
    QString classroom;  // "": none
    QString college;
    QString speciality;
    QString year;  // "2008/2009"
    int semester = 1;
};
void addOffering(DbFixture &db, const Offering &offering);

// A row of VOQ_Reports: a student's course in a term, with the teacher and
// classroom chosen and the score (null: not graded); passed "0" marks a
// make-up record.
struct Enrolment {
    QString student;
    QString course;
    QString year;
    int semester = 1;
    QString teacher;
    QString teacherName;
    QString classroom;
    QString classroomName;
    QVariant score;
    QString passed = QStringLiteral("1");
};
void addEnrolment(DbFixture &db, const Enrolment &enrolment);

}  // namespace vt
