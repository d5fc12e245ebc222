#pragma once
// The programs a suite starts as a site runs them, and what they printed:
// this test's executable again (a suite's child mode) or varnelo-admin,
// built beside the tests.
#include "data/databasesettings.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>

namespace vt {

// How a started program ended and what it printed.
struct ProgramRun {
    bool finished = false;  // ended by itself within the time, not by a signal
    int status = -1;        // its exit status when it finished; -1 otherwise
    QString out;
    QString err;
    QString all() const { return out + err; }
};

struct ProgramStart {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QByteArray input;          // written to its standard input, which is closed then
    int timeoutMs = 300000;    // -1: no limit of its own (CTest's time-out bounds it)
    std::function<void()> inChild;  // run in the child between fork and exec
};

// Starts the program, waits for its end (kills it when the time is up) and
// collects its standard output and error. A program that cannot be started
// comes back unfinished, with the reason as its error.
ProgramRun runProgram(const QString &program, const QStringList &arguments, const ProgramStart &start = {});

// The Python with openpyxl (Debian python3-openpyxl), which writes and reads
// workbooks as Excel does: Debian's, or the first python3 on the path that
// has it; "" when there is none.
QString pythonWithOpenpyxl();

// varnelo-admin beside the tests.
QString adminTool();

// varnelo-admin's option for the database: --sqlite PATH, or --postgres and
// a libpq connection string without the password.
QStringList adminDatabaseOption(const varnelo::DatabaseSettings &database);

// varnelo-admin on the database as the README has the office run it: the
// database by its option before the arguments, the server's password in
// PGPASSWORD (never on the command line).
ProgramRun runAdminOn(const varnelo::DatabaseSettings &database, const QStringList &arguments, ProgramStart start = {});

}  // namespace vt
