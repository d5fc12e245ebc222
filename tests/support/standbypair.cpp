/*
 * Drives a primary and a standby PostgreSQL server through a shell script and reads their ports
 * from its output. The ports that start() stores are what loadDemo(), bothServersGroup() and
 * stop() work from, so start() has to succeed first. Failures leave their text in m_error.
 */
#include "support/standbypair.h"

#include "support/files.h"
#include "support/programs.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace vt {

namespace {

const QString kScript = QStringLiteral(VARNELO_SOURCE_DIR "/scripts/standby_pair.sh");

// Finds the digits after "name=", so "PRIMARY_PORT=5433" gives 5433; 0 stands for a missing port.
int portIn(const QString &output, const QString &name)
{
    const QRegularExpressionMatch match = QRegularExpression(name + QStringLiteral("=(\\d+)")).match(output);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

}  // namespace

// Looks only for version 15 at this path; servers installed elsewhere count as absent.
bool StandbyPair::serverProgramsThere()
{
    return QFileInfo(QStringLiteral("/usr/lib/postgresql/15/bin/initdb")).isExecutable();
}

bool StandbyPair::start()
{
    if (!m_root.isValid()) {
        m_error = QStringLiteral("no folder for the servers");
        return false;
    }
    const QString ports = run(QStringLiteral("start"));
    m_primaryPort = portIn(ports, QStringLiteral("PRIMARY_PORT"));
    m_standbyPort = portIn(ports, QStringLiteral("STANDBY_PORT"));
    if (m_primaryPort && m_standbyPort)
        return true;
    m_error += ports;
    return false;
}

// Returns the script's output even after a failure, which start() then notices by the missing
// ports.
QString StandbyPair::run(const QString &command)
{
    const ProgramRun script = runProgram(QStringLiteral("bash"), {kScript, command, m_root.path()}, {.timeoutMs = 120000});
    if (script.status != 0) {
        m_error = QStringLiteral("standby_pair.sh %1 failed: %2").arg(command, script.err);
        qWarning("%s", qPrintable(m_error));
    }
    return script.out;
}

void StandbyPair::stop()
{
    if (m_primaryPort)
        run(QStringLiteral("stop"));
    // Zero makes a second stop() skip the script.
    m_primaryPort = m_standbyPort = 0;
}

bool StandbyPair::loadDemo(const QString &configHome)
{
    // Written before the tool runs, because XDG_CONFIG_HOME below points it at this folder.
    writeSettingsFile(configHome, QStringLiteral("[security]\nhash_ops=1\nhash_mem_kib=8\n"));
    ProgramStart start;
    start.environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    start.environment.remove(QStringLiteral("XDG_CONFIG_DIRS"));
    const ProgramRun admin = runProgram(
        adminTool(),
        {QStringLiteral("--postgres"), QStringLiteral("host=127.0.0.1 port=%1 dbname=varnelo user=varnelo").arg(m_primaryPort),
         QStringLiteral("--force"), QStringLiteral("demo")},
        start);
    if (admin.finished && admin.status == 0)
        return true;
    m_error = admin.all();
    return false;
}

// Hosts and ports pair up by position, standby first: ports 5434 and 5433 give "port=5434,5433".
QString StandbyPair::bothServersGroup() const
{
    return QStringLiteral("[database]\ndriver=postgres\nhost=127.0.0.1,127.0.0.1\nport=%1,%2\nname=varnelo\nuser=varnelo\n")
        .arg(m_standbyPort)
        .arg(m_primaryPort);
}

}  // namespace vt
