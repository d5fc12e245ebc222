// varnelo-admin as its users run it: the demo database keeps the promises of
// the README (accounts log in, no password in clear, permission strings,
// offerings in every listed term), generated data is consistent and the same
// for the same seed, refusals are one-line errors that never echo a password,
// and the bulk load works on PostgreSQL too when the test run has a server.
#include "data/connection.h"
#include "data/connectionstrings.h"
#include "data/databasesettings.h"
#include "data/passwords.h"
#include "data/query.h"
#include "data/resources.h"
#include "data/roles.h"
#include "data/schema.h"
#include "data/term.h"
#include "support/files.h"
#include "support/fixture.h"
#include "support/programs.h"
#include "tst_file_modes.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <csignal>
#include <optional>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <tuple>
#include <vector>
#include <sodium.h>

using namespace varnelo;

namespace {

// The stored passwords of the demo student and teacher, and of the student alone.
const QString kDemoPasswords = QStringLiteral(
    "SELECT Spassword, Tpassword FROM VOQ_Students, VOQ_Teachers WHERE Sno='2006010101' AND Tno='1001'");
const QString kDemoStudentPassword = QStringLiteral("SELECT Spassword FROM VOQ_Students WHERE Sno='2006010101'");

// What a run of varnelo-admin ended with and printed.
using Result = vt::ProgramRun;

// One SQL connection of the test's own to a database the tool made.
class Db {
public:
    // The pre-increment gives the connections the names check1, check2 and so on, because Qt keeps
    // connections in one table by name. Two objects can therefore be open at once, as the two
    // databases of the repeatability test are.
    explicit Db(const DatabaseSettings &s) : m_name(QStringLiteral("check%1").arg(++s_count))
    {
        // The handle is a local variable on purpose and the object keeps just the name. Qt warns
        // and leaves queries unusable when a connection is removed while a handle to it still
        // exists, so no member may hold one.
        QSqlDatabase db = vt::separateConnection(s, m_name);
        if (!db.open())
            qFatal("cannot open the database: %s", qPrintable(db.lastError().text()));
    }
    // Closes the connection as well as forgetting it. The methods below fetch their handle by name
    // for the length of one call, so none is left when this runs.
    ~Db() { QSqlDatabase::removeDatabase(m_name); }

    // Gives one string per row, its columns joined by a bar. NULL and an empty string both come
    // out as nothing between two bars: a first grade with no earlier value reads 1||52|Teacher.
    // Tests also use it for an INSERT that needs bound values; such a statement has no rows to
    // read and the list is empty.
    QStringList rows(const QString &sql, const QVariantList &values = {}) const
    {
        // Looks up the connection made in the constructor. The query and this temporary handle end
        // with the call, which the destructor relies on.
        QSqlQuery q(QSqlDatabase::database(m_name));
        q.prepare(sql);
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        // A failing statement ends the whole test program, with the SQL and the database's words.
        // The method returns a value, so the QtTest macros, which return nothing, cannot be used
        // here. Statements expected to fail go through tryExec instead.
        if (!q.exec())
            qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        QStringList out;
        // For a statement that returns no rows the first call is already false, which is what
        // makes INSERT usable here.
        while (q.next()) {
            QStringList cols;
            for (int c = 0; c < q.record().count(); ++c)
                cols << q.value(c).toString();
            out << cols.join(QLatin1Char('|'));
        }
        return out;
    }
    // A statement that cannot be prepared (CREATE DATABASE and the like).
    void exec(const QString &sql) const
    {
        // Runs the text directly, without preparing or binding, so a name or value has to be in
        // the text already. Any failure is fatal, as in rows.
        QString error;
        if (!tryExec(sql, &error))
            qFatal("%s: %s", qPrintable(sql), qPrintable(error));
    }
    // False when the database refuses the statement.
    bool tryExec(const QString &sql, QString *error = nullptr) const
    {
        // The tests use this to show that a constraint or a trigger refuses a change, so an error
        // is an ordinary result here. The words of the database are handed out when the caller
        // passes a string for them.
        QSqlQuery q(QSqlDatabase::database(m_name));
        if (q.exec(sql))
            return true;
        if (error)
            *error = q.lastError().text();
        return false;
    }
    // The first row as rows writes it, all its columns included, or a null string when there is
    // none. A digest of four columns is thus compared as one text.
    QString value(const QString &sql, const QVariantList &values = {}) const
    {
        const QStringList r = rows(sql, values);
        return r.isEmpty() ? QString() : r.first();
    }
    // Turns the first row into a number. No row, or text that is no number, gives 0, so a test
    // expecting 0 should use a statement that returns a row in any case, as COUNT does.
    int count(const QString &sql, const QVariantList &values = {}) const { return value(sql, values).toInt(); }

private:
    // Shared by all objects of the class and counted up without a lock: connections are made on
    // the test's own thread. It is not counted down, so the name of a closed connection is not
    // used again.
    static inline int s_count = 0;
    QString m_name;
};

// The role whose accounts the table holds.
const RoleTable &roleTableNamed(const char *table)
{
    // Compares the characters and not the pointers, since two equal literals need not share one
    // address.
    for (const RoleTable &role : kRoleTables)
        if (qstrcmp(role.table, table) == 0)
            return role;
    // Does not return, so the function needs no value after the loop.
    qFatal("no role keeps its accounts in %s", table);
}

// varnelo-admin on a terminal of its own (a pseudo-terminal), as a person at
// a terminal runs it: what it writes, keys typed, the terminal's echo.
class TerminalRun {
public:
    // Opens a pseudo-terminal, then starts the program with that terminal as its controlling one.
    // The parent keeps both ends open: it types and reads at m_terminal, and asks m_device for the
    // echo setting. The open device end also keeps the terminal and its settings alive after the
    // program has ended.
    TerminalRun(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
    {
        if (openpty(&m_terminal, &m_device, nullptr, nullptr, nullptr) != 0)
            qFatal("no pseudo-terminal");
        // Everything the child needs is made before the fork.
        std::vector<QByteArray> args{program.toLocal8Bit()}, env;
        // The strings are converted here and stay owned by the two lists until execve has copied
        // them. After a fork the child should make system calls alone, because a lock of the
        // allocator may have been held by another thread at that moment.
        for (const QString &a : arguments)
            args.push_back(a.toLocal8Bit());
        for (const QString &e : environment.toStringList())
            env.push_back(e.toLocal8Bit());
        // These hold bare pointers into the byte arrays above, so they are filled once both lists
        // are complete, and the lists may not be changed afterwards.
        std::vector<char *> argv, envp;
        for (QByteArray &a : args)
            argv.push_back(a.data());
        for (QByteArray &e : env)
            envp.push_back(e.data());
        // execve finds the end of both lists by a null pointer.
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        // Returns 0 in the child and the child's process number in the parent. From here to execve
        // the child touches nothing but descriptors and the arrays already made.
        m_child = fork();
        if (m_child == 0) {
            // Starts a session without a controlling terminal, which is the condition for taking
            // the pseudo-terminal as one in the next step. Without that the Ctrl-C byte typed by a
            // test would not become a signal for the program.
            setsid();
            ioctl(m_device, TIOCSCTTY, 0);
            // All three standard streams lead to the terminal, so the program finds a person
            // there. Its normal output and its errors therefore arrive mixed in output().
            dup2(m_device, STDIN_FILENO);
            dup2(m_device, STDOUT_FILENO);
            dup2(m_device, STDERR_FILENO);
            // The copies on descriptors 0 to 2 remain; the originals are closed so that the
            // program does not inherit them as extra open files.
            close(m_terminal);
            close(m_device);
            // Takes the path as it stands, with no search along PATH. It returns just when the
            // program could not be started.
            execve(argv[0], argv.data(), envp.data());
            // Leaves at once, without the exit handlers and buffered output that the child copied
            // from the test program. 127 is the status a shell gives for a command it cannot find.
            _exit(127);
        }
    }
    ~TerminalRun()
    {
        // m_status is empty until finish() has collected the child. A test that stopped early, or
        // a finish() that timed out, leaves a running program, which is killed and waited for so
        // that no zombie stays. Once collected, its number may belong to another process and must
        // not be signalled.
        if (m_child > 0 && !m_status) {
            kill(m_child, SIGKILL);
            waitpid(m_child, nullptr, 0);
        }
        close(m_terminal);
        close(m_device);
    }
    // A copy would close the same descriptors and kill the same child a second time.
    TerminalRun(const TerminalRun &) = delete;
    TerminalRun &operator=(const TerminalRun &) = delete;

    // Reads what the program writes until the text shows (false after the time).
    bool waitFor(const QString &text, int ms = 60000)
    {
        // Reads in steps of 50 ms and searches everything received so far, because the text may
        // arrive cut into several pieces. Text that came before the call counts too, so a second
        // wait for the same prompt would succeed at once.
        QElapsedTimer clock;
        clock.start();
        while (!output().contains(text) && clock.elapsed() < ms)
            readFor(50);
        return output().contains(text);
    }
    // The bytes go in at the person's end and pass through the terminal's own line handling: an
    // answer needs its newline before the program can read it in line mode, and the byte 3 is
    // turned into an interrupt instead of being delivered.
    void type(const QByteArray &keys) { QVERIFY(write(m_terminal, keys.constData(), size_t(keys.size())) == keys.size()); }
    // The exit status, or minus the signal that ended the program.
    int finish(int ms = 120000)
    {
        // Goes on reading while it waits. A terminal buffers little, and a program that writes
        // more than fits would block for good if nobody took the output.
        QElapsedTimer clock;
        clock.start();
        int status = 0;
        // With WNOHANG the call answers 0 while the program still runs, and its process number
        // once it has ended.
        while (waitpid(m_child, &status, WNOHANG) == 0) {
            // -1000 is no minus-signal value, so a time-out cannot be taken for a killed program.
            // m_status stays empty, which leaves the killing to the destructor.
            if (clock.elapsed() > ms)
                return -1000;
            readFor(50);
        }
        // Takes what the program wrote between the last read and its end, without waiting for
        // more.
        readFor(0);
        // An exit with 1 gives 1; an end by SIGINT, which is signal 2, gives -2. The sign tells a
        // program that handled the interrupt and exited from one that the signal ended.
        m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        return *m_status;
    }
    // The setting belongs to the terminal and not to the program, so it can be asked from the
    // device end while the program runs and also after it has ended.
    bool echoOn() const
    {
        termios settings{};
        tcgetattr(m_device, &settings);
        return settings.c_lflag & ECHO;
    }
    // Decodes the whole buffer anew at each call. A Chinese character takes three bytes and may be
    // split between two reads; decoding the pieces one by one would spoil it.
    QString output() const { return QString::fromUtf8(m_output); }

private:
    void readFor(int ms)
    {
        // Waits up to the given time for the first bytes. Then it takes whatever else is already
        // there with no further wait, and returns as soon as nothing is ready.
        pollfd ready{m_terminal, POLLIN, 0};
        while (poll(&ready, 1, ms) > 0 && (ready.revents & POLLIN)) {
            char buffer[4096];
            const ssize_t n = read(m_terminal, buffer, sizeof buffer);
            if (n <= 0)
                break;
            m_output.append(buffer, int(n));
            // From the second round on poll returns immediately, so one call cannot last much
            // longer than the time given, unless the program keeps writing.
            ms = 0;
        }
    }

    // The person's end and the program's end of the pseudo-terminal, both open as long as the
    // object lives.
    int m_terminal = -1, m_device = -1;
    pid_t m_child = -1;
    // Empty as long as the child has not been collected by finish(); the destructor decides by it
    // whether there is still a process to end.
    std::optional<int> m_status;
    QByteArray m_output;
};

}  // namespace

// The tests start the built tool as a process and then look into the database over a connection of
// their own. The database in m_demo is made once and shared by them, so a test that changes data
// works on a copy or on a database of its own, and does not depend on the order of the others.
class TestAdmin : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Runs once before all tests. A failure here makes QtTest skip the others, which is right:
        // without the tool or the demo database none of them could say anything.
        initResources();
        m_tool = vt::adminTool();
        // Checked first so that a missing build is reported by its path and not as a failed start
        // in some later test.
        QVERIFY2(QFileInfo(m_tool).isExecutable(), qPrintable(m_tool + " is not built"));
        QVERIFY(m_home.isValid());
        // A cheap hash cost for the tool, and no settings of the user running the tests.
        vt::writeSettingsFile(m_home.filePath(QStringLiteral("config")), QStringLiteral("[security]\nhash_ops=1\nhash_mem_kib=8\n"));
        // Made a single time because hashing the passwords of a whole demo takes seconds. It lies
        // in m_home, which lives as long as the test object.
        m_demo.driver = Driver::Sqlite;
        m_demo.path = m_home.filePath(QStringLiteral("demo.db"));
        QCOMPARE(runAdmin({QStringLiteral("--sqlite"), m_demo.path, QStringLiteral("demo")}).status, 0);
    }

    void demoAccountsLogIn_data()
    {
        QTest::addColumn<Role>("role");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::newRow("student") << Role::Student << "2006010101" << "123456";
        QTest::newRow("teacher") << Role::Teacher << "1001" << "123456";
        QTest::newRow("administrator") << Role::Manager << "admin" << "admin123";
        QTest::newRow("second administrator") << Role::Manager << "jwc" << "jwc123";
    }
    void demoAccountsLogIn()
    {
        QFETCH(Role, role);
        QFETCH(QString, account);
        QFETCH(QString, password);
        // The names of table and columns come from the program's own role table and are put into
        // the text, as SQL cannot bind a name. The account is a value and is bound.
        const RoleTable &table = roleTable(role);
        Db db(m_demo);
        const QString stored = db.value(QStringLiteral("SELECT %1 FROM %2 WHERE %3=?")
                                            .arg(QLatin1String(table.password), QLatin1String(table.table),
                                                 QLatin1String(table.number)),
                                        {account});
        // The first check tells a hash from clear text, the second that the documented password
        // fits it. The last one makes sure that verify does not simply accept everything.
        QVERIFY(passwords::isHash(stored));
        QVERIFY(passwords::verify(password, stored));
        QVERIFY(!passwords::verify(password + QLatin1Char('x'), stored));
    }

    // Reads the password columns of the three account tables as one list and asks of every value
    // that it has the form of a hash.
    void demoStoresNoPasswordInClear()
    {
        Db db(m_demo);
        const QStringList stored = db.rows(QStringLiteral("SELECT Spassword FROM VOQ_Students UNION ALL "
                                                          "SELECT Tpassword FROM VOQ_Teachers UNION ALL "
                                                          "SELECT Mpassword FROM VOQ_Managers"));
        // The loop below would pass on an empty list, so the number of accounts is checked first.
        QVERIFY(stored.size() > 200);
        for (const QString &s : stored)
            QVERIFY2(passwords::isHash(s), "a password stored in clear");
    }

    // Every demo student and teacher has a hash of its own (its own salt),
    // so the table does not show who still holds the demo password; any of
    // them logs in with it.
    void demoAccountsHaveHashesOfTheirOwn()
    {
        Db db(m_demo);
        for (const QString &column : {QStringLiteral("Spassword FROM VOQ_Students"), QStringLiteral("Tpassword FROM VOQ_Teachers")}) {
            // Unlike the test above, this one compares the values with one another. All of these
            // accounts have the same password, so two equal strings would mean a shared salt.
            const QStringList stored = db.rows(QStringLiteral("SELECT ") + column);
            QVERIFY(stored.size() >= 30);
            // A set drops duplicates: its size equals the list's exactly when no two accounts
            // share a hash.
            QCOMPARE(QSet<QString>(stored.begin(), stored.end()).size(), stored.size());
            // One account per table is tried, the last one stored, since verifying costs as much
            // as hashing and there are many accounts.
            QVERIFY(passwords::verify(QStringLiteral("123456"), stored.last()));
        }
    }

    void demoPermissionStrings()
    {
        Db db(m_demo);
        // 用户登录 用户注销 系统退出 | 学生管理 ×4 | 教师管理 ×3 | 公共查询 ×2 | 帮助 ×2;
        // administrators have 教师管理 > 用户管理, their way to 修改密码.
        QCOMPARE(db.rows(QStringLiteral("SELECT Usertype, Userpower, Userstate FROM VOQ_Users ORDER BY Usertype")),
                 QStringList({QStringLiteral("Manager|11100001001111|0"), QStringLiteral("Student|11111110001111|0"),
                              QStringLiteral("Teacher|11100001111111|0")}));
    }

    // The history of the first demo student's failed course: the exam and
    // the make-up as teacher 1001 entered them, each matching the grade stored.
    void demoHistoryHoldsTheMakeUp()
    {
        Db db(m_demo);
        // Spassed is part of the join because exam and make-up are two rows of VOQ_Reports for the
        // same course and term: 1 for the exam, 0 for the make-up. Without it each history row
        // would match both grades. The empty second column is the NULL of a grade entered for the
        // first time, and the order by time puts the exam before the make-up.
        QCOMPARE(db.rows(QStringLiteral("SELECT h.Spassed, h.Hold, h.Hnew, h.Hrole, h.Haccount, r.Sscore, c.Cname "
                                        "FROM VOQ_ScoreHistory h, VOQ_Reports r, VOQ_Courses c "
                                        "WHERE h.Sno='2006010101' AND r.Sno=h.Sno AND r.Cno=h.Cno AND r.Cyear=h.Cyear "
                                        "AND r.Csemester=h.Csemester AND r.Spassed=h.Spassed AND c.Cno=h.Cno "
                                        "ORDER BY h.Hwhen")),
                 (QStringList{QStringLiteral("1||52|Teacher|1001|52|C语言程序设计"),
                              QStringLiteral("0||76|Teacher|1001|76|C语言程序设计")}));
    }

    // Checks the offerings from both sides: each listed term has all four kinds of course, and no
    // group of students is left without compulsory courses. Further checks cover physical
    // education, make-up rows and course names.
    void demoOffersEveryKindInEveryTerm()
    {
        Db db(m_demo);
        const QString offered = QStringLiteral(
            "SELECT COUNT(*) FROM VOQ_Arrangecourses a, VOQ_Courses c "
            "WHERE a.Cno=c.Cno AND c.Ctype=? AND a.Ayear=? AND a.Asemester=?");
        for (const QString &term : standardTerms())
            for (const char *kind : {"必修课", "限选课", "公选课", "体育课"}) {
                // A term is shown as 2008/2009(1) but stored in two columns, year and semester, so
                // it is taken apart before the values are bound in the order of the question
                // marks.
                const Term t = splitTerm(term);
                QVERIFY2(db.count(offered, {QString::fromUtf8(kind), t.year, t.semester.toInt()}) > 0,
                         qPrintable(term + QLatin1Char(' ') + QString::fromUtf8(kind)));
            }
        // Every college and speciality of the students has compulsory offerings in every term.
        QCOMPARE(db.count(QStringLiteral(
                     "SELECT COUNT(*) FROM (SELECT DISTINCT Scollege, Sspeciality FROM VOQ_Students) s "
                     "WHERE (SELECT COUNT(DISTINCT a.Ayear || a.Asemester) FROM VOQ_Arrangecourses a, VOQ_Courses c "
                     "WHERE a.Cno=c.Cno AND c.Ctype='必修课' AND a.Acollege=s.Scollege AND a.Aspeciality=s.Sspeciality) < 6")),
                 0);
        // An offering in physical education has no classroom, so its Clno must be NULL. The load
        // test on PostgreSQL checks the same rule by comparing counts.
        QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM VOQ_Arrangecourses a, VOQ_Courses c "
                                         "WHERE a.Cno=c.Cno AND c.Ctype='体育课' AND a.Clno IS NOT NULL")),
                 0);
        // At least one make-up row has to exist, otherwise the windows that treat failed courses
        // would have nothing to show in the demo.
        QVERIFY(db.count(QStringLiteral("SELECT COUNT(*) FROM VOQ_Reports WHERE Spassed='0'")) > 0);
        // Course names must be unique in the demo; the inner query lists the names found more than
        // once, and none may be left.
        QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM (SELECT Cname FROM VOQ_Courses GROUP BY Cname "
                                         "HAVING COUNT(*) > 1) d")),
                 0);
    }

    // A refusal is one line on standard error; a command line that cannot be
    // run as it stands exits with 2, whatever is wrong with it, before it
    // touches the database.
    void refusals_data()
    {
        // Status 1 stands for a well-formed command that is refused after a look at the database
        // or the password; status 2 for a command line that cannot be run. Where a password is
        // given, the same row also serves to show that it is not repeated in the output.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("status");
        auto args = [](std::initializer_list<const char *> list) {
            QStringList out;
            for (const char *a : list)
                out << QString::fromUtf8(a);
            return out;
        };
        // The demo database holds rows already, and without --force the tool will not replace
        // them.
        QTest::newRow("demo over a filled database") << args({"demo"}) << QString() << 1;
        QTest::newRow("empty password") << args({"passwd", "student", "2006010101"}) << QStringLiteral("\n") << 1;
        QTest::newRow("password with a blank") << args({"passwd", "teacher", "1001"}) << QStringLiteral("open sesame\n")
                                               << 1;
        QTest::newRow("unknown account") << args({"passwd", "manager", "nobody"}) << QStringLiteral("s3cret-word\n") << 1;
        QTest::newRow("unknown role") << args({"passwd", "dean", "admin"}) << QStringLiteral("s3cret-word\n") << 2;
        QTest::newRow("passwd without an account") << args({"passwd", "student"}) << QStringLiteral("s3cret-word\n") << 2;
        QTest::newRow("unknown connection key") << args({"--postgres", "host=x nosuchkey=1", "create"}) << QString() << 2;
        QTest::newRow("no command") << args({}) << QString() << 2;
        QTest::newRow("unknown command") << args({"drop"}) << QString() << 2;
        QTest::newRow("argument too many") << args({"check", "now"}) << QString() << 2;
        QTest::newRow("unknown option") << args({"--yes", "demo"}) << QString() << 2;
        QTest::newRow("option without its value") << args({"generate", "--students"}) << QString() << 2;
        QTest::newRow("number that is none") << args({"generate", "--students", "many"}) << QString() << 2;
        // The test puts --sqlite with the demo database in front of these arguments, so the option
        // here is the second one.
        QTest::newRow("two databases") << args({"--sqlite", "other.db", "check"}) << QString() << 2;
        // An SQLite file has no password, so asking for one to be read from standard input
        // contradicts the database named.
        QTest::newRow("password for a file") << args({"--password-stdin", "check"}) << QStringLiteral("s3cret-word\n")
                                             << 2;
    }
    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, input);
        QFETCH(int, status);
        // Points the command at the demo database unless the row names a server itself. The row
        // with an unknown connection key is the one left as it is.
        if (!arguments.contains(QLatin1String("--postgres")))
            arguments = QStringList{QStringLiteral("--sqlite"), m_demo.path} + arguments;
        Db db(m_demo);
        // Stored hashes before the run, compared again at the end: a refused passwd or demo must
        // not have written anything.
        const QStringList before = db.rows(kDemoPasswords);
        const Result r = runAdmin(arguments, input);
        QVERIFY2(r.status == status, qPrintable(QString::number(r.status) + QLatin1Char(' ') + r.err));
        // One newline means one line, so a usage text or a warning of a library printed in
        // addition would fail the test.
        QCOMPARE(r.err.count(QLatin1Char('\n')), 1);
        QVERIFY(r.err.startsWith(QLatin1String("varnelo-admin: ")));
        // The row with the empty password sends just a newline, which is blank once trimmed. Every
        // text contains the empty string, so the search would fail there for no reason and is left
        // out.
        if (!input.trimmed().isEmpty())
            QVERIFY2(!r.err.contains(input.trimmed()) && !r.out.contains(input.trimmed()), "the password was echoed");
        QCOMPARE(db.rows(kDemoPasswords), before);
    }

    // Options take their value as "--option VALUE" and "--option=VALUE"
    // alike; --version answers without a database.
    void optionForms()
    {
        // The same command is run in both spellings and the outputs are compared, which shows that
        // the joined form reached the same database and was not read as something else.
        const Result spaced = runAdmin({QStringLiteral("--sqlite"), m_demo.path, QStringLiteral("check")});
        const Result joined = runAdmin({QStringLiteral("--sqlite=") + m_demo.path, QStringLiteral("check")});
        QCOMPARE(spaced.status, 0);
        QCOMPARE(joined.status, 0);
        QCOMPARE(joined.out, spaced.out);
        const Result version = runAdmin({QStringLiteral("--version")});
        QCOMPARE(version.status, 0);
        // The pattern is anchored at both ends, so the output is the name, three numbers and a
        // newline and nothing more.
        QVERIFY2(QRegularExpression(QStringLiteral("^varnelo-admin \\d+\\.\\d+\\.\\d+\n$")).match(version.out).hasMatch(),
                 qPrintable(version.out));
    }

    // Changes one password through standard input and checks what is stored, then replaces the
    // whole database with --force. Everything happens on a copy of the demo database, which the
    // other tests still need.
    void passwdStoresAHash()
    {
        QTemporaryDir dir;
        // The driver stays at its default, SQLite, as in the other places that set just a path.
        DatabaseSettings s;
        s.path = dir.filePath(QStringLiteral("p.db"));
        QVERIFY(QFile::copy(m_demo.path, s.path));  // a demo database: hashing one takes seconds
        const Result r = runAdmin({QStringLiteral("--sqlite"), s.path, QStringLiteral("passwd"), QStringLiteral("student"),
                                QStringLiteral("2006010101")},
                               QStringLiteral("n3w-Pass\n"));
        QCOMPARE(r.status, 0);
        QVERIFY(!r.out.contains(QLatin1String("n3w-Pass")));
        Db db(s);
        const QString stored = db.value(kDemoStudentPassword);
        QVERIFY(passwords::isHash(stored));
        QVERIFY(passwords::verify(QStringLiteral("n3w-Pass"), stored));
        // The settings ask for 8 KiB and one pass: raised to the interactive limits.
        QVERIFY2(stored.contains(QStringLiteral("$m=%1,t=%2,").arg(crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024)
                                     .arg(crypto_pwhash_OPSLIMIT_INTERACTIVE)),
                 qPrintable(stored));
        // --force replaces the whole database.
        QCOMPARE(runAdmin({QStringLiteral("--sqlite"), s.path, QStringLiteral("--force"), QStringLiteral("demo")}).status, 0);
        // Read over the connection opened before the tool ran. The demo password fits again, so
        // the new content went into the same file and the change made above is gone.
        QVERIFY(passwords::verify(QStringLiteral("123456"), db.value(kDemoStudentPassword)));
    }

    // Generates two databases from the same number of students and the same seed. The first is
    // checked for consistency, and then both are compared.
    void generatedDataIsConsistentAndRepeatable()
    {
        QTemporaryDir dir;
        DatabaseSettings a, b;
        a.path = dir.filePath(QStringLiteral("a.db"));
        b.path = dir.filePath(QStringLiteral("b.db"));
        for (const DatabaseSettings &s : {a, b})
            QCOMPARE(runAdmin({QStringLiteral("--sqlite"), s.path, QStringLiteral("generate"), QStringLiteral("--students"),
                            QStringLiteral("400"), QStringLiteral("--seed"), QStringLiteral("7")})
                         .status,
                     0);
        Db da(a), db(b);
        checkGenerated(da, 400);
        // A digest instead of all rows: the number of grades, their sum, the smallest pair of
        // student and course, and the greatest teacher name. A different draw of the random
        // numbers is very likely to change one of them.
        const QString digest = QStringLiteral(
            "SELECT COUNT(*), SUM(Sscore), MIN(Sno || Cno), MAX(Tname) FROM VOQ_Reports");
        QCOMPARE(da.value(digest), db.value(digest));
        // The students are compared in full, in the order of their numbers, since two databases
        // may return unordered rows differently.
        QCOMPARE(da.rows(QStringLiteral("SELECT Sno, Sname, Ssex, Sage FROM VOQ_Students ORDER BY Sno")),
                 db.rows(QStringLiteral("SELECT Sno, Sname, Ssex, Sage FROM VOQ_Students ORDER BY Sno")));
    }

    // What a site writes where the README says, the user's file
    // ($XDG_CONFIG_HOME/Varnelo/varnelo.conf) or the system-wide one
    // ($XDG_CONFIG_DIRS/Varnelo/varnelo.conf), is the database the tool works
    // on. A file that does not parse, a driver or key that does not exist
    // (status 1), a database that is not there (3): one line, and the default
    // database is never made or used in its place. With no settings and no
    // database yet, `check` says so with status 4 (./run then makes the demo
    // database).
    void settingsFileAtTheDocumentedPath_data()
    {
        // Each row gives the folder to write the settings into, the settings, the expected status
        // and a part of the line printed. The two file locations are tried with the same text, so
        // that a difference can come from the location alone.
        QTest::addColumn<QString>("folder");  // "user", "system" or "" (no file)
        QTest::addColumn<QString>("text");    // %1: the demo database
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said");    // in the one line printed; %1: the demo database
        const QString demo = QStringLiteral("[database]\ndriver=sqlite\npath=%1\n");
        // Success is reported on standard output and names the database, which proves that the
        // file was read and the default not used.
        QTest::newRow("user file names the database") << "user" << demo << 0 << "SQLite %1 holds every table of the schema.";
        QTest::newRow("system-wide file names the database")
            << "system" << demo << 0 << "SQLite %1 holds every table of the schema.";
        // The text starts with a remark, so the header without its closing bracket stands in the
        // second line, and that is the line the message must name.
        QTest::newRow("file that does not parse")
            << "user" << "; a site's settings\n[database\ndriver=sqlite\npath=%1\n" << 1
            << QStringLiteral("第 2 行无法解析：[database");
        QTest::newRow("unknown driver") << "user" << "[database]\ndriver=mysql\nhost=db\n" << 1
                                        << QStringLiteral("数据库驱动“mysql”未知");
        QTest::newRow("misspelt key") << "user" << "[database]\ndriver=postgres\nhots=db\n" << 1
                                      << QStringLiteral("没有“hots”这一项");
        QTest::newRow("database file not there") << "user" << "[database]\npath=%1.moved\n" << 3
                                                 << QStringLiteral("数据库文件不存在：%1.moved");
        // No file is written at all for this row. Status 4 is kept apart from 1 and 3 because
        // ./run acts on it.
        QTest::newRow("no settings, no database yet") << "" << "" << 4 << "no settings file";
    }
    void settingsFileAtTheDocumentedPath()
    {
        QFETCH(QString, folder);
        QFETCH(QString, text);
        QFETCH(int, status);
        QFETCH(QString, said);
        // Every row gets empty folders for the user's settings, the system-wide settings and the
        // data, so neither the machine's own files nor an earlier row can decide the result.
        QTemporaryDir home;
        const QString user = home.filePath(QStringLiteral("config"));
        const QString system = home.filePath(QStringLiteral("xdg"));
        const QString data = home.filePath(QStringLiteral("data"));
        if (!folder.isEmpty()) {
            // Uses replace and not arg(), because some of the texts have no %1 and arg() would
            // print a warning for them.
            vt::writeSettingsFile(folder == QLatin1String("user") ? user : system,
                                  QString(text).replace(QLatin1String("%1"), m_demo.path));
        }
        // These three variables are put in last and so override the settings folder that the other
        // tests share.
        const Result r = runAdmin({QStringLiteral("check")}, QString(),
                                  {{QStringLiteral("XDG_CONFIG_HOME"), user},
                                   {QStringLiteral("XDG_CONFIG_DIRS"), system},
                                   {QStringLiteral("XDG_DATA_HOME"), data}});
        QVERIFY2(r.status == status, qPrintable(r.out + r.err));
        // Messages of success go to standard output and refusals to standard error. Whichever
        // applies must be a single line.
        const QString line = status == 0 ? r.out : r.err;
        QCOMPARE(line.count(QLatin1Char('\n')), 1);
        QVERIFY2(line.contains(QString(said).replace(QLatin1String("%1"), m_demo.path)), qPrintable(line));
        if (status != 0)
            QVERIFY(r.err.startsWith(QLatin1String("varnelo-admin: ")));
        // This is where the default database would be under the data folder given. It must be
        // missing even after a failure, or a typing error in the settings would leave people
        // working in an empty database.
        QVERIFY(!QFileInfo::exists(QDir(data).filePath(QStringLiteral("Varnelo/varnelo/varnelo.db"))));
    }

    // A database filled by the original system: clear-text passwords in
    // CHAR(10) (padded with blanks) or VARCHAR(20) columns, too narrow for a
    // hash; on SQLite in tables without STRICT, as such a database declared
    // them, and without the login's table of failed attempts. `upgrade`
    // widens the three columns, replaces every clear value by its hash (an
    // empty one stays: it logs nobody in), adds that table, keeps every
    // other value and row; a second run changes nothing.
    void upgradeOlderDatabase_data()
    {
        // Two drivers by two column types give four rows. The type decides whether the stored
        // passwords are padded with blanks.
        QTest::addColumn<Driver>("driver");
        QTest::addColumn<QString>("passwordType");
        for (Driver driver : {Driver::Sqlite, Driver::Postgres})
            for (const char *type : {"CHAR(10)", "VARCHAR(20)"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(driverName(driver), QLatin1String(type))))
                    << driver << QString::fromLatin1(type);
    }
    void upgradeOlderDatabase()
    {
        QFETCH(Driver, driver);
        QFETCH(QString, passwordType);
        QTemporaryDir dir;
        DatabaseSettings older;
        QStringList where;  // the tool's database option
        std::optional<DatabaseSettings> server;
        if (driver == Driver::Sqlite) {
            older.path = dir.filePath(QStringLiteral("older.db"));
            where = {QStringLiteral("--sqlite"), older.path};
        } else {
            if (!testServer())
                QSKIP("no PostgreSQL server for this run (VARNELO_TEST_PG)");
            // Set for PostgreSQL and left empty for SQLite; at the end it tells whether there is a
            // server database to drop.
            server = testServer();
            older = newPostgresDatabase(QStringLiteral("upgrade"));
            where = vt::adminDatabaseOption(older);
        }
        // account table, account, as stored, as typed at the login ("" for none)
        struct Account {
            const char *table, *number;
            QString stored, typed;
        };
        // Says whether the column type pads. SQLite stores the text as given and would not add the
        // blanks itself, so the test writes them.
        const bool padded = passwordType.startsWith(QLatin1String("CHAR"));
        auto stored = [padded](const char *clear) {
            const QString text = QString::fromUtf8(clear);
            // In the CHAR(10) rows abc123 is stored with four blanks after it, 1234567890 fills
            // the column and gets none, and the empty password becomes ten blanks. The hash must
            // be made from the text without the padding, or nobody could log in.
            return padded ? text.leftJustified(10) : text;
        };
        // Six accounts, one of them without a password, so five are to be converted: two students,
        // two teachers and one administrator. The count is compared with the tool's report below.
        const QList<Account> accounts = {
            {"VOQ_Students", "2006010101", stored("abc123"), QStringLiteral("abc123")},
            {"VOQ_Students", "2006010102", stored("1234567890"), QStringLiteral("1234567890")},
            {"VOQ_Students", "2006010103", stored(""), QString()},
            {"VOQ_Teachers", "1001", stored("t-pass"), QStringLiteral("t-pass")},
            {"VOQ_Teachers", "1002", stored("Tea_2"), QStringLiteral("Tea_2")},
            {"VOQ_Managers", "admin", stored("admin123"), QStringLiteral("admin123")},
        };
        // All values that the upgrade must keep. The account tables are listed column by column to
        // leave out the password; the other tables are read whole.
        const QStringList everythingButPasswords = {
            QStringLiteral("SELECT Sno, Sname, Scollege, Sspeciality, Syear, Sclass, Ssex, Sage FROM VOQ_Students ORDER BY Sno"),
            QStringLiteral("SELECT Tno, Tname, Tsex, Tage, Tcollege, Tdept, Ttitle, Twages FROM VOQ_Teachers ORDER BY Tno"),
            QStringLiteral("SELECT Mno, Mname FROM VOQ_Managers ORDER BY Mno"),
            QStringLiteral("SELECT * FROM VOQ_Users ORDER BY Usertype"),
            QStringLiteral("SELECT * FROM VOQ_Courses ORDER BY Cno"),
            QStringLiteral("SELECT * FROM VOQ_Reports ORDER BY Sno, Cno")};
        // Finds the names of the password and number columns by the account's table, as the login
        // does it by role.
        auto passwordOf = [](const Db &db, const Account &a) {
            const RoleTable &role = roleTableNamed(a.table);
            return db.value(QStringLiteral("SELECT %1 FROM %2 WHERE %3=?")
                                .arg(QLatin1String(role.password), QLatin1String(role.table), QLatin1String(role.number)),
                            {QString::fromLatin1(a.number)});
        };
        QStringList before;
        {
            // The connection ends with this block, so the test holds nothing open while the tool
            // rebuilds the tables.
            Db db(older);
            for (const QString &statement : olderSchema(driver, passwordType))
                db.exec(statement);
            // Sent through rows because the passwords are bound; the password is the last column.
            // The second student has no age, which shows that a NULL outlives the upgrade and
            // breaks no constraint.
            db.rows(QStringLiteral("INSERT INTO VOQ_Students VALUES "
                                   "('2006010101','张伟','计算机学院','软件工程','2006','1','男',20,?),"
                                   "('2006010102','李明','计算机学院','软件工程','2006','1','女',NULL,?),"
                                   "('2006010103','王芳','外国语学院','英语','2006','2','女',19,?)"),
                    {accounts[0].stored, accounts[1].stored, accounts[2].stored});
            db.rows(QStringLiteral("INSERT INTO VOQ_Teachers VALUES "
                                   "('1001','李娜','女',40,'计算机学院','软件教研室','副教授',5200.5,?),"
                                   "('1002','赵强','男',35,'计算机学院','网络教研室','讲师',4800,?)"),
                    {accounts[3].stored, accounts[4].stored});
            db.rows(QStringLiteral("INSERT INTO VOQ_Managers VALUES ('admin','王强',?)"), {accounts[5].stored});
            db.exec(QStringLiteral("INSERT INTO VOQ_Users VALUES ('Student','11111110001111','0')"));
            db.exec(QStringLiteral("INSERT INTO VOQ_Courses VALUES ('C101','高等数学','必修课',4)"));
            db.exec(QStringLiteral("INSERT INTO VOQ_Reports VALUES "
                                   "('2006010101','C101','1001','李娜',NULL,NULL,'2008/2009',1,61,'0')"));
            // Makes sure of the starting point: what is stored, without its padding, is what the
            // person types.
            for (const Account &a : accounts)
                QCOMPARE(passwordOf(db, a).trimmed(), a.typed);
            for (const QString &select : everythingButPasswords)
                before << db.rows(select);
        }
        // The columns cannot hold a hash yet, as the login sees them.
        connection().configure(older);
        // Asks through the program's own connection and function, which shows that the login would
        // notice the narrow columns.
        for (const RoleTable &role : kRoleTables)
            QVERIFY(!passwords::columnHoldsHashes(role.role));
        // Closed before the tool starts, so that this process does not keep the database open
        // during the upgrade.
        connection().close();

        const Result first = runAdmin(where + QStringList{QStringLiteral("upgrade")});
        QVERIFY2(first.status == 0, qPrintable(first.err));
        // Three columns, one per account table. Five of the six passwords are converted, and the
        // empty one is reported separately.
        QVERIFY2(first.out.contains(QStringLiteral("widened 3 password columns, converted 5 clear-text passwords to hashes "
                                                   "(students 2, teachers 2, administrators 1), added 15 constraints."))
                     && first.out.contains(QStringLiteral("1 empty passwords left as they are")),
                 qPrintable(first.out));
        // The five tables that an older database lacks, each announced in a sentence of its own.
        QVERIFY2(first.out.contains(QStringLiteral("Added the table VOQ_LoginFailures."))
                     && first.out.contains(QStringLiteral("Added the table VOQ_LoginChecks."))
                     && first.out.contains(QStringLiteral("Added the table VOQ_ScoreHistory."))
                     && first.out.contains(QStringLiteral("Added the table VOQ_Settings."))
                     && first.out.contains(QStringLiteral("Added the table VOQ_RegistrationPeriods.")),
                 qPrintable(first.out));
        // What it made is listed once each: the tables, and on PostgreSQL the
        // functions (the triggers' and the one that counts the seats taken).
        for (const char *table : {"VOQ_LoginFailures", "VOQ_ScoreHistory", "VOQ_Settings", "VOQ_RegistrationPeriods"})
            QVERIFY2(first.out.count(QStringLiteral("Added the table %1.").arg(QLatin1String(table))) == 1,
                     qPrintable(first.out));
        const QString functions = QStringLiteral(
            " Made the functions VOQ_ScoreHistory_refuse, VOQ_Reports_score_history, varnelo_taken_seats anew.");
        // PostgreSQL keeps the trigger code and the seat count in functions; SQLite has no stored
        // functions, so the sentence must be missing there.
        QVERIFY2(first.out.count(functions) == (driver == Driver::Postgres ? 1 : 0), qPrintable(first.out));
        // The name alone must not turn up a second time elsewhere, for instance in a list of added
        // tables.
        QVERIFY2(first.out.count(QStringLiteral("varnelo_taken_seats")) == (driver == Driver::Postgres ? 1 : 0),
                 qPrintable(first.out));
        // Kept for the comparison after the second run.
        QStringList hashes;
        {
            Db db(older);
            for (const Account &a : accounts) {
                const QString now = passwordOf(db, a);
                // An account without a password stays without one. The value is trimmed because a
                // padded column gives blanks instead of an empty text.
                if (a.typed.isEmpty()) {
                    QVERIFY2(now.trimmed().isEmpty(), qPrintable(now));
                } else {
                    // The typed password, without its padding, must fit the new hash, and a longer
                    // one must not.
                    QVERIFY2(passwords::isHash(now), qPrintable(now));
                    QVERIFY(passwords::verify(a.typed, now));
                    QVERIFY(!passwords::verify(a.typed + QLatin1Char('x'), now));
                }
                hashes << now;
            }
            QStringList after;
            for (const QString &select : everythingButPasswords)
                after << db.rows(select);
            // Compares every table read before the upgrade, in the same order, with the state now.
            // The passwords are left out because they were meant to change.
            QCOMPARE(after, before);
            // The constraints hold from now on.
            QVERIFY(!db.tryExec(QStringLiteral("UPDATE VOQ_Reports SET Sscore=500")));
            // Like the statement before it, this breaks a CHECK rule, and the database itself must
            // refuse it.
            QVERIFY(!db.tryExec(QStringLiteral("UPDATE VOQ_Students SET Ssex='X'")));
            QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM VOQ_LoginFailures")), 0);
            QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM VOQ_LoginChecks")), 0);
            // The history came with its index and the triggers that keep its rows.
            db.exec(QStringLiteral("INSERT INTO VOQ_ScoreHistory (Sno, Cno, Cyear, Csemester, Spassed, Hold, Hnew, "
                                   "Hrole, Haccount, Hwhen, Hhost) VALUES ('2006010101','C101','2008/2009',1,'0',"
                                   "NULL,61,'Teacher','1001',0,'desk')"));
            // History rows can be added but not changed or removed; the triggers refuse both
            // attempts, and the count after them shows that the row is still there unchanged.
            QVERIFY(!db.tryExec(QStringLiteral("UPDATE VOQ_ScoreHistory SET Hnew=100")));
            QVERIFY(!db.tryExec(QStringLiteral("DELETE FROM VOQ_ScoreHistory")));
            QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM VOQ_ScoreHistory WHERE Hnew=61")), 1);
            // The seat limits and registration periods came with what counts the seats.
            QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM VOQ_Settings")), 0);
            QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM VOQ_RegistrationPeriods")), 0);
            // Calls the function once to show that it exists and accepts a missing classroom.
            // Nobody is entered for this offering of teacher 1001, so the answer is 0.
            if (driver == Driver::Postgres)
                QCOMPARE(db.count(QStringLiteral("SELECT varnelo_taken_seats('C101', '1001', NULL, '2008/2009', 1)")), 0);
            // The older schema is made without this index, so finding it proves that the upgrade
            // added it. Each driver lists its indexes in a catalogue of its own.
            QCOMPARE(db.count(driver == Driver::Sqlite
                                  ? QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name='idx_reports_offering'")
                                  : QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE indexname='idx_reports_offering'")),
                     1);
            if (driver == Driver::Sqlite) {
                // The tables were made again as the current schema declares them, indexes included.
                QCOMPARE(db.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND sql LIKE '%STRICT' "
                                                "AND name IN ('VOQ_Students','VOQ_Teachers','VOQ_Managers') ORDER BY name")),
                         (QStringList{QStringLiteral("VOQ_Managers"), QStringLiteral("VOQ_Students"), QStringLiteral("VOQ_Teachers")}));
                // SQLite drops the indexes of a table together with the table, so rebuilding one
                // has to make them again. Both must be there after the rebuild.
                QCOMPARE(db.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND name LIKE 'idx_%' "
                                                "AND tbl_name IN ('VOQ_Students','VOQ_Teachers') ORDER BY name")),
                         (QStringList{QStringLiteral("idx_students_class"), QStringLiteral("idx_teachers_dept")}));
            }
        }
        connection().configure(older);
        for (const RoleTable &role : kRoleTables)
            QVERIFY(passwords::columnHoldsHashes(role.role));
        // The database itself records every change of a grade from now on.
        {
            // The change goes through the program's own Query class and connection, as a window
            // would make it. The inner block ends both queries before the connection is closed.
            Query change;
            // The grade was 61 and becomes 64, so exactly one row is changed and the trigger has
            // both an old and a new value to record.
            change.setSql(QStringLiteral("UPDATE VOQ_Reports SET Sscore = 64 WHERE Sno = '2006010101' AND Cno = 'C101'"));
            QCOMPARE(change.execute(), 1);
            Query recorded;
            // The history row put in by hand above has 61 as its new value, so the condition on 64
            // finds nothing but what the trigger wrote.
            recorded.setSql(QStringLiteral("SELECT Hold, Hnew, Spassed FROM VOQ_ScoreHistory WHERE Hnew = 64"));
            recorded.open();
            QCOMPARE(recorded.rowCount(), 1);
            // Old value and kind of exam: 61 from before the update, and 0 because the row is that
            // of a make-up.
            QCOMPARE(recorded.text(0) + QLatin1Char('|') + recorded.text(2), QStringLiteral("61|0"));
        }
        connection().close();

        // Again: nothing to do, nothing changed.
        const Result second = runAdmin(where + QStringList{QStringLiteral("upgrade")});
        // A repeated run must report zeros and announce no table, so a site may run upgrade again
        // without harm to its data.
        QVERIFY2(second.status == 0, qPrintable(second.err));
        QVERIFY2(second.out.contains(QStringLiteral("widened 0 password columns, converted 0 clear-text passwords"))
                     && second.out.contains(QStringLiteral("added 0 constraints."))
                     && !second.out.contains(QStringLiteral("Added the table")),
                 qPrintable(second.out));
        // The functions are made anew at every run on PostgreSQL, so this sentence is expected
        // here too, unlike those about tables.
        QVERIFY2(second.out.count(functions) == (driver == Driver::Postgres ? 1 : 0), qPrintable(second.out));
        {
            Db db(older);
            QStringList again;
            for (const Account &a : accounts)
                again << passwordOf(db, a);
            // Hashing again would draw a new salt and give a different text for the same password.
            // Equal strings therefore prove that the stored hashes were left alone and not hashed
            // a second time.
            QCOMPARE(again, hashes);
        }
        if (server)
            dropPostgresDatabase(older);
    }

    // A database that holds stored values the constraints of the current
    // schema refuse: `upgrade` lists each (table, row, column, value,
    // constraint), exits with 1 and changes nothing, passwords included; once
    // the values are corrected it adds the constraints, which from then on
    // refuse such values. A further run adds nothing.
    void upgradeListsBreachesAndChangesNothing_data() { addDriverRows(); }
    void upgradeListsBreachesAndChangesNothing()
    {
        QFETCH(Driver, driver);
        if (skipWithoutServer(driver))
            QSKIP("no PostgreSQL server for this run (VARNELO_TEST_PG)");
        QTemporaryDir dir;
        // For PostgreSQL this makes an empty database on the server at once; for SQLite it gives a
        // path without a file.
        const DatabaseSettings older = ownDatabase(driver, dir, QStringLiteral("breaches"));
        const QStringList where = vt::adminDatabaseOption(older);
        if (driver == Driver::Sqlite)
            QCOMPARE(runAdmin(where + QStringList{QStringLiteral("create")}).status, 0);  // only to make the file
        // Includes the clear passwords this time, since a refused upgrade must not convert them
        // either.
        const QStringList everything = {
            QStringLiteral("SELECT * FROM VOQ_Students ORDER BY Sno"),
            QStringLiteral("SELECT * FROM VOQ_Teachers ORDER BY Tno"),
            QStringLiteral("SELECT * FROM VOQ_Arrangecourses ORDER BY Cno"),
            QStringLiteral("SELECT * FROM VOQ_Reports ORDER BY Sno, Cno, Csemester"),
        };
        QStringList before;
        QString schemaBefore;
        // A fingerprint of the schema. SQLite keeps the text of every statement, so all of it is
        // compared; on PostgreSQL the constraints are counted by the two prefixes of their names.
        // The backslash makes the underscore stand for itself, as LIKE would otherwise take it for
        // any character.
        const QString schemaText = driver == Driver::Sqlite
                                       ? QStringLiteral("SELECT COUNT(*), GROUP_CONCAT(sql) FROM sqlite_master")
                                       : QStringLiteral("SELECT COUNT(*) FROM information_schema.table_constraints "
                                                        "WHERE constraint_name LIKE 'ck\\_%' OR constraint_name LIKE 'fk\\_%'");
        {
            Db db(older);
            // Clears away the current tables of the SQLite file, then builds the older ones. On a
            // new PostgreSQL database there is nothing to drop, which IF EXISTS allows.
            for (const QString &table : tableNames())
                db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table));
            for (const QString &statement : olderSchema(driver, QStringLiteral("VARCHAR(20)")))
                db.exec(statement);
            // These rows hold eleven breaches: two with students, one with a teacher, two with the
            // offering and six with grades. The last grade breaks two rules at once, an unknown
            // course and an unknown teacher. The NULL columns break none, since a CHECK and a
            // foreign key let NULL pass.
            for (const char *insert : {
                     "INSERT INTO VOQ_Students VALUES ('S1','甲','计算机学院','软件工程','2006','1','X',20,'pw1'),"
                     "('S2','乙','计算机学院','软件工程','2006','1','男',-5,'pw2')",
                     "INSERT INTO VOQ_Teachers VALUES ('T1','丙','女',90,'计算机学院','软件教研室','讲师',5000,'pw3')",
                     "INSERT INTO VOQ_Courses VALUES ('C1','高等数学','必修课',4)",
                     "INSERT INTO VOQ_Classrooms VALUES ('R1','A','-','101',40)",
                     "INSERT INTO VOQ_Arrangecourses VALUES ('C1','T1','R9','计算机学院','软件工程','2008/2009',3)",
                     "INSERT INTO VOQ_Reports VALUES ('S1','C1','T1','丙',NULL,NULL,'2008/2009',1,500,'1'),"
                     "('S1','C1','T1','丙',NULL,NULL,'2008/2009',7,NULL,'9'),"
                     "('S9','C1',NULL,NULL,NULL,NULL,'2008/2009',1,NULL,'1'),"
                     "('S2','C9','T9','某',NULL,NULL,'2008/2009',2,NULL,'1')"})
                db.exec(QString::fromUtf8(insert));
            for (const QString &select : everything)
                before << db.rows(select);
            schemaBefore = db.value(schemaText);
        }

        const Result refused = runAdmin(where + QStringList{QStringLiteral("upgrade")});
        QCOMPARE(refused.status, 1);
        // The summary is one line on standard error, while the list of values goes to standard
        // output, where a site can redirect it into a file.
        QCOMPARE(refused.err.count(QLatin1Char('\n')), 1);
        QVERIFY2(refused.err.contains(QStringLiteral("11 values break")) && refused.err.contains(QStringLiteral("nothing changed")),
                 qPrintable(refused.err));
        const QStringList listed = refused.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // A grade has no single number of its own, so the message names it by all the columns that
        // tell it apart: student, course, year, semester and kind of exam.
        const QString reportRow = QStringLiteral("VOQ_Reports Sno=S1 Cno=C1 Cyear=2008/2009 Csemester=%1 Spassed=%2: ");
        const QString offeringRow =
            QStringLiteral("VOQ_Arrangecourses Cno=C1 Tno=T1 Acollege=计算机学院 Aspeciality=软件工程 Ayear=2008/2009 Asemester=3: ");
        // One line per broken rule and not per row: the offering and two of the grades appear
        // twice. Each line gives the value in quotes, the name of the constraint and the rule in
        // words.
        const QStringList expected = {
            QStringLiteral("VOQ_Students Sno=S1: Ssex = \"X\" breaks ck_students_sex (Ssex IN ('男', '女'))"),
            QStringLiteral("VOQ_Students Sno=S2: Sage = \"-5\" breaks ck_students_age (Sage BETWEEN 15 AND 60)"),
            QStringLiteral("VOQ_Teachers Tno=T1: Tage = \"90\" breaks ck_teachers_age (Tage BETWEEN 24 AND 80)"),
            offeringRow + QStringLiteral("Asemester = \"3\" breaks ck_arrangecourses_semester (Asemester IN (1, 2))"),
            offeringRow + QStringLiteral("Clno = \"R9\" breaks fk_arrangecourses_classroom (a Clno of VOQ_Classrooms)"),
            reportRow.arg(QStringLiteral("1"), QStringLiteral("1"))
                + QStringLiteral("Sscore = \"500\" breaks ck_reports_score (Sscore BETWEEN 0 AND 100)"),
            reportRow.arg(QStringLiteral("7"), QStringLiteral("9"))
                + QStringLiteral("Csemester = \"7\" breaks ck_reports_semester (Csemester IN (1, 2))"),
            reportRow.arg(QStringLiteral("7"), QStringLiteral("9"))
                + QStringLiteral("Spassed = \"9\" breaks ck_reports_passed (Spassed IN ('0', '1'))"),
            QStringLiteral("VOQ_Reports Sno=S9 Cno=C1 Cyear=2008/2009 Csemester=1 Spassed=1: "
                           "Sno = \"S9\" breaks fk_reports_student (a Sno of VOQ_Students)"),
            QStringLiteral("VOQ_Reports Sno=S2 Cno=C9 Cyear=2008/2009 Csemester=2 Spassed=1: "
                           "Cno = \"C9\" breaks fk_reports_course (a Cno of VOQ_Courses)"),
            QStringLiteral("VOQ_Reports Sno=S2 Cno=C9 Cyear=2008/2009 Csemester=2 Spassed=1: "
                           "Tno = \"T9\" breaks fk_reports_teacher (a Tno of VOQ_Teachers)"),
        };
        // Compared as sets because the order of the list does not matter here.
        QCOMPARE(QSet<QString>(listed.begin(), listed.end()), QSet<QString>(expected.begin(), expected.end()));
        {
            Db db(older);
            QStringList after;
            for (const QString &select : everything)
                after << db.rows(select);
            QCOMPARE(after, before);  // the clear passwords among them
            // Neither a column nor a constraint may have been touched, so the refused run must
            // have looked for breaches before it altered anything, or undone its work.
            QCOMPARE(db.value(schemaText), schemaBefore);
            // Each statement repairs one or more of the listed values. The grade in semester 7
            // moves to semester 2 as a make-up, and so stays apart from the same student's grade
            // in semester 1.
            for (const char *fix : {"UPDATE VOQ_Students SET Ssex='男' WHERE Sno='S1'",
                                    "UPDATE VOQ_Students SET Sage=20 WHERE Sno='S2'",
                                    "UPDATE VOQ_Teachers SET Tage=60",
                                    "UPDATE VOQ_Arrangecourses SET Asemester=1, Clno='R1'",
                                    "UPDATE VOQ_Reports SET Sscore=50 WHERE Sscore=500",
                                    "UPDATE VOQ_Reports SET Csemester=2, Spassed='0' WHERE Csemester=7",
                                    "DELETE FROM VOQ_Reports WHERE Sno='S9' OR Cno='C9'"})
                db.exec(QString::fromUtf8(fix));
        }
        const Result upgraded = runAdmin(where + QStringList{QStringLiteral("upgrade")});
        // The same number of constraints as for a database that had no breaches, so none was left
        // out because of the earlier refusal.
        QVERIFY2(upgraded.status == 0 && upgraded.out.contains(QStringLiteral("added 15 constraints.")),
                 qPrintable(upgraded.out + upgraded.err));
        {
            Db db(older);
            if (driver == Driver::Sqlite)
                db.exec(QStringLiteral("PRAGMA foreign_keys=ON"));  // as the client's connection has it
            // Four values outside the permitted ranges, and the removal of a student who still has
            // grades. The last one is stopped by the foreign key, which SQLite checks just on
            // connections that switched it on.
            for (const char *refused : {"UPDATE VOQ_Reports SET Sscore=500", "UPDATE VOQ_Reports SET Spassed='9'",
                                        "UPDATE VOQ_Students SET Sage=-5", "UPDATE VOQ_Arrangecourses SET Asemester=7",
                                        "DELETE FROM VOQ_Students WHERE Sno='S1'"})
                QVERIFY2(!db.tryExec(QString::fromUtf8(refused)), refused);
        }
        // The constraints are in place now and must be recognised, not added a second time.
        const Result again = runAdmin(where + QStringList{QStringLiteral("upgrade")});
        QVERIFY2(again.status == 0 && again.out.contains(QStringLiteral("added 0 constraints.")), qPrintable(again.out + again.err));
        dropOwnDatabase(older);
    }

    // `generate --force` over a database with rows, killed half-way through
    // the load: the old database is there as it was (drop, create and load
    // are one transaction).
    void interruptedForceLeavesTheOldDatabase_data() { addDriverRows(); }
    void interruptedForceLeavesTheOldDatabase()
    {
        QFETCH(Driver, driver);
        if (skipWithoutServer(driver))
            QSKIP("no PostgreSQL server for this run (VARNELO_TEST_PG)");
        QTemporaryDir dir;
        const DatabaseSettings s = ownDatabase(driver, dir, QStringLiteral("interrupted"));
        // Fills the database first, so that there is something to lose when the second load is
        // broken off.
        QCOMPARE(runAdmin(vt::adminDatabaseOption(s) + QStringList{QStringLiteral("demo")}).status, 0);
        // Counts and sums of the three big tables, and one password. Hashes are salted, so even a
        // demo database made anew would differ in that last value.
        const QStringList digest = {
            QStringLiteral("SELECT COUNT(*), MIN(Sno), MAX(Sname) FROM VOQ_Students"),
            QStringLiteral("SELECT COUNT(*), SUM(Sscore) FROM VOQ_Reports"),
            QStringLiteral("SELECT COUNT(*) FROM VOQ_Arrangecourses"),
            QStringLiteral("SELECT Spassword FROM VOQ_Students WHERE Sno='2006010101'"),
        };
        QStringList before;
        {
            Db db(s);
            for (const QString &select : digest)
                before << db.rows(select);
        }
        // Started directly and not through runAdmin, which waits for the end: this run has to be
        // killed in the middle.
        QProcess load;
        load.setProcessEnvironment(toolEnvironment({}));
        // So many students keep the load busy well beyond the moment of the kill. Standard input
        // is no terminal here, so --force does not ask.
        load.start(m_tool, vt::adminDatabaseOption(s) + QStringList{QStringLiteral("--force"), QStringLiteral("generate"),
                                                                    QStringLiteral("--students"), QStringLiteral("100000")});
        QVERIFY(load.waitForStarted());
        // The load is under way once the tables are dropped: SQLite has a
        // rollback journal, PostgreSQL a session with a transaction that wrote.
        QElapsedTimer waited;
        waited.start();
        {
            // The observer is connected to the server's own test database and not to the one being
            // loaded. On SQLite it is not needed and stays empty.
            std::optional<Db> server;
            if (driver == Driver::Postgres)
                server.emplace(*testServer());
            // Tells whether the transaction has begun to write, in the way each driver shows it
            // from outside.
            auto loading = [&] {
                if (driver == Driver::Sqlite)
                    return QFileInfo::exists(s.path + QStringLiteral("-journal"));
                // backend_xid is NULL until a transaction has been given a number, which
                // PostgreSQL does at its first write. The name of the database keeps other
                // sessions on the server out of the count.
                return server->count(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity "
                                                    "WHERE datname = ? AND backend_xid IS NOT NULL"),
                                     {s.name})
                       > 0;
            };
            // Looks every 20 ms for at most two minutes, so a load that does not start cannot hang
            // the test here.
            while (!loading() && waited.elapsed() < 120000)
                QTest::qWait(20);
        }
        // Half a second more lets the load get past its first statements, so the kill meets a
        // transaction with a good deal of work in it.
        QTest::qWait(500);
        QVERIFY2(load.state() == QProcess::Running, "the load ended before it could be interrupted");
        // Sends SIGKILL, which the program cannot catch, so it has no chance to tidy up. Undoing
        // the half-finished work is left to the database.
        load.kill();
        QVERIFY(load.waitForFinished());
        {
            // On SQLite opening and reading the file rolls back the journal that the killed
            // program left behind; on PostgreSQL the server drops the transaction when its client
            // is gone.
            Db db(s);
            QStringList after;
            for (const QString &select : digest)
                after << db.rows(select);
            QCOMPARE(after, before);
        }
        dropOwnDatabase(s);
    }

    // On a terminal, --force asks before it drops tables that hold rows: "n"
    // keeps them (status 1), "y" goes on. Without a terminal (scripts, ./run)
    // nothing is asked: see passwdStoresAHash.
    void forceAsksOnATerminal()
    {
        QTemporaryDir dir;
        DatabaseSettings s;
        s.path = dir.filePath(QStringLiteral("asked.db"));
        QCOMPARE(runAdmin({QStringLiteral("--sqlite"), s.path, QStringLiteral("demo")}).status, 0);
        Db db(s);
        // Marks the old data by a name of its own, so that the tests below can tell whether the
        // tables were kept or made anew.
        db.exec(QStringLiteral("UPDATE VOQ_Students SET Sname='留下' WHERE Sno='2006010101'"));
        const QStringList forceDemo = {QStringLiteral("--sqlite"), s.path, QStringLiteral("--force"), QStringLiteral("demo")};
        {
            TerminalRun no(m_tool, forceDemo, toolEnvironment({}));
            // Waits for the question before typing, as a person does. The failure message shows
            // everything the program has written, in case it asked something else.
            QVERIFY2(no.waitFor(QStringLiteral("[y/N]")), qPrintable(no.output()));
            QVERIFY(no.output().contains(QStringLiteral("Drop its tables")));
            no.type("n\n");
            // A refusal by the person counts as a command not carried out, hence 1 and not 0.
            QCOMPARE(no.finish(), 1);
            QVERIFY(no.output().contains(QStringLiteral("nothing changed")));
        }
        // The marked name is still there, so nothing was dropped before the question was answered.
        QCOMPARE(db.value(QStringLiteral("SELECT Sname FROM VOQ_Students WHERE Sno='2006010101'")), QStringLiteral("留下"));
        {
            TerminalRun yes(m_tool, forceDemo, toolEnvironment({}));
            QVERIFY2(yes.waitFor(QStringLiteral("[y/N]")), qPrintable(yes.output()));
            yes.type("y\n");
            QCOMPARE(yes.finish(), 0);
        }
        // The demo gives this student a name of its own, so the mark disappears when the tables
        // have been made anew.
        QVERIFY(db.value(QStringLiteral("SELECT Sname FROM VOQ_Students WHERE Sno='2006010101'")) != QStringLiteral("留下"));
    }

    // Ctrl-C while passwd waits for the new password (typed without echo):
    // the program ends as Ctrl-C ends it, and the terminal shows what is
    // typed again.
    void passwdRestoresTheEchoAfterCtrlC()
    {
        TerminalRun run(m_tool,
                        {QStringLiteral("--sqlite"), m_demo.path, QStringLiteral("passwd"), QStringLiteral("student"),
                         QStringLiteral("2006010101")},
                        toolEnvironment({}));
        QVERIFY2(run.waitFor(QStringLiteral("New password")), qPrintable(run.output()));
        // The prompt may be written a moment before the echo is switched off, so the state is
        // polled. Typing earlier would interrupt a terminal that had not been changed yet, and the
        // test would prove nothing.
        QTRY_VERIFY(!run.echoOn());  // reading, unseen
        // The byte of Ctrl-C. The terminal turns it into SIGINT for the program in the foreground.
        run.type("\x03");
        // The negative value says that the signal itself ended the program, which is what a shell
        // needs to know to stop a script as well. An ordinary exit after tidying up would give a
        // positive status.
        QCOMPARE(run.finish(), -SIGINT);
        // Can still be asked because the object keeps the terminal open. The program must have put
        // the setting back before it let the signal end it.
        QVERIFY(run.echoOn());
    }

    // A new SQLite file and the folders made for it are its owner's alone.
    void newSqliteFileIsTheOwnersOnly()
    {
        QTemporaryDir dir;
        // Two levels that do not exist yet, so the tool has to make both, and both are examined.
        const QString folder = dir.filePath(QStringLiteral("site/data"));
        const QString path = folder + QStringLiteral("/college.db");
        QCOMPARE(runAdmin({QStringLiteral("--sqlite"), path, QStringLiteral("demo")}).status, 0);
        // Qt reports the owner's rights and again those of the current user, who is the owner
        // here, so both groups of flags are permitted. What remains after masking are the rights
        // of the group and of others.
        const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser
                               | QFile::WriteUser | QFile::ExeUser;
        for (const QString &made : {path, folder, dir.filePath(QStringLiteral("site"))})
            QVERIFY2((QFile::permissions(made) & ~ownerOnly) == 0, qPrintable(made));
        // The file can be read and written by its owner but not executed, which is mode 0600.
        QCOMPARE(QFile::permissions(path) & (QFile::ExeOwner | QFile::ReadOwner | QFile::WriteOwner),
                 QFile::ReadOwner | QFile::WriteOwner);
        // A folder needs the execute right as well, or its owner could not enter it: mode 0700.
        for (const QString &folderMade : {folder, dir.filePath(QStringLiteral("site"))})
            QCOMPARE(QFile::permissions(folderMade) & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner),
                     QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // `check` tells a database it cannot reach (3) from one that lacks the
    // tables (1); ./run relies on it.
    void checkTellsWhy_data()
    {
        // Status 3 means that the database could not be opened or reached, status 1 that it was
        // opened and found to lack tables. An SQLite file and a server are tried for both.
        QTest::addColumn<QString>("database");
        QTest::addColumn<int>("status");
        QTest::newRow("holds the tables") << "demo" << 0;
        QTest::newRow("empty SQLite file") << "empty file" << 1;
        QTest::newRow("no SQLite file") << "no file" << 3;
        QTest::newRow("no server listening") << "closed port" << 3;
        QTest::newRow("empty PostgreSQL database") << "empty server database" << 1;
        QTest::newRow("password refused") << "wrong password" << 3;
    }
    void checkTellsWhy()
    {
        QFETCH(QString, database);
        QFETCH(int, status);
        QTemporaryDir dir;
        QStringList where;
        QMap<QString, QString> environment;
        // Set when the row needs a database on the server, which has to be dropped afterwards.
        std::optional<DatabaseSettings> own;
        if (database == QLatin1String("demo")) {
            where = {QStringLiteral("--sqlite"), m_demo.path};
        } else if (database == QLatin1String("empty file") || database == QLatin1String("no file")) {
            // The path is given to the tool in both rows; the file is made just for the first.
            const QString path = dir.filePath(QStringLiteral("x.db"));
            // Opening for writing makes the file, and the temporary object closes it again at the
            // end of the statement. A file of zero bytes is a valid, empty SQLite database, so the
            // tool can open it and finds no tables.
            if (database == QLatin1String("empty file"))
                QFile(path).open(QIODevice::WriteOnly);
            where = {QStringLiteral("--sqlite"), path};
        } else if (database == QLatin1String("closed port")) {
            where = {QStringLiteral("--postgres"), QStringLiteral("host=127.0.0.1 port=1 dbname=varnelo user=varnelo")};
        } else {
            if (!testServer())
                QSKIP("no PostgreSQL server for this run (VARNELO_TEST_PG)");
            // New and still empty, which is the state wanted for the row without tables. The row
            // with the wrong password does not get as far as looking.
            own = newPostgresDatabase(QStringLiteral("check"));
            where = vt::adminDatabaseOption(*own);
            // Put in after the variables that toolEnvironment sets itself, so it replaces the
            // right password.
            if (database == QLatin1String("wrong password"))
                environment.insert(QStringLiteral("PGPASSWORD"), QStringLiteral("not-the-password"));
        }
        const Result r = runAdmin(where + QStringList{QStringLiteral("check")}, QString(), environment);
        // Dropped before the checks, because a failing check leaves the function at once and the
        // database would stay on the server.
        if (own)
            dropPostgresDatabase(*own);
        QVERIFY2(r.status == status, qPrintable(QString::number(r.status) + QLatin1Char(' ') + r.err));
        QCOMPARE((status == 0 ? r.out : r.err).count(QLatin1Char('\n')), 1);
        // SQLite makes a missing file when it opens one in the usual way, so the tool has to look
        // for the file first.
        if (status == 3 && database == QLatin1String("no file"))
            QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("x.db"))));  // not made by a check
    }

    // The client's settings file as a FIFO, a link to /dev/zero or over 64
    // KiB: `check` neither blocks on it nor takes it for no file (4, on
    // which ./run would make the demo database): a settings error, status 1,
    // naming the file.
    void checkRefusesASettingsFileThatIsNoPlainFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("said");
        QTest::newRow("FIFO") << "fifo" << "不是普通文件";
        QTest::newRow("link to /dev/zero") << "zero" << "不是普通文件";
        QTest::newRow("1 MB value") << "large" << "太大（";
    }
    void checkRefusesASettingsFileThatIsNoPlainFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, said);
        QTemporaryDir home;
        const QString user = home.filePath(QStringLiteral("config"));
        QVERIFY(QDir(user).mkpath(QStringLiteral("Varnelo")));
        const QString path = vt::settingsFileIn(user);
        if (kind == QLatin1String("fifo")) {
            // Opening a FIFO for reading blocks until somebody writes to it, and nobody does. A
            // tool that opened it like a plain file would hang.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == QLatin1String("zero")) {
            // Reading /dev/zero has no end, so a program that reads its settings whole would fill
            // the memory.
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        } else {
            // A plain file with a permitted form, but 1 MiB long and thus far above the limit. The
            // long value is padding without a meaning.
            vt::writeFile(path, "[display]\ncredit=" + QByteArray(1024 * 1024, 'x') + "\n");
        }
        const Result r = runAdmin({QStringLiteral("check")}, QString(),
                                  {{QStringLiteral("XDG_CONFIG_HOME"), user},
                                   {QStringLiteral("XDG_CONFIG_DIRS"), home.filePath(QStringLiteral("xdg"))},
                                   {QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data"))}});
        QVERIFY2(r.status == 1, qPrintable(QString::number(r.status) + QLatin1Char(' ') + r.err));
        QCOMPARE(r.err.count(QLatin1Char('\n')), 1);
        // The message must give the path, so that an administrator knows which of the possible
        // settings files is meant. Both parts are filled in by one call, so a percent sign in the
        // path is not taken for a place to fill.
        QVERIFY2(r.err.contains(QStringLiteral("设置文件 %1 %2").arg(path, said)), qPrintable(r.err));
    }

    // `check` on an SQLite file the tool may not write (or whose folder it
    // may not write) or that is damaged: the client's words for it, and the
    // status of a database that cannot be opened (3).
    void checkReportsAnUnusableSqliteFile_data()
    {
        // Each row names a way of spoiling a copy of the demo database and the message expected
        // for it. All of them end with status 3, like a database that cannot be reached.
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("said");  // %1: the file, %2: its folder
        QTest::newRow("read-only file") << "read-only file" << "数据库文件只读：%1，请检查文件权限。";
        QTest::newRow("read-only folder") << "read-only folder" << "数据库文件所在的文件夹只读：%2，请检查文件夹权限。";
        QTest::newRow("damaged page") << "damaged" << "数据库文件已损坏：Page ";
        QTest::newRow("planted trigger") << "trigger"
                                         << "数据库文件含有本程序不认识的触发器：tr_reset，为安全起见不能使用，请管理员检查该文件。";
    }
    void checkReportsAnUnusableSqliteFile()
    {
        QFETCH(QString, state);
        QFETCH(QString, said);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("site"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = QDir(folder).filePath(QStringLiteral("college.db"));
        // A copy in a folder of its own, because the test changes the rights of the folder and
        // damages the file.
        QVERIFY(QFile::copy(m_demo.path, path));
        if (state == QLatin1String("read-only file")) {
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
        } else if (state == QLatin1String("read-only folder")) {
            // The file itself stays writable. SQLite has to make its journal beside the file, so a
            // folder without the write right is enough to prevent any change.
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        } else if (state == QLatin1String("trigger")) {
            // Adds a trigger that the schema does not have. The tool must name it and refuse the
            // file instead of working with it.
            DatabaseSettings planted;
            planted.path = path;
            execOn(planted, QStringLiteral("CREATE TRIGGER tr_reset AFTER INSERT ON VOQ_LoginFailures "
                                           "BEGIN UPDATE VOQ_Managers SET Mpassword = 'x'; END"));
        } else {
            // The page-type byte of the page in the middle of the file: no page has 0xff.
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            const qint64 pageSize = 4096;  // the tool's SQLite default
            // The division by the page size comes first and rounds down, so the position is the
            // start of a page. With 200 pages the result is 100 times 4096, the first byte of page
            // 101.
            file.seek(file.size() / pageSize / 2 * pageSize);
            file.write("\xff", 1);
        }
        // Run through runProgram directly for the sake of the hook in the child process. File
        // modes do not hold back a process with the right to override them, as root has, and the
        // rows with read-only rights would then not be refused.
        const Result r = vt::runProgram(m_tool, {QStringLiteral("--sqlite"), path, QStringLiteral("check")},
                                        {.environment = toolEnvironment({}), .inChild = vt::dropFileModeOverride});
        QVERIFY(r.finished);
        // The rights come back before any check can leave the function, since the temporary folder
        // could not be emptied without them.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString &err = r.err;
        QVERIFY2(r.status == 3, qPrintable(QString::number(r.status) + QLatin1Char(' ') + err));
        QCOMPARE(err.count(QLatin1Char('\n')), 1);
        // The texts name either the file or its folder, so both places are replaced and the one
        // that does not occur has no effect.
        const QString expected = QString(said).replace(QLatin1String("%1"), path).replace(QLatin1String("%2"), folder);
        QVERIFY2(err.contains(expected), qPrintable(err));
    }

    // The database password reaches the tool from PGPASSWORD, a password
    // file (~/.pgpass) or standard input, never from the command line.
    void databasePasswordFromOutsideTheCommandLine_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("PGPASSWORD") << "PGPASSWORD";
        QTest::newRow("~/.pgpass") << "pgpass";
        QTest::newRow("--password-stdin") << "stdin";
        QTest::newRow("--password-stdin, then passwd's own line") << "stdin passwd";
    }
    void databasePasswordFromOutsideTheCommandLine()
    {
        // Each row supplies the password in one way and makes sure that the other ways cannot
        // help. The last row sends two different passwords through standard input.
        QFETCH(QString, source);
        if (!testServer())
            QSKIP("no PostgreSQL server for this run (VARNELO_TEST_PG)");
        const DatabaseSettings own = newPostgresDatabase(QStringLiteral("password"));
        QCOMPARE(runAdmin(vt::adminDatabaseOption(own) + QStringList{QStringLiteral("create")}).status, 0);
        // An administrator is needed as the target of passwd. The stored x is no hash, so a later
        // match can come from nothing but the new password.
        Db(own).exec(QStringLiteral("INSERT INTO VOQ_Managers VALUES ('admin','王强','x')"));
        QTemporaryDir home;
        // toolEnvironment fills in the server's password for all tests. The empty value here
        // replaces it, so that the source under test has to do the work.
        QMap<QString, QString> environment = {{QStringLiteral("PGPASSWORD"), QString()}};
        QStringList arguments = vt::adminDatabaseOption(own);
        QString input;
        if (source == QLatin1String("PGPASSWORD")) {
            environment[QStringLiteral("PGPASSWORD")] = own.password;
        } else if (source == QLatin1String("pgpass")) {
            QFile file(home.filePath(QStringLiteral(".pgpass")));
            // The file is made with rights for its owner alone from the start. libpq ignores a
            // password file that the group or others can read.
            QVERIFY(file.open(QIODevice::WriteOnly, QFile::ReadOwner | QFile::WriteOwner));
            // The format of libpq: host, port, database, user and password with colons between
            // them.
            file.write(QStringLiteral("%1:%2:%3:%4:%5\n").arg(own.host).arg(own.port).arg(own.name, own.user, own.password).toUtf8());
            file.close();
            environment.insert(QStringLiteral("HOME"), home.path());
        } else {
            arguments << QStringLiteral("--password-stdin");
            // The database password is the first line of standard input; what passwd reads has to
            // follow it.
            input = own.password + QLatin1Char('\n');
        }
        // True for the last row alone. Just that one runs passwd, while the others use check,
        // which is enough to prove the login.
        const bool setsPassword = source.endsWith(QLatin1String("passwd"));
        if (setsPassword) {
            arguments << QStringLiteral("passwd") << QStringLiteral("manager") << QStringLiteral("admin");
            // The second line is the administrator's new password. If the tool took more than its
            // own line for the database, nothing would be left for passwd.
            input += QStringLiteral("n3w-Pass\n");
        } else {
            arguments << QStringLiteral("check");
        }
        // A command line can be seen by other users of the machine in the list of processes, so
        // the option built for the database must leave the password out.
        QVERIFY(!arguments.join(QLatin1Char(' ')).contains(own.password));
        const Result r = runAdmin(arguments, input, environment);
        QVERIFY2(r.status == 0, qPrintable(QString::number(r.status) + QLatin1Char(' ') + r.err));
        // Fails if the two lines were exchanged or run together, as the stored hash would then
        // belong to another text.
        if (setsPassword)
            QVERIFY(passwords::verify(QStringLiteral("n3w-Pass"),
                                      Db(own).value(QStringLiteral("SELECT Mpassword FROM VOQ_Managers WHERE Mno='admin'"))));
        dropPostgresDatabase(own);
    }

    // Loads the demo and the generated data into a server database, and so covers the bulk load by
    // the other driver. The generated data has to pass the same checks as on SQLite.
    void postgresLoad()
    {
        if (!testServer())
            QSKIP("no PostgreSQL server for this run (VARNELO_TEST_PG)");
        const DatabaseSettings own = newPostgresDatabase(QStringLiteral("admin"));
        const QStringList ownOption = vt::adminDatabaseOption(own);
        const Result demo = runAdmin(ownOption + QStringList{QStringLiteral("demo")});
        QVERIFY2(demo.status == 0, qPrintable(demo.err));
        {
            Db db(own);
            QVERIFY(passwords::verify(QStringLiteral("123456"),
                                      db.value(QStringLiteral("SELECT Tpassword FROM VOQ_Teachers WHERE Tno='1001'"))));
            // The number of offerings without a classroom equals the number in physical education.
            // Bulk loading has to carry NULL through as NULL, and an empty text in its place would
            // change the first count.
            QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM VOQ_Arrangecourses WHERE Clno IS NULL")),
                     db.count(QStringLiteral("SELECT COUNT(*) FROM VOQ_Arrangecourses a, VOQ_Courses c "
                                             "WHERE a.Cno=c.Cno AND c.Ctype='体育课'")));
        }
        // Replaces the demo just loaded. The run has no terminal, so --force asks nothing.
        const Result gen = runAdmin(ownOption + QStringList{QStringLiteral("--force"), QStringLiteral("generate"),
                                                            QStringLiteral("--students"), QStringLiteral("400")});
        QVERIFY2(gen.status == 0, qPrintable(gen.err));
        {
            Db db(own);
            checkGenerated(db, 400);
        }
        dropPostgresDatabase(own);
    }

    // Personal accounts: after `demo` and `accounts`, each person logs in to
    // the server as themselves with the README's demo password, and the
    // server itself allows and refuses. A case is allowed when the statement
    // runs and returns or changes at least one row (row-level security
    // hides rows rather than failing); each runs in a transaction rolled back.
    void personalAccountsAreEnforcedByTheServer()
    {
        if (!testServer())
            QSKIP("no PostgreSQL server for this run (VARNELO_TEST_PG)");
        const DatabaseSettings own = newPostgresDatabase(QStringLiteral("access"));
        const QStringList where = vt::adminDatabaseOption(own);
        const Result demo = runAdmin(where + QStringList{QStringLiteral("demo")});
        QVERIFY2(demo.status == 0, qPrintable(demo.err));
        // Comes after the demo, because the roles are made from the people in the account tables.
        const Result accounts = runAdmin(where + QStringList{QStringLiteral("accounts")});
        QVERIFY2(accounts.status == 0, qPrintable(accounts.err));
        // One line of output, no notices: on standard error only the advice
        // about the server's wait after a failed login (this server loads no auth_delay).
        QVERIFY2(accounts.err.startsWith(QLatin1String("varnelo-admin: The server does not slow down the guessing"))
                     && accounts.err.trimmed().count(QLatin1Char('\n')) == 0,
                 qPrintable(accounts.err));
        QVERIFY2(accounts.out.startsWith(QLatin1String("Personal accounts in ")), qPrintable(accounts.out));
        QVERIFY(!accounts.out.contains(QLatin1String("Initial passwords")));  // the demo passwords, no file
        // The roles are the whole server's: one left by another database keeps
        // its password, so the office's passwd sets the ones used here.
        for (const auto &[role, account, password] : {std::tuple{"student", "2006010101", "123456"},
                                                      std::tuple{"teacher", "1001", "123456"},
                                                      std::tuple{"manager", "admin", "admin123"}}) {
            // Sets the password of the account and of its role on the server together, which the
            // message below must mention.
            const Result set = runAdmin(where + QStringList{QStringLiteral("passwd"), QLatin1String(role), QLatin1String(account)},
                                        QLatin1String(password) + QLatin1Char('\n'));
            QVERIFY2(set.status == 0 && set.out.contains(QLatin1String("database role")), qPrintable(set.out + set.err));
        }

        // One attempt by one person: the role and password to log in with, a label for the report,
        // the statement, and whether the server should let it have an effect.
        struct Case {
            const char *who, *password, *what, *sql;
            bool allowed;
        };
        const QString student = QStringLiteral("2006010101");
        // The names of the roles are formed from the account: s and the student number, t and the
        // teacher number, m_ and the administrator's name. A forbidden case can end in two ways.
        // Other students' grades are hidden by a policy and give 0 rows; the teachers' wages are a
        // column without a grant and give an error, counted as -1. Both pass as refused.
        const Case cases[] = {
            {"s2006010101", "123456", "own grades", "SELECT * FROM VOQ_Reports WHERE Sno = '2006010101'", true},
            {"s2006010101", "123456", "another student's grades", "SELECT * FROM VOQ_Reports WHERE Sno <> '2006010101'", false},
            {"s2006010101", "123456", "own score", "UPDATE VOQ_Reports SET Sscore = 100 WHERE Sno = '2006010101'", false},
            {"s2006010101", "123456", "own record", "SELECT Sname, Sclass FROM VOQ_Students", true},
            {"s2006010101", "123456", "another student's record", "SELECT Sname FROM VOQ_Students WHERE Sno <> '2006010101'", false},
            {"s2006010101", "123456", "own password column", "SELECT Spassword FROM VOQ_Students", false},
            {"s2006010101", "123456", "teachers' names and titles", "SELECT Tname, Ttitle FROM VOQ_Teachers", true},
            {"s2006010101", "123456", "teachers' wages", "SELECT Twages FROM VOQ_Teachers", false},
            // A compulsory course offered to the student's speciality in a term open for selection.
            {"s2006010101", "123456", "choose a course",
             "INSERT INTO VOQ_Reports (Sno, Cno, Cyear, Csemester, Spassed) "
             "SELECT s.Sno, MIN(a.Cno), '2010/2011', 2, '1' FROM VOQ_Students s, VOQ_Arrangecourses a, VOQ_Courses c "
             "WHERE a.Cno = c.Cno AND c.Ctype = '必修课' AND a.Acollege = s.Scollege AND a.Aspeciality = s.Sspeciality "
             "AND a.Ayear = '2010/2011' AND a.Asemester = 2 GROUP BY s.Sno", true},
            {"s2006010101", "123456", "a course not offered to the student",
             "INSERT INTO VOQ_Reports (Sno, Cno, Cyear, Csemester, Spassed) "
             "SELECT '2006010101', MIN(Cno), '2010/2011', 2, '1' FROM VOQ_Courses WHERE Ctype = '限选课'", false},
            {"s2006010101", "123456", "enrol another student",
             "INSERT INTO VOQ_Reports (Sno, Cno, Cyear, Csemester, Spassed) "
             "SELECT '2006010102', MIN(Cno), '2010/2011', 2, '1' FROM VOQ_Courses", false},
            {"s2006010101", "123456", "enrol with a score",
             "INSERT INTO VOQ_Reports (Sno, Cno, Cyear, Csemester, Spassed, Sscore) "
             "SELECT '2006010101', MIN(Cno), '2010/2011', 2, '1', 100 FROM VOQ_Courses", false},
            {"s2006010101", "123456", "drop a graded course",
             "DELETE FROM VOQ_Reports WHERE Sno = '2006010101' AND Sscore IS NOT NULL", false},
            {"s2006010101", "123456", "log out", "UPDATE VOQ_Users SET Userstate = '0' WHERE Usertype = 'Student'", true},
            {"s2006010101", "123456", "permission strings", "UPDATE VOQ_Users SET Userpower = '11111111111111'", false},
            {"s2006010101", "123456", "score history", "SELECT * FROM VOQ_ScoreHistory", false},
            {"s2006010101", "123456", "seat limits", "SELECT COUNT(*) FROM VOQ_Settings", true},
            {"s2006010101", "123456", "set seat limits", "INSERT INTO VOQ_Settings (Name, Value) VALUES ('seats', 'display')", false},
            {"s2006010101", "123456", "registration periods", "SELECT COUNT(*) FROM VOQ_RegistrationPeriods", true},
            {"s2006010101", "123456", "open a term",
             "INSERT INTO VOQ_RegistrationPeriods (Ryear, Rsemester) VALUES ('2010/2011', 2)", false},
            // The seats taken count every desk's rows, which the student cannot read.
            {"s2006010101", "123456", "seats taken by others",
             "SELECT 1 FROM VOQ_Arrangecourses a WHERE varnelo_taken_seats(a.Cno, a.Tno, a.Clno, a.Ayear, a.Asemester) > "
             "(SELECT COUNT(*) FROM VOQ_Reports r WHERE r.Cno = a.Cno AND r.Tno = a.Tno AND r.Clno = a.Clno "
             "AND r.Cyear = a.Ayear AND r.Csemester = a.Asemester AND r.Spassed = '1')", true},
            {"t1001", "123456", "own roster", "SELECT * FROM VOQ_Reports WHERE Tno = '1001'", true},
            {"t1001", "123456", "another teacher's rows", "SELECT * FROM VOQ_Reports WHERE Tno <> '1001'", false},
            {"t1001", "123456", "grade own row",
             "UPDATE VOQ_Reports SET Sscore = 90 WHERE Tno = '1001' AND Spassed = '1' "
             "AND Sno = (SELECT MIN(Sno) FROM VOQ_Reports WHERE Tno = '1001')", true},
            {"t1001", "123456", "grade another teacher's row", "UPDATE VOQ_Reports SET Sscore = 90 WHERE Tno <> '1001'", false},
            {"t1001", "123456", "take over rows", "UPDATE VOQ_Reports SET Tno = '1001'", false},
            {"t1001", "123456", "students' public columns", "SELECT Sno, Sname, Sclass FROM VOQ_Students", true},
            {"t1001", "123456", "students' passwords", "SELECT Spassword FROM VOQ_Students", false},
            {"t1001", "123456", "own record", "SELECT Tname, Twages FROM VOQ_Teachers WHERE Tno = '1001'", true},
            {"t1001", "123456", "another teacher's record", "SELECT Tname FROM VOQ_Teachers WHERE Tno <> '1001'", false},
            {"t1001", "123456", "permission strings", "UPDATE VOQ_Users SET Userpower = '11111111111111'", false},
            {"t1001", "123456", "remove a student", "DELETE FROM VOQ_Students", false},
            {"t1001", "123456", "rewrite history", "DELETE FROM VOQ_ScoreHistory", false},
            {"t1001", "123456", "set seat limits", "INSERT INTO VOQ_Settings (Name, Value) VALUES ('seats', 'display')", false},
            {"m_admin", "admin123", "every student", "SELECT Sno, Sname FROM VOQ_Students", true},
            {"m_admin", "admin123", "every grade", "SELECT * FROM VOQ_Reports", true},
            {"m_admin", "admin123", "change a student's record",
             "UPDATE VOQ_Students SET Sage = Sage WHERE Sno = '2006010101'", true},
            {"m_admin", "admin123", "change a teacher's record", "UPDATE VOQ_Teachers SET Tage = Tage WHERE Tno = '1001'", true},
            {"m_admin", "admin123", "change a score", "UPDATE VOQ_Reports SET Sscore = 1", false},
            {"m_admin", "admin123", "administrators' passwords", "SELECT Mpassword FROM VOQ_Managers", false},
            {"m_admin", "admin123", "teachers' passwords", "SELECT Tpassword FROM VOQ_Teachers", false},
            {"m_admin", "admin123", "seat limits", "SELECT COUNT(*) FROM VOQ_Settings", true},
            {"m_admin", "admin123", "set seat limits (the tool's, as the owner)",
             "INSERT INTO VOQ_Settings (Name, Value) VALUES ('seats', 'display')", false},
            {"m_admin", "admin123", "close a term (the tool's, as the owner)",
             "INSERT INTO VOQ_RegistrationPeriods (Ryear, Rsemester) VALUES ('2010/2011', 2)", false},
        };
        // Collects all deviations instead of stopping at the first, so one run shows the whole
        // picture of what the grants and policies get wrong.
        QStringList wrong;
        for (const Case &c : cases) {
            const int effect = effectAs(own, QLatin1String(c.who), QLatin1String(c.password), QString::fromUtf8(c.sql));
            // More than zero rows counts as allowed. A statement that ran but met no row had no
            // effect, and is treated like a refusal.
            if ((effect > 0) != c.allowed)
                wrong << QStringLiteral("%1, %2: %3 (%4)")
                             .arg(QLatin1String(c.who), QLatin1String(c.what),
                                  c.allowed ? QStringLiteral("refused") : QStringLiteral("allowed"))
                             .arg(effect);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
        // Shows that the server really asks these roles for their password; otherwise the logins
        // above would prove little.
        QVERIFY(!canLogIn(own, QStringLiteral("s") + student, QStringLiteral("wrong")));
        dropPostgresDatabase(own);
    }

    // Running `accounts` again gives a new person a role with a random
    // initial password in a file only its owner reads, and drops the role of
    // a person removed; with nothing changed, it changes nothing.
    void accountsFollowThePeople()
    {
        if (!testServer())
            QSKIP("no PostgreSQL server for this run (VARNELO_TEST_PG)");
        const DatabaseSettings own = newPostgresDatabase(QStringLiteral("people"));
        const QStringList where = vt::adminDatabaseOption(own);
        QCOMPARE(runAdmin(where + QStringList{QStringLiteral("demo")}).status, 0);
        QCOMPARE(runAdmin(where + QStringList{QStringLiteral("accounts")}).status, 0);
        // The second run with the same people has to find every role as it should be, which the
        // three zeros say.
        const Result again = runAdmin(where + QStringList{QStringLiteral("accounts")});
        QVERIFY2(again.out.contains(QLatin1String("created 0, changed 0, removed 0 roles.")), qPrintable(again.out));

        // The name holds an apostrophe, a comma and double quotes, the characters that SQL and CSV
        // treat specially. The last value is an empty password, as for a person who has not been
        // given one yet.
        execOn(own, QStringLiteral("INSERT INTO VOQ_Students VALUES ('2099000001', 'O''Brien, \"新\"', '计算机学院', "
                                   "'软件工程', '2099', '1', '男', 20, '')"));
        const QString file = m_home.filePath(QStringLiteral("initial.csv"));
        const Result added = runAdmin(where + QStringList{QStringLiteral("accounts"), QStringLiteral("--passwords-file"), file});
        QVERIFY2(added.status == 0, qPrintable(added.err));
        QVERIFY2(added.out.contains(QLatin1String("created 1, changed 0, removed 0 roles.")), qPrintable(added.out));
        // Any right beyond reading and writing by the owner would remain after the mask, so the
        // file must have mode 0600: it holds passwords in clear.
        QCOMPARE(QFile::permissions(file) & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
                 QFile::Permissions());
        QFile csv(file);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        // The file begins with a byte order mark, which spreadsheet programs use to recognise
        // UTF-8, and its lines end in CR and LF. Both are taken off before the comparison.
        const QStringList lines = QString::fromUtf8(csv.readAll()).remove(QChar(0xfeff)).split(QStringLiteral("\r\n"),
                                                                                                 Qt::SkipEmptyParts);
        // The heading and the one new person. Those whose roles existed before must not be listed
        // again.
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0), QStringLiteral("role,account,name,initial password"));
        // A field with a comma or quotes is itself put in quotes, and the quotes inside it are
        // doubled. The apostrophe stays as it is, and the doubled one above was just SQL's way of
        // writing it.
        QVERIFY2(lines.at(1).startsWith(QStringLiteral("student,2099000001,\"O'Brien, \"\"新\"\"\",")), qPrintable(lines.at(1)));
        // Takes what follows the last comma. That works although the name contains a comma too,
        // because the password is the last field and does not contain one.
        const QString initial = lines.at(1).section(QLatin1Char(','), -1);
        QCOMPARE(initial.size(), 12);
        // Proves that the password in the file is the one the server knows, and not just some text
        // of the right length.
        QVERIFY(canLogIn(own, QStringLiteral("s2099000001"), initial));

        execOn(own, QStringLiteral("DELETE FROM VOQ_Students WHERE Sno = '2099000001'"));
        // The person is gone from the table, so the role has no owner any more and is removed.
        const Result removed = runAdmin(where + QStringList{QStringLiteral("accounts")});
        QVERIFY2(removed.out.contains(QLatin1String("created 0, changed 0, removed 1 roles.")), qPrintable(removed.out));
        QVERIFY(!canLogIn(own, QStringLiteral("s2099000001"), initial));
        dropPostgresDatabase(own);
    }

    // `upgrade` gives administrators the way to 修改密码 (教师管理 > 用户管理)
    // where their permission string is still the one older tools wrote, and
    // says so; any other string is the site's own and stays, as do the other
    // roles' strings.
    void upgradeOpensTheAdministratorsWayToTheirPassword_data()
    {
        QTest::addColumn<Driver>("driver");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("upgraded");
        // Three rows for each driver, six in all.
        for (const auto &[name, driver] : {std::pair{"sqlite", Driver::Sqlite}, std::pair{"postgres", Driver::Postgres}}) {
            // The two strings differ in the eighth character alone, which is the first of the
            // three commands under 教师管理.
            QTest::addRow("%s, written by older tools", name) << driver << "11100000001111" << "11100001001111";
            // Close to the older default but with another character changed, so the site must have
            // edited it. The tool compares the whole string and leaves this one alone.
            QTest::addRow("%s, the site's own", name) << driver << "11100000001101" << "11100000001101";
            QTest::addRow("%s, the site's own with every command", name) << driver << "11111111111111" << "11111111111111";
        }
    }
    void upgradeOpensTheAdministratorsWayToTheirPassword()
    {
        QFETCH(Driver, driver);
        QFETCH(QString, stored);
        QFETCH(QString, upgraded);
        if (skipWithoutServer(driver))
            QSKIP("no PostgreSQL server for this run (VARNELO_TEST_PG)");
        QTemporaryDir dir;
        const DatabaseSettings s = ownDatabase(driver, dir, QStringLiteral("powers"));
        const QStringList where = vt::adminDatabaseOption(s);
        QCOMPARE(runAdmin(where + QStringList{QStringLiteral("create")}).status, 0);
        {
            Db db(s);
            // The teachers are entered with the state 1, unlike the others, so an upgrade that
            // rewrote these rows from its defaults would be noticed.
            db.rows(QStringLiteral("INSERT INTO VOQ_Users VALUES ('Student','11111110001111','0'), "
                                   "('Teacher','11100001111111','1'), ('Manager',?,'0')"),
                    {stored});
        }
        const Result r = runAdmin(where + QStringList{QStringLiteral("upgrade")});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        const QString told = QStringLiteral("The administrators' permission string 11100000001111 is now 11100001001111");
        // The sentence must appear exactly when the string was changed: for the older default and
        // not for the site's own strings.
        QCOMPARE(r.out.contains(told), stored != upgraded);
        {
            Db db(s);
            QCOMPARE(db.rows(QStringLiteral("SELECT Usertype, Userpower, Userstate FROM VOQ_Users ORDER BY Usertype")),
                     (QStringList{QStringLiteral("Manager|%1|0").arg(upgraded), QStringLiteral("Student|11111110001111|0"),
                                  QStringLiteral("Teacher|11100001111111|1")}));
        }
        // The string is no longer the older default, so the second run has nothing to replace and
        // must not claim it had.
        const Result again = runAdmin(where + QStringList{QStringLiteral("upgrade")});
        QVERIFY2(again.status == 0 && !again.out.contains(told), qPrintable(again.out + again.err));
        dropOwnDatabase(s);
    }

    // The seat limits are the database's: `seats` tells which holds (display
    // until set), `seats enforce` and `seats display` set it for every desk;
    // any other argument is a wrong command line that changes nothing.
    void seatLimitsAreTheDatabasesChoice_data() { addDriverRows(); }
    void seatLimitsAreTheDatabasesChoice()
    {
        QFETCH(Driver, driver);
        if (skipWithoutServer(driver))
            QSKIP("no PostgreSQL server for this run (VARNELO_TEST_PG)");
        QTemporaryDir dir;
        const DatabaseSettings s = ownDatabase(driver, dir, QStringLiteral("seats"));
        const QStringList where = vt::adminDatabaseOption(s);
        QCOMPARE(runAdmin(where + QStringList{QStringLiteral("create")}).status, 0);
        const QString display = QStringLiteral("Seat limits: display (the windows show the seats taken; nothing is limited).\n");
        const QString enforce = QStringLiteral("Seat limits: enforce (an offering takes at most its classroom's capacity; "
                                               "选择 on a full offering is refused).\n");
        // Opens a connection for each question, so it sees what the tool has committed and nothing
        // stays open while the tool runs.
        const auto setting = [&] { return Db(s).rows(QStringLiteral("SELECT Name, Value FROM VOQ_Settings")); };
        const auto seats = [&](const QStringList &arguments) {
            return runAdmin(where + QStringList{QStringLiteral("seats")} + arguments);
        };

        QCOMPARE(seats({}).out, display);
        // Asking must not write. A missing row means the same as display.
        QCOMPARE(setting(), QStringList());
        const Result enforced = seats({QStringLiteral("enforce")});
        QCOMPARE(enforced.status, 0);
        QCOMPARE(enforced.out, enforce);
        // Exactly one row, so the setting is stored under its name and not added once more at each
        // call.
        QCOMPARE(setting(), QStringList{QStringLiteral("seats|enforce")});
        QCOMPARE(seats({}).out, enforce);
        // An unknown word, one word too many, and an option that belongs to another command. All
        // of them end with status 2 and print nothing on standard output.
        for (const QStringList &wrong : {QStringList{QStringLiteral("always")},
                                         QStringList{QStringLiteral("enforce"), QStringLiteral("display")},
                                         QStringList{QStringLiteral("--closed")}}) {
            const Result r = seats(wrong);
            QVERIFY2(r.status == 2 && r.out.isEmpty(), qPrintable(wrong.join(QLatin1Char(' ')) + QLatin1Char(':') + r.err));
        }
        QCOMPARE(setting(), QStringList{QStringLiteral("seats|enforce")});
        QCOMPARE(seats({QStringLiteral("display")}).out, display);
        // Going back to display replaces the value and keeps the row, so this differs from the
        // state of a new database although it means the same.
        QCOMPARE(setting(), QStringList{QStringLiteral("seats|display")});
        dropOwnDatabase(s);
    }

    // Registration periods: listed (none at first), set per term as local
    // times and stored as the moments they name (milliseconds since 1970,
    // compared with the database server's clock), replaced by a new
    // period, or closed. A malformed command line is refused before
    // anything is asked of the database; a database made before the table
    // existed is told to run upgrade.
    void registrationPeriodsAreListedAndSet_data() { addDriverRows(); }
    void registrationPeriodsAreListedAndSet()
    {
        QFETCH(Driver, driver);
        if (skipWithoutServer(driver))
            QSKIP("no PostgreSQL server for this run (VARNELO_TEST_PG)");
        QTemporaryDir dir;
        const DatabaseSettings s = ownDatabase(driver, dir, QStringLiteral("registration"));
        const QStringList where = vt::adminDatabaseOption(s);
        QCOMPARE(runAdmin(where + QStringList{QStringLiteral("create")}).status, 0);
        const auto registration = [&](const QStringList &arguments) {
            return runAdmin(where + QStringList{QStringLiteral("registration")} + arguments);
        };
        // A closed term has NULL in both times. These are turned into -1, because a NULL would
        // come out as an empty text and be hard to read in the comparison; no time used here can
        // be -1.
        const auto stored = [&] {
            return Db(s).rows(QStringLiteral("SELECT Ryear, Rsemester, COALESCE(Ropens, -1), COALESCE(Rcloses, -1) "
                                             "FROM VOQ_RegistrationPeriods ORDER BY Ryear, Rsemester"));
        };
        // Reads the text as local time, as the tool is meant to do with its arguments. The tool
        // inherits the time zone of the test, so both arrive at the same number of milliseconds.
        const auto moment = [](const char *local) {
            return QString::number(QDateTime::fromString(QLatin1String(local), QStringLiteral("yyyy-MM-dd HH:mm")).toMSecsSinceEpoch());
        };

        QCOMPARE(registration({}).out, QStringLiteral("No registration periods: every term is open.\n"));
        const Result set = registration({QStringLiteral("2008/2009(1)"), QStringLiteral("--from"), QStringLiteral("2008-08-25 08:00"),
                                         QStringLiteral("--until"), QStringLiteral("2008-09-05 18:30")});
        QCOMPARE(set.status, 0);
        QCOMPARE(set.out, QStringLiteral("Registration for 2008/2009(1): 2008-08-25 08:00 to 2008-09-05 18:30\n"));
        // No opening or closing time is given, so nobody can register in this term at any moment.
        QCOMPARE(registration({QStringLiteral("2009/2010(2)"), QStringLiteral("--closed")}).out,
                 QStringLiteral("Registration for 2009/2010(2): closed\n"));
        // A new period replaces the term's.
        QCOMPARE(registration({QStringLiteral("--until"), QStringLiteral("2008-09-12 18:00"), QStringLiteral("2008/2009(1)"),
                               QStringLiteral("--from"), QStringLiteral("2008-09-01 08:00")})
                     .status,
                 0);
        // The first term has the second pair of times and still just one row: setting a period
        // again replaces it. The option order differed in that call as well, with --until before
        // the term.
        const QStringList periods{QStringLiteral("2008/2009|1|%1|%2").arg(moment("2008-09-01 08:00"), moment("2008-09-12 18:00")),
                                  QStringLiteral("2009/2010|2|-1|-1")};  // closed: no period
        QCOMPARE(stored(), periods);
        // Listed by year and semester, with the times turned back into local time as they were
        // typed.
        QCOMPARE(registration({}).out, QStringLiteral("2008/2009(1): 2008-09-01 08:00 to 2008-09-12 18:00\n"
                                                      "2009/2010(2): closed\n"));

        struct Wrong {
            QStringList arguments;
            const char *told;
        };
        // A term without a period so far, so that any row written by one of the refused commands
        // would show in the comparison below.
        const QString term = QStringLiteral("2008/2009(2)");
        const QString from = QStringLiteral("--from"), until = QStringLiteral("--until"), closed = QStringLiteral("--closed");
        const QString early = QStringLiteral("2008-09-01 08:00"), late = QStringLiteral("2008-09-12 18:00");
        // The first three are terms of the wrong form: a semester 3, a hyphen for the slash, and
        // years that do not follow each other. A period must have a positive length, so equal
        // times are refused like exchanged ones. The remaining rows are options that are missing,
        // contradict each other or are unknown.
        const QList<Wrong> wrongs = {
            {{QStringLiteral("2008/2009(3)"), closed}, "is not a term as the windows show one"},
            {{QStringLiteral("2008-2009(1)"), closed}, "is not a term as the windows show one"},
            {{QStringLiteral("2008/2010(1)"), closed}, "is not a term as the windows show one"},
            {{term, from, QStringLiteral("2008-09-01"), until, late}, "--from needs a local time YYYY-MM-DD HH:MM"},
            {{term, from, early, until, QStringLiteral("tomorrow")}, "--until needs a local time YYYY-MM-DD HH:MM"},
            {{term, from, late, until, early}, "--until must come after --from"},
            {{term, from, early, until, early}, "--until must come after --from"},
            {{term, from, early}, "a period needs both --from and --until"},
            {{term, from, early, closed}, "give either --from and --until, or --closed"},
            {{term}, "give either --from and --until, or --closed"},
            {{closed}, "no term given"},
            {{term, QStringLiteral("--open")}, "unknown option --open"},
            {{term, term, closed}, "unexpected argument"},
            {{term, from}, "--from needs a value"},
        };
        for (const Wrong &wrong : wrongs) {
            // Status 2 and an empty standard output for each, with the reason on standard error.
            // The arguments are part of the failure message because the loop has no row names.
            const Result r = registration(wrong.arguments);
            QVERIFY2(r.status == 2 && r.out.isEmpty() && r.err.contains(QLatin1String(wrong.told)),
                     qPrintable(wrong.arguments.join(QLatin1Char(' ')) + QStringLiteral(": ") + r.err));
        }
        // Not one of the refused commands changed, added or removed a period.
        QCOMPARE(stored(), periods);

        // Puts the database into the state of one made before the table existed.
        Db(s).exec(QStringLiteral("DROP TABLE VOQ_RegistrationPeriods"));
        const Result older = registration({});
        QVERIFY2(older.status == 1 && older.err.contains(QLatin1String("lacks VOQ_RegistrationPeriods; run varnelo-admin upgrade first")),
                 qPrintable(older.err));
        // The upgrade makes the table again, but empty: the periods set above went with the
        // dropped one, so every term is open.
        QCOMPARE(runAdmin(where + QStringList{QStringLiteral("upgrade")}).status, 0);
        QCOMPARE(registration({}).out, QStringLiteral("No registration periods: every term is open.\n"));
        dropOwnDatabase(s);
    }

private:
    // Runs varnelo-admin with the test's own settings folder (or the
    // environment given); the input goes to its standard input.
    Result runAdmin(const QStringList &arguments, const QString &input = QString(),
                    const QMap<QString, QString> &environment = {})
    {
        // No time limit of its own: hashing a demo's accounts takes long on a
        // busy machine; CTest's time-out bounds it.
        return vt::runProgram(m_tool, arguments,
                              {.environment = toolEnvironment(environment), .input = input.toUtf8(), .timeoutMs = -1});
    }

    // The tool's environment: the test's own settings folder, the test
    // server's password as the README has a site give it (never on the
    // command line), and the variables given.
    QProcessEnvironment toolEnvironment(const QMap<QString, QString> &environment) const
    {
        // Built in layers, and the last one wins: the environment of the test run, then the test's
        // own folders and password, then what the single test asks for. A test can thus replace
        // any of these values.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        // Taken away so that a value from the environment of the person running the tests does not
        // lead the tool to other settings.
        env.remove(QStringLiteral("XDG_CONFIG_DIRS"));
        // Set when a server is configured, whatever the driver of the test at hand is, because an
        // SQLite run does not use it.
        if (const std::optional<DatabaseSettings> server = testServer())
            env.insert(QStringLiteral("PGPASSWORD"), server->password);
        for (auto i = environment.begin(); i != environment.end(); ++i)
            env.insert(i.key(), i.value());
        return env;
    }

    // The PostgreSQL server of the test run (VARNELO_TEST_PG), if any.
    static std::optional<DatabaseSettings> testServer()
    {
        // Read anew at each call. Tests ask for it first and skip themselves when it is missing;
        // without a server the SQLite rows still run.
        const QString conninfo = qEnvironmentVariable("VARNELO_TEST_PG");
        if (conninfo.isEmpty())
            return std::nullopt;
        return postgresSettingsFromConninfo(conninfo);
    }

    // A new, empty database of the test's own on the test server, so that
    // suites working in the shared one are undisturbed.
    static DatabaseSettings newPostgresDatabase(const QString &label)
    {
        // Needs a configured server, which the callers check beforehand. The new database differs
        // from it in the name alone and has the same host and login.
        const DatabaseSettings server = *testServer();
        DatabaseSettings own = server;
        // The label keeps the tests of one run apart and the process number keeps parallel runs
        // apart, giving for example varnelo_check_4711.
        own.name = QStringLiteral("varnelo_%1_%2").arg(label).arg(QCoreApplication::applicationPid());
        // An interrupted earlier run may have had the same process number and left its database
        // behind. The name cannot be bound as a value, but it consists of a fixed label and a
        // number.
        execOn(server, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(own.name));
        execOn(server, QStringLiteral("CREATE DATABASE %1").arg(own.name));
        return own;
    }
    static void dropPostgresDatabase(const DatabaseSettings &own)
    {
        // FORCE: a session of a tool killed on purpose may not have ended yet.
        // An autovacuum worker visiting the database cannot be ended that way
        // by a login that is no superuser (PostgreSQL 15 gives the worker no
        // role, so the server refuses as for another role's session): the
        // drop is tried again while the worker finishes.
        const QString drop = QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(own.name);
        // Connected to the server's shared test database, since PostgreSQL refuses to drop the
        // database of the current session.
        const Db server(*testServer());
        // Up to 100 attempts with a tenth of a second between them, so about ten seconds in all.
        for (int attempt = 1;; ++attempt) {
            QString error;
            if (server.tryExec(drop, &error))
                return;
            // Just the refusal that names pg_signal_backend is worth another attempt. Any other
            // error is final, and so is this one after the last attempt.
            if (!error.contains(QLatin1String("pg_signal_backend")) || attempt == 100)
                qFatal("%s: %s", qPrintable(drop), qPrintable(error));
            QThread::msleep(100);
        }
    }

    // The schema as the older tools made it: no constraints, no STRICT
    // tables, password columns of the given type.
    static QStringList olderSchema(Driver driver, const QString &passwordType)
    {
        // Derived from the current schema instead of being written out, so changes to ordinary
        // columns carry over. What is newer than such a database must be taken out here, so a new
        // table or index belongs in the list of exceptions below.
        QStringList statements;
        for (QString statement : schemaStatements(driver)) {
            if (statement.contains(QLatin1String("VOQ_LoginFailures")) || statement.contains(QLatin1String("VOQ_LoginChecks"))
                || statement.contains(QLatin1String("VOQ_ScoreHistory"), Qt::CaseInsensitive)
                || statement.contains(QLatin1String("score_history"), Qt::CaseInsensitive)
                || statement.contains(QLatin1String("VOQ_Settings")) || statement.contains(QLatin1String("VOQ_RegistrationPeriods"))
                || statement.contains(QLatin1String("varnelo_taken_seats"))
                || statement.contains(QLatin1String("idx_reports_offering")))
                continue;  // newer than such a database: the tables, the history's trigger, the seats
            // The captured letter before the word is put back, so with CHAR(10) the definition
            // Spassword TEXT NOT NULL becomes Spassword CHAR(10) NOT NULL. One pattern thus serves
            // students, teachers and administrators.
            statement.replace(QRegularExpression(QStringLiteral("(\\w)password TEXT NOT NULL")),
                              QStringLiteral("\\1password %1 NOT NULL").arg(passwordType));
            // Anchored at the end of the statement, after the closing bracket. Statements without
            // the word stay as they are.
            statement.replace(QRegularExpression(QStringLiteral("\\)\\s*STRICT$")), QStringLiteral(")"));
            // Removes whole lines that begin with CONSTRAINT, together with the comma before them.
            // Without that the last column would be followed by a comma and the statement would
            // not parse. It relies on each constraint being written on a single line.
            statement.remove(QRegularExpression(QStringLiteral(",?\\n\\s*CONSTRAINT[^\\n]*")));
            statements << statement;
        }
        return statements;
    }

    // The test's own database of that kind: an SQLite file in the folder, or
    // a new database on the test server.
    DatabaseSettings ownDatabase(Driver driver, const QTemporaryDir &dir, const QString &label)
    {
        // The server database exists as soon as this returns; for SQLite just the path is set, and
        // the tool makes the file. Tests that need the file earlier run create first.
        if (driver == Driver::Postgres)
            return newPostgresDatabase(label);
        DatabaseSettings s;
        s.path = dir.filePath(label + QStringLiteral(".db"));
        return s;
    }
    void dropOwnDatabase(const DatabaseSettings &s)
    {
        // An SQLite file needs nothing here, as it goes with the temporary folder of the test.
        if (s.driver == Driver::Postgres)
            dropPostgresDatabase(s);
    }

    static void addDriverRows()
    {
        // Gives a test one row for each driver. Such a test fetches the driver and skips the
        // server row itself when none is configured.
        QTest::addColumn<Driver>("driver");
        QTest::newRow("sqlite") << Driver::Sqlite;
        QTest::newRow("postgres") << Driver::Postgres;
    }
    // Answers the question without skipping, because QSKIP returns from the function it stands in
    // and so has to be written in the test itself.
    static bool skipWithoutServer(Driver driver) { return driver == Driver::Postgres && !testServer(); }

    // What a statement does when a person runs it on a connection of their
    // own: the rows it returned or changed, or -1 when the server refused it
    // (or the log in failed). Rolled back.
    static int effectAs(const DatabaseSettings &database, const QString &role, const QString &password, const QString &sql)
    {
        // A single fixed name is enough, since the connection is gone again when the method
        // returns.
        const QString name = QStringLiteral("person");
        // Stays like this when the login, the start of the transaction or the statement fails.
        int effect = -1;
        {
            // Logs in with the role of the person and not with that of the owner, to whom the
            // server would apply other rights. The inner block ends the handle and the query
            // before the connection is removed by name.
            QSqlDatabase person = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            person.setHostName(database.host);
            person.setPort(database.port);
            person.setDatabaseName(database.name);
            person.setUserName(role);
            person.setPassword(password);
            if (person.open() && person.transaction()) {
                QSqlQuery q(person);
                if (q.exec(sql)) {
                    // A query is counted by fetching its rows, which gives 0 when a policy hides
                    // them all. For a change the number of affected rows says the same.
                    if (q.isSelect()) {
                        effect = 0;
                        while (q.next())
                            ++effect;
                    } else {
                        effect = q.numRowsAffected();
                    }
                }
                // Undoes the statement, so the cases do not influence each other and their order
                // does not matter.
                person.rollback();
            }
        }
        QSqlDatabase::removeDatabase(name);
        return effect;
    }
    static bool canLogIn(const DatabaseSettings &database, const QString &role, const QString &password)
    {
        // The statement needs no rights to any table, so one row comes back exactly when the login
        // succeeded. The login failing gives -1.
        return effectAs(database, role, password, QStringLiteral("SELECT 1")) == 1;
    }

    static void execOn(const DatabaseSettings &s, const QString &sql)
    {
        // The connection lasts for this one statement, which matters for databases that are
        // dropped soon afterwards.
        Db db(s);
        db.exec(sql);
    }

    static void checkGenerated(const Db &db, int students)
    {
        // Holds for both drivers, so it checks relations and ranges rather than exact contents.
        // The number of courses does not depend on the number of students, while that of the
        // grades does.
        QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM VOQ_Students")), students);
        QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM VOQ_ScoreHistory")), 0);  // made, and empty
        QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM VOQ_Courses")), 2000);
        // Every enrolment row points at a student, a course and the teacher of an offering.
        QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM VOQ_Reports r WHERE NOT EXISTS "
                                         "(SELECT 1 FROM VOQ_Students s WHERE s.Sno=r.Sno) OR NOT EXISTS "
                                         "(SELECT 1 FROM VOQ_Courses c WHERE c.Cno=r.Cno) OR NOT EXISTS "
                                         "(SELECT 1 FROM VOQ_Arrangecourses a WHERE a.Cno=r.Cno AND a.Tno=r.Tno)")),
                 0);
        // For 400 students the enrolments must lie between 8000 and 12000, which is 20 to 30 for
        // each on average. The make-up rows are counted separately.
        const int rows = db.count(QStringLiteral("SELECT COUNT(*) FROM VOQ_Reports WHERE Spassed='1'"));
        QVERIFY2(rows > 20 * students && rows < 30 * students, qPrintable(QString::number(rows)));
        QVERIFY(db.count(QStringLiteral("SELECT COUNT(*) FROM VOQ_Reports WHERE Spassed='0'")) > 0);
        // Passwords: the benchmarks' student and teacher only, each its own
        // hash; every other account none, so no hash is shared.
        QCOMPARE(db.rows(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT Spassword) FROM VOQ_Students WHERE Spassword <> ''")),
                 QStringList{QStringLiteral("1|1")});
        QCOMPARE(db.rows(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT Tpassword) FROM VOQ_Teachers WHERE Tpassword <> ''")),
                 QStringList{QStringLiteral("1|1")});
        // The check before it has shown that there is exactly one such row, so the value read is
        // that of the one student who can log in.
        QVERIFY(passwords::verify(QStringLiteral("123456"),
                                  db.value(QStringLiteral("SELECT Spassword FROM VOQ_Students WHERE Spassword <> ''"))));
        for (const QString &term : standardTerms()) {
            const Term t = splitTerm(term);
            // Four different kinds of course in every listed term; the number of offerings of each
            // is left open.
            QVERIFY2(db.count(QStringLiteral("SELECT COUNT(DISTINCT c.Ctype) FROM VOQ_Arrangecourses a, VOQ_Courses c "
                                             "WHERE a.Cno=c.Cno AND a.Ayear=? AND a.Asemester=?"),
                              {t.year, t.semester.toInt()}) == 4,
                     qPrintable(term));
        }
    }

    // Path of the built tool, set once before the tests.
    QString m_tool;
    // Holds the settings, the demo database and the data folder of the tool. It is removed with
    // the test object, so nothing is written into the home of the person running the tests.
    QTemporaryDir m_home;
    // The shared demo database. Tests read it or copy it; the commands run on it directly are
    // meant to fail or to change nothing.
    DatabaseSettings m_demo;
};

// Runs with QCoreApplication alone, so this test needs no display and no window platform.
QTEST_GUILESS_MAIN(TestAdmin)
#include "tst_admin.moc"
