#pragma once
// A primary and a synchronous streaming standby on loopback ports, made by
// scripts/standby_pair.sh in a folder of the test's own and stopped with it,
// with the demo college on the primary as varnelo-admin makes it for a site.
#include <QString>
#include <QTemporaryDir>

namespace vt {

class StandbyPair {
public:
    // Whether PostgreSQL 15's server programs are installed (the pair needs them).
    static bool serverProgramsThere();

    StandbyPair() = default;
    ~StandbyPair() { stop(); }
    StandbyPair(const StandbyPair &) = delete;
    StandbyPair &operator=(const StandbyPair &) = delete;

    // Starts both; false (and the script's words in error()) when it could not.
    bool start();
    // Runs one of the script's commands on the pair (stop-primary, promote,
    // stop-standby ...); its standard output.
    QString run(const QString &command);
    // Stops whichever of the two still runs.
    void stop();

    int primaryPort() const { return m_primaryPort; }
    int standbyPort() const { return m_standbyPort; }
    const QString &error() const { return m_error; }

    // `varnelo-admin demo` on the primary, its settings below that
    // XDG_CONFIG_HOME (a quick password hash); false and error() when it failed.
    bool loadDemo(const QString &configHome);
    // The [database] lines of a desk naming both servers, the standby first,
    // so that the desk must find the one that accepts writes.
    QString bothServersGroup() const;

private:
    QTemporaryDir m_root;
    int m_primaryPort = 0;
    int m_standbyPort = 0;
    QString m_error;
};

}  // namespace vt
