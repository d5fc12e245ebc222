#include "data/loginthrottle.h"

#include "data/connection.h"
#include "data/query.h"

#include <algorithm>

namespace varnelo {

namespace {

// Failed logins of a role's account (VOQ_LoginFailures). %1 is the database
// server's clock in milliseconds (Dialect::epochMilliseconds()), never input.
const QString kLoginFailures = QStringLiteral(R"(
    SELECT Lfailures, %1 - Llast AS ms_since
    FROM VOQ_LoginFailures WHERE Lrole = :role AND Laccount = :account)");
const QString kCountLoginFailure = QStringLiteral(R"(
    UPDATE VOQ_LoginFailures SET Lfailures = Lfailures + 1, Llast = %1
    WHERE Lrole = :role AND Laccount = :account)");
const QString kFirstLoginFailure = QStringLiteral(R"(
    INSERT INTO VOQ_LoginFailures (Lrole, Laccount, Lfailures, Llast)
    VALUES (:role, :account, 1, %1))");
const QString kClearLoginFailures = QStringLiteral(R"(
    DELETE FROM VOQ_LoginFailures WHERE Lrole = :role AND Laccount = :account)");

// A statement of the account's row, with the server's clock put in.
void prepare(Query &query, const QString &statement, const QString &roleCode, const QString &account)
{
    query.setSql(statement.contains(QLatin1String("%1")) ? statement.arg(connection().dialect().epochMilliseconds())
                                                          : statement);
    query.bind(QStringLiteral("role"), roleCode);
    query.bind(QStringLiteral("account"), account);
}

}  // namespace

int LoginThrottle::delayAfter(int failures)
{
    if (failures < FreeAttempts)
        return 0;
    const int doublings = std::min(failures - FreeAttempts, 5);  // 2^5 = 32 is past the cap
    return std::min(1 << doublings, MaxDelaySeconds);
}

LoginThrottle::Standing LoginThrottle::standing(const QString &roleCode, const QString &account) const
{
    Query row;
    prepare(row, kLoginFailures, roleCode, account);
    row.open();
    if (row.rowCount() == 0)
        return {};
    Standing standing;
    standing.failures = row.field(QStringLiteral("Lfailures")).toInt();
    const qint64 delayMs = delayAfter(standing.failures) * qint64(1000);
    // A server clock set back counts as no time gone by.
    const qint64 sinceMs = std::max<qint64>(row.field(QStringLiteral("ms_since")).toLongLong(), 0);
    const qint64 leftMs = std::max<qint64>(delayMs - sinceMs, 0);
    standing.secondsToWait = int((leftMs + 999) / 1000);  // a part of a second counts as one
    return standing;
}

void LoginThrottle::recordFailure(const QString &roleCode, const QString &account) const
{
    Query count;
    prepare(count, kCountLoginFailure, roleCode, account);
    if (count.execute() > 0)
        return;
    prepare(count, kFirstLoginFailure, roleCode, account);
    count.execute();
}

void LoginThrottle::clear(const QString &roleCode, const QString &account) const
{
    Query clearing;
    prepare(clearing, kClearLoginFailures, roleCode, account);
    clearing.execute();
}

}  // namespace varnelo
