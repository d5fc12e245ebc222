/*
 * Reads the display texts, each with a built-in fallback, and keeps one set for the whole process.
 * displaySettings() returns what useDisplaySettings() handed over; if it is called earlier, it
 * fills the set with defaults, which a later handover replaces.
 */
#include "data/displaysettings.h"

#include <QCoreApplication>
#include <optional>

namespace varnelo {

DisplaySettings readDisplaySettings(const SettingsFiles &settings)
{
    DisplaySettings display;
    auto text = [&settings](const char *key, const QString &fallback) {
        // Only an invalid value counts as missing; a valid but empty text is returned as it is.
        const QVariant value = settings.value(QStringLiteral("display/") + QLatin1String(key));
        if (!value.isValid())
            return fallback;
        // A text with an unquoted comma comes back as a list: shown as written.
        if (value.typeId() == QMetaType::QStringList)
            return value.toStringList().join(QStringLiteral(", "));
        return value.toString();
    };
    display.credit = text("credit", QCoreApplication::translate("Settings", "Varnelo 教务组"));
    display.versionNotice = text("version_notice", QCoreApplication::translate("Settings", "（教学版）"));
    display.partnerName = text("partner_name", QCoreApplication::translate("Settings", "学院主页"));
    display.partnerUrl = text("partner_url", QStringLiteral("https://www.example.edu.cn/"));
    display.contactEmail = text("contact_email", QStringLiteral("jwc@example.edu.cn"));
    display.webmailUrl = text("webmail_url", QStringLiteral("https://mail.example.edu.cn/"));
    display.aboutCredit1 = text("about_credit1", QCoreApplication::translate("Settings", "学院教务处 出品"));
    display.aboutCredit2 = text("about_credit2", QCoreApplication::translate("Settings", "本系统供学生选课、查询成绩，教师录入成绩，管理员维护学生与教师档案之用。"));
    return display;
}

static std::optional<DisplaySettings> &handedDisplay()
{
    // A static inside the function is built on the first call, so it does not depend on the order
    // in which other files' statics are set up.
    static std::optional<DisplaySettings> display;
    return display;
}

const DisplaySettings &displaySettings()
{
    // The fallbacks are translated here once and kept, so a translator installed later does not
    // change them.
    if (!handedDisplay())
        handedDisplay() = readDisplaySettings(SettingsFiles({}));
    return *handedDisplay();
}

void useDisplaySettings(const DisplaySettings &display)
{
    handedDisplay() = display;
}

}  // namespace varnelo
