#pragma once
#include "app/translations.h"

#include <QFont>

class QApplication;

namespace varnelo {

// Names, fonts, quitting rules and the window factory of the client (also
// used by tests and benchmarks).
void initialiseApplication(QApplication &app);
// "宋体" and "Tahoma" mapped onto fonts that exist on Debian: in Chinese a
// CJK serif (Song) face and a CJK sans face, as the windows mix them; in
// English both on the sans face, so that no window mixes serif and sans
// Latin letters.
void installFontSubstitutions(InterfaceLanguage language = configuredLanguage());
// The windows' own font ("Tahoma", 12 pixels), the application's font.
QFont interfaceFont();

}  // namespace varnelo
