#pragma once
// Values the client keeps for the user between runs, such as the folder of
// the last export: the program's own state, in a file of its own,
// $XDG_STATE_HOME/Varnelo/state.ini (~/.local/state/Varnelo/state.ini when
// XDG_STATE_HOME is unset, empty or not an absolute path). The settings
// files are the site's and are only read. The values change while the
// program runs, so each is read where it is used.
#include <QString>

namespace varnelo {

// The state file's place.
QString userStateFile();

// The value of "group/key" in the state file. Older versions kept these
// values in the user's settings file: a value the state file does not hold
// yet is read from there (it is never written there again).
// "" when neither holds it.
QString userValue(const QString &group, const QString &key);
// Writes the value to the state file (made with its folder when missing);
// false when it cannot be written (logged, varnelo.settings).
bool setUserValue(const QString &group, const QString &key, const QString &value);

}  // namespace varnelo
