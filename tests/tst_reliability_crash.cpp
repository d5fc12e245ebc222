// Crash safety of the embedded database: a client killed (SIGKILL) in the
// middle of a run of writes leaves a database that passes the integrity check
// and holds every write the client had finished. The writer is this test
// program started again with --write-run: it writes through the data layer
// and prints one line after each write it has finished.
#include "data/connection.h"
#include "data/query.h"
#include "support/fixture.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSet>
#include <QTest>
#include <cstdio>

using namespace varnelo;

namespace {

// The writes of the run, one after another: op j inserts, renames or deletes
// a student, or moves the counter kept in the students' Userstate.
// Student k (k = j/4 + 1) has the number 3000000000 + k.
struct Op {
    enum Kind { Insert, Counter, Rename, Delete } kind;
    int k;
};

Op opAt(qint64 j)
{
    const int k = int(j / 4) + 1;
    switch (j % 4) {
    case 0: return {Op::Insert, k};
    case 1: return {Op::Counter, k};
    case 2: return {Op::Rename, k};
    default: return {Op::Delete, k};  // when k is a multiple of 3: the previous student
    }
}

QString number(int k)
{
    return QString::number(3000000000LL + k);
}

// The state after the first n writes: student number -> name, and the counter.
struct State {
    QMap<QString, QString> students;
    QString counter = QStringLiteral("0");
    bool operator==(const State &o) const { return students == o.students && counter == o.counter; }
};

// Whether op j changes anything (a delete only every third student).
bool deletes(int k)
{
    return k % 3 == 0 && k > 1;
}

void apply(State &s, const Op &op)
{
    switch (op.kind) {
    case Op::Insert: s.students.insert(number(op.k), QStringLiteral("学生%1").arg(op.k)); break;
    case Op::Counter: s.counter = QString::number(op.k); break;
    case Op::Rename: s.students.insert(number(op.k), QStringLiteral("改名%1").arg(op.k)); break;
    case Op::Delete:
        if (deletes(op.k))
            s.students.remove(number(op.k - 1));
        break;
    }
}

State stateAfter(qint64 n)
{
    State s;
    for (qint64 j = 0; j < n; ++j)
        apply(s, opAt(j));
    return s;
}

const QString InsertStudent = QStringLiteral(
    "INSERT INTO VOQ_Students VALUES (:student, :name, :college, :speciality, :year, :class, :sex, :age, :password)");
const QString SetStudentCounter = QStringLiteral("UPDATE VOQ_Users SET Userstate=:counter WHERE Usertype='Student'");
const QString RenameStudent = QStringLiteral("UPDATE VOQ_Students SET Sname=:name WHERE Sno=:student");
const QString DeleteStudent = QStringLiteral("DELETE FROM VOQ_Students WHERE Sno=:student");

void run(const Op &op)
{
    Query write;
    switch (op.kind) {
    case Op::Insert:
        write.setSql(InsertStudent);
        write.bind(QStringLiteral("student"), number(op.k));
        write.bind(QStringLiteral("name"), QStringLiteral("学生%1").arg(op.k));
        write.bind(QStringLiteral("college"), QStringLiteral("计算机学院"));
        write.bind(QStringLiteral("speciality"), QStringLiteral("软件工程"));
        write.bind(QStringLiteral("year"), QStringLiteral("2008"));
        write.bind(QStringLiteral("class"), QStringLiteral("1"));
        write.bind(QStringLiteral("sex"), QStringLiteral("男"));
        write.bindInt(QStringLiteral("age"), QStringLiteral("19"));
        write.bind(QStringLiteral("password"), QStringLiteral("x"));
        break;
    case Op::Counter:
        write.setSql(SetStudentCounter);
        write.bind(QStringLiteral("counter"), QString::number(op.k));
        break;
    case Op::Rename:
        write.setSql(RenameStudent);
        write.bind(QStringLiteral("name"), QStringLiteral("改名%1").arg(op.k));
        write.bind(QStringLiteral("student"), number(op.k));
        break;
    case Op::Delete:
        if (!deletes(op.k))
            return;
        write.setSql(DeleteStudent);
        write.bind(QStringLiteral("student"), number(op.k - 1));
        break;
    }
    write.execute();
}

// The child: writes until it is killed, one line on standard output after
// each finished write.
int writeRun(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    DatabaseSettings settings;
    settings.driver = Driver::Sqlite;
    settings.path = QString::fromLocal8Bit(argv[2]);
    connection().configure(settings);
    try {
        for (qint64 j = 0;; ++j) {
            run(opAt(j));
            std::printf("done %lld\n", j);
            std::fflush(stdout);
        }
    } catch (const DbError &e) {
        std::fprintf(stderr, "write failed: %s\n", qPrintable(e.message()));
        return 1;
    }
}

}  // namespace

class TestCrash : public QObject {
    Q_OBJECT

    std::unique_ptr<vt::DbFixture> db;

    State storedState()
    {
        State state;
        for (const QString &row : db->rows(QStringLiteral("SELECT Sno, Sname FROM VOQ_Students")))
            state.students.insert(row.section(QLatin1Char('|'), 0, 0), row.section(QLatin1Char('|'), 1));
        state.counter = db->scalar(QStringLiteral("SELECT Userstate FROM VOQ_Users WHERE Usertype='Student'"));
        return state;
    }

private slots:
    void initTestCase()
    {
        vt::initTestProcess();
        if (vt::onPostgres())
            QSKIP("crash safety of the embedded database only");
    }

    void init()
    {
        db = std::make_unique<vt::DbFixture>();
        db->addUsers();
    }

    void cleanup() { db.reset(); }

    void killedWriterLosesNoFinishedWrite_data()
    {
        QTest::addColumn<int>("killAfter");  // reported writes before the kill
        QTest::newRow("first writes") << 5;
        QTest::newRow("a few hundred writes") << 400;
        QTest::newRow("past the first checkpoint") << 4000;
    }

    void killedWriterLosesNoFinishedWrite()
    {
        QFETCH(int, killAfter);
        const QString path = db->settings().path;
        connection().close();  // the writer is the only client, as on a desk

        QProcess writer;
        writer.setProgram(QCoreApplication::applicationFilePath());
        writer.setArguments({QStringLiteral("--write-run"), path});
        writer.setProcessChannelMode(QProcess::SeparateChannels);
        writer.start();
        QVERIFY(writer.waitForStarted());
        qint64 reported = 0;
        QByteArray pending;
        auto readLines = [&] {
            pending += writer.readAllStandardOutput();
            int end;
            while ((end = pending.indexOf('\n')) >= 0) {
                const QByteArray line = pending.left(end);
                pending.remove(0, end + 1);
                QVERIFY2(line == "done " + QByteArray::number(reported), line.constData());
                ++reported;
            }
        };
        while (reported < killAfter && writer.state() == QProcess::Running) {
            writer.waitForReadyRead(10000);
            readLines();
        }
        QVERIFY2(writer.state() == QProcess::Running, writer.readAllStandardError().constData());
        writer.kill();  // SIGKILL: no clean-up of any kind
        QVERIFY(writer.waitForFinished());
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
        readLines();  // lines written before the kill were reported too
        QVERIFY(reported >= killAfter);

        // The database opens again, passes the check and holds every reported
        // write; the write under way at the kill is there entirely or not at all.
        QCOMPARE(db->rows(QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
        QCOMPARE(db->scalar(QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
        const State now = storedState();
        const State done = stateAfter(reported);
        const State withNext = stateAfter(reported + 1);
        QVERIFY2(now == done || now == withNext,
                 qPrintable(QStringLiteral("%1 writes reported; %2 students and counter %3 stored, %4 and %5 expected")
                                .arg(reported)
                                .arg(now.students.size())
                                .arg(now.counter)
                                .arg(done.students.size())
                                .arg(done.counter)));
        // And it takes new writes.
        db->exec(QStringLiteral("UPDATE VOQ_Users SET Userstate='0' WHERE Usertype='Student'"));
        QCOMPARE(db->scalar(QStringLiteral("SELECT Userstate FROM VOQ_Users WHERE Usertype='Student'")),
                 QStringLiteral("0"));
    }
};

int main(int argc, char **argv)
{
    if (argc >= 3 && qstrcmp(argv[1], "--write-run") == 0)
        return writeRun(argc, argv);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestCrash test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_reliability_crash.moc"
