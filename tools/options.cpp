/*
 * Turns the words of the command line into a checked Options value. parseOptions() lets
 * QCommandLineParser split the words, settles which database is meant, copies the remaining
 * options and takes the first free word as the command. checkCommand() comes last, because it
 * judges the command, its arguments and some of the options together. A wrong command line leaves
 * as a UsageError whose message names the offending word or shows the right form. The help text
 * stands apart from the parser and is kept in step by hand.
 */
#include "tools/options.h"

#include "data/connectionstrings.h"
#include "data/dberror.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QMap>

namespace varnelo::admin {

// toInt() clears ok for an empty value, for "12abc" and for a number too large for an int such as
// 3000000000; "0" and "-5" convert but fail the second test. The option's name serves only the
// message.
static int positiveNumber(const QString &option, const QString &value)
{
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!ok || number <= 0)
        throw UsageError(QStringLiteral("%1 needs a positive whole number, not \"%2\"").arg(option, value));
    return number;
}

// The path is made absolute at once, against the current folder, so a later change of folder
// cannot make it mean another file. The file need not exist for this.
static DatabaseSettings sqliteSettings(const QString &path)
{
    DatabaseSettings settings;
    settings.driver = Driver::Sqlite;
    settings.path = QFileInfo(path).absoluteFilePath();
    return settings;
}

// isFile() is false for a folder as well as for a missing path, so both end in the same message.
// The list passed on holds this one file only.
static DatabaseSettings settingsFromFile(const QString &file)
{
    if (!QFileInfo(file).isFile())
        throw UsageError(QStringLiteral("settings file %1 not found").arg(file));
    return readDatabaseSettings(SettingsFiles({file}));
}

// A connection string that cannot be read is a fault of the command line, not of the database, so
// the DbError is turned into a UsageError that names the option.
static DatabaseSettings postgresSettings(const QString &conninfo)
{
    try {
        return postgresSettingsFromConninfo(conninfo);
    } catch (const DbError &error) {
        throw UsageError(QStringLiteral("--postgres: %1").arg(error.message()));
    }
}

// The commands and how many arguments of their own each takes.
static int argumentsOf(const QString &command)
{
    // For seats and registration the number is an upper limit, since both may come without an
    // argument; checkCommand() holds passwd and import to exactly two.
    static const QMap<QString, int> commands = {
        {QStringLiteral("create"), 0}, {QStringLiteral("demo"), 0},  {QStringLiteral("generate"), 0},
        {QStringLiteral("passwd"), 2}, {QStringLiteral("check"), 0}, {QStringLiteral("upgrade"), 0},
        {QStringLiteral("accounts"), 0}, {QStringLiteral("import"), 2},    {QStringLiteral("seats"), 1},
        {QStringLiteral("registration"), 1}};
    // The iterator tells an unknown command from one that takes no arguments; a plain value()
    // lookup would give 0 for both.
    const auto known = commands.constFind(command);
    if (known == commands.constEnd())
        throw UsageError(QStringLiteral("unknown command \"%1\" (see --help)").arg(command));
    return *known;
}

// Works from the general to the particular: a command must be there, must be known, must have
// fitting arguments, and must own the options that belong to one command alone. The first rule
// broken decides the message.
static void checkCommand(const Options &options)
{
    // The names in this message are written out by hand: a new command has to be added here, in
    // argumentsOf() and in usage().
    if (options.command.isEmpty())
        throw UsageError(QStringLiteral(
            "no command given (create, demo, generate, passwd, check, upgrade, accounts, import, seats, registration; see --help)"));
    const int wanted = argumentsOf(options.command);
    // Tested before the general limit below, so that both "passwd student" and "passwd student 1
    // 2" are answered with the whole form and not just with the surplus word.
    if (options.command == QLatin1String("passwd") && options.arguments.size() != wanted)
        throw UsageError(QStringLiteral("usage: varnelo-admin passwd student|teacher|manager ACCOUNT"));
    if (options.command == QLatin1String("import") && options.arguments.size() != wanted)
        throw UsageError(QStringLiteral("usage: varnelo-admin import students|teachers FILE [--dry-run] [--passwords-file OUT]"));
    // Refused and not ignored: someone who types "demo --dry-run" expects that nothing will be
    // written.
    if (options.dryRun && options.command != QLatin1String("import"))
        throw UsageError(QStringLiteral("--dry-run belongs to import"));
    // Positions count from 0, so the element at wanted is the first surplus one: "seats enforce
    // now" has a limit of 1 and two arguments, and the message names "now".
    if (options.arguments.size() > wanted)
        throw UsageError(QStringLiteral("unexpected argument \"%1\"").arg(options.arguments.at(wanted)));
    if (options.period.given() && options.command != QLatin1String("registration"))
        throw UsageError(QStringLiteral("--from, --until and --closed are options of registration only (see --help)"));
}

namespace {

// The options as QCommandLineParser knows them; each takes "--name value"
// and "--name=value" alike.
struct Parser {
    QCommandLineParser parser;
    // An ordinary option, as is version: the parser merely records that it was given, and
    // parseOptions() passes that on as a flag.
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}};
    QCommandLineOption version{QStringLiteral("version")};
    // The third argument, the name of the value, is what makes an option take one; options
    // declared without it are plain switches. The description stays empty because usage() holds
    // the help text.
    QCommandLineOption sqlite{QStringLiteral("sqlite"), QString(), QStringLiteral("PATH")};
    QCommandLineOption postgres{QStringLiteral("postgres"), QString(), QStringLiteral("CONNINFO")};
    QCommandLineOption config{QStringLiteral("config"), QString(), QStringLiteral("FILE")};
    QCommandLineOption passwordStdin{QStringLiteral("password-stdin")};
    QCommandLineOption passwordsFile{QStringLiteral("passwords-file"), QString(), QStringLiteral("FILE")};
    QCommandLineOption force{QStringLiteral("force")};
    QCommandLineOption dryRun{QStringLiteral("dry-run")};
    QCommandLineOption students{QStringLiteral("students"), QString(), QStringLiteral("N")};
    QCommandLineOption seed{QStringLiteral("seed"), QString(), QStringLiteral("S")};
    QCommandLineOption from{QStringLiteral("from"), QString(), QStringLiteral("TIME")};
    QCommandLineOption until{QStringLiteral("until"), QString(), QStringLiteral("TIME")};
    QCommandLineOption closed{QStringLiteral("closed")};

    Parser()
    {
        // Single-dash words are not bundles of letters: "-h" is help, and a
        // word such as "-x" is an unknown option, not -x's letters.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        // Declaring an option above is not enough: the parser recognises only those listed here
        // and reports the others as unknown.
        parser.addOptions({help, version, sqlite, postgres, config, passwordStdin, passwordsFile, force, dryRun,
                           students, seed, from, until, closed});
    }

    // The last value given, for an option given more than once.
    QString value(const QCommandLineOption &option) const { return parser.values(option).constLast(); }
};

// QCommandLineParser's own complaint, in this tool's words where it has them.
[[noreturn]] void refuseCommandLine(const QCommandLineParser &parser, const QStringList &args)
{
    // Unknown options are looked at first, and only the first of them is named.
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        const QString name = unknown.constFirst();
        // The parser hands the name back without its dashes, so they are put back by length: "x"
        // is shown as "-x" and "sede" as "--sede".
        throw UsageError(QStringLiteral("unknown option %1%2 (see --help)")
                             .arg(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), name));
    }
    // A missing value is recognised by the parser's text, which quotes the option as typed: with
    // "--sqlite" as the last word it contains '--sqlite'. For "--force=1" the text quotes
    // '--force', which is not the word that was typed, so the parser's own text is used below.
    for (const QString &arg : args)
        if (parser.errorText().contains(QLatin1Char('\'') + arg + QLatin1Char('\'')))
            throw UsageError(QStringLiteral("%1 needs a value").arg(arg));
    throw UsageError(parser.errorText());
}

}  // namespace

Options parseOptions(const QStringList &args)
{
    // parse() is used below, and not process(), because process() would print the error and end
    // the program itself, while parse() returns false and leaves the wording to
    // refuseCommandLine().
    Parser p;
    // QCommandLineParser takes the program's name first.
    if (!p.parser.parse(QStringList{QStringLiteral("varnelo-admin")} + args))
        refuseCommandLine(p.parser, args);

    Options options;
    options.help = p.parser.isSet(p.help);
    options.version = p.parser.isSet(p.version);
    const bool sqlite = p.parser.isSet(p.sqlite), postgres = p.parser.isSet(p.postgres),
               config = p.parser.isSet(p.config);
    // The sum catches two different options, the sizes catch one given twice: "--sqlite a --sqlite
    // b" adds up to 1 but has two values. Other options may be repeated and the last value wins,
    // so "--seed 1 --seed 2" means 2.
    if (int(sqlite) + int(postgres) + int(config) > 1 || p.parser.values(p.sqlite).size() > 1
        || p.parser.values(p.postgres).size() > 1 || p.parser.values(p.config).size() > 1)
        throw UsageError(QStringLiteral("give at most one of --sqlite, --postgres and --config"));
    // At most one of the three branches runs after the check above; with none, options.database
    // stays as Options sets it up. Each p.value() call needs its isSet() test first, since it
    // takes the last element of a list that is empty when the option was not given.
    if (sqlite)
        options.database = sqliteSettings(p.value(p.sqlite));
    if (postgres)
        options.database = postgresSettings(p.value(p.postgres));
    if (config) {
        options.configFile = p.value(p.config);
        options.database = settingsFromFile(options.configFile);
    }
    options.passwordFromStdin = p.parser.isSet(p.passwordStdin);
    options.force = p.parser.isSet(p.force);
    options.dryRun = p.parser.isSet(p.dryRun);
    // The flag lets a caller tell a file named on the command line from whatever passwordsFile
    // holds otherwise.
    options.passwordsFileGiven = p.parser.isSet(p.passwordsFile);
    if (options.passwordsFileGiven)
        options.passwordsFile = p.value(p.passwordsFile);
    if (p.parser.isSet(p.students)) {
        options.students = positiveNumber(QStringLiteral("--students"), p.value(p.students));
        // The limit itself is allowed: 1000000 passes and 1000001 is refused. Without the option
        // the count that Options starts with stays.
        if (options.students > 1000000)
            throw UsageError(QStringLiteral("--students: at most 1000000"));
    }
    if (p.parser.isSet(p.seed)) {
        bool ok = false;
        const QString seed = p.value(p.seed);
        // Unlike the number of students, a seed of 0 is accepted. Text, an empty value or a number
        // beyond 64 bits such as 18446744073709551616 clears ok.
        options.seed = seed.toULongLong(&ok);
        if (!ok)
            throw UsageError(QStringLiteral("--seed needs a whole number, not \"%1\"").arg(seed));
    }
    // Both times are handed on as typed; their form is not checked in this function.
    if (p.parser.isSet(p.from))
        options.period.from = p.value(p.from);
    if (p.parser.isSet(p.until))
        options.period.until = p.value(p.until);
    options.period.closed = p.parser.isSet(p.closed);
    // Options are already taken out of this list, wherever they stood: "import --dry-run students
    // a.csv" leaves import, students and a.csv, which gives the command import with two arguments.
    const QStringList words = p.parser.positionalArguments();
    // constFirst() must not be called on an empty list. Without any word the command stays empty,
    // which checkCommand() reports.
    if (!words.isEmpty()) {
        options.command = words.constFirst();
        options.arguments = words.mid(1);
    }
    // Help and version need no command, so only this check is skipped for them; the options are
    // still checked, and "--help --students 0" is refused.
    if (!options.help && !options.version)
        checkCommand(options);
    return options;
}

// Nothing ties this text to the parser: a change to an option, a command, a default such as 60000
// or an exit status has to be made here as well. Names such as $XDG_CONFIG_HOME are shown as they
// stand, not expanded.
QString usage()
{
    // The adjacent pieces form a single literal, so each carries its own line end and no comma may
    // stand between them.
    return QStringLiteral(
        "usage: varnelo-admin [--sqlite PATH | --postgres CONNINFO | --config FILE] [--password-stdin]\n"
        "                     [--force] COMMAND\n"
        "       varnelo-admin --help | --version\n"
        "\n"
        "Every option takes its value as --option VALUE or --option=VALUE.\n"
        "\n"
        "Commands:\n"
        "  create                    make the tables of an empty database\n"
        "  demo                      make the tables and load the demo data\n"
        "  generate [--students N] [--seed S]\n"
        "                            make the tables and load a generated college of N students\n"
        "                            (default 60000) for the benchmarks\n"
        "  passwd ROLE ACCOUNT       set a password (ROLE: student, teacher or manager);\n"
        "                            the new password is read from standard input, one line;\n"
        "                            a person with a personal database account (accounts) gets\n"
        "                            it as their database password too\n"
        "  check                     tell whether the database holds every table (exit status\n"
        "                            below)\n"
        "  upgrade                   move a database made by older tools to the current form, in\n"
        "                            one transaction: widen the password columns to hold hashes,\n"
        "                            replace every clear-text password by its hash and add the\n"
        "                            constraints of the current schema. When stored values break a\n"
        "                            constraint it lists them and changes nothing. Running it again\n"
        "                            changes nothing.\n"
        "  accounts [--passwords-file FILE]\n"
        "                            PostgreSQL: create or refresh the personal database accounts,\n"
        "                            one login role per student (s<Sno>), teacher (t<Tno>) and\n"
        "                            administrator (m_<Mno>) in the groups varnelo_students,\n"
        "                            varnelo_teachers and varnelo_managers, whose privileges and\n"
        "                            row-level policies the server enforces; drops the roles of\n"
        "                            people no longer in the tables. A new role gets the demo\n"
        "                            password on the demo data, otherwise a random one, listed\n"
        "                            in FILE (default varnelo-initial-passwords.csv, readable by\n"
        "                            its owner only). The database role used must own the tables\n"
        "                            and hold CREATEROLE. Running it again changes nothing.\n"
        "  import students|teachers FILE [--dry-run] [--passwords-file OUT]\n"
        "                            add and change students or teachers from an Excel workbook\n"
        "                            (.xlsx, its first sheet) or a CSV file (UTF-8), whose first\n"
        "                            row names the columns as the records grids and their export\n"
        "                            do (README.md, \"Importing\"). Each row is checked by the\n"
        "                            records windows' rules; a known account number changes the\n"
        "                            columns the file has, a new one adds a person. Nothing is\n"
        "                            written unless every row passes: each refused row is listed\n"
        "                            with its line, column and reason. Everything is written in\n"
        "                            one transaction. --dry-run counts the new, changed,\n"
        "                            unchanged and refused rows and writes nothing. Passwords\n"
        "                            are never read from the file: new people get none (give\n"
        "                            one with passwd), or with --passwords-file a random one each,\n"
        "                            listed in OUT (readable by its owner only). With personal\n"
        "                            accounts (accounts) new people get their login role.\n"
        "  seats [enforce|display]   the site's seat limits, for every desk: enforce (an offering\n"
        "                            takes at most its classroom's capacity, 选择 on a full one is\n"
        "                            refused) or display (the default: the seats taken are shown,\n"
        "                            nothing is limited); without an argument tells which holds\n"
        "  registration [TERM --from 'YYYY-MM-DD HH:MM' --until 'YYYY-MM-DD HH:MM' | TERM --closed]\n"
        "                            a term's registration period (TERM as the windows show it,\n"
        "                            e.g. 2008/2009(1); local times, the period ends before\n"
        "                            --until): outside it, or when the term is closed, the\n"
        "                            windows refuse 选择 and 删除 by the database server's clock;\n"
        "                            a term without a period is always open. Without an argument\n"
        "                            lists the periods\n"
        "\n"
        "Database (default: the client's own settings, $XDG_CONFIG_HOME/Varnelo/varnelo.conf,\n"
        "usually ~/.config/Varnelo/varnelo.conf, then /etc/xdg/Varnelo/varnelo.conf):\n"
        "  --sqlite PATH             an SQLite file (made if missing, readable by its owner only)\n"
        "  --postgres CONNINFO       a PostgreSQL server, \"host=... port=... dbname=... user=...\";\n"
        "                            the password comes from PGPASSWORD, ~/.pgpass or\n"
        "                            --password-stdin\n"
        "  --config FILE             a settings file in the client's format ([database] group)\n"
        "  --password-stdin          read the database password from the first line of standard\n"
        "                            input (typed without echo on a terminal)\n"
        "\n"
        "create, demo and generate refuse a database that already holds any of the tables;\n"
        "--force drops them first, in the same transaction as the load, so a failed or\n"
        "interrupted run leaves the database as it was. On a terminal --force asks before\n"
        "dropping tables that hold rows.\n"
        "\n"
        "Exit status: 0 done; 1 failed (check: tables missing; import: rows refused or a file\n"
        "that cannot be imported, nothing written); 2 wrong command line;\n"
        "3 the database cannot be reached or opened; 4 (check, with the client's own settings)\n"
        "no settings file and no database at the default place yet.\n");
}

}  // namespace varnelo::admin
