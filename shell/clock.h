#pragma once
// The status-bar clock: "当前时间：" and the time of day in the locale's long
// time format, reduced to hour, minutes and seconds (no date, no time zone).
#include <QLocale>
#include <QString>
#include <QTime>

namespace varnelo {

// The format the locale gives, e.g. "h:mm:ss" or "AP h:mm:ss".
QString longTimeFormat(const QLocale &locale);
QString clockText(const QTime &time, const QLocale &locale = QLocale());

}  // namespace varnelo
