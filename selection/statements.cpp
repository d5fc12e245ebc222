/*
 * Puts the connection's classroom expression into a statement's text and binds the placeholders
 * that several statements share. A caller combines the helpers whose placeholders its own
 * statement names.
 */
#include "selection/statements.h"

#include "data/connection.h"
#include "data/query.h"

namespace varnelo::selection {

QString withClassroomLabel(QString sql)
{
    // The text came in by value, so the shared constant keeps its marker.
    return sql.replace(QStringLiteral("{classroomLabel}"), connection().dialect().classroomLabel());
}

void bindTerm(Query &query, const Term &term)
{
    query.bind(QStringLiteral("year"), term.year);
    query.bind(QStringLiteral("semester"), term.semester);
}

void bindStudent(Query &query, const Student &student)
{
    query.bind(QStringLiteral("student"), student.number);
}

void bindSpeciality(Query &query, const Student &student)
{
    query.bind(QStringLiteral("college"), student.college);
    query.bind(QStringLiteral("speciality"), student.speciality);
}

}  // namespace varnelo::selection
