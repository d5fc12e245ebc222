#pragma once
#include "app/translations.h"

#include <QFont>

class QApplication;

namespace varnelo {

class SettingsFiles;

// Names, the settings, fonts, quitting rules and the window factory of the
// client (also used by tests and benchmarks). The client's settings files are
// read here, once.
// configFile (the command line's --config) replaces the usual settings files.
void initialiseApplication(QApplication &app, const QString &configFile = QString());
// Hands the settings to the parts that use them: the interface's language
// first (the display texts' defaults are in it), the display texts, the cost
// of new password hashes and the connection.
void applyClientSettings(const SettingsFiles &settings);
// "宋体" and "Tahoma" mapped onto fonts that exist on Debian: in Chinese a
// CJK serif (Song) face and a CJK sans face, as the windows mix them; in
// English both on the sans face, so that no window mixes serif and sans
// Latin letters.
void installFontSubstitutions(InterfaceLanguage language);
// The windows' own font ("Tahoma", 12 pixels), the application's font.
QFont interfaceFont();

}  // namespace varnelo
