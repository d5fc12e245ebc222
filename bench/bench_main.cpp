// varnelo-bench: times the real window code (offscreen) for the operations a
// college runs all day, beside the floor: the same statements, recorded while
// the window ran them, replayed directly on the same connection with no
// window. Reports medians, the ratio, the statements run and the peak memory.
//
//   varnelo-bench (--sqlite PATH | --postgres CONNINFO) --students N [--runs K] [--only TEXT]
#include "bench/operations.h"

#include "data/connection.h"
#include "data/passwords.h"
#include "data/query.h"
#include "data/resources.h"
#include "shell/messagebox.h"
#include "shell/loginwindow.h"
#include "app/startup.h"
#include "tools/generator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

using namespace varnelo;

namespace {

struct Recorded {
    QString sql;
    QVector<Connection::Binding> binds;
    bool returnsRows;
};

double median(QVector<double> v)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    const int n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

qint64 peakKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}

// Replays recorded statements the plain way: prepare, bind, execute, fetch
// every row (the window's runner reads whole results too).
double replay(const QVector<Recorded> &statements)
{
    QSqlDatabase db = Connection::instance().database();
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
        if (r.returnsRows) {
            const int n = q.record().count();
            QVector<QVector<QVariant>> rows;
            while (q.next()) {
                QVector<QVariant> row(n);
                for (int i = 0; i < n; ++i)
                    row[i] = q.value(i);
                rows.append(std::move(row));
            }
        }
    }
    return t.nsecsElapsed() / 1e6;
}

struct Result {
    QString name;
    double window = 0, floor = 0;
    int statements = 0;
    qint64 peak = 0;
    QString note;
};

Result measure(const bench::Operation &op, int runs)
{
    Result r{op.name};
    QVector<double> windowTimes, floorTimes;
    QVector<Recorded> recorded;
    for (int i = 0; i < runs; ++i) {
        bench::Context ctx;
        if (!op.prepare(ctx)) {
            r.note = ctx.note.isEmpty() ? QStringLiteral("not available") : ctx.note;
            bench::finish(ctx);
            return r;
        }
        recorded.clear();
        Connection::instance().setStatementRecorder(
            [&recorded](const QString &sql, const QVector<Connection::Binding> &binds, bool rows) {
                recorded.append({sql, binds, rows});
            });
        // The password hash's own cost is taken out (reported apart).
        const qint64 hashBefore = passwords::verifyNanoseconds();
        QElapsedTimer t;
        t.start();
        op.run(ctx);
        QApplication::processEvents();
        windowTimes << (t.nsecsElapsed() - (passwords::verifyNanoseconds() - hashBefore)) / 1e6;
        Connection::instance().setStatementRecorder({});
        bench::finish(ctx);
        r.note = ctx.note;
        // The floor: the same statements again, after the window's own run
        // undid nothing, so reads see the same data.
        if (op.replayable)
            floorTimes << replay(recorded);
    }
    r.window = median(windowTimes);
    r.floor = median(floorTimes);
    r.statements = recorded.size();
    r.peak = peakKiB();
    return r;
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
    QStringList args = app.arguments().mid(1);
    DatabaseSettings settings;
    int students = 60000, runs = 7;
    QString only;  // run only the operations whose name contains this text
    for (int i = 0; i + 1 < args.size(); i += 2) {
        const QString &k = args[i], &v = args[i + 1];
        if (k == QLatin1String("--sqlite")) {
            settings.driver = Driver::Sqlite;
            settings.path = v;
        } else if (k == QLatin1String("--postgres")) {
            settings = postgresSettingsFromConninfo(v);
        } else if (k == QLatin1String("--students")) {
            students = v.toInt();
        } else if (k == QLatin1String("--only")) {
            only = v;
        } else if (k == QLatin1String("--runs")) {
            runs = qMax(1, v.toInt());
        } else {
            std::fprintf(stderr, "varnelo-bench: unknown option %s\n", qPrintable(k));
            return 2;
        }
    }
    Connection::instance().configure(settings);
    // Every message box is answered at once (OK, or Yes to a question).
    setMessageHandler([](const MessageRequest &r) {
        return (r.buttons & QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    });
    LoginWindow::setFadeStepMs(0);

    bench::Accounts accounts;
    for (const auto &a : admin::benchAccounts(students)) {
        if (a.role == QStringLiteral("学生"))
            accounts.student = a;
        else if (a.role == QStringLiteral("教师"))
            accounts.teacher = a;
        else
            accounts.manager = a;
    }

    // The password hash's own cost, reported apart from the login.
    QVector<double> hashTimes;
    try {
        Query q;
        q.setSql(QStringLiteral("SELECT Spassword FROM VOQ_Students WHERE Sno=:a"));
        q.bind(QStringLiteral("a"), accounts.student.account);
        q.open();
        const QString stored = q.text(QStringLiteral("Spassword"));
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer t;
            t.start();
            passwords::verify(accounts.student.password, stored);
            hashTimes << t.nsecsElapsed() / 1e6;
        }
    } catch (const DbError &e) {
        std::fprintf(stderr, "varnelo-bench: %s\n", qPrintable(e.message()));
        return 1;
    }
    const double hashMs = median(hashTimes);

    QTextStream out(stdout);
    out << "database: " << driverName(settings.driver) << ", " << students << " students, " << runs
        << " runs per operation (medians, ms)\n";
    out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
               .arg(QStringLiteral("operation"), -34)
               .arg(QStringLiteral("window"), 9)
               .arg(QStringLiteral("floor"), 9)
               .arg(QStringLiteral("ratio"), 6)
               .arg(QStringLiteral("extra"), 8)
               .arg(QStringLiteral("stmts"), 6)
               .arg(QStringLiteral("peak MiB"), 9);
    out.flush();
    for (const bench::Operation &op : bench::operations(accounts)) {
        if (!only.isEmpty() && !op.name.contains(only))
            continue;
        Result r = measure(op, runs);
        if (op.name.startsWith(QLatin1String("login")))
            r.note += QStringLiteral(" (password hash %1 ms apart)").arg(hashMs, 0, 'f', 1);
        const double ratio = r.floor > 0 ? r.window / r.floor : 0;
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7  %8\n")
                   .arg(op.name, -34)
                   .arg(r.window, 9, 'f', 2)
                   .arg(r.floor, 9, 'f', 2)
                   .arg(ratio, 6, 'f', 2)
                   .arg(r.window - r.floor, 8, 'f', 2)
                   .arg(r.statements, 6)
                   .arg(r.peak / 1024.0, 9, 'f', 1)
                   .arg(r.note.trimmed());
        out.flush();
    }
    out << "peak memory of the whole run: " << QString::number(peakKiB() / 1024.0, 'f', 1) << " MiB\n";
    return 0;
}
