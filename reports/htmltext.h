#pragma once
// Small helpers of the printed documents' HTML: every text from the database
// is escaped, never taken as markup.
#include <QString>
#include <QRegularExpression>
#include <QStringList>

namespace varnelo::reports {

inline QString esc(const QString &text)
{
    return text.toHtmlEscaped();
}

// A table row of escaped cells (th for a header row).
inline QString tableRow(const QStringList &cells, bool header = false, const QString &align = {})
{
    const QString tag = header ? QStringLiteral("th") : QStringLiteral("td");
    QString row = QStringLiteral("<tr>");
    for (const QString &c : cells)
        row += QStringLiteral("<%1%2>%3</%1>").arg(tag, align.isEmpty() ? QString() : QStringLiteral(" align=\"%1\"").arg(align), esc(c));
    return row + QStringLiteral("</tr>");
}

// A paragraph or heading of escaped text that keeps its blanks: the gaps
// between the figures of a line, which HTML would fold into one blank.
inline QString spacedLine(const QString &tag, const QString &text)
{
    return QStringLiteral("<%1 style=\"white-space:pre-wrap\">%2</%1>").arg(tag, esc(text));
}

// A number with at most two decimals, without trailing zeros ("85", "82.5", "83.33").
inline QString shortNumber(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        return text;
    return QString::number(value, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

}  // namespace varnelo::reports
