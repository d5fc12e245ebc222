#pragma once
// The columns the demo data and the generator fill, table by table: each
// loader gives its values in the order listed here.
#include <QString>
#include <QStringList>

namespace varnelo::admin {

struct TableColumns {
    QString table;
    QStringList columns;
};

namespace tables {

inline const TableColumns Students{
    QStringLiteral("VOQ_Students"),
    {QStringLiteral("Sno"), QStringLiteral("Sname"), QStringLiteral("Scollege"), QStringLiteral("Sspeciality"),
     QStringLiteral("Syear"), QStringLiteral("Sclass"), QStringLiteral("Ssex"), QStringLiteral("Sage"),
     QStringLiteral("Spassword")}};

inline const TableColumns Teachers{
    QStringLiteral("VOQ_Teachers"),
    {QStringLiteral("Tno"), QStringLiteral("Tname"), QStringLiteral("Tsex"), QStringLiteral("Tage"),
     QStringLiteral("Tcollege"), QStringLiteral("Tdept"), QStringLiteral("Ttitle"), QStringLiteral("Twages"),
     QStringLiteral("Tpassword")}};

inline const TableColumns Managers{QStringLiteral("VOQ_Managers"),
                                   {QStringLiteral("Mno"), QStringLiteral("Mname"), QStringLiteral("Mpassword")}};

inline const TableColumns Courses{
    QStringLiteral("VOQ_Courses"),
    {QStringLiteral("Cno"), QStringLiteral("Cname"), QStringLiteral("Ctype"), QStringLiteral("Ccredit")}};

inline const TableColumns Classrooms{
    QStringLiteral("VOQ_Classrooms"),
    {QStringLiteral("Clno"), QStringLiteral("CLbuild"), QStringLiteral("CLflag"), QStringLiteral("CLnum"),
     QStringLiteral("CLcontainer")}};

// Offerings: course, teacher, classroom (NULL for PE), the college and
// speciality they are arranged for, and the term.
inline const TableColumns Offerings{
    QStringLiteral("VOQ_Arrangecourses"),
    {QStringLiteral("Cno"), QStringLiteral("Tno"), QStringLiteral("Clno"), QStringLiteral("Acollege"),
     QStringLiteral("Aspeciality"), QStringLiteral("Ayear"), QStringLiteral("Asemester")}};

// Enrolments: one row per student, course and term, with the teacher and
// classroom copied in; a make-up exam adds a second row with Spassed '0'.
inline const TableColumns Enrolments{
    QStringLiteral("VOQ_Reports"),
    {QStringLiteral("Sno"), QStringLiteral("Cno"), QStringLiteral("Tno"), QStringLiteral("Tname"),
     QStringLiteral("Clno"), QStringLiteral("Clname"), QStringLiteral("Cyear"), QStringLiteral("Csemester"),
     QStringLiteral("Sscore"), QStringLiteral("Spassed")}};

// Score history: every write of a score (Hno is the database's own number).
inline const TableColumns ScoreHistory{
    QStringLiteral("VOQ_ScoreHistory"),
    {QStringLiteral("Sno"), QStringLiteral("Cno"), QStringLiteral("Cyear"), QStringLiteral("Csemester"),
     QStringLiteral("Spassed"), QStringLiteral("Hold"), QStringLiteral("Hnew"), QStringLiteral("Hrole"),
     QStringLiteral("Haccount"), QStringLiteral("Hwhen"), QStringLiteral("Hhost")}};

}  // namespace tables

}  // namespace varnelo::admin
