#pragma once
// The interface's language. The program's texts are written in Chinese (the
// source texts of tr()); English comes from varnelo_en.qm. The language is
// [display] language in the settings (zh_CN or en), else the system's: a
// Chinese locale, or none at all (C/POSIX), keeps the Chinese texts, any
// other locale gets English. Qt's own texts (standard buttons, file dialogs)
// follow from its qtbase_<language>.qm.
#include <QString>
#include <QStringList>

class QLocale;

namespace varnelo {

class SettingsFiles;

enum class InterfaceLanguage { Chinese, English };

// The language for a [display] language value ("" when the key is missing;
// a value other than zh_CN, zh or en counts as missing) and the system locale.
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
