/*
 * Turns a tab-separated file of benchmark timings into one table per database, comparing the
 * largest college with the smallest. printSizeComparison first groups every usable line by
 * database, operation and college size, then takes medians over the runs and prints a row per
 * operation. For each row targetOf picks the limits from the operation's name, and limitVerdict
 * and growthVerdict word the outcome. A median of 0 stands for no measurement and is printed as a
 * dash.
 */
#include "bench/summary.h"

#include <QFile>
#include <QMap>
#include <QStringList>
#include <algorithm>

namespace varnelo::bench {

namespace {

// Each line read adds one value to window and read, in milliseconds; slowestStep can be shorter,
// since its column is optional.
struct Figures {
    QVector<double> window, read, slowestStep;
};

// One database's operations, in the order first seen, each by college size.
struct DatabaseRuns {
    // Kept beside the map because QMap iterates in key order, which would lose the order of the
    // file.
    QStringList operations;
    // The inner map is sorted by college size, so its first and last keys are the smallest and
    // largest college.
    QMap<QString, QMap<int, Figures>> byOperation;
};

QString cell(double value) { return value > 0 ? QString::number(value, 'f', 2) : QStringLiteral("-"); }

}  // namespace

// Matches on the operation's exact text, so renaming an operation in the benchmark without
// changing it here silently gives it the default step limit and growth check. In the first chain
// the first match wins.
Target targetOf(const QString &operation)
{
    Target target;
    // The default for names that match nothing below; a limit of 0 means no time limit.
    target.limitMs = kStepLimitMs;
    if (operation.startsWith(QLatin1String("password hash"))) {
        target.limitMs = 0;
        target.noLimit = QStringLiteral("the login's password hash (Argon2id), timed apart");
    } else if (operation.startsWith(QLatin1String("login")) || operation.contains(QLatin1String(": open"))) {
        target.limitMs = kOpeningLimitMs;  // a window opening: the login opens the main frame
    } else if (operation == QLatin1String("student records: scroll the grid")) {
        target.onSlowestStep = true;
        target.grows = QStringLiteral("each of the 100 steps passes a hundredth of the college's students");
    } else if (operation.startsWith(QLatin1String("statement runner"))) {
        target.limitMs = 0;
        target.noLimit = QStringLiteral("no window: every student through the statement runner");
        target.grows = QStringLiteral("reads every student");
    } else if (operation.startsWith(QLatin1String("import:"))) {
        target.limitMs = 0;
        target.noLimit = QStringLiteral("a file's import, not a click");
    }
    // Separate from the chain above: these operations keep their time limit and are excused from
    // the growth limit alone.
    if (operation == QStringLiteral("roster: 确定 (heaviest course)"))
        target.grows = QStringLiteral("the heaviest course's enrolments and classes grow with the college");
    else if (operation == QStringLiteral("roster: term choice"))
        target.grows = QStringLiteral("the class box lists each class of the heaviest teacher's term");
    else if (operation == QStringLiteral("public elective: 确定") || operation == QStringLiteral("public elective: 选择")
             || operation == QStringLiteral("physical education: 确定"))
        target.grows = QStringLiteral("each offering's seats taken are counted from its enrolments");
    return target;
}

// The limit itself still counts as met. The caller chooses which time is judged: the window's, or
// the slowest step's.
QString limitVerdict(const Target &target, double judgedMs)
{
    if (target.limitMs <= 0)
        return QStringLiteral("-");
    return QStringLiteral("≤%1 %2")
        .arg(target.limitMs)
        .arg(judgedMs <= target.limitMs ? QStringLiteral("met") : QStringLiteral("missed"));
}

// A reason in grows replaces the check, so such an operation is not judged on its ratio, however
// high.
QString growthVerdict(const Target &target, double growth)
{
    if (!target.grows.isEmpty())
        return QStringLiteral("grows: ") + target.grows;
    return QStringLiteral("≤%1x %2")
        .arg(kGrowthLimit)
        .arg(growth <= kGrowthLimit ? QStringLiteral("met") : QStringLiteral("missed"));
}

// Takes its own copy, so sorting leaves the caller's run order alone. An even count averages the
// middle two: 3, 1, 2, 10 gives 2.5.
double median(QVector<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Pads by terminal columns, since QString::arg pads by characters and Chinese text takes two
// columns each. A negative width aligns left, as with arg. "roster: 确定 (heaviest course)" has 28
// characters but 30 columns, so width -42 adds 12 spaces, where arg would add 14 and push the row
// two columns right. Longer text is not cut.
QString padded(const QString &text, int width)
{
    int columns = 0;
    for (const QChar c : text)
        columns += (c.unicode() >= 0x1100 && c.script() == QChar::Script_Han) || c.unicode() >= 0xFF00 ? 2 : 1;
    const QString fill(qMax(0, qAbs(width) - columns), QLatin1Char(' '));
    return width < 0 ? text + fill : fill + text;
}

// Returns false when the file cannot be opened or holds no line with at least six fields.
bool printSizeComparison(const QString &tsvPath, QTextStream &out)
{
    QFile file(tsvPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QStringList databases;
    QMap<QString, DatabaseRuns> runs;
    while (!file.atEnd()) {
        // Trimming also removes trailing tabs, so a line whose seventh column is empty arrives
        // with six fields and adds no slowest step.
        const QStringList fields = QString::fromUtf8(file.readLine()).trimmed().split(QLatin1Char('\t'));
        if (fields.size() < 6)
            continue;
        const QString &database = fields.at(0);
        const QString &operation = fields.at(2);
        // Checked before the operator[] below, which inserts the key; afterwards every database
        // would look already seen.
        if (!runs.contains(database))
            databases << database;
        DatabaseRuns &db = runs[database];
        if (!db.byOperation.contains(operation))
            db.operations << operation;
        Figures &figures = db.byOperation[operation][fields.at(1).toInt()];
        figures.window << fields.at(3).toDouble();
        figures.read << fields.at(5).toDouble();
        if (fields.size() > 6)
            figures.slowestStep << fields.at(6).toDouble();
    }
    if (databases.isEmpty())
        return false;
    for (const QString &database : databases) {
        const DatabaseRuns &db = runs.value(database);
        // A database is entered together with its first operation, so neither first() nor the key
        // lookups meet an empty container. This operation's sizes set the two columns for the
        // whole table; an operation not measured at one of them shows a dash there.
        const QMap<int, Figures> &first = db.byOperation.value(db.operations.first());
        const int large = first.lastKey();
        const int small = first.firstKey();
        out << "\n" << database << ": medians over " << first.value(large).window.size()
            << " runs of the benchmark (ms); growth = window at " << large << " / window at " << small
            << " students\n";
        out << "target at " << large << ": at most " << kStepLimitMs << " ms click-to-painted (window openings "
            << kOpeningLimitMs << "; the scroll by its slowest step); growth at most " << kGrowthLimit
            << "x unless the result grows\n";
        out << QStringLiteral("%1 %2 %3 %4 %5  %6 %7\n")
                   .arg(QStringLiteral("operation"), -42)
                   .arg(QString::number(large), 9)
                   .arg(QString::number(small), 9)
                   .arg(QStringLiteral("growth"), 7)
                   .arg(QStringLiteral("/read"), 7)
                   .arg(QStringLiteral("target"), -11)
                   .arg(QStringLiteral("growth target"));
        for (const QString &operation : db.operations) {
            const QMap<int, Figures> &sizes = db.byOperation.value(operation);
            const double atLarge = median(sizes.value(large).window);
            const double atSmall = median(sizes.value(small).window);
            const double read = median(sizes.value(large).read);
            const Target target = targetOf(operation);
            const double stepAtLarge = median(sizes.value(large).slowestStep);
            // With 120 ms at the large size and 80 at the small, growth is 1.50. Without a time at
            // the small size the 0 is a placeholder, and both growth columns print a dash.
            const double growth = atSmall > 0 ? atLarge / atSmall : 0;
            out << QStringLiteral("%1 %2 %3 %4 %5  %6 %7\n")
                       .arg(padded(operation, -42))
                       .arg(cell(atLarge), 9)
                       .arg(cell(atSmall), 9)
                       .arg(atSmall > 0 ? cell(growth) : QStringLiteral("-"), 7)
                       .arg(read > 0 ? cell(atLarge / read) : QStringLiteral("-"), 7)
                       .arg(limitVerdict(target, target.onSlowestStep ? stepAtLarge : atLarge), -11)
                       .arg(atSmall > 0 ? growthVerdict(target, growth) : QStringLiteral("-"));
            // The row above shows the whole scroll's time but is judged on its slowest step, so
            // that step is printed too.
            if (target.onSlowestStep)
                out << "  slowest scroll step: " << cell(stepAtLarge) << " ms at " << large << ", "
                    << cell(median(sizes.value(small).slowestStep)) << " at " << small << '\n';
        }
        out << "no time target: the login's password hash, the statement runner (no window) and the imports "
               "(no click)\n";
    }
    out.flush();
    return true;
}

}  // namespace varnelo::bench
