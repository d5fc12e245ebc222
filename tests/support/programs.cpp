/*
 * Runs other programs to their end and reports exit status and output. runProgram does the work;
 * the Python search and runAdminOn build on it, the latter adding the database option and
 * password.
 */
#include "support/programs.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

namespace vt {

ProgramRun runProgram(const QString &program, const QStringList &arguments, const ProgramStart &start)
{
    QProcess process;
    process.setProcessEnvironment(start.environment);
    // Has to be set before start(), which is when the child is created.
    if (start.inChild)
        process.setChildProcessModifier(start.inChild);
    process.start(program, arguments);
    ProgramRun run;
    if (!process.waitForStarted()) {
        run.err = QStringLiteral("cannot start %1: %2").arg(program, process.errorString());
        return run;
    }
    process.write(start.input);
    // The channel closes once the input is written, so a program that reads to the end of its
    // input can finish.
    process.closeWriteChannel();
    // False when the time runs out and also when a signal ended the program; status then stays -1.
    run.finished = process.waitForFinished(start.timeoutMs) && process.exitStatus() == QProcess::NormalExit;
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        // Waits for the killed process to be gone; what it printed until then is still collected
        // below.
        process.waitForFinished();
    }
    if (run.finished)
        run.status = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QString pythonWithOpenpyxl()
{
    for (const QString &candidate : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
        // The import itself is the test: status 0 means the module loaded. An absent interpreter
        // gives -1 and the next candidate is tried.
        const ProgramRun probe = runProgram(candidate, {QStringLiteral("-c"), QStringLiteral("import openpyxl")}, {.timeoutMs = 30000});
        if (probe.status == 0)
            return candidate;
    }
    return {};
}

QString adminTool()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../varnelo-admin"));
}

QStringList adminDatabaseOption(const varnelo::DatabaseSettings &database)
{
    if (database.driver == varnelo::Driver::Sqlite)
        return {QStringLiteral("--sqlite"), database.path};
    // The connection string is a single argument, blanks included, as no shell splits it.
    return {QStringLiteral("--postgres"), QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
                                              .arg(database.host)
                                              .arg(database.port)
                                              .arg(database.name, database.user)};
}

ProgramRun runAdminOn(const varnelo::DatabaseSettings &database, const QStringList &arguments, ProgramStart start)
{
    // start is a by-value copy, so the password does not enter the caller's environment object.
    if (database.driver == varnelo::Driver::Postgres)
        start.environment.insert(QStringLiteral("PGPASSWORD"), database.password);
    return runProgram(adminTool(), adminDatabaseOption(database) + arguments, start);
}

}  // namespace vt
