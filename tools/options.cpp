#include "tools/options.h"

#include "data/dberror.h"

#include <QFileInfo>
#include <QSettings>

namespace varnelo::admin {

DatabaseSettings parseConninfo(const QString &conninfo)
{
    DatabaseSettings d;
    d.driver = Driver::Postgres;
    d.host = QStringLiteral("localhost");
    d.name = QStringLiteral("varnelo");
    int i = 0;
    const int n = int(conninfo.size());
    auto skipBlanks = [&] {
        while (i < n && conninfo.at(i).isSpace())
            ++i;
    };
    while (true) {
        skipBlanks();
        if (i >= n)
            break;
        QString key;
        while (i < n && conninfo.at(i) != QLatin1Char('=') && !conninfo.at(i).isSpace())
            key += conninfo.at(i++);
        skipBlanks();
        if (i >= n || conninfo.at(i) != QLatin1Char('='))
            throw DbError(QStringLiteral("connection string: \"%1\" has no value").arg(key));
        ++i;
        skipBlanks();
        QString value;
        if (i < n && conninfo.at(i) == QLatin1Char('\'')) {
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar c = conninfo.at(i++);
                if (c == QLatin1Char('\\') && i < n) {
                    value += conninfo.at(i++);
                } else if (c == QLatin1Char('\'')) {
                    closed = true;
                    break;
                } else {
                    value += c;
                }
            }
            if (!closed)
                throw DbError(QStringLiteral("connection string: unterminated quote in the value of \"%1\"").arg(key));
        } else {
            while (i < n && !conninfo.at(i).isSpace()) {
                const QChar c = conninfo.at(i++);
                if (c == QLatin1Char('\\') && i < n)
                    value += conninfo.at(i++);
                else
                    value += c;
            }
        }
        if (key == QLatin1String("host") || key == QLatin1String("hostaddr")) {
            d.host = value;
        } else if (key == QLatin1String("port")) {
            bool ok = false;
            d.port = value.toInt(&ok);
            if (!ok || d.port <= 0 || d.port > 65535)
                throw DbError(QStringLiteral("connection string: port \"%1\" is not a port number").arg(value));
        } else if (key == QLatin1String("dbname")) {
            d.name = value;
        } else if (key == QLatin1String("user")) {
            d.user = value;
        } else if (key == QLatin1String("password")) {
            d.password = value;
        } else if (key == QLatin1String("connect_timeout")) {
            d.connectTimeoutSeconds = value.toInt();
        } else {
            throw DbError(QStringLiteral("connection string: unsupported key \"%1\" (use host, port, dbname, user, password, connect_timeout)")
                              .arg(key));
        }
    }
    return d;
}

static int positiveNumber(const QString &option, const QString &value)
{
    bool ok = false;
    const int v = value.toInt(&ok);
    if (!ok || v <= 0)
        throw DbError(QStringLiteral("%1 needs a positive whole number, not \"%2\"").arg(option, value));
    return v;
}

Options parseOptions(const QStringList &args)
{
    Options o;
    int databaseOptions = 0;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        auto value = [&]() -> QString {
            if (i + 1 >= args.size())
                throw DbError(QStringLiteral("%1 needs a value").arg(a));
            return args.at(++i);
        };
        if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            o.help = true;
        } else if (a == QLatin1String("--sqlite")) {
            DatabaseSettings d;
            d.driver = Driver::Sqlite;
            d.path = QFileInfo(value()).absoluteFilePath();
            o.database = d;
            ++databaseOptions;
        } else if (a == QLatin1String("--postgres")) {
            o.database = parseConninfo(value());
            ++databaseOptions;
        } else if (a == QLatin1String("--config")) {
            o.configFile = value();
            if (!QFileInfo(o.configFile).isFile())
                throw DbError(QStringLiteral("settings file %1 not found").arg(o.configFile));
            QSettings s(o.configFile, QSettings::IniFormat);
            o.database = readDatabaseSettings(s);
            ++databaseOptions;
        } else if (a == QLatin1String("--force")) {
            o.force = true;
        } else if (a == QLatin1String("--students")) {
            o.students = positiveNumber(a, value());
            if (o.students > 1000000)
                throw DbError(QStringLiteral("--students: at most 1000000"));
        } else if (a == QLatin1String("--seed")) {
            bool ok = false;
            const QString v = value();
            o.seed = v.toULongLong(&ok);
            if (!ok)
                throw DbError(QStringLiteral("--seed needs a whole number, not \"%1\"").arg(v));
        } else if (a.startsWith(QLatin1String("--"))) {
            throw DbError(QStringLiteral("unknown option %1 (see --help)").arg(a));
        } else if (o.command.isEmpty()) {
            o.command = a;
        } else {
            o.arguments << a;
        }
    }
    if (databaseOptions > 1)
        throw DbError(QStringLiteral("give at most one of --sqlite, --postgres and --config"));
    return o;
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
        "  check                     exit status 0 when the database holds the eight tables\n"
        "\n"
        "Database (default: the client's own settings, ~/.config/Varnelo/varnelo.conf):\n"
        "  --sqlite PATH             an SQLite file (made if missing)\n"
        "  --postgres CONNINFO       a PostgreSQL server, \"host=... port=... dbname=... user=... password=...\"\n"
        "  --config FILE             a settings file in the client's format ([database] group)\n"
        "\n"
        "create, demo and generate refuse a database that already holds any of the tables;\n"
        "--force drops the eight tables first.\n");
}

}  // namespace varnelo::admin
