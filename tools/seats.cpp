/*
 * Reports or sets the one site-wide choice between enforcing seat limits and only displaying the
 * seats taken. The argument is checked before connecting; a new choice replaces the stored row in
 * one transaction, and both paths answer through the same description.
 */
#include "tools/seats.h"

#include "data/connection.h"
#include "data/query.h"
#include "data/transaction.h"
#include "tools/database.h"
#include "tools/options.h"
#include "tools/statements.h"

namespace varnelo::admin {

namespace {

const QString Enforce = QStringLiteral("enforce");
const QString Display = QStringLiteral("display");

QString described(const QString &mode)
{
    return mode == Enforce
               ? QStringLiteral("Seat limits: enforce (an offering takes at most its classroom's capacity; "
                                "选择 on a full offering is refused).")
               : QStringLiteral("Seat limits: display (the windows show the seats taken; nothing is limited).");
}

}  // namespace

QStringList seatLimits(const DatabaseSettings &settings, const QStringList &arguments)
{
    // The comparison is exact, so "Enforce" is refused.
    if (arguments.size() > 1 || (arguments.size() == 1 && arguments.first() != Enforce && arguments.first() != Display))
        throw UsageError(QStringLiteral("usage: varnelo-admin seats [enforce|display]"));
    connectTo(settings);
    requireTable(QStringLiteral("VOQ_Settings"));
    Query statement;
    if (arguments.isEmpty()) {
        statement.setSql(kSeatLimits);
        statement.open();
        // Anything stored other than "enforce" counts as display, the default when nothing was
        // set.
        return {described(statement.field(QStringLiteral("Value")) == Enforce ? Enforce : Display)};
    }
    Transaction transaction(connection().database());
    // Deleting first lets the same INSERT serve a first choice and a changed one, and leaves a
    // single 'seats' row.
    statement.setSql(kClearSeatLimits);
    statement.execute();
    statement.setSql(kSetSeatLimits);
    statement.bind(QStringLiteral("value"), arguments.first());
    statement.execute();
    transaction.commit();
    return {described(arguments.first())};
}

}  // namespace varnelo::admin
