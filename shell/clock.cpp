#include "shell/clock.h"
#include <QCoreApplication>

namespace varnelo {

QString longTimeFormat(const QLocale &locale)
{
    const QString f = locale.timeFormat(QLocale::LongFormat);
    // The only letter 'a' of a time format is the morning/afternoon designator.
    const int ap = f.indexOf(QLatin1Char('a'), 0, Qt::CaseInsensitive);
    const bool twelveHour = ap >= 0;
    // Leading zero of the hour as the locale writes it.
    const bool leadingZero = f.contains(QLatin1String("hh"), Qt::CaseInsensitive);
    const QString hm = (leadingZero ? QStringLiteral("hh") : QStringLiteral("h")) + QStringLiteral(":mm:ss");
    if (!twelveHour)
        return hm;
    const int hour = f.indexOf(QLatin1Char('h'), 0, Qt::CaseInsensitive);
    const bool designatorFirst = ap >= 0 && hour >= 0 && ap < hour;
    return designatorFirst ? QStringLiteral("AP ") + hm : hm + QStringLiteral(" AP");
}

QString clockText(const QTime &time, const QLocale &locale)
{
    return QCoreApplication::translate("Clock", "当前时间：") + locale.toString(time, longTimeFormat(locale));
}

}  // namespace varnelo
