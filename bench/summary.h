#pragma once
// The comparison ./benchmark prints after its rounds: each operation's
// medians over the rounds at the largest and the smallest college measured,
// their ratio (how the operation grows with the college) and the window's
// ratio to its read-through floor, per database.
#include <QString>
#include <QTextStream>
#include <QVector>

namespace varnelo::bench {

// The median of the values (0 for none).
double median(QVector<double> values);

// The text padded with spaces to that many columns of a terminal (a Chinese
// character takes two); a negative width pads on the right.
QString padded(const QString &text, int width);

// What the college asks of an operation at its largest size: at most
// limitMs from the click to the paint (0: no such limit, and why in
// noLimit), judged on the operation's time or, for the grid's scroll, on its
// slowest step; and at most kGrowthLimit times its time at a tenth of the
// students, unless its result grows with the college (why in grows).
struct Target {
    double limitMs = 0;
    bool onSlowestStep = false;
    QString noLimit;
    QString grows;
};
inline constexpr double kStepLimitMs = 16;
inline constexpr double kOpeningLimitMs = 50;
inline constexpr double kGrowthLimit = 1.3;
Target targetOf(const QString &operation);

// "≤16 met", "≤50 missed" or "-" for the figure the target judges.
QString limitVerdict(const Target &target, double judgedMs);
// "≤1.3x met", "≤1.3x missed" or "grows: <why>".
QString growthVerdict(const Target &target, double growth);

// Reads the lines varnelo-bench --tsv appended (database, students,
// operation, window, floor, read, and the slowest step where there is one)
// and prints the comparison, with each operation's targets. Returns false
// when the file cannot be read or holds no line.
bool printSizeComparison(const QString &tsvPath, QTextStream &out);

}  // namespace varnelo::bench
