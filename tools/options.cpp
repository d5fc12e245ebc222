#include "tools/options.h"

#include "data/dberror.h"

#include <QFileInfo>

namespace varnelo::admin {

static int positiveNumber(const QString &option, const QString &value)
{
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!ok || number <= 0)
        throw DbError(QStringLiteral("%1 needs a positive whole number, not \"%2\"").arg(option, value));
    return number;
}

static DatabaseSettings sqliteSettings(const QString &path)
{
    DatabaseSettings settings;
    settings.driver = Driver::Sqlite;
    settings.path = QFileInfo(path).absoluteFilePath();
    return settings;
}

static DatabaseSettings settingsFromFile(const QString &file)
{
    if (!QFileInfo(file).isFile())
        throw DbError(QStringLiteral("settings file %1 not found").arg(file));
    return readDatabaseSettings(SettingsFiles({file}));
}

Options parseOptions(const QStringList &args)
{
    Options options;
    int databaseOptions = 0;
    for (int i = 0; i < args.size(); ++i) {
        const QString &option = args.at(i);
        auto value = [&]() -> QString {
            if (i + 1 >= args.size())
                throw DbError(QStringLiteral("%1 needs a value").arg(option));
            return args.at(++i);
        };
        if (option == QLatin1String("-h") || option == QLatin1String("--help")) {
            options.help = true;
        } else if (option == QLatin1String("--sqlite")) {
            options.database = sqliteSettings(value());
            ++databaseOptions;
        } else if (option == QLatin1String("--postgres")) {
            options.database = postgresSettingsFromConninfo(value());
            ++databaseOptions;
        } else if (option == QLatin1String("--config")) {
            options.configFile = value();
            options.database = settingsFromFile(options.configFile);
            ++databaseOptions;
        } else if (option == QLatin1String("--force")) {
            options.force = true;
        } else if (option == QLatin1String("--students")) {
            options.students = positiveNumber(option, value());
            if (options.students > 1000000)
                throw DbError(QStringLiteral("--students: at most 1000000"));
        } else if (option == QLatin1String("--seed")) {
            bool ok = false;
            const QString seed = value();
            options.seed = seed.toULongLong(&ok);
            if (!ok)
                throw DbError(QStringLiteral("--seed needs a whole number, not \"%1\"").arg(seed));
        } else if (option.startsWith(QLatin1String("--"))) {
            throw DbError(QStringLiteral("unknown option %1 (see --help)").arg(option));
        } else if (options.command.isEmpty()) {
            options.command = option;
        } else {
            options.arguments << option;
        }
    }
    if (databaseOptions > 1)
        throw DbError(QStringLiteral("give at most one of --sqlite, --postgres and --config"));
    return options;
}

QString usage()
{
    return QStringLiteral(
        "usage: varnelo-admin [--sqlite PATH | --postgres CONNINFO | --config FILE] [--force] COMMAND\n"
        "\n"
        "Commands:\n"
        "  create                    make the eight tables of an empty database\n"
        "  demo                      make the tables and load the demo data\n"
        "  generate [--students N] [--seed S]\n"
        "                            make the tables and load a generated college of N students\n"
        "                            (default 60000) for the benchmarks\n"
        "  passwd ROLE ACCOUNT       set a password (ROLE: student, teacher or manager);\n"
        "                            the new password is read from standard input, one line\n"
        "  check                     exit status 0 when the database holds the eight tables;\n"
        "                            3 when there is no settings file and no database file at\n"
        "                            the default place yet\n"
        "  upgrade                   move a database made by older tools to the current form, in\n"
        "                            one transaction: widen the password columns to hold hashes and\n"
        "                            replace every clear-text password by its hash (running it\n"
        "                            again changes nothing)\n"
        "\n"
        "Database (default: the client's own settings, $XDG_CONFIG_HOME/Varnelo/varnelo.conf,\n"
        "usually ~/.config/Varnelo/varnelo.conf, then /etc/xdg/Varnelo/varnelo.conf):\n"
        "  --sqlite PATH             an SQLite file (made if missing)\n"
        "  --postgres CONNINFO       a PostgreSQL server, \"host=... port=... dbname=... user=... password=...\"\n"
        "  --config FILE             a settings file in the client's format ([database] group)\n"
        "\n"
        "create, demo and generate refuse a database that already holds any of the tables;\n"
        "--force drops the eight tables first.\n");
}

}  // namespace varnelo::admin
