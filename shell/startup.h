#pragma once
class QApplication;

namespace varnelo {

// Names, fonts and quitting rules of the client (also used by tests).
void initialiseApplication(QApplication &app);
// "宋体" and "Tahoma" mapped onto fonts that exist on Debian (CJK serif and sans).
void installFontSubstitutions();

}  // namespace varnelo
