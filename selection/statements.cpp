/*
 * Completes the selection statements for the connected database and binds the values they share.
 * The driver decides how seats are counted and how a choice is locked. Expansion brings further
 * placeholders into a statement, so withDatabaseExpressions() has to run before the text goes to a
 * query and is bound.
 */
#include "selection/statements.h"

#include "data/connection.h"
#include "data/query.h"

namespace varnelo::selection {

QString takenSeats(const QString &course, const QString &teacher, const QString &room)
{
    if (connection().settings().driver == Driver::Postgres)
        return QStringLiteral("varnelo_taken_seats(%1, %2, %3, :year, CAST(:semester AS INTEGER))")
            .arg(course, teacher, room.isEmpty() ? QStringLiteral("NULL") : room);
    // The alias seat keeps the counted rows apart from the VOQ_Reports row that an enclosing
    // UPDATE is changing.
    QString count = QStringLiteral("(SELECT COUNT(*) FROM VOQ_Reports seat WHERE seat.Cno = %1 AND seat.Tno = %2").arg(course, teacher);
    if (!room.isEmpty())
        count += QStringLiteral(" AND seat.Clno = %1").arg(room);
    return count + QStringLiteral(" AND seat.Cyear = :year AND seat.Csemester = :semester AND seat.Spassed = '1')");
}

QString choiceLockStatement()
{
    switch (connection().settings().driver) {
    case Driver::Postgres:
        return QStringLiteral("SELECT pg_advisory_xact_lock(hashtextextended(:lock, 0))");
    case Driver::SqlServer:
        // sp_getapplock reports failure as a negative result and not as an error, for example -1
        // when the 15 seconds run out. Without the THROW the transaction would carry on without
        // the lock.
        return QStringLiteral(R"(DECLARE @granted INT;
EXEC @granted = sp_getapplock @Resource = :lock, @LockMode = 'Exclusive', @LockOwner = 'Transaction', @LockTimeout = 15000;
IF @granted < 0 THROW 50001, N'the choice could not be locked', 1;)");
    case Driver::Sqlite:
        break;
    }
    return {};
}

QString withDatabaseExpressions(QString sql)
{
    const Dialect &dialect = connection().dialect();
    // The shared conditions first: they hold further braced names.
    sql.replace(QStringLiteral("{registrationOpen}"), kRegistrationOpenCondition);
    sql.replace(QStringLiteral("{seatLeft}"), kSeatLeftCondition);
    // The closing brace is part of the name, so this leaves {takenSeatsWithoutRoom} untouched.
    sql.replace(QStringLiteral("{takenSeats}"), takenSeats(QStringLiteral("VOQ_Arrangecourses.Cno"),
                                                           QStringLiteral("VOQ_Arrangecourses.Tno"),
                                                           QStringLiteral("VOQ_Arrangecourses.Clno")));
    sql.replace(QStringLiteral("{takenSeatsWithoutRoom}"),
                takenSeats(QStringLiteral("VOQ_Arrangecourses.Cno"), QStringLiteral("VOQ_Arrangecourses.Tno"), QString()));
    // Has to follow {seatLeft}, whose text contains this name. The caller then also binds :course,
    // :teacher and :room.
    sql.replace(QStringLiteral("{chosenOfferingSeats}"),
                takenSeats(QStringLiteral(":course"), QStringLiteral(":teacher"), QStringLiteral(":room")));
    // Follows {registrationOpen} for the same reason: its condition compares {now} with both ends
    // of the period.
    sql.replace(QStringLiteral("{now}"), dialect.epochMilliseconds());
    sql.replace(QStringLiteral("{classroomLabel}"), dialect.classroomLabel());
    return sql;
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
