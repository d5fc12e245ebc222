#include "app/startup.h"

#include "app/windowfactory.h"
#include "data/resources.h"

#include <QApplication>
#include <QFont>

namespace varnelo {

void installFontSubstitutions()
{
    QFont::insertSubstitutions(QStringLiteral("宋体"), {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("AR PL UMing CN"),
                                                       QStringLiteral("WenQuanYi Zen Hei")});
    QFont::insertSubstitutions(QStringLiteral("Tahoma"), {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("DejaVu Sans"),
                                                         QStringLiteral("WenQuanYi Zen Hei")});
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
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(12);
    app.setFont(f);
}

}  // namespace varnelo
