// varnelo-admin: makes a database for the client (schema, demo data, a
// generated college for the benchmarks) and sets passwords. Prints one line
// per result; errors go to standard error as one line and a non-zero exit
// status. Never prints a password or a hash.
#include "data/connection.h"
#include "data/passwords.h"
#include "data/query.h"
#include "data/schema.h"
#include "tools/database.h"
#include "tools/demodata.h"
#include "tools/generator.h"
#include "tools/options.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

using namespace varnelo;
using namespace varnelo::admin;

namespace {

void out(const QString &line) { std::fprintf(stdout, "%s\n", line.toUtf8().constData()); }

void err(const QString &line)
{
    QString text = line.simplified();  // one line
    std::fprintf(stderr, "varnelo-admin: %s\n", text.toUtf8().constData());
}

// Where the settings point, without any secret.
QString describe(const DatabaseSettings &d)
{
    switch (d.driver) {
    case Driver::Sqlite: return QStringLiteral("SQLite %1").arg(d.path);
    case Driver::Postgres:
        return QStringLiteral("PostgreSQL %1:%2/%3").arg(d.host).arg(d.port > 0 ? d.port : 5432).arg(d.name);
    case Driver::SqlServer:
        return QStringLiteral("SQL Server %1\\%2/%3").arg(d.host, d.instance, d.name);
    }
    return {};
}

void applyCostFrom(const QString &file)
{
    QSettings s(file, QSettings::IniFormat);
    passwords::Cost c = passwords::cost();
    const qulonglong ops = s.value(QStringLiteral("security/hash_ops"), 0).toULongLong();
    const qulonglong kib = s.value(QStringLiteral("security/hash_mem_kib"), 0).toULongLong();
    if (ops > 0)
        c.opsLimit = ops;
    if (kib > 0)
        c.memLimit = size_t(kib * 1024);
    if (ops > 0 || kib > 0)
        passwords::setCost(c);
}

// Opens the database for a command that makes the schema: an SQLite file is
// made when missing; a database that holds any of the tables is refused
// unless --force, which drops them.
void prepareEmpty(const DatabaseSettings &d, bool force)
{
    if (d.driver == Driver::Sqlite)
        ensureSqliteFile(d.path);
    Connection::instance().configure(d);
    const QStringList present = existingTables();
    if (present.isEmpty())
        return;
    if (!force)
        throw DbError(QStringLiteral("%1 already holds %2; add --force to drop the tables first")
                          .arg(describe(d), present.join(QStringLiteral(", "))));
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

int setPassword(const DatabaseSettings &d, const QStringList &args)
{
    if (args.size() != 2)
        throw DbError(QStringLiteral("usage: varnelo-admin passwd student|teacher|manager ACCOUNT"));
    struct Role {
        const char *name, *table, *account, *password;
    };
    static const Role roles[] = {{"student", "VOQ_Students", "Sno", "Spassword"},
                                 {"teacher", "VOQ_Teachers", "Tno", "Tpassword"},
                                 {"manager", "VOQ_Managers", "Mno", "Mpassword"}};
    const Role *role = nullptr;
    for (const Role &r : roles)
        if (args.at(0).compare(QLatin1String(r.name), Qt::CaseInsensitive) == 0)
            role = &r;
    if (!role)
        throw DbError(QStringLiteral("unknown role \"%1\" (student, teacher or manager)").arg(args.at(0)));
    const QString account = args.at(1);

    const QString password = readPasswordLine(QStringLiteral("New password for %1 %2: ").arg(QLatin1String(role->name), account));
    if (password.isEmpty())
        throw DbError(QStringLiteral("the password is empty; nothing changed"));
    for (const QChar c : password)
        if (c.isSpace())
            throw DbError(QStringLiteral("a password may not contain blanks; nothing changed"));

    Connection::instance().configure(d);
    Query q;
    q.setSql(QStringLiteral("UPDATE %1 SET %2=:a WHERE %3=:b")
                 .arg(QLatin1String(role->table), QLatin1String(role->password), QLatin1String(role->account)));
    q.bind(QStringLiteral("a"), passwords::hash(password));
    q.bind(QStringLiteral("b"), account);
    if (q.execute() == 0)
        throw DbError(QStringLiteral("no %1 with account number %2; nothing changed").arg(QLatin1String(role->name), account));
    out(QStringLiteral("Password of %1 %2 set.").arg(QLatin1String(role->name), account));
    return 0;
}

int run(const Options &o)
{
    DatabaseSettings d = o.database ? *o.database : readDatabaseSettings();
    if (!o.configFile.isEmpty())
        applyCostFrom(o.configFile);
    QElapsedTimer clock;
    clock.start();

    if (o.command == QLatin1String("create")) {
        prepareEmpty(d, o.force);
        createSchema();
        out(QStringLiteral("Created the tables in %1.").arg(describe(d)));
        return 0;
    }
    if (o.command == QLatin1String("demo")) {
        prepareEmpty(d, o.force);
        createSchema();
        loadDemoData();
        endBulkLoad();
        out(QStringLiteral("Demo database ready in %1 (demo accounts: see README.md).").arg(describe(d)));
        return 0;
    }
    if (o.command == QLatin1String("generate")) {
        prepareEmpty(d, o.force);
        GeneratorOptions g;
        g.students = o.students;
        g.seed = o.seed;
        const GeneratorSummary s = generateDatabase(g);
        out(QStringLiteral("Generated %1 students, %2 teachers, %3 courses, %4 offerings, %5 enrolment rows in %6 (%7 s).")
                .arg(s.students)
                .arg(s.teachers)
                .arg(s.courses)
                .arg(s.offerings)
                .arg(s.enrolments)
                .arg(describe(d))
                .arg(clock.elapsed() / 1000.0, 0, 'f', 1));
        return 0;
    }
    if (o.command == QLatin1String("passwd"))
        return setPassword(d, o.arguments);
    if (o.command == QLatin1String("check")) {
        Connection::instance().configure(d);
        const QStringList present = existingTables();
        if (present.size() == tableNames().size()) {
            out(QStringLiteral("%1 holds the eight tables.").arg(describe(d)));
            return 0;
        }
        QStringList missing;
        for (const QString &t : tableNames())
            if (!present.contains(t))
                missing << t;
        err(QStringLiteral("%1 lacks %2").arg(describe(d), missing.join(QStringLiteral(", "))));
        return 1;
    }
    throw DbError(QStringLiteral("unknown command \"%1\" (see --help)").arg(o.command));
}

// Qt's own diagnostics (driver warnings and the like) would break the
// one-line output; only fatal ones get through.
void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg)
        err(message);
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
        const Options o = parseOptions(app.arguments().mid(1));
        if (o.help) {
            std::fprintf(stdout, "%s", usage().toUtf8().constData());
            return 0;
        }
        if (o.command.isEmpty()) {
            err(QStringLiteral("no command given (create, demo, generate, passwd, check; see --help)"));
            return 2;
        }
        if (o.command != QLatin1String("passwd") && !o.arguments.isEmpty()) {
            err(QStringLiteral("unexpected argument \"%1\"").arg(o.arguments.first()));
            return 2;
        }
        const int status = run(o);
        Connection::instance().close();
        return status;
    } catch (const DbError &e) {
        err(e.message());
        Connection::instance().close();
        return 1;
    }
}
