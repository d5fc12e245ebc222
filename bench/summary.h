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

// Reads the lines varnelo-bench --tsv appended (database, students,
// operation, window, floor, read) and prints the comparison. Returns false
// when the file cannot be read or holds no line.
bool printSizeComparison(const QString &tsvPath, QTextStream &out);

}  // namespace varnelo::bench
