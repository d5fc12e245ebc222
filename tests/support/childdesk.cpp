/*
 * Starts the running test program again as a child process and talks with it in lines over pipes.
 * The parent puts the order into an environment variable, whose presence alone tells the child
 * that it is a desk. The child takes its database settings from the environment too, reports on
 * standard output and blocks until the parent writes a line.
 */
#include "support/childdesk.h"

#include "support/fixture.h"

#include "data/connection.h"
#include "data/connectionstrings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <cstdio>
#include <iostream>
#include <string>

namespace vt {

using namespace varnelo;

namespace {

const char *const kOrderVariable = "VARNELO_TEST_DESK_ORDER";
const char *const kSqliteVariable = "VARNELO_TEST_DESK_SQLITE";

}  // namespace

bool isChildDesk()
{
    return qEnvironmentVariableIsSet(kOrderVariable);
}

QStringList childDeskOrder()
{
    // The tab separates the fields, so no field may hold one; an empty field keeps its place.
    return qEnvironmentVariable(kOrderVariable).split(QLatin1Char('\t'));
}

void connectChildDesk()
{
    initTestProcess();
    DatabaseSettings settings;
    if (onPostgres()) {
        settings = postgresSettingsFromConninfo(qEnvironmentVariable("VARNELO_TEST_PG"));
    } else {
        settings.driver = Driver::Sqlite;
        settings.path = qEnvironmentVariable(kSqliteVariable);
    }
    connection().configure(settings);
}

void say(const QString &line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    // Output to a pipe is held back in a buffer; without the flush the parent could wait for a
    // line already said.
    std::fflush(stdout);
}

void awaitTheWord()
{
    say(QStringLiteral("ready"));
    std::string word;
    std::getline(std::cin, word);
}

ChildDesk::ChildDesk(const DbFixture &db, const QStringList &order)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kOrderVariable), order.join(QLatin1Char('\t')));
    // Only the SQLite path needs passing on: VARNELO_TEST_PG reaches the child with the copied
    // environment.
    if (db.settings().driver == Driver::Sqlite)
        env.insert(QLatin1String(kSqliteVariable), db.settings().path);
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QCoreApplication::applicationFilePath(), {});
}

ChildDesk::~ChildDesk()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

void ChildDesk::go()
{
    m_process.write("go\n");
}

QString ChildDesk::readUntil(const QString &word)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000) {
        while (m_process.canReadLine()) {
            const QString line = QString::fromUtf8(m_process.readLine()).chopped(1);
            m_lines << line;
            // Waiting for "done" accepts "done" and "done", tab, "5", but not "done5". Lines
            // passed over stay in m_lines.
            if (line == word || line.startsWith(word + QLatin1Char('\t')))
                return line;
            if (line.startsWith(QLatin1String("error")))
                return {};
        }
        if (m_process.state() == QProcess::NotRunning)
            return {};
        m_process.waitForReadyRead(100);
    }
    return {};
}

}  // namespace vt
