// varnelo-bench: times the real window code (offscreen) for the operations a
// college runs all day, beside the floor: the same statements, recorded while
// the window ran them, replayed directly on the same connection with no
// window; and a second floor, the same statements read through (every value
// read, nothing kept). Reports medians, the ratios, the statements run and
// the operation's own memory: the heap it still holds afterwards, and its
// peak on a first, untimed run (what the process held at most during it,
// minus what it held before), with the part of that run's growth that is
// file pages (fonts, libraries, the database's memory map), which the
// operating system shares and can drop. (--help lists the options.)
#include "bench/importoperations.h"
#include "bench/operations.h"
#include "bench/registration.h"
#include "bench/summary.h"

#include "data/connection.h"
#include "data/connectionstrings.h"
#include "data/passwords.h"
#include "data/query.h"
#include "data/readtuning.h"
#include "data/resources.h"
#include "shell/messagebox.h"
#include "shell/loginwindow.h"
#include "app/startup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>
#include <QAbstractItemView>
#include <malloc.h>
#include <unistd.h>
#include <cstdio>

using namespace varnelo;

namespace {

const char *const Usage =
    "usage: varnelo-bench (--sqlite PATH | --postgres CONNINFO) --students N [--runs K] [--only TEXT] [--skip TEXT]\n"
    "                     [--sqlite-cache-kib K] [--sqlite-mmap-bytes B] [--tsv FILE]\n"
    "\n"
    "Times each operation in its window (offscreen) and the same statements replayed\n"
    "without a window, on a database made by varnelo-admin generate --students N.\n"
    "  --runs K      runs per operation (default 7; medians are reported)\n"
    "  --only TEXT   only the operations whose name contains TEXT\n"
    "  --skip TEXT   not the operations whose name contains TEXT (\"import\": the imports)\n"
    "  --sqlite-cache-kib K, --sqlite-mmap-bytes B\n"
    "                the SQLite page cache and memory map instead of the client's\n"
    "                (to compare settings; 0 bytes: no map)\n"
    "  --tsv FILE    also appends each operation's medians to FILE, one line each:\n"
    "                database, students, operation, window, floor, read (tab-separated),\n"
    "                and the slowest step of the grid's scroll\n"
    "Each operation runs once untimed first; its peak memory is reported from that run.\n"
    "\n"
    "       varnelo-bench --registration --postgres CONNINFO [--desks 10,50,200] [--seconds S] [--runs K]\n"
    "                     [--seats display,enforce] [--replication sync|none]\n"
    "\n"
    "Registration-day load: that many desks at once (a thread and a connection each) log\n"
    "students in, list and choose public electives, list rosters and enter grades, the\n"
    "client's way and the leanest way; one line per level and seat limit\n"
    "(bench/registration.h). --seats: the seat limits each level runs under (default\n"
    "display); --replication: says how the server replicates, checked first.\n"
    "\n"
    "       varnelo-bench --compare FILE\n"
    "\n"
    "Prints, from the lines of runs made with --tsv FILE, each operation's medians over\n"
    "the runs at the largest and the smallest college and their ratio, per database.\n";

const QString SelectStudentPassword = QStringLiteral("SELECT Spassword FROM VOQ_Students WHERE Sno=:student");

struct BenchOptions {
    DatabaseSettings database;
    int students = 60000;
    int runs = 7;
    QString only;  // run only the operations whose name contains this text
    QString skip;  // "" or: leave out the operations whose name contains this text
    QString tsvPath;  // "" or the file the medians are appended to
    QString comparePath;  // "" or the file of earlier runs to compare
    int sqliteCacheKiB = -1;      // -1: the client's own setting
    qint64 sqliteMmapBytes = -1;  // -1: the client's own setting
    bool help = false;
    bool registration = false;
    QString conninfo;  // as given with --postgres
    QList<int> desks{10, 50, 200};
    double seconds = 10;
    bool runsGiven = false;
    QList<bench::SeatLimits> seats{bench::SeatLimits::Display};
    QString replication;
};

// Throws DbError on an unknown option or a malformed connection string.
BenchOptions parseBenchOptions(const QStringList &args)
{
    BenchOptions options;
    for (int i = 0; i < args.size(); ++i) {
        const QString &option = args.at(i);
        if (option == QLatin1String("-h") || option == QLatin1String("--help")) {
            options.help = true;
            continue;
        }
        if (option == QLatin1String("--registration")) {
            options.registration = true;
            continue;
        }
        if (i + 1 >= args.size())
            throw DbError(QStringLiteral("unknown option %1 (see --help)").arg(option));
        const QString &value = args.at(++i);
        if (option == QLatin1String("--sqlite")) {
            options.database = DatabaseSettings();
            options.database.path = value;
        } else if (option == QLatin1String("--postgres")) {
            options.database = postgresSettingsFromConninfo(value);
            options.conninfo = value;
        } else if (option == QLatin1String("--desks")) {
            options.desks.clear();
            for (const QString &level : value.split(QLatin1Char(',')))
                options.desks << qMax(1, level.toInt());
        } else if (option == QLatin1String("--seats")) {
            options.seats.clear();
            for (const QString &limits : value.split(QLatin1Char(','))) {
                if (limits == QLatin1String("display"))
                    options.seats << bench::SeatLimits::Display;
                else if (limits == QLatin1String("enforce"))
                    options.seats << bench::SeatLimits::Enforce;
                else
                    throw DbError(QStringLiteral("--seats takes display and enforce, not %1").arg(limits));
            }
        } else if (option == QLatin1String("--replication")) {
            if (value != QLatin1String("sync") && value != QLatin1String("none"))
                throw DbError(QStringLiteral("--replication takes sync or none, not %1").arg(value));
            options.replication = value;
        } else if (option == QLatin1String("--seconds")) {
            options.seconds = qMax(0.5, value.toDouble());
        } else if (option == QLatin1String("--students")) {
            options.students = value.toInt();
        } else if (option == QLatin1String("--only")) {
            options.only = value;
        } else if (option == QLatin1String("--skip")) {
            options.skip = value;
        } else if (option == QLatin1String("--sqlite-cache-kib")) {
            options.sqliteCacheKiB = value.toInt();
        } else if (option == QLatin1String("--sqlite-mmap-bytes")) {
            options.sqliteMmapBytes = value.toLongLong();
        } else if (option == QLatin1String("--compare")) {
            options.comparePath = value;
        } else if (option == QLatin1String("--tsv")) {
            options.tsvPath = value;
        } else if (option == QLatin1String("--runs")) {
            options.runs = qMax(1, value.toInt());
            options.runsGiven = true;
        } else {
            throw DbError(QStringLiteral("unknown option %1 (see --help)").arg(option));
        }
    }
    return options;
}

struct Recorded {
    QString sql;
    QVector<Connection::Binding> binds;
    bool returnsRows;
};

// A line of /proc/self/status in KiB ("VmHWM", "VmRSS").
qint64 statusKiB(const QByteArray &name)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').first().toLongLong();
    return 0;
}
qint64 peakKiB() { return statusKiB("VmHWM"); }

// The resident size from /proc/self/statm (its second field, in pages), in KiB.
qint64 residentKiB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return f.readAll().split(' ').value(1).toLongLong() * (sysconf(_SC_PAGESIZE) / 1024);
}



// The heap in use (glibc): what the process holds now, whether or not the
// pages were in use before.
qint64 heapKiB()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64((info.uordblks + info.hblkhd) / 1024);
}

// Starts a new peak at the memory the process holds now (Linux: the peak is
// set back to the resident size); returns that size.
qint64 startPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
    return statusKiB("VmRSS");
}

// Replays recorded statements the plain way: prepare, bind, execute, fetch
// every row; Keep::Rows keeps every value (as a reader that holds whole
// results would), Keep::Nothing reads every value and drops it.
enum class Keep { Rows, Nothing };
double replay(const QVector<Recorded> &statements, Keep keep)
{
    QSqlDatabase db = connection().database();
    QElapsedTimer t;
    t.start();
    for (const Recorded &r : statements) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        bool ok;
        if (r.binds.isEmpty()) {
            ok = q.exec(r.sql);
        } else {
            ok = q.prepare(r.sql);
            for (const auto &[name, value] : r.binds)
                q.bindValue(QLatin1Char(':') + name, value);
            ok = ok && q.exec();
        }
        if (!ok)
            continue;
        if (!r.returnsRows)
            continue;
        const int n = q.record().count();
        QVector<QVector<QVariant>> rows;
        qint64 nulls = 0;
        while (q.next()) {
            if (keep == Keep::Nothing) {
                for (int i = 0; i < n; ++i)
                    nulls += q.value(i).isNull();
                continue;
            }
            QVector<QVariant> row(n);
            for (int i = 0; i < n; ++i)
                row[i] = q.value(i);
            rows.append(std::move(row));
        }
        [[maybe_unused]] static volatile qint64 sink;
        sink = nulls;
    }
    return t.nsecsElapsed() / 1e6;
}

struct Result {
    QString name;
    double window = 0, floor = 0, readFloor = 0;
    int statements = 0;
    qint64 heldKiB = 0;  // the heap held after the operation, the largest of the timed runs
    qint64 peakKiB = 0;  // the peak over what the process held before, on the first (untimed) run
    qint64 fileKiB = 0;  // of the first run's growth, the file pages mapped
    double slowestStepMs = 0;  // of an operation of steps, the median over the timed runs
    QString note;
    QString failure;  // "" when the window painted what the operation shows
};

// Lets the set-up's windows finish what it left them to do (layouts, the
// paints of what it typed and chose), as the user sees them before the
// click: the timing holds only what the operation itself causes.
void settle(const bench::Context &ctx)
{
    QApplication::processEvents(QEventLoop::AllEvents, 200);
    for (const QPointer<QWidget> &window : ctx.windows)
        if (window && window->isVisible())
            window->repaint();
    QApplication::processEvents();
}

Result measure(const bench::Operation &op, int runs)
{
    Result result;
    result.name = op.name;
    QVector<double> windowTimes, floorTimes, readTimes, slowestSteps;
    QVector<Recorded> recorded;
    // Run 0 is untimed: it pays what a process pays once (fonts, the
    // database's first reads); its peak memory is the one reported.
    for (int i = 0; i <= runs; ++i) {
        bench::Context ctx;
        if (!op.prepare(ctx)) {
            result.note = ctx.note.isEmpty() ? QStringLiteral("not available") : ctx.note;
            result.failure = result.note;
            bench::finish(ctx);
            return result;
        }
        settle(ctx);
        recorded.clear();
        connection().setStatementRecorder(
            [&recorded](const QString &sql, const QVector<Connection::Binding> &binds, bool rows) {
                recorded.append({sql, binds, rows});
            });
        // The password hash's own cost is taken out (reported apart).
        const qint64 hashBefore = passwords::verifyNanoseconds();
        const qint64 residentBefore = startPeak();
        const qint64 fileBefore = statusKiB("RssFile");
        const qint64 heapBefore = heapKiB();
        QElapsedTimer timer;
        timer.start();
        op.run(ctx);
        QApplication::processEvents();
        const double ms = (timer.nsecsElapsed() - (passwords::verifyNanoseconds() - hashBefore)) / 1e6;
        connection().setStatementRecorder({});
        if (i == 0) {
            result.peakKiB = peakKiB() - residentBefore;
            result.fileKiB = statusKiB("RssFile") - fileBefore;
        } else {
            windowTimes << ms;
            slowestSteps << ctx.slowestStepMs;
            result.heldKiB = qMax(result.heldKiB, heapKiB() - heapBefore);
        }
        bench::finish(ctx);
        result.note = ctx.note;
        if (!ctx.failure.isEmpty()) {
            result.failure = ctx.failure;
            return result;
        }
        // The floor: the same statements again, after the window's own run
        // undid nothing, so reads see the same data.
        if (op.replayable && i > 0) {
            floorTimes << replay(recorded, Keep::Rows);
            readTimes << replay(recorded, Keep::Nothing);
        }
    }
    result.window = bench::median(windowTimes);
    result.floor = bench::median(floorTimes);
    result.readFloor = bench::median(readTimes);
    result.slowestStepMs = bench::median(slowestSteps);
    result.statements = recorded.size();
    return result;
}

// The password hash's own cost (median of runs), reported apart from the login.
double hashMilliseconds(const admin::DemoAccount &student, int runs)
{
    Query password;
    password.setSql(SelectStudentPassword);
    password.bind(QStringLiteral("student"), student.account);
    password.open();
    const QString stored = password.text(QStringLiteral("Spassword"));
    QVector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        passwords::verify(student.password, stored);
        times << timer.nsecsElapsed() / 1e6;
    }
    return bench::median(times);
}

// The SQLite page cache and memory map the options name, on the open
// connection (after the client's own settings were applied at its opening).
void overrideSqliteTuning(const BenchOptions &options)
{
    if (options.database.driver != Driver::Sqlite)
        return;
    setSqliteReadSizes(connection().database(),
                       options.sqliteCacheKiB >= 0 ? options.sqliteCacheKiB : kSqliteCacheKiB,
                       options.sqliteMmapBytes >= 0 ? options.sqliteMmapBytes : kSqliteMmapBytes);
}

// What the heaviest roster (the heaviest teacher's whole term) adds to the
// resident memory, on a connection that has not read yet: the first
// measurement of the run, so no earlier operation has the pages in memory.
constexpr double kRosterMemoryLimitMiB = 10;
bool printRosterMemory(QTextStream &out, const bench::HeaviestRoster &roster, const BenchOptions &options)
{
    bench::Context ctx;
    connection().close();
    overrideSqliteTuning(options);
    const bool opened = bench::openHeaviestRoster(ctx, roster, true);
    const qint64 before = residentKiB();
    if (opened)
        bench::listRosterPainted(ctx);
    const qint64 added = residentKiB() - before;
    const int rows = opened ? qobject_cast<QAbstractItemView *>(ctx.windows.value(0)->findChild<QWidget *>(
                                                                    QStringLiteral("DBGrid1")))->model()->rowCount()
                            : 0;
    bench::finish(ctx);
    const double mib = added / 1024.0;
    out << "memory: heaviest roster (every course of the term, " << rows << " rows): adds "
        << QString::number(mib, 'f', 1) << " MiB resident (/proc/self/statm; at most "
        << kRosterMemoryLimitMiB << ")" << (ctx.failure.isEmpty() ? QString() : QStringLiteral(" FAILED: ") + ctx.failure)
        << '\n';
    return opened && ctx.failure.isEmpty() && mib <= kRosterMemoryLimitMiB;
}

void printHeader(QTextStream &out, const BenchOptions &options)
{
    out << "database: " << driverName(options.database.driver) << ", " << options.students << " students, "
        << options.runs << " runs per operation (medians, ms)\n";
    if (options.database.driver == Driver::Sqlite) {
        QSqlQuery pragma(connection().database());
        const auto setting = [&pragma](const char *name) {
            pragma.exec(QStringLiteral("PRAGMA %1").arg(QLatin1String(name)));
            return pragma.next() ? pragma.value(0).toLongLong() : 0;
        };
        const qint64 cache = setting("cache_size");
        out << "SQLite page cache " << (cache < 0 ? -cache : cache * setting("page_size") / 1024) << " KiB, memory map "
            << setting("mmap_size") / (1024 * 1024) << " MiB\n";
    }
    out << "floor: the statements replayed keeping every row; read: replayed reading every value, keeping none;\n"
           "held MiB: the heap the operation still holds after it; peak MiB: on its first (untimed) run, the\n"
           "process's peak during it minus what it held before; file MiB: of that run's growth, file pages\n"
           "mapped (fonts, libraries, the database's memory map)\n"
           "target: at most "
        << bench::kStepLimitMs << " ms click-to-painted, window openings " << bench::kOpeningLimitMs
        << ", the scroll judged by its slowest step (met/missed)\n";
    out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10 %11 %12\n")
               .arg(QStringLiteral("operation"), -34)
               .arg(QStringLiteral("window"), 9)
               .arg(QStringLiteral("floor"), 9)
               .arg(QStringLiteral("ratio"), 6)
               .arg(QStringLiteral("extra"), 8)
               .arg(QStringLiteral("read"), 9)
               .arg(QStringLiteral("ratio"), 6)
               .arg(QStringLiteral("stmts"), 6)
               .arg(QStringLiteral("held MiB"), 8)
               .arg(QStringLiteral("peak MiB"), 8)
               .arg(QStringLiteral("file MiB"), 8)
               .arg(QStringLiteral("target"), -11);
    out.flush();
}

void printResult(QTextStream &out, const Result &result)
{
    const double ratio = result.floor > 0 ? result.window / result.floor : 0;
    const double readRatio = result.readFloor > 0 ? result.window / result.readFloor : 0;
    const bench::Target target = bench::targetOf(result.name);
    out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10 %11 %12  %13\n")
               .arg(bench::padded(result.name, -34))
               .arg(result.window, 9, 'f', 2)
               .arg(result.floor, 9, 'f', 2)
               .arg(ratio, 6, 'f', 2)
               .arg(result.window - result.floor, 8, 'f', 2)
               .arg(result.readFloor, 9, 'f', 2)
               .arg(readRatio, 6, 'f', 2)
               .arg(result.statements, 6)
               .arg(result.heldKiB / 1024.0, 8, 'f', 1)
               .arg(result.peakKiB / 1024.0, 8, 'f', 1)
               .arg(result.fileKiB / 1024.0, 8, 'f', 1)
               .arg(bench::limitVerdict(target, target.onSlowestStep ? result.slowestStepMs : result.window), -11)
               .arg(result.failure.isEmpty() ? result.note.trimmed()
                                             : QStringLiteral("FAILED: ") + result.failure);
    out.flush();
}

// One line per operation for the comparisons ./benchmark prints (sizes,
// runs): database, students, operation, window, floor, read, and the
// slowest step of an operation of steps.
void appendTsv(QFile &file, const BenchOptions &options, const Result &result)
{
    if (!file.isOpen())
        return;
    QTextStream line(&file);
    line << driverName(options.database.driver) << '\t' << options.students << '\t' << result.name << '\t'
         << QString::number(result.window, 'f', 3) << '\t' << QString::number(result.floor, 'f', 3) << '\t'
         << QString::number(result.readFloor, 'f', 3);
    if (result.slowestStepMs > 0)
        line << '\t' << QString::number(result.slowestStepMs, 'f', 3);
    line << '\n';
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    // The offscreen platform's notes (no raise(), ...) would fill the tables.
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
    QApplication app(argc, argv);
    initialiseApplication(app);
    BenchOptions options;
    try {
        options = parseBenchOptions(app.arguments().mid(1));
    } catch (const DbError &error) {
        std::fprintf(stderr, "varnelo-bench: %s\n", qPrintable(error.message()));
        return 2;
    }
    if (options.help) {
        std::fprintf(stdout, "%s", Usage);
        return 0;
    }
    if (!options.comparePath.isEmpty()) {
        QTextStream out(stdout);
        if (bench::printSizeComparison(options.comparePath, out))
            return 0;
        std::fprintf(stderr, "varnelo-bench: no runs in %s\n", qPrintable(options.comparePath));
        return 1;
    }
    connection().configure(options.database);
    if (options.registration) {
        QTextStream out(stdout);
        if (options.database.driver != Driver::Postgres) {
            std::fprintf(stderr, "varnelo-bench: --registration needs --postgres\n");
            return 2;
        }
        bench::RegistrationOptions load;
        load.database = options.database;
        load.conninfo = options.conninfo;
        load.desks = options.desks;
        load.seconds = options.seconds;
        load.runs = options.runsGiven ? options.runs : 1;
        load.seats = options.seats;
        load.replication = options.replication;
        return bench::runRegistration(load, out) ? 0 : 1;
    }
    // Every message box is answered at once (OK, or Yes to a question).
    setMessageHandler([](const MessageRequest &request) {
        return (request.buttons & QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    });
    LoginWindow::setFadeStepMs(0);

    const bench::Accounts accounts = bench::benchAccounts(options.students);
    double hashMs = 0;
    try {
        hashMs = hashMilliseconds(accounts.student, options.runs);
        overrideSqliteTuning(options);
    } catch (const DbError &error) {
        std::fprintf(stderr, "varnelo-bench: %s\n", qPrintable(error.message()));
        return 1;
    }

    QFile tsv(options.tsvPath);
    if (!options.tsvPath.isEmpty() && !tsv.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        std::fprintf(stderr, "varnelo-bench: cannot write %s\n", qPrintable(options.tsvPath));
        return 1;
    }
    QTextStream out(stdout);
    printHeader(out, options);
    bench::HeaviestRoster roster;
    try {
        roster = bench::heaviestRoster();
    } catch (const DbError &error) {
        std::fprintf(stderr, "varnelo-bench: %s\n", qPrintable(error.message()));
        return 1;
    }
    out << "heaviest roster: teacher " << roster.teacher.account << ", " << roster.term << ", " << roster.course << '\n';
    QStringList failed;
    if (QStringLiteral("memory: heaviest roster").contains(options.only) && !printRosterMemory(out, roster, options))
        failed << QStringLiteral("heaviest roster's memory");
    for (const bench::Operation &op : bench::operations(accounts, roster) + bench::importOperations()) {
        if ((!options.only.isEmpty() && !op.name.contains(options.only))
            || (!options.skip.isEmpty() && op.name.contains(options.skip)))
            continue;
        Result result = measure(op, options.runs);
        if (!result.failure.isEmpty())
            failed << op.name;
        if (op.name.startsWith(QLatin1String("login")))
            result.note += QStringLiteral(" (without the password hash: next row)");
        printResult(out, result);
        appendTsv(tsv, options, result);
        if (op.name.startsWith(QLatin1String("login"))) {
            Result hash;
            hash.name = QStringLiteral("password hash (one login)");
            hash.window = hashMs;
            hash.note = QStringLiteral("Argon2id verify, no statement");
            printResult(out, hash);
            appendTsv(tsv, options, hash);
        }
    }
    out << "peak memory of the whole run: " << QString::number(peakKiB() / 1024.0, 'f', 1) << " MiB\n";
    if (!failed.isEmpty()) {
        out.flush();
        std::fprintf(stderr, "varnelo-bench: FAILED (nothing painted or not available): %s\n",
                     qPrintable(failed.join(QStringLiteral(", "))));
        return 1;
    }
    return 0;
}
