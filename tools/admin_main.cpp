// varnelo-admin: makes a database for the client (schema, demo data, a
// generated college for the benchmarks) and sets passwords. Prints one line
// per result; errors go to standard error as one line and a non-zero exit
// status. Never prints a password or a hash.
#include "data/connection.h"
#include "data/logging.h"
#include "data/passwords.h"
#include "data/personalaccounts.h"
#include "data/transaction.h"
#include "data/query.h"
#include "data/roles.h"
#include "data/schema.h"
#include "tools/accounts.h"
#include "tools/database.h"
#include "tools/demodata.h"
#include "tools/generator.h"
#include "tools/import.h"
#include "tools/options.h"
#include "tools/registration.h"
#include "tools/seats.h"
#include "tools/statements.h"
#include "tools/terminal.h"
#include "tools/upgrade.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>
#include <optional>

using namespace varnelo;
using namespace varnelo::admin;

namespace {

// Exit statuses.
enum ExitStatus : int {
    Done = 0,
    Failed = 1,        // the command failed, or `check` found tables missing
    WrongUsage = 2,    // the command line cannot be run as it stands
    NoConnection = 3,  // the database cannot be reached or opened
    // `check` with the client's own settings: there is no settings file and
    // no database at the default place yet (./run then makes the demo database).
    NothingThereYet = 4,
};

void printResult(const QString &line) { std::fprintf(stdout, "%s\n", line.toUtf8().constData()); }

void printError(const QString &line)
{
    const QString text = line.simplified();  // one line
    std::fprintf(stderr, "varnelo-admin: %s\n", text.toUtf8().constData());
}

// The hash cost of a --config file's [security] group (the interactive limits where it names none).
void applyHashCostFrom(const QString &file)
{
    passwords::setCost(passwords::costFrom(SettingsFiles({file})));
}

// --password-stdin: the database password is the first line of standard
// input, so that it never stands on the command line (where `ps` shows it).
void readDatabasePassword(DatabaseSettings &settings)
{
    if (settings.driver == Driver::Sqlite)
        throw UsageError(QStringLiteral("--password-stdin: an SQLite database has no password"));
    settings.password = readSecretLine(QStringLiteral("Password of the database: "));
}

// The tables that a command making the schema replaces: none in an empty
// database. A database that holds any of the tables is refused unless
// --force; on a terminal a database that holds rows is dropped only after a
// "yes". Empty when the answer was no.
std::optional<QStringList> tablesToReplace(const DatabaseSettings &settings, bool force)
{
    const QStringList present = existingTables();
    if (present.isEmpty())
        return present;
    if (!force)
        throw DbError(QStringLiteral("%1 already holds %2; add --force to drop the tables first")
                          .arg(describeDatabase(settings), present.join(QStringLiteral(", "))));
    if (standardInputIsTerminal()) {
        const qint64 rows = rowsIn(present);
        if (rows > 0
            && !askYesNo(QStringLiteral("%1 holds %2 rows. Drop its tables and make it anew?").arg(describeDatabase(settings)).arg(rows)))
            return std::nullopt;
    }
    return present;
}

// create, demo and generate: the schema (and rows) made in one transaction
// that first drops the tables replaced. An SQLite file is made when missing.
int makeSchema(const DatabaseSettings &settings, const Options &options)
{
    if (settings.driver == Driver::Sqlite)
        ensureSqliteFile(settings.path);
    connectTo(settings);
    const std::optional<QStringList> replacing = tablesToReplace(settings, options.force);
    if (!replacing) {
        printError(QStringLiteral("nothing changed"));
        return Failed;
    }
    QElapsedTimer clock;
    clock.start();
    if (options.command == QLatin1String("create")) {
        makeDatabase(*replacing, [] { createSchema(); });
        printResult(QStringLiteral("Created the tables in %1.").arg(describeDatabase(settings)));
    } else if (options.command == QLatin1String("demo")) {
        makeDemoDatabase(*replacing);
        printResult(QStringLiteral("Demo database ready in %1 (demo accounts: see README.md).").arg(describeDatabase(settings)));
    } else {
        const GeneratorSummary summary = generateDatabase({options.students, options.seed}, *replacing);
        printResult(
            QStringLiteral("Generated %1 students, %2 teachers, %3 courses, %4 offerings, %5 enrolment rows in %6 (%7 s).")
                .arg(summary.students)
                .arg(summary.teachers)
                .arg(summary.courses)
                .arg(summary.offerings)
                .arg(summary.enrolments)
                .arg(describeDatabase(settings))
                .arg(clock.elapsed() / 1000.0, 0, 'f', 1));
    }
    return Done;
}

// The role a command line names: "student", "teacher" or "manager" (its
// VOQ_Users code in any letter case).
const RoleTable &roleNamed(const QString &name)
{
    for (const RoleTable &role : kRoleTables)
        if (name.compare(QLatin1String(role.code), Qt::CaseInsensitive) == 0)
            return role;
    throw UsageError(QStringLiteral("unknown role \"%1\" (student, teacher or manager)").arg(name));
}

int setPassword(const DatabaseSettings &settings, const QStringList &args)
{
    const RoleTable &role = roleNamed(args.at(0));
    const QString roleName = QString::fromLatin1(role.code).toLower();
    const QString account = args.at(1);

    const QString password = readSecretLine(QStringLiteral("New password for %1 %2: ").arg(roleName, account));
    if (password.isEmpty())
        throw DbError(QStringLiteral("the password is empty; nothing changed"));
    for (const QChar c : password)
        if (c.isSpace())
            throw DbError(QStringLiteral("a password may not contain blanks; nothing changed"));

    connectTo(settings);
    Query update;
    update.setSql(kSetPassword.arg(QLatin1String(role.table), QLatin1String(role.password),
                                              QLatin1String(role.number)));
    update.bind(QStringLiteral("password"), passwords::hash(password));
    update.bind(QStringLiteral("account"), account);
    Transaction transaction(connection().database());
    if (update.execute() == 0)
        throw DbError(QStringLiteral("no %1 with account number %2; nothing changed").arg(roleName, account));
    // With personal database accounts the person logs in with the database password.
    const bool personal = settings.driver == Driver::Postgres && hasPersonalRole(role.role, account);
    if (personal)
        setRolePassword(personRoleName(role.role, account), password);
    transaction.commit();
    printResult(personal ? QStringLiteral("Password of %1 %2 set (and of the database role %3).")
                               .arg(roleName, account, personRoleName(role.role, account))
                         : QStringLiteral("Password of %1 %2 set.").arg(roleName, account));
    return Done;
}

// Done when the database holds every table of the schema; Failed naming the missing
// ones; NoConnection (thrown) when it cannot be reached. With the client's
// own settings (their files given): NothingThereYet when there are none and
// no database file at the default place yet.
int checkTables(const DatabaseSettings &settings, const SettingsFiles *clientFiles)
{
    if (clientFiles && clientFiles->files().isEmpty() && !QFileInfo::exists(settings.path)) {
        printError(QStringLiteral("no settings file (%1) and no database at %2 yet")
                       .arg(settingsFileLocations().value(0), settings.path));
        return NothingThereYet;
    }
    connectTo(settings);
    const QStringList present = existingTables();
    if (present.size() == tableNames().size()) {
        printResult(QStringLiteral("%1 holds every table of the schema.").arg(describeDatabase(settings)));
        return Done;
    }
    QStringList missing;
    for (const QString &table : tableNames())
        if (!present.contains(table))
            missing << table;
    printError(QStringLiteral("%1 lacks %2").arg(describeDatabase(settings), missing.join(QStringLiteral(", "))));
    return Failed;
}

int upgrade(const DatabaseSettings &settings)
{
    connectTo(settings);
    const UpgradeSummary summary = upgradeDatabase();
    if (!summary.breaches.isEmpty()) {
        for (const ConstraintBreach &breach : summary.breaches)
            printResult(breach.describe());
        printError(QStringLiteral("%1 values break the constraints of the current schema (listed above); nothing changed. "
                                  "Correct them and run upgrade again.")
                       .arg(summary.breaches.size()));
        return Failed;
    }
    QString line = QStringLiteral("Upgraded %1: widened %2 password columns, converted %3 clear-text passwords to hashes "
                                  "(students %4, teachers %5, administrators %6), added %7 constraints.")
                       .arg(describeDatabase(settings))
                       .arg(summary.widenedColumns)
                       .arg(summary.convertedTotal())
                       .arg(summary.converted[0])
                       .arg(summary.converted[1])
                       .arg(summary.converted[2])
                       .arg(summary.addedConstraints);
    if (summary.leftEmpty > 0)
        line += QStringLiteral(" %1 empty passwords left as they are (they log nobody in).").arg(summary.leftEmpty);
    if (summary.reshapedLoginFailures)
        line += QStringLiteral(" Made the table VOQ_LoginFailures again, per account and desk (its counts of failed logins "
                               "cleared).");
    for (const QString &table : summary.addedTables)
        line += QStringLiteral(" Added the table %1.").arg(table);
    if (summary.managerPermissionsReplaced)
        line += QStringLiteral(" The administrators' permission string %1 is now %2 "
                               "(教师管理 > 用户管理 opens their change of password).")
                    .arg(QLatin1String(FormerManagerPermissions), QLatin1String(ManagerPermissions));
    line += QStringLiteral(" Made the schema's %1 triggers anew.").arg(summary.triggers);
    if (!summary.functions.isEmpty())
        line += QStringLiteral(" Made the functions %1 anew.").arg(summary.functions.join(QStringLiteral(", ")));
    if (summary.renewedAccessRules)
        line += QStringLiteral(" Renewed the rules of the personal accounts.");
    printResult(line);
    return Done;
}

int makeAccounts(const DatabaseSettings &settings, const Options &options)
{
    if (settings.driver != Driver::Postgres)
        throw UsageError(QStringLiteral("accounts: personal accounts need a PostgreSQL database"));
    connectTo(settings);
    const AccountsSummary summary = makePersonalAccounts(options.passwordsFile);
    for (const QString &line : summary.skipped)
        printError(line);
    // The people log in to the server itself: only its own wait slows guessing.
    const std::optional<int> loginDelayMs = serverLoginDelayMs();
    if (loginDelayMs.value_or(0) > 0)
        printResult(loginDelayReport(loginDelayMs));
    else
        printError(loginDelayReport(loginDelayMs));
    QString line = QStringLiteral("Personal accounts in %1: created %2, changed %3, removed %4 roles.")
                       .arg(describeDatabase(settings))
                       .arg(summary.created)
                       .arg(summary.changed)
                       .arg(summary.removed);
    if (summary.handedOut > 0)
        line += QStringLiteral(" Initial passwords of %1 new roles are in %2 (readable by you only): hand them out, then delete it.")
                    .arg(summary.handedOut)
                    .arg(options.passwordsFile);
    printResult(line);
    return Done;
}

// Failed when rows were refused or the file cannot be imported: nothing written.
int importFile(const DatabaseSettings &settings, const Options &options)
{
    PeopleImportRequest request;
    request.role = importedRole(options.arguments.at(0));
    request.file = options.arguments.at(1);
    request.dryRun = options.dryRun;
    if (options.passwordsFileGiven)
        request.passwordsFile = options.passwordsFile;
    connectTo(settings);
    const PeopleImportResult result = importPeople(request);
    for (const QString &line : result.lines)
        printResult(line);
    if (result.refused) {
        printError(QStringLiteral("rows refused (listed above); nothing changed"));
        return Failed;
    }
    return Done;
}

int run(const Options &options)
{
    // The client's own files, read once: the database when no option names
    // one, and the hash cost unless --config gives it.
    const SettingsFiles clientFiles = SettingsFiles::client();
    DatabaseSettings settings = options.database ? *options.database : readDatabaseSettings(clientFiles);
    if (options.passwordFromStdin)
        readDatabasePassword(settings);
    if (options.configFile.isEmpty())
        passwords::setCost(passwords::costFrom(clientFiles));
    else
        applyHashCostFrom(options.configFile);

    const QString &command = options.command;
    if (command == QLatin1String("create") || command == QLatin1String("demo") || command == QLatin1String("generate"))
        return makeSchema(settings, options);
    if (command == QLatin1String("passwd"))
        return setPassword(settings, options.arguments);
    if (command == QLatin1String("check"))
        return checkTables(settings, options.database ? nullptr : &clientFiles);
    if (command == QLatin1String("accounts"))
        return makeAccounts(settings, options);
    if (command == QLatin1String("import"))
        return importFile(settings, options);
    if (command == QLatin1String("seats") || command == QLatin1String("registration")) {
        const QStringList lines = command == QLatin1String("seats") ? seatLimits(settings, options.arguments)
                                                                    : registrationPeriods(settings, options.arguments, options.period);
        for (const QString &line : lines)
            printResult(line);
        return Done;
    }
    return upgrade(settings);  // parseOptions knows no other command
}

// Qt's own diagnostics (driver warnings and the like) would break the
// one-line output; only fatal ones get through. The program's own log
// categories (data/logging.h) go to standard error as in the client, but
// this tool switches their warnings off by default: each says again what
// the tool's one error line already says (a connection refused, a file
// that cannot be used). QT_LOGGING_RULES switches them on
// ("varnelo.*=true", or "varnelo.db.warning=true"), as it does info and debug.
void quietMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (isProgramLogCategory(context.category))
        std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, message).toUtf8().constData());
    else if (type == QtFatalMsg)
        printError(message);
}

}  // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(quietMessages);
    QLoggingCategory::setFilterRules(QStringLiteral("varnelo.*.warning=false"));
    QCoreApplication app(argc, argv);
    // The client's names: its settings file and data folder.
    QCoreApplication::setOrganizationName(QStringLiteral("Varnelo"));
    QCoreApplication::setApplicationName(QStringLiteral("varnelo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VARNELO_VERSION));
    int status = Failed;
    try {
        const Options options = parseOptions(app.arguments().mid(1));
        if (options.help) {
            std::fprintf(stdout, "%s", usage().toUtf8().constData());
            return Done;
        }
        if (options.version) {
            std::fprintf(stdout, "varnelo-admin %s\n", qPrintable(QCoreApplication::applicationVersion()));
            return Done;
        }
        status = run(options);
    } catch (const UsageError &error) {
        printError(error.message());
        status = WrongUsage;
    } catch (const CannotConnect &error) {
        printError(error.message());
        status = NoConnection;
    } catch (const DbError &error) {
        printError(error.message());
        status = Failed;
    }
    connection().close();
    return status;
}
