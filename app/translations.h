#pragma once
// The interface's language. The program's texts are written in Chinese (the
// source texts of tr()); English comes from varnelo_en.qm. Chinese is the
// default: English only when [display] language in the settings is en, or is
// auto and the system's locale is English. Qt's own texts (standard buttons,
// file dialogs) follow from its qtbase_<language>.qm.
#include <QString>
#include <QStringList>

class QLocale;

namespace varnelo {

class SettingsFiles;

enum class InterfaceLanguage { Chinese, English };

// The language for a [display] language value ("" when the key is missing;
// a value other than en or auto counts as missing, Chinese) and the system locale.
InterfaceLanguage chooseLanguage(const QString &setting, const QLocale &system);
// The language of the settings files ([display] language) and the system locale.
InterfaceLanguage configuredLanguage(const SettingsFiles &settings);
QString languageCode(InterfaceLanguage language);  // "zh_CN", "en"

// The folders searched for the program's .qm files, in order, for a program
// in applicationDir: ../share/varnelo/translations (the installed layout, and
// the build folder's tests and benchmarks), then share/varnelo/translations
// below it (the build folder's own programs).
QStringList translationFolders(const QString &applicationDir);

// Installs Qt's and the program's translations for the language in place of
// those installed before (Chinese: Qt's only). False when a file is missing:
// the texts it would translate stay as they are.
bool installTranslations(InterfaceLanguage language);

}  // namespace varnelo
