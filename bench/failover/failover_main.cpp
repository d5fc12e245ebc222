// varnelo-failover-bench: how long a desk is without its database when the
// primary server stops and its synchronous standby takes over. Each round
// makes a primary and a standby on loopback ports (scripts/standby_pair.sh),
// loads the demo college with varnelo-admin, connects as a desk does with
// both servers in its settings, writes a grade (the roster's write: the
// grade and its history row in one transaction), then stops the primary at
// once, promotes the standby and writes again: the first write reports the
// lost connection, the next one is done on the new primary. Prints, per round
// and as medians, the time from the primary's stop to the standby taking
// writes, to the lost connection reported, and to the next write done.
//
//   varnelo-failover-bench [--rounds N]     (default 5)
#include "data/connection.h"
#include "data/connectionstrings.h"
#include "data/query.h"
#include "grades/gradewriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <optional>

using namespace varnelo;

namespace {

// Runs the pair's script; its output, or none when it failed.
std::optional<QString> pairScript(const QString &command, const QString &root)
{
    QProcess script;
    script.start(QStringLiteral("bash"), {QStringLiteral(VARNELO_STANDBY_PAIR_SCRIPT), command, root});
    if (!script.waitForFinished(120000) || script.exitCode() != 0) {
        std::fprintf(stderr, "standby_pair.sh %s: %s\n", qPrintable(command), script.readAllStandardError().constData());
        return std::nullopt;
    }
    return QString::fromUtf8(script.readAllStandardOutput());
}

bool loadDemo(int port, const QString &home)
{
    QDir(home).mkpath(QStringLiteral("Varnelo"));
    QFile conf(home + QStringLiteral("/Varnelo/varnelo.conf"));
    if (!conf.open(QIODevice::WriteOnly))
        return false;
    conf.write("[security]\nhash_ops=1\nhash_mem_kib=8\n");
    conf.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home);
    env.remove(QStringLiteral("XDG_CONFIG_DIRS"));
    QProcess admin;
    admin.setProcessEnvironment(env);
    admin.start(QStringLiteral(VARNELO_ADMIN_PROGRAM),
                {QStringLiteral("--postgres"), QStringLiteral("host=127.0.0.1 port=%1 dbname=varnelo user=varnelo").arg(port),
                 QStringLiteral("--force"), QStringLiteral("demo")});
    if (admin.waitForFinished(300000) && admin.exitCode() == 0)
        return true;
    std::fprintf(stderr, "varnelo-admin demo: %s\n", admin.readAllStandardError().constData());
    return false;
}

// One enrolment row of the demo's first teacher, as the roster lists it.
grades::GradeWrite someEnrolment()
{
    Query row;
    row.setSql(QStringLiteral("SELECT Sno, Cno, Cyear, Csemester, Spassed, Tno FROM VOQ_Reports "
                              "WHERE Tno = '1001' ORDER BY Sno, Cno LIMIT 1"));
    row.open();
    grades::GradeWrite write;
    write.student = row.field(QStringLiteral("Sno"));
    write.courseNumber = row.field(QStringLiteral("Cno"));
    write.term = Term{row.field(QStringLiteral("Cyear")), row.field(QStringLiteral("Csemester"))};
    write.listedPassed = row.field(QStringLiteral("Spassed"));
    write.teacher = row.field(QStringLiteral("Tno"));
    write.passed = write.listedPassed;
    return write;
}

// Writes the grade; false when the write failed (its report on the desk).
bool writeOnce(grades::GradeWrite &write, int score)
{
    write.score = QString::number(score);
    try {
        const bool written = grades::writeGrade(write, {QStringLiteral("Teacher"), write.teacher, QStringLiteral("bench")});
        write.listedPassed = write.passed;
        return written;
    } catch (const DbError &) {
        return false;
    }
}

struct Round {
    qint64 promotedMs = 0, reportedMs = 0, doneMs = 0;
};

std::optional<Round> runRound(int number)
{
    QTemporaryDir root, home;
    const std::optional<QString> ports = pairScript(QStringLiteral("start"), root.path());
    if (!ports)
        return std::nullopt;
    const int primary = QRegularExpression(QStringLiteral("PRIMARY_PORT=(\\d+)")).match(*ports).captured(1).toInt();
    const int standby = QRegularExpression(QStringLiteral("STANDBY_PORT=(\\d+)")).match(*ports).captured(1).toInt();
    std::optional<Round> round;
    if (loadDemo(primary, home.path())) {
        connection().configure(postgresSettingsFromConninfo(
            QStringLiteral("host=127.0.0.1,127.0.0.1 port=%1,%2 dbname=varnelo user=varnelo").arg(primary).arg(standby)));
        grades::GradeWrite write = someEnrolment();
        if (writeOnce(write, 70)) {
            QElapsedTimer clock;
            pairScript(QStringLiteral("stop-primary"), root.path());
            clock.start();
            pairScript(QStringLiteral("promote"), root.path());
            Round r;
            r.promotedMs = clock.elapsed();
            const bool firstWritten = writeOnce(write, 80);
            r.reportedMs = clock.elapsed();
            const bool nextWritten = writeOnce(write, 90);
            r.doneMs = clock.elapsed();
            if (!firstWritten && nextWritten)
                round = r;
            else
                std::fprintf(stderr, "round %d: the writes after the stop were %d and %d\n", number, firstWritten,
                             nextWritten);
        }
        connection().close();
    }
    pairScript(QStringLiteral("stop"), root.path());
    return round;
}

qint64 median(QVector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int rounds = 5;
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("--rounds"))
        rounds = qMax(1, args[1].toInt());
    else if (!args.isEmpty()) {
        std::fprintf(stderr, "usage: varnelo-failover-bench [--rounds N]\n");
        return 2;
    }
    std::printf("primary stopped -> standby takes writes | lost connection reported | next write done (ms)\n");
    QVector<qint64> promoted, reported, done;
    for (int i = 1; i <= rounds; ++i) {
        const std::optional<Round> r = runRound(i);
        if (!r)
            return 1;
        std::printf("round %d: %6lld %6lld %6lld\n", i, r->promotedMs, r->reportedMs, r->doneMs);
        std::fflush(stdout);
        promoted << r->promotedMs;
        reported << r->reportedMs;
        done << r->doneMs;
    }
    std::printf("median:  %6lld %6lld %6lld\n", median(promoted), median(reported), median(done));
    return 0;
}
