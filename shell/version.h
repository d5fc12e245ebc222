#pragma once
// The program's version as the windows show it, from the one number of the
// project (QCoreApplication::applicationVersion(), set at start-up from
// CMake's project version).
#include <QString>

namespace varnelo {

enum class VersionForm {
    Release,   // "版本号：1.0.0" (the login window)
    FourParts  // "版本号：1.0.0.0" (the frames, the About box, the change of password)
};

QString versionLabel(VersionForm form);

}  // namespace varnelo
