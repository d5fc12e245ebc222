#pragma once
// Command line of varnelo-admin: which database, which command.
#include "data/settings.h"

#include <QStringList>
#include <optional>

namespace varnelo::admin {

struct Options {
    std::optional<DatabaseSettings> database;  // empty: the client's own settings
    QString configFile;                        // --config FILE, when given
    bool force = false;
    QString command;
    QStringList arguments;  // the command's own arguments
    int students = 60000;
    quint64 seed = 1;
    bool help = false;
};

// Throws DbError with a one-line message on a malformed command line.
Options parseOptions(const QStringList &args);

QString usage();

}  // namespace varnelo::admin
