#pragma once
// Values the client keeps for the user between runs, in the user's settings
// file (the first of settingsFileLocations()), such as the folder of the last
// export. They change while the program runs, so each is read where it is
// used, from that file alone.
#include <QString>

namespace varnelo {

// "" when the user's file does not hold it.
QString userValue(const QString &group, const QString &key);
// Writing changes that one line (or adds it and its [group]) and leaves the
// rest of the file as it is, comments included; false when the file cannot
// be written.
bool setUserValue(const QString &group, const QString &key, const QString &value);

}  // namespace varnelo
