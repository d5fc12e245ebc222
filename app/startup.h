#pragma once
class QApplication;

namespace varnelo {

// Names, fonts, quitting rules and the window factory of the client (also
// used by tests and benchmarks).
void initialiseApplication(QApplication &app);
// "宋体" and "Tahoma" mapped onto fonts that exist on Debian (CJK serif and sans).
void installFontSubstitutions();

}  // namespace varnelo
