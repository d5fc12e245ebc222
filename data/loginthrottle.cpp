#include "data/loginthrottle.h"

#include "data/connection.h"
#include "data/query.h"
#include "data/transaction.h"

#include <algorithm>

namespace varnelo {

static_assert(LoginThrottle::OneDeskChecksPerWindow < LoginThrottle::AccountChecksPerWindow,
              "one desk alone must not fill the account's window");

namespace {

// In every statement %1 is the database server's clock in milliseconds
// (Dialect::epochMilliseconds()) and the other numbers are the throttle's
// own: never input, which comes only through the placeholders.

// One attempt of the account from the desk, counted when the desk's count
// allows it (%2: the condition on the row, ROW standing for its table): one
// row changed means reserved, none means held.
const QString kReserveDeskAttempt = QStringLiteral(R"(
    INSERT INTO VOQ_LoginFailures (Lrole, Laccount, Lhost, Lfailures, Llast)
    VALUES (:role, :account, :desk, 1, %1)
    ON CONFLICT (Lrole, Laccount, Lhost) DO UPDATE SET Lfailures = VOQ_LoginFailures.Lfailures + 1, Llast = %1
    WHERE %2)");
const QString kReserveDeskAttemptSqlServer = QStringLiteral(R"(
    MERGE VOQ_LoginFailures WITH (HOLDLOCK) AS f
    USING (SELECT :role AS Lrole, :account AS Laccount, :desk AS Lhost) AS a
    ON f.Lrole = a.Lrole AND f.Laccount = a.Laccount AND f.Lhost = a.Lhost
    WHEN MATCHED AND %2 THEN UPDATE SET Lfailures = f.Lfailures + 1, Llast = %1
    WHEN NOT MATCHED THEN INSERT (Lrole, Laccount, Lhost, Lfailures, Llast) VALUES (a.Lrole, a.Laccount, a.Lhost, 1, %1);)");

// One password check of the account in its window, counted while the window
// has room or has run out (then a new one starts with it): %2 whether the
// window has run out, %3 the checks a window allows.
const QString kReserveAccountCheck = QStringLiteral(R"(
    INSERT INTO VOQ_LoginChecks (Lrole, Laccount, Lsince, Lchecks)
    VALUES (:role, :account, %1, 1)
    ON CONFLICT (Lrole, Laccount) DO UPDATE SET
      Lsince = CASE WHEN %2 THEN %1 ELSE VOQ_LoginChecks.Lsince END,
      Lchecks = CASE WHEN %2 THEN 1 ELSE VOQ_LoginChecks.Lchecks + 1 END
    WHERE %2 OR VOQ_LoginChecks.Lchecks < %3)");
const QString kReserveAccountCheckSqlServer = QStringLiteral(R"(
    MERGE VOQ_LoginChecks WITH (HOLDLOCK) AS c
    USING (SELECT :role AS Lrole, :account AS Laccount) AS a
    ON c.Lrole = a.Lrole AND c.Laccount = a.Laccount
    WHEN MATCHED AND (%2 OR c.Lchecks < %3) THEN UPDATE SET
      Lsince = CASE WHEN %2 THEN %1 ELSE c.Lsince END,
      Lchecks = CASE WHEN %2 THEN 1 ELSE c.Lchecks + 1 END
    WHEN NOT MATCHED THEN INSERT (Lrole, Laccount, Lsince, Lchecks) VALUES (a.Lrole, a.Laccount, %1, 1);)");

const QString kDeskStanding = QStringLiteral(R"(
    SELECT Lfailures, %1 - Llast AS ms_since
    FROM VOQ_LoginFailures WHERE Lrole = :role AND Laccount = :account AND Lhost = :desk)");
const QString kAccountStanding = QStringLiteral(R"(
    SELECT Lchecks, %1 - Lsince AS ms_since
    FROM VOQ_LoginChecks WHERE Lrole = :role AND Laccount = :account)");
const QString kClearDesk = QStringLiteral(R"(
    DELETE FROM VOQ_LoginFailures WHERE Lrole = :role AND Laccount = :account AND Lhost = :desk)");

bool onSqlServer()
{
    return connection().settings().driver == Driver::SqlServer;
}

QString now()
{
    return connection().dialect().epochMilliseconds();
}

// The wait after the row's count, in milliseconds, as an SQL expression of
// the row's Lfailures: delayAfter() written out.
QString delayMsOf(const QString &row)
{
    QString cases;
    int failures = LoginThrottle::FreeAttempts;
    for (; LoginThrottle::delayAfter(failures) < LoginThrottle::MaxDelaySeconds; ++failures)
        cases += QStringLiteral(" WHEN %1 THEN %2").arg(failures).arg(LoginThrottle::delayAfter(failures) * 1000);
    return QStringLiteral("CASE %1.Lfailures%2 ELSE %3 END").arg(row, cases).arg(LoginThrottle::MaxDelaySeconds * 1000);
}

// Whether the desk's row lets one more attempt go on: still among the free
// ones, or its wait has passed (a server clock set back counts as no time
// gone by).
QString deskAllows(const QString &row)
{
    return QStringLiteral("(%1.Lfailures < %2 OR %3 - %1.Llast >= %4)")
        .arg(row)
        .arg(LoginThrottle::FreeAttempts)
        .arg(now(), delayMsOf(row));
}

QString windowOver(const QString &row)
{
    return QStringLiteral("%1 - %2.Lsince >= %3").arg(now(), row).arg(LoginThrottle::AccountWindowSeconds * 1000);
}

QString deskReservation()
{
    return onSqlServer() ? kReserveDeskAttemptSqlServer.arg(now(), deskAllows(QStringLiteral("f")))
                         : kReserveDeskAttempt.arg(now(), deskAllows(QStringLiteral("VOQ_LoginFailures")));
}

QString accountReservation()
{
    const int cap = LoginThrottle::AccountChecksPerWindow;
    return onSqlServer() ? kReserveAccountCheckSqlServer.arg(now(), windowOver(QStringLiteral("c"))).arg(cap)
                         : kReserveAccountCheck.arg(now(), windowOver(QStringLiteral("VOQ_LoginChecks"))).arg(cap);
}

void prepare(Query &query, const QString &statement, const QString &roleCode, const QString &account,
             const QString &desk = QString())
{
    query.setSql(statement);
    query.bind(QStringLiteral("role"), roleCode);
    query.bind(QStringLiteral("account"), account);
    if (!desk.isNull())
        query.bind(QStringLiteral("desk"), desk);
}

// Whole seconds until that many milliseconds have passed since the time
// given (a part of a second counts as one, and so does a wait that has just
// run out: the attempt was held).
int secondsLeft(qint64 waitMs, qint64 sinceMs)
{
    const qint64 leftMs = waitMs - std::max<qint64>(sinceMs, 0);
    return int(std::max<qint64>((leftMs + 999) / 1000, 1));
}

}  // namespace

int LoginThrottle::delayAfter(int failures)
{
    if (failures < FreeAttempts)
        return 0;
    const int doublings = std::min(failures - FreeAttempts, 5);  // 2^5 = 32 is past the cap
    return std::min(1 << doublings, MaxDelaySeconds);
}

LoginThrottle::LoginThrottle() : m_desk(connection().writer().host) {}

LoginThrottle::LoginThrottle(const QString &desk) : m_desk(desk) {}

LoginThrottle::Attempt LoginThrottle::reserve(const QString &roleCode, const QString &account) const
{
    Transaction reserving(connection().database(), Transaction::Start::Writing);
    Query step;
    prepare(step, deskReservation(), roleCode, account, m_desk);
    Attempt attempt;
    if (step.execute() == 0) {
        prepare(step, kDeskStanding.arg(now()), roleCode, account, m_desk);
        step.open();
        attempt.heldBy = Hold::Desk;
        attempt.failures = step.field(QStringLiteral("Lfailures")).toInt();
        attempt.secondsToWait = secondsLeft(delayAfter(attempt.failures) * qint64(1000),
                                            step.field(QStringLiteral("ms_since")).toLongLong());
        return attempt;  // nothing was counted: the transaction rolls back
    }
    prepare(step, accountReservation(), roleCode, account);
    if (step.execute() == 0) {
        prepare(step, kAccountStanding.arg(now()), roleCode, account);
        step.open();
        attempt.heldBy = Hold::Account;
        attempt.checks = step.field(QStringLiteral("Lchecks")).toInt();
        attempt.secondsToWait = secondsLeft(AccountWindowSeconds * qint64(1000),
                                            step.field(QStringLiteral("ms_since")).toLongLong());
        return attempt;  // the desk's count taken back with the rollback
    }
    reserving.commit();
    return attempt;
}

void LoginThrottle::clear(const QString &roleCode, const QString &account) const
{
    Query clearing;
    prepare(clearing, kClearDesk, roleCode, account, m_desk);
    clearing.execute();
}

}  // namespace varnelo
