#pragma once
// The client's command line, read before the application object exists so
// that --help and --version answer without a display.
#include <QString>
#include <optional>

namespace varnelo {

struct ClientOptions {
    QString configFile;  // --config FILE: this settings file instead of the usual ones
};

// The options of argv; on --help or --version, or on a command line that
// cannot be run, the exit status to end with after what was printed.
struct ClientCommandLine {
    ClientOptions options;
    std::optional<int> exitStatus;
};

ClientCommandLine readClientCommandLine(int argc, char **argv);

}  // namespace varnelo
