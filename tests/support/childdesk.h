#pragma once
// Other desks of a test: the test program started again as a child process,
// with a connection of its own to the test's database, told what to do in
// its environment (an order: fields the suite defines) and answering in
// lines on its standard output. A suite's initMain() turns the child into
// the desk (vt::isChildDesk()), so that no test runs there.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace vt {

class DbFixture;

// --- in the child ---

bool isChildDesk();
QStringList childDeskOrder();
// The application and the connection to the database of the parent's test.
void connectChildDesk();
// One line to the parent.
void say(const QString &line);
// Says "ready" and waits for the parent's word (ChildDesk::go()).
void awaitTheWord();

// --- in the test ---

class ChildDesk {
public:
    ChildDesk(const DbFixture &db, const QStringList &order);
    ~ChildDesk();
    ChildDesk(const ChildDesk &) = delete;
    ChildDesk &operator=(const ChildDesk &) = delete;

    // The desk's first line from now on that is the word or starts with it
    // and a tab; null when the desk said "error…" first, stopped, or took
    // more than a minute.
    QString readUntil(const QString &word);
    bool ready() { return !readUntil(QStringLiteral("ready")).isNull(); }
    void go();
    bool waitForFinished() { return m_process.waitForFinished(30000); }
    // Every line the desk said.
    const QStringList &lines() const { return m_lines; }
    QString output() const { return m_lines.join(QLatin1Char('\n')); }

private:
    QProcess m_process;
    QStringList m_lines;
};

}  // namespace vt
