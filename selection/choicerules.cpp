/*
 * Reads whether a term's registration is open and whether an offering is full, and writes a choice
 * under named locks. The two reads take no lock themselves, so another desk can change the answer
 * before the write; the statement given to write therefore has to carry the rules in its own
 * condition.
 */
#include "selection/choicerules.h"

#include "data/connection.h"
#include "data/query.h"
#include "selection/statements.h"

#include <QDateTime>

namespace varnelo::selection {

namespace {

// For display only: whether registration is open is taken from the database's open_now, not from
// these times.
QString localTime(const QString &millisecondsSince1970)
{
    return QDateTime::fromMSecsSinceEpoch(millisecondsSince1970.toLongLong()).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

void bindOffering(Query &query, const Offering &offering)
{
    query.bind(QStringLiteral("course"), offering.course);
    query.bind(QStringLiteral("teacher"), offering.teacher);
    query.bind(QStringLiteral("room"), offering.room);
}

}  // namespace

Registration registrationOf(const Term &term)
{
    Query period;
    period.setSql(withDatabaseExpressions(kRegistrationOfTerm));
    bindTerm(period, term);
    period.open();
    // No row means no period was set, and the default Registration is open. A row without an
    // opening time means closed outright.
    if (period.rowCount() == 0)
        return {};
    if (period.field(QStringLiteral("Ropens")).isEmpty())
        return {false, true, {}, {}};
    return {period.field(QStringLiteral("open_now")) == QLatin1String("1"), false,
            localTime(period.field(QStringLiteral("Ropens"))), localTime(period.field(QStringLiteral("Rcloses")))};
}

std::optional<int> capacityOfFullOffering(const Offering &offering, const Term &term)
{
    if (offering.room.isEmpty())
        return std::nullopt;
    Query seats;
    seats.setSql(withDatabaseExpressions(kSeatsOfOffering));
    bindOffering(seats, offering);
    bindTerm(seats, term);
    seats.open();
    const QString capacity = seats.field(QStringLiteral("capacity"));
    // A limit counts only with a known capacity and enforcement switched on. With 40 seats, 39
    // taken gives nothing and 40 taken gives 40.
    if (seats.rowCount() == 0 || capacity.isEmpty() || seats.field(QStringLiteral("seats_enforced")) != QLatin1String("1")
        || seats.field(QStringLiteral("taken_seats")).toInt() < capacity.toInt())
        return std::nullopt;
    return capacity.toInt();
}

ChoiceTransaction::ChoiceTransaction(const Student &student, const Term &term)
    : m_transaction(connection().database()), m_term(term)
{
    // Every desk builds the same name for one student and term, so only choices that could
    // conflict wait for each other.
    lock(QStringLiteral("student|%1|%2|%3").arg(student.number, term.year, term.semester));
}

void ChoiceTransaction::lockSeatsOf(const Offering &offering)
{
    if (!offering.room.isEmpty())
        lock(QStringLiteral("offering|%1|%2|%3|%4|%5")
                 .arg(offering.course, offering.teacher, offering.room, m_term.year, m_term.semester));
}

void ChoiceTransaction::lock(const QString &name)
{
    // An empty statement means the database in use needs no lock, as with SQLite.
    const QString statement = choiceLockStatement();
    if (statement.isEmpty())
        return;
    Query lock;
    lock.setSql(statement);
    lock.bind(QStringLiteral("lock"), name);
    lock.execute();
}

// Commits even when no row changed; a result of 0 tells the caller that the statement's condition
// refused the choice. If execute throws, the commit is not reached.
int ChoiceTransaction::write(Query &statement)
{
    const int changed = statement.execute();
    m_transaction.commit();
    return changed;
}

}  // namespace varnelo::selection
