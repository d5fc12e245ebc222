#pragma once
class QApplication;

namespace varnelo {

class SettingsFiles;

// Names, the settings, fonts, quitting rules and the window factory of the
// client (also used by tests and benchmarks). The client's settings files are
// read here, once.
void initialiseApplication(QApplication &app);
// Hands the settings to the parts that use them: the interface's language
// first (the display texts' defaults are in it), the display texts, the cost
// of new password hashes and the connection.
void applyClientSettings(const SettingsFiles &settings);
// "宋体" and "Tahoma" mapped onto fonts that exist on Debian (CJK serif and sans).
void installFontSubstitutions();

}  // namespace varnelo
