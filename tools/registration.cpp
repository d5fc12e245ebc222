/*
 * Lists the registration periods or replaces the period of one term, as the command line asks. The
 * command line is first checked in full and turned into a RegistrationChange, so a malformed one
 * is refused before the database is reached. Times are typed and printed as local time to the
 * minute but stored as milliseconds since 1970. A change deletes the term's row and inserts its
 * successor in one transaction.
 */
#include "tools/registration.h"

#include "data/connection.h"
#include "data/query.h"
#include "data/term.h"
#include "data/transaction.h"
#include "tools/database.h"
#include "tools/options.h"
#include "tools/statements.h"

#include <QDateTime>
#include <QRegularExpression>
#include <optional>

namespace varnelo::admin {

namespace {

// Serves reading and printing alike, so a time from the list can be given back to --from or
// --until as it stands.
const QString TimeFormat = QStringLiteral("yyyy-MM-dd HH:mm");

// What the command line asks: nothing (the list), a period, or closing.
struct RegistrationChange {
    QString termText;
    // parseChange leaves both set or neither; setPeriod relies on this when it tests opens alone
    // and then reads closes.
    std::optional<QDateTime> opens, closes;  // none: closed
};

// Does not return, so the checks in parseChange may dereference what an earlier check has
// established.
[[noreturn]] void wrongUsage(const QString &why)
{
    throw UsageError(QStringLiteral("%1; usage: varnelo-admin registration [TERM --from 'YYYY-MM-DD HH:MM' "
                                    "--until 'YYYY-MM-DD HH:MM' | TERM --closed]")
                         .arg(why));
}

// A term as the windows show it: consecutive years and the semester, "2008/2009(1)".
QString checkedTerm(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{4})/(\\d{4})\\(([12])\\)$"));
    const QRegularExpressionMatch m = form.match(text);
    // 2008/2009(1) passes, as 2009 is 2008 + 1; 2008/2010(1) has the right form but is refused
    // here.
    if (!m.hasMatch() || m.captured(2).toInt() != m.captured(1).toInt() + 1)
        wrongUsage(QStringLiteral("\"%1\" is not a term as the windows show one, e.g. 2008/2009(1)").arg(text));
    return text;
}

QDateTime checkedTime(const QString &option, const QString &text)
{
    // The format has no zone, so the text is taken as local time on the machine that runs the
    // command.
    const QDateTime time = QDateTime::fromString(text, TimeFormat);
    if (!time.isValid())
        wrongUsage(QStringLiteral("%1 needs a local time YYYY-MM-DD HH:MM, not \"%2\"").arg(option, text));
    return time;
}

RegistrationChange parseChange(const QStringList &arguments, const PeriodOptions &period)
{
    RegistrationChange change;
    if (!arguments.isEmpty())
        change.termText = checkedTerm(arguments.constFirst());
    if (period.from)
        change.opens = checkedTime(QStringLiteral("--from"), *period.from);
    if (period.until)
        change.closes = checkedTime(QStringLiteral("--until"), *period.until);
    const bool closed = period.closed;
    // Reached when options came without a TERM, since either is enough to have the command line
    // parsed.
    if (change.termText.isEmpty())
        wrongUsage(QStringLiteral("no term given"));
    // Equal means both or neither: --closed beside a time contradicts itself, and a term alone
    // (false == false) says nothing to set.
    if (closed == (change.opens || change.closes))
        wrongUsage(QStringLiteral("give either --from and --until, or --closed"));
    if (!closed && !(change.opens && change.closes))
        wrongUsage(QStringLiteral("a period needs both --from and --until"));
    // Both times are known to be present by now. Equal times are refused too, so a stored period
    // is never empty.
    if (!closed && *change.closes <= *change.opens)
        wrongUsage(QStringLiteral("--until must come after --from"));
    return change;
}

QString localTime(const QString &millisecondsSince1970)
{
    return QDateTime::fromMSecsSinceEpoch(millisecondsSince1970.toLongLong()).toString(TimeFormat);
}

QString termTextOf(const QString &year, const QString &semester)
{
    return QStringLiteral("%1(%2)").arg(year, semester);
}

QString periodLine(const QString &termText, const QString &opens, const QString &closes)
{
    // An empty opens alone decides that the term is closed; closes is not looked at.
    if (opens.isEmpty())
        return QStringLiteral("%1: closed").arg(termText);
    return QStringLiteral("%1: %2 to %3").arg(termText, opens, closes);
}

QStringList listPeriods()
{
    Query periods;
    periods.setSql(kRegistrationPeriods);
    periods.open();
    if (periods.rowCount() == 0)
        return {QStringLiteral("No registration periods: every term is open.")};
    QStringList lines;
    for (periods.first(); !periods.eof(); periods.next()) {
        const QString opens = periods.field(QStringLiteral("Ropens"));
        // An empty Ropens has to stay empty: localTime would read it as 0 and give a time around
        // the start of 1970, and periodLine would no longer say closed.
        lines << periodLine(termTextOf(periods.field(QStringLiteral("Ryear")), periods.field(QStringLiteral("Rsemester"))),
                            opens.isEmpty() ? QString() : localTime(opens),
                            opens.isEmpty() ? QString() : localTime(periods.field(QStringLiteral("Rcloses"))));
    }
    return lines;
}

QString setPeriod(const RegistrationChange &change)
{
    const Term term = splitTerm(change.termText);
    // The delete and the insert take effect together at the commit; the delete alone would leave
    // the term without a row, and so open.
    Transaction transaction(connection().database());
    Query statement;
    statement.setSql(kClearRegistrationPeriod);
    statement.bind(QStringLiteral("year"), term.year);
    statement.bindInt(QStringLiteral("semester"), term.semester);
    statement.execute();
    statement.setSql(kSetRegistrationPeriod);
    statement.bind(QStringLiteral("year"), term.year);
    statement.bindInt(QStringLiteral("semester"), term.semester);
    if (change.opens) {
        statement.bind(QStringLiteral("opens"), QString::number(change.opens->toMSecsSinceEpoch()));
        statement.bind(QStringLiteral("closes"), QString::number(change.closes->toMSecsSinceEpoch()));
    } else {
        // Closing needs a row with two NULLs, not a missing row.
        statement.bindNull(QStringLiteral("opens"));
        statement.bindNull(QStringLiteral("closes"));
    }
    statement.execute();
    transaction.commit();
    return QStringLiteral("Registration for ")
           + periodLine(change.termText, change.opens ? change.opens->toString(TimeFormat) : QString(),
                        change.closes ? change.closes->toString(TimeFormat) : QString());
}

}  // namespace

QStringList registrationPeriods(const DatabaseSettings &settings, const QStringList &arguments,
                                const PeriodOptions &period)
{
    // Stays empty only when neither an argument nor a period option was given, which asks for the
    // list.
    std::optional<RegistrationChange> change;
    if (!arguments.isEmpty() || period.given())
        change = parseChange(arguments, period);
    connectTo(settings);
    requireTable(QStringLiteral("VOQ_RegistrationPeriods"));
    if (!change)
        return listPeriods();
    return {setPeriod(*change)};
}

}  // namespace varnelo::admin
