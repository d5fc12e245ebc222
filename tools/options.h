#pragma once
// Command line of varnelo-admin: which database, which command.
#include "data/dberror.h"
#include "data/databasesettings.h"

#include <QStringList>
#include <optional>

namespace varnelo::admin {

// A command line that cannot be run as it stands: a one-line message and exit
// status 2.
class UsageError : public DbError {
public:
    using DbError::DbError;
};

// registration: the period asked for, as given (read by the command itself).
struct PeriodOptions {
    std::optional<QString> from;   // --from TIME
    std::optional<QString> until;  // --until TIME
    bool closed = false;           // --closed
    bool given() const { return from || until || closed; }
};

struct Options {
    std::optional<DatabaseSettings> database;  // empty: the client's own settings
    QString configFile;                        // --config FILE, when given
    bool passwordFromStdin = false;            // --password-stdin: the database password is the first input line
    bool force = false;
    QString command;
    QStringList arguments;  // the command's own arguments
    PeriodOptions period;
    int students = 60000;
    quint64 seed = 1;
    // accounts: where the initial passwords of new roles are listed.
    QString passwordsFile = QStringLiteral("varnelo-initial-passwords.csv");
    bool passwordsFileGiven = false;  // --passwords-file was given
    bool dryRun = false;              // import: check and count, write nothing
    bool help = false;
    bool version = false;  // --version: print the version and stop
};

// Throws UsageError on a malformed command line, DbError on a settings file
// that cannot be used.
Options parseOptions(const QStringList &args);

QString usage();

}  // namespace varnelo::admin
