/*
 * Joins the application's version into the translated label; FourParts pads a short one with
 * zeros, so 1.2 is shown as 1.2.0.0.
 */
#include "shell/version.h"

#include <QCoreApplication>
#include <QStringList>

namespace varnelo {

QString versionLabel(VersionForm form)
{
    QStringList parts = QCoreApplication::applicationVersion().split(QLatin1Char('.'));
    if (form == VersionForm::FourParts)
        while (parts.size() < 4)
            parts << QStringLiteral("0");
    return QCoreApplication::translate("Version", "版本号：%1").arg(parts.join(QLatin1Char('.')));
}

}  // namespace varnelo
