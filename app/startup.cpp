#include "app/startup.h"

#include "app/windowfactory.h"
#include "data/resources.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>

namespace varnelo {

void installFontSubstitutions()
{
    QFont::insertSubstitutions(QStringLiteral("宋体"), {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("AR PL UMing CN"),
                                                       QStringLiteral("WenQuanYi Zen Hei")});
    QFont::insertSubstitutions(QStringLiteral("Tahoma"), {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("DejaVu Sans"),
                                                         QStringLiteral("WenQuanYi Zen Hei")});
}

bool installQtTranslations()
{
    // Qt's own texts (the message boxes' 是/否/确定, the edit menus) in
    // Chinese, as every other text of the program; the Debian package
    // qt6-translations-l10n puts them in Qt's translations folder.
    auto *translator = new QTranslator(qApp);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;  // the program still works, with Qt's English button texts
    }
    return QCoreApplication::installTranslator(translator);
}

void initialiseApplication(QApplication &app)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Varnelo"));
    QCoreApplication::setApplicationName(QStringLiteral("varnelo"));
    // The program ends when the login window closes (or through 系统退出),
    // not when the last visible window goes: the login window is hidden
    // while a user works.
    app.setQuitOnLastWindowClosed(false);
    initResources();
    registerWindowFactory();
    installFontSubstitutions();
    installQtTranslations();
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(12);
    app.setFont(f);
}

}  // namespace varnelo
