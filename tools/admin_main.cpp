// varnelo-admin: makes a database for the client (schema, demo data, a
// generated college for the benchmarks) and sets passwords. Prints one line
// per result; errors go to standard error as one line and a non-zero exit
// status. Never prints a password or a hash.
#include "data/connection.h"
#include "data/passwords.h"
#include "data/query.h"
#include "data/roles.h"
#include "data/schema.h"
#include "tools/database.h"
#include "tools/demodata.h"
#include "tools/generator.h"
#include "tools/options.h"
#include "tools/statements.h"
#include "tools/upgrade.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

using namespace varnelo;
using namespace varnelo::admin;

namespace {

// The exit status of `check` when there is neither a settings file nor a
// database at the default place.
constexpr int NothingThereYet = 3;

void printResult(const QString &line) { std::fprintf(stdout, "%s\n", line.toUtf8().constData()); }

void printError(const QString &line)
{
    const QString text = line.simplified();  // one line
    std::fprintf(stderr, "varnelo-admin: %s\n", text.toUtf8().constData());
}

// Where the settings point, without any secret.
QString describe(const DatabaseSettings &settings)
{
    switch (settings.driver) {
    case Driver::Sqlite: return QStringLiteral("SQLite %1").arg(settings.path);
    case Driver::Postgres:
        return QStringLiteral("PostgreSQL %1:%2/%3")
            .arg(settings.host)
            .arg(settings.port > 0 ? settings.port : 5432)
            .arg(settings.name);
    case Driver::SqlServer:
        return QStringLiteral("SQL Server %1\\%2/%3").arg(settings.host, settings.instance, settings.name);
    }
    return {};
}

// The hash cost of a --config file's [security] group (the interactive limits where it names none).
void applyHashCostFrom(const QString &file)
{
    passwords::setCost(passwords::costFrom(SettingsFiles({file})));
}

// Opens the database for a command that makes the schema: an SQLite file is
// made when missing; a database that holds any of the tables is refused
// unless --force, which drops them.
void prepareEmpty(const DatabaseSettings &settings, bool force)
{
    if (settings.driver == Driver::Sqlite)
        ensureSqliteFile(settings.path);
    connection().configure(settings);
    const QStringList present = existingTables();
    if (present.isEmpty())
        return;
    if (!force)
        throw DbError(QStringLiteral("%1 already holds %2; add --force to drop the tables first")
                          .arg(describe(settings), present.join(QStringLiteral(", "))));
    dropTables(present);
}

QString readPasswordLine(const QString &prompt)
{
    const bool tty = isatty(STDIN_FILENO);
    termios saved{};
    if (tty) {
        std::fprintf(stderr, "%s", prompt.toUtf8().constData());
        std::fflush(stderr);
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    const bool got = bool(std::getline(std::cin, line));
    if (tty) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::fprintf(stderr, "\n");
    }
    if (!got && line.empty())
        throw DbError(QStringLiteral("no password on standard input"));
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

// The role a command line names: "student", "teacher" or "manager" (its
// VOQ_Users code in any letter case).
const RoleTable &roleNamed(const QString &name)
{
    for (const RoleTable &role : kRoleTables)
        if (name.compare(QLatin1String(role.code), Qt::CaseInsensitive) == 0)
            return role;
    throw DbError(QStringLiteral("unknown role \"%1\" (student, teacher or manager)").arg(name));
}

int setPassword(const DatabaseSettings &settings, const QStringList &args)
{
    if (args.size() != 2)
        throw DbError(QStringLiteral("usage: varnelo-admin passwd student|teacher|manager ACCOUNT"));
    const RoleTable &role = roleNamed(args.at(0));
    const QString roleName = QString::fromLatin1(role.code).toLower();
    const QString account = args.at(1);

    const QString password = readPasswordLine(QStringLiteral("New password for %1 %2: ").arg(roleName, account));
    if (password.isEmpty())
        throw DbError(QStringLiteral("the password is empty; nothing changed"));
    for (const QChar c : password)
        if (c.isSpace())
            throw DbError(QStringLiteral("a password may not contain blanks; nothing changed"));

    connection().configure(settings);
    Query update;
    update.setSql(statements::SetPassword.arg(QLatin1String(role.table), QLatin1String(role.password),
                                              QLatin1String(role.number)));
    update.bind(QStringLiteral("password"), passwords::hash(password));
    update.bind(QStringLiteral("account"), account);
    if (update.execute() == 0)
        throw DbError(QStringLiteral("no %1 with account number %2; nothing changed").arg(roleName, account));
    printResult(QStringLiteral("Password of %1 %2 set.").arg(roleName, account));
    return 0;
}

// Exit status 0 when the database holds the eight tables; names the missing
// ones. With the client's own settings: status 3 when there are none and no
// database file at the default place yet (./run then makes the demo database).
int checkTables(const DatabaseSettings &settings, bool clientSettings)
{
    if (clientSettings && existingSettingsFiles().isEmpty() && !QFileInfo::exists(settings.path)) {
        printError(QStringLiteral("no settings file (%1) and no database at %2 yet")
                       .arg(settingsFileLocations().value(0), settings.path));
        return NothingThereYet;
    }
    connection().configure(settings);
    const QStringList present = existingTables();
    if (present.size() == tableNames().size()) {
        printResult(QStringLiteral("%1 holds the eight tables.").arg(describe(settings)));
        return 0;
    }
    QStringList missing;
    for (const QString &table : tableNames())
        if (!present.contains(table))
            missing << table;
    printError(QStringLiteral("%1 lacks %2").arg(describe(settings), missing.join(QStringLiteral(", "))));
    return 1;
}

int upgrade(const DatabaseSettings &settings)
{
    connection().configure(settings);
    const UpgradeSummary summary = upgradeDatabase();
    QString line = QStringLiteral("Upgraded %1: widened %2 password columns, converted %3 clear-text passwords to hashes "
                                  "(students %4, teachers %5, administrators %6).")
                       .arg(describe(settings))
                       .arg(summary.widenedColumns)
                       .arg(summary.convertedTotal())
                       .arg(summary.converted[0])
                       .arg(summary.converted[1])
                       .arg(summary.converted[2]);
    if (summary.leftEmpty > 0)
        line += QStringLiteral(" %1 empty passwords left as they are (they log nobody in).").arg(summary.leftEmpty);
    if (summary.addedLoginFailures)
        line += QStringLiteral(" Added the table VOQ_LoginFailures.");
    printResult(line);
    return 0;
}

int run(const Options &options)
{
    const DatabaseSettings settings = options.database ? *options.database : readDatabaseSettings();
    if (!options.configFile.isEmpty())
        applyHashCostFrom(options.configFile);
    QElapsedTimer clock;
    clock.start();

    if (options.command == QLatin1String("create")) {
        prepareEmpty(settings, options.force);
        createSchema();
        printResult(QStringLiteral("Created the tables in %1.").arg(describe(settings)));
        return 0;
    }
    if (options.command == QLatin1String("demo")) {
        prepareEmpty(settings, options.force);
        createSchema();
        loadDemoData();
        endBulkLoad();
        printResult(QStringLiteral("Demo database ready in %1 (demo accounts: see README.md).").arg(describe(settings)));
        return 0;
    }
    if (options.command == QLatin1String("generate")) {
        prepareEmpty(settings, options.force);
        const GeneratorSummary summary = generateDatabase({options.students, options.seed});
        printResult(
            QStringLiteral("Generated %1 students, %2 teachers, %3 courses, %4 offerings, %5 enrolment rows in %6 (%7 s).")
                .arg(summary.students)
                .arg(summary.teachers)
                .arg(summary.courses)
                .arg(summary.offerings)
                .arg(summary.enrolments)
                .arg(describe(settings))
                .arg(clock.elapsed() / 1000.0, 0, 'f', 1));
        return 0;
    }
    if (options.command == QLatin1String("passwd"))
        return setPassword(settings, options.arguments);
    if (options.command == QLatin1String("check"))
        return checkTables(settings, !options.database);
    if (options.command == QLatin1String("upgrade"))
        return upgrade(settings);
    throw DbError(QStringLiteral("unknown command \"%1\" (see --help)").arg(options.command));
}

// Qt's own diagnostics (driver warnings and the like) would break the
// one-line output; only fatal ones get through.
void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg)
        printError(message);
}

}  // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(quietMessages);
    QCoreApplication app(argc, argv);
    // The client's names: its settings file and data folder.
    QCoreApplication::setOrganizationName(QStringLiteral("Varnelo"));
    QCoreApplication::setApplicationName(QStringLiteral("varnelo"));
    try {
        const Options options = parseOptions(app.arguments().mid(1));
        if (options.help) {
            std::fprintf(stdout, "%s", usage().toUtf8().constData());
            return 0;
        }
        if (options.command.isEmpty()) {
            printError(QStringLiteral("no command given (create, demo, generate, passwd, check, upgrade; see --help)"));
            return 2;
        }
        if (options.command != QLatin1String("passwd") && !options.arguments.isEmpty()) {
            printError(QStringLiteral("unexpected argument \"%1\"").arg(options.arguments.first()));
            return 2;
        }
        const int status = run(options);
        connection().close();
        return status;
    } catch (const DbError &error) {
        printError(error.message());
        connection().close();
        return 1;
    }
}
