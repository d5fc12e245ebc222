#include "app/startup.h"

#include "app/translations.h"
#include "app/windowfactory.h"
#include "data/connection.h"
#include "data/displaysettings.h"
#include "data/passwords.h"
#include "data/resources.h"
#include "data/settingsfiles.h"
#include "shell/serverwaitindicator.h"
#include "widgets/pictures.h"

#include <QApplication>
#include <QFont>
#include <QIcon>

namespace varnelo {

void installFontSubstitutions(InterfaceLanguage language)
{
    const QStringList sans{QStringLiteral("Noto Sans CJK SC"), QStringLiteral("DejaVu Sans"),
                           QStringLiteral("WenQuanYi Zen Hei")};
    const QStringList song{QStringLiteral("Noto Serif CJK SC"), QStringLiteral("AR PL UMing CN"),
                           QStringLiteral("WenQuanYi Zen Hei")};
    QFont::removeSubstitutions(QStringLiteral("宋体"));
    QFont::removeSubstitutions(QStringLiteral("Tahoma"));
    QFont::insertSubstitutions(QStringLiteral("宋体"), language == InterfaceLanguage::English ? sans : song);
    QFont::insertSubstitutions(QStringLiteral("Tahoma"), sans);
}

QFont interfaceFont()
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(12);
    return f;
}

// The application icon at the sizes that window decorations and task bars ask
// for (the same artwork the desktop entry's icon theme files hold).
static QIcon applicationIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 256})
        icon.addFile(QStringLiteral(":/icons/application_%1.png").arg(size), QSize(size, size));
    return icon;
}

void applyClientSettings(const SettingsFiles &settings)
{
    installTranslations(configuredLanguage(settings));
    useDisplaySettings(readDisplaySettings(settings));
    passwords::setCost(passwords::costFrom(settings));
    connection().useClientSettings(settings);
}

void initialiseApplication(QApplication &app, const QString &configFile)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Varnelo"));
    QCoreApplication::setApplicationName(QStringLiteral("varnelo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VARNELO_VERSION));
    // The desktop entry's name, so that the desktop shows its icon and name
    // for the program's windows.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.varnelo.Varnelo"));
    // The program ends when the login window closes (or through 系统退出),
    // not when the last visible window goes: the login window is hidden
    // while a user works.
    app.setQuitOnLastWindowClosed(false);
    // The settings files, read once. First: texts made from here on are in
    // the interface's language.
    const SettingsFiles settings = configFile.isEmpty() ? SettingsFiles::client() : SettingsFiles({configFile});
    applyClientSettings(settings);
    const InterfaceLanguage language = configuredLanguage(settings);
    initResources();
    initPictures();
    QGuiApplication::setWindowIcon(applicationIcon());
    registerWindowFactory();
    installServerWaitIndicator();
    installFontSubstitutions(language);
    app.setFont(interfaceFont());
}

}  // namespace varnelo
