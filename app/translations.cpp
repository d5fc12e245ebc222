/*
 * Picks the interface's language and swaps in the matching translators. The setting and the system
 * locale yield a language, its code completes the .qm file names, and each file is looked for in a
 * list of folders. One static list remembers what was installed, so that the next call can take it
 * out first. Installing needs the application object to exist.
 */
#include "app/translations.h"

#include "data/settingsfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace varnelo {

InterfaceLanguage chooseLanguage(const QString &setting, const QLocale &system)
{
    const QString value = setting.trimmed().toLower();
    if (value == QLatin1String("en"))
        return InterfaceLanguage::English;
    // With "auto", an en_GB system gives English, while a de_DE one falls through to Chinese.
    if (value == QLatin1String("auto") && system.language() == QLocale::English)
        return InterfaceLanguage::English;
    return InterfaceLanguage::Chinese;
}

InterfaceLanguage configuredLanguage(const SettingsFiles &settings)
{
    return chooseLanguage(settings.value(QStringLiteral("display/language")).toString(), QLocale::system());
}

QString languageCode(InterfaceLanguage language)
{
    return language == InterfaceLanguage::English ? QStringLiteral("en") : QStringLiteral("zh_CN");
}

QStringList translationFolders(const QString &applicationDir)
{
    const QDir dir(applicationDir);
    // For /usr/bin this gives /usr/share/varnelo/translations, then
    // /usr/bin/share/varnelo/translations.
    return {QDir::cleanPath(dir.filePath(QStringLiteral("../share/varnelo/translations"))),
            QDir::cleanPath(dir.filePath(QStringLiteral("share/varnelo/translations")))};
}

namespace {

// The translators installed by installTranslations(), removed by the next call.
QList<QPointer<QTranslator>> &installed()
{
    // The application object owns the translators and may delete them first; the QPointer then
    // turns null and the removal loop skips it.
    static QList<QPointer<QTranslator>> list;
    return list;
}

bool install(const QString &name, const QStringList &folders)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    for (const QString &folder : folders)
        if (translator->load(name, folder)) {
            QCoreApplication::installTranslator(translator);
            installed() << translator;
            return true;
        }
    delete translator;
    return false;
}

}  // namespace

bool installTranslations(InterfaceLanguage language)
{
    for (const QPointer<QTranslator> &t : std::as_const(installed()))
        if (t) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
    installed().clear();
    const QString code = languageCode(language);
    bool complete = install(QStringLiteral("qtbase_") + code, {QLibraryInfo::path(QLibraryInfo::TranslationsPath)});
    // install() stands left of && so that the program's file is still loaded when Qt's was
    // missing; swapped, the short circuit would skip it.
    if (language != InterfaceLanguage::Chinese)
        complete = install(QStringLiteral("varnelo_") + code, translationFolders(QCoreApplication::applicationDirPath()))
                   && complete;
    return complete;
}

}  // namespace varnelo
