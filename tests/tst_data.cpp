// The statement runner and the connection: values, errors, results, the
// connection's settings and what it keeps of them.
#include "data/connection.h"
#include "data/connectionstrings.h"
#include "data/nativehandles.h"
#include "data/postgresstatements.h"
#include "data/pagedmodel.h"
#include "data/passwords.h"
#include "data/query.h"
#include "data/resultmodel.h"
#include "data/serverwait.h"
#include "data/transaction.h"
#include "shell/loginwindow.h"
#include "support/files.h"
#include "support/fixture.h"
#include "support/pages/loginpage.h"
#include "support/seed.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <mutex>
#include <thread>

using namespace varnelo;

namespace {

// The client's own settings file where the README says
// ($XDG_CONFIG_HOME/Varnelo/varnelo.conf), read as the program reads it at
// start-up. The environment comes back at the end.
class ClientSettingsFile {
public:
    explicit ClientSettingsFile(const QString &databaseLines)
        : m_oldHome(qgetenv("XDG_CONFIG_HOME")), m_oldDirs(qgetenv("XDG_CONFIG_DIRS"))
    {
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_CONFIG_DIRS", m_dir.filePath(QStringLiteral("xdg")).toUtf8());
        write(databaseLines);
        connection().useClientSettings(SettingsFiles::client());
    }
    ~ClientSettingsFile()
    {
        qputenv("XDG_CONFIG_HOME", m_oldHome);
        qputenv("XDG_CONFIG_DIRS", m_oldDirs);
    }
    void write(const QString &databaseLines)
    {
        vt::writeSettingsFile(m_dir.filePath(QStringLiteral("config")), "[database]\n" + databaseLines + "\n");
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldHome;
    QByteArray m_oldDirs;
};

// The [database] lines that name the database of the settings.
QString databaseLines(const DatabaseSettings &s)
{
    if (s.driver == Driver::Sqlite)
        return QStringLiteral("driver=sqlite\npath=%1").arg(s.path);
    return QStringLiteral("driver=postgres\nhost=%1\nport=%2\nname=%3\nuser=%4\npassword=\"%5\"")
        .arg(s.host)
        .arg(s.port)
        .arg(s.name, s.user, s.password);
}

QSqlDatabase sharedHandle()
{
    return QSqlDatabase::database(QLatin1String(Connection::ConnectionName), false);
}

}  // namespace

class TestData : public QObject {
    Q_OBJECT
    std::unique_ptr<vt::DbFixture> db;

private slots:
    void initTestCase() { vt::initTestProcess(); }
    void init() { db = std::make_unique<vt::DbFixture>(); }
    void cleanup() { db.reset(); }

    void valuesReadAsText()
    {
        db->addStudent(QStringLiteral("1"), QStringLiteral("甲"), QStringLiteral("计算机学院"), QStringLiteral("软件工程"),
                       QStringLiteral("2008"), QStringLiteral("1"));
        for (const char *course : {"c1", "c2", "c3"})
            vt::addCourse(*db, {QString::fromLatin1(course), QStringLiteral("课程") + QString::fromLatin1(course)});
        vt::addEnrolment(*db, {.student = "1", .course = "c1", .year = "2008/2009", .semester = 1});
        vt::addEnrolment(*db, {.student = "1", .course = "c2", .year = "2008/2009", .semester = 1, .score = 85});
        vt::addEnrolment(*db, {.student = "1", .course = "c3", .year = "2008/2009", .semester = 2, .score = 85.5});
        Query q;
        q.setSql(QStringLiteral("SELECT Cno, Sscore, Csemester FROM VOQ_Reports ORDER BY Cno"));
        q.open();
        QCOMPARE(q.rowCount(), 3);
        QStringList scores;
        for (q.first(); !q.eof(); q.next())
            scores << q.text(QStringLiteral("sscore"));  // any letter case
        QCOMPARE(scores, (QStringList{QString(), QStringLiteral("85"), QStringLiteral("85.5")}));
        q.first();
        QCOMPARE(q.field(QStringLiteral("CSEMESTER")), QStringLiteral("1"));
        // The semester compares equal to its digit bound as text.
        q.setSql(QStringLiteral("SELECT Cno FROM VOQ_Reports WHERE Csemester=:a"));
        q.bind(QStringLiteral("a"), QStringLiteral("2"));
        q.open();
        QCOMPARE(q.field(QStringLiteral("Cno")), QStringLiteral("c3"));
    }

    // Every kind of value the servers return, read back as the text the
    // grids show (a decimal with a scale as the number it is); the long texts
    // outgrow the result's first storage.
    void everyKindOfValueReadsAsItsText()
    {
        const QString longText = QStringLiteral("长文本'\"\n").repeated(1500);
        Query q;
        q.setSql(QStringLiteral("SELECT NULL AS c1, '' AS c2, -42 AS c3, 0 AS c4, 9007199254740993 AS c5, "
                                "2.5 AS c6, :long AS c7, 'x' AS c8, :long AS c9, CAST(88.0 AS DECIMAL(5,1)) AS c10, "
                                "CAST(0.1 AS DOUBLE PRECISION) AS c11, CAST(0.0001 AS DOUBLE PRECISION) AS c12, "
                                "CAST(0.00001 AS DOUBLE PRECISION) AS c13, CAST(123456789012345 AS DOUBLE PRECISION) AS c14, "
                                "CAST(1234567890123456 AS DOUBLE PRECISION) AS c15, CAST(2.50 AS DECIMAL(5,2)) AS c16, "
                                "CAST(-0.5 AS DOUBLE PRECISION) AS c17, CAST(32 AS DOUBLE PRECISION) AS c18, "
                                "CAST(1 AS DOUBLE PRECISION) / 3 AS c19, CAST(0.00012 AS DECIMAL(8,5)) AS c20"));
        q.bind(QStringLiteral("long"), longText);
        q.open();
        QCOMPARE(q.rowCount(), 1);
        const QStringList expected{QString(), QString(), QStringLiteral("-42"), QStringLiteral("0"),
                                   QStringLiteral("9007199254740993"), QStringLiteral("2.5"), longText,
                                   QStringLiteral("x"), longText, QStringLiteral("88"), QStringLiteral("0.1"),
                                   QStringLiteral("0.0001"), QStringLiteral("1e-05"), QStringLiteral("123456789012345"),
                                   QStringLiteral("1.23456789012346e+15"), QStringLiteral("2.5"), QStringLiteral("-0.5"),
                                   QStringLiteral("32"), QStringLiteral("0.333333333333333"), QStringLiteral("0.00012")};
        for (int column = 0; column < expected.size(); ++column)
            QCOMPARE(q.textAt(0, column), expected.at(column));
        QCOMPARE(q.textAt(1, 0), QString());  // past the last row
    }

    void boundValuesAreTakenLiterally()
    {
        const QString hostile = QStringLiteral("O'Brien\"; DROP TABLE VOQ_Students; -- %_");
        db->addStudent(QStringLiteral("1"), hostile, QStringLiteral("学院"), QStringLiteral("专业"),
                       QStringLiteral("2008"), QStringLiteral("1"));
        QCOMPARE(db->scalar(QStringLiteral("SELECT Sname FROM VOQ_Students WHERE Sname=:a"), {hostile}), hostile);
        QCOMPARE(db->count(QStringLiteral("SELECT COUNT(*) FROM VOQ_Students")), 1);
    }

    void gridFollowsItsQuery()
    {
        db->addStudent(QStringLiteral("1"), QStringLiteral("甲"), QStringLiteral("学院"), QStringLiteral("专业"),
                       QStringLiteral("2008"), QStringLiteral("1"));
        Query q;
        ResultModel model(&q);
        model.setColumns({QStringLiteral("学号"), QStringLiteral("姓名"), QStringLiteral("年龄")});
        q.setSql(QStringLiteral("SELECT Sno 学号, Sname 姓名 FROM VOQ_Students"));
        q.open();
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("甲"));
        QCOMPARE(model.index(0, 2).data().toString(), QString());  // alias missing from the result: empty
        q.setSql(QStringLiteral("SELECT Sno 学号, Sname 姓名 FROM VOQ_Students WHERE Sno='none'"));
        q.open();
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("姓名"));
    }

    // Pages of three rows, more pages than are kept: every row reads right
    // in either direction and after a jump, no statement skips rows (every
    // page starts at a key), and refreshRow follows a change, an insert and
    // a delete, moving the rows after them.
    void pagedModelReadsAndFollowsOneRow()
    {
        QStringList numbers;
        for (int i = 0; i < 80; ++i) {
            const QString number = QStringLiteral("%1").arg(i * 2 + 10, 3, 10, QLatin1Char('0'));
            numbers << number;
            db->addStudent(number, QStringLiteral("甲"), i % 4 ? QStringLiteral("学院") : QStringLiteral("别院"),
                           QStringLiteral("专业"), QStringLiteral("2008"), QStringLiteral("1"));
        }
        QStringList inCollege;
        for (int i = 0; i < numbers.size(); ++i)
            if (i % 4)
                inCollege << numbers[i];
        const PagedSource ofCollege{QStringLiteral("Sno 学号, Sname 姓名"), QStringLiteral("VOQ_Students"),
                                    {QStringLiteral("Sno")}, QStringLiteral("Scollege = :college"),
                                    {{QStringLiteral("college"), QStringLiteral("学院")}}};
        QStringList statements;
        connection().setStatementRecorder([&statements](const QString &sql, const auto &, bool) { statements << sql; });
        const auto column = [](const PagedModel &model) {
            QStringList texts;
            for (int row = 0; row < model.rowCount(); ++row)
                texts << model.index(row, 0).data().toString();
            return texts;
        };

        // A jump first: the page starts find the page; its neighbours are
        // read after and before it.
        PagedModel jumped(nullptr, 3);
        jumped.setColumns({QStringLiteral("学号"), QStringLiteral("姓名")});
        jumped.setSource(ofCollege);
        for (int row : {40, 38, 44, 2, 59})
            QCOMPARE(jumped.index(row, 0).data().toString(), inCollege[row]);

        PagedModel model(nullptr, 3);
        model.setColumns({QStringLiteral("学号"), QStringLiteral("姓名")});
        model.setSource(ofCollege);
        QCOMPARE(model.rowCount(), inCollege.size());
        QCOMPARE(column(model), inCollege);
        QVERIFY(model.pagesKept() < 20);
        QStringList upwards;
        for (int row = model.rowCount() - 1; row >= 0; --row)
            upwards.prepend(model.index(row, 0).data().toString());
        QCOMPARE(upwards, inCollege);
        for (const QString &sql : std::as_const(statements))
            QVERIFY2(!sql.contains(QLatin1String("OFFSET"), Qt::CaseInsensitive) || sql.contains(QLatin1String("OFFSET 0 ROWS")),
                     qPrintable(sql));

        // A change in place: one row, no reset.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        (void)model.index(7, 1).data();
        db->exec(QStringLiteral("UPDATE VOQ_Students SET Sname='乙' WHERE Sno=:a"), {inCollege[7]});
        model.refreshRow({inCollege[7]});
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 7);
        QCOMPARE(model.index(7, 1).data().toString(), QStringLiteral("乙"));
        // An insert in the middle and a delete of a row not read lately.
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        db->addStudent(QStringLiteral("051"), QStringLiteral("丙"), QStringLiteral("学院"), QStringLiteral("专业"),
                       QStringLiteral("2008"), QStringLiteral("1"));
        model.refreshRow({QStringLiteral("051")});
        inCollege.insert(std::upper_bound(inCollege.begin(), inCollege.end(), QStringLiteral("051")) - inCollege.begin(),
                         QStringLiteral("051"));
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(inserted.first().at(1).toInt(), int(inCollege.indexOf(QStringLiteral("051"))));
        db->exec(QStringLiteral("DELETE FROM VOQ_Students WHERE Sno=:a"), {inCollege[2]});
        model.refreshRow({inCollege.takeAt(2)});
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.first().at(1).toInt(), 2);
        // A row outside the filter changes nothing.
        db->exec(QStringLiteral("UPDATE VOQ_Students SET Sname='丁' WHERE Sno=:a"), {numbers[0]});
        model.refreshRow({numbers[0]});
        QCOMPARE(model.rowCount(), inCollege.size());
        QCOMPARE(column(model), inCollege);
        QCOMPARE(reset.size(), 0);
        connection().setStatementRecorder({});
    }

    // A key of several columns: the rows in the order of the columns taken
    // together, in pages that follow each other by the whole key both ways.
    void pagedModelOrdersByAKeyOfColumns()
    {
        QStringList expected;
        for (const char *student : {"001", "002", "003"})
            db->addStudent(QLatin1String(student), QStringLiteral("甲"), QStringLiteral("学院"), QStringLiteral("专业"),
                           QStringLiteral("2008"), QStringLiteral("1"));
        db->exec(QStringLiteral("INSERT INTO VOQ_Courses (Cno, Cname, Ctype, Ccredit) VALUES ('C1', '课一', '必修课', 2)"));
        db->exec(QStringLiteral("INSERT INTO VOQ_Courses (Cno, Cname, Ctype, Ccredit) VALUES ('C10', '课十', '必修课', 2)"));
        for (const char *course : {"C1", "C10"})
            for (const char *student : {"001", "002", "003"})
                for (const char *passed : {"0", "1"}) {
                    db->exec(QStringLiteral("INSERT INTO VOQ_Reports (Sno, Cno, Cyear, Csemester, Spassed) "
                                            "VALUES (:a, :b, '2008/2009', 1, :c)"),
                             {QLatin1String(student), QLatin1String(course), QLatin1String(passed)});
                    expected << QStringLiteral("%1 %2 %3").arg(QLatin1String(course), QLatin1String(student),
                                                               QLatin1String(passed));
                }
        PagedModel model(nullptr, 4);
        model.setSource({QStringLiteral("Cno, Sno, Spassed"), QStringLiteral("VOQ_Reports"),
                         {QStringLiteral("Cno"), QStringLiteral("Sno"), QStringLiteral("Spassed")}, {}, {}});
        const auto rowText = [&model](int row) {
            return QStringLiteral("%1 %2 %3").arg(model.text(row, QStringLiteral("Cno")), model.text(row, QStringLiteral("Sno")),
                                                  model.text(row, QStringLiteral("Spassed")));
        };
        QTRY_VERIFY(model.countIsExact());  // PostgreSQL: first the planner's estimate
        QCOMPARE(model.rowCount(), expected.size());
        for (int row : {9, 8, 3, 11, 4, 0})
            QCOMPARE(rowText(row), expected[row]);
        QCOMPARE(model.rowOf({QStringLiteral("C10"), QStringLiteral("002"), QStringLiteral("1")}), std::optional<int>(9));
        QCOMPARE(model.rowOf({QStringLiteral("C10"), QStringLiteral("004"), QStringLiteral("1")}), std::optional<int>());
    }

    // Where counting reads every row (PostgreSQL, no condition) the grid
    // shows the planner's estimate and the exact count fills in when the
    // server answers, without a statement waiting for it; a statement run
    // meanwhile waits for the answer and then runs as ever. An answer goes
    // only to the ticket that sent it, and nothing is sent inside a
    // transaction. Elsewhere the count is exact at once.
    void exactCountFillsInTheEstimate()
    {
        for (int i = 0; i < 300; ++i)
            db->addStudent(QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("甲"),
                           QStringLiteral("学院"), QStringLiteral("专业"), QStringLiteral("2008"), QStringLiteral("1"));
        const PagedSource all{QStringLiteral("Sno 学号"), QStringLiteral("VOQ_Students"), {QStringLiteral("Sno")}, {}, {}};
        PagedModel model;
        QSignalSpy filledIn(&model, &PagedModel::countFilledIn);
        model.setSource(all);
        QCOMPARE(model.countIsExact(), !vt::onPostgres());
        if (vt::onPostgres()) {
            QTRY_COMPARE(filledIn.size(), 1);
            QVERIFY(model.countIsExact());
        }
        QCOMPARE(model.rowCount(), 300);
        QCOMPARE(model.index(299, 0).data().toString(), QStringLiteral("0299"));

        const QString count = QStringLiteral("SELECT COUNT(*) FROM VOQ_Students");
        const quint64 first = connection().sendAhead(count);
        QCOMPARE(first != 0, vt::onPostgres());
        Query meanwhile;
        meanwhile.setSql(QStringLiteral("SELECT Sno FROM VOQ_Students WHERE Sno > '0297' ORDER BY Sno"));
        meanwhile.open();
        QCOMPARE(meanwhile.rowCount(), 2);
        const quint64 second = connection().sendAhead(count);
        QCOMPARE(connection().takeAhead(first), std::optional<QString>());  // replaced
        QCOMPARE(connection().takeAhead(second), vt::onPostgres() ? std::optional<QString>(QStringLiteral("300"))
                                                                  : std::optional<QString>());
        {
            Transaction open(connection().database());
            QCOMPARE(connection().sendAhead(count), quint64(0));
            open.commit();
        }
    }

    void conversionFailsBeforeTheStatement()
    {
        Query q;
        q.setSql(QStringLiteral("SELECT 1"));
        const qint64 before = connection().statementCount();
        try {
            q.bindInt(QStringLiteral("a"), QStringLiteral("12a"));
            QFAIL("no error");
        } catch (const DbError &e) {
            QCOMPARE(e.message(), QStringLiteral("'12a' is not a valid integer value"));
        }
        QCOMPARE(connection().statementCount(), before);
    }

    void refusedRowIsNotDescribedInTheError()
    {
        // A row refused for a missing value: the error the user sees names
        // the problem, never the row's values (a password hash among them).
        const QString hash = passwords::hash(QStringLiteral("secret"));
        Query q;
        q.setSql(QStringLiteral("INSERT INTO VOQ_Students VALUES (:a,:b,:c,:d,:e,:f,:g,:h,:i)"));
        for (const char *p : {"a", "b", "c", "d", "e", "f", "g", "h"})
            q.bind(QLatin1String(p), QStringLiteral("1"));
        q.bindNull(QStringLiteral("b"));
        q.bind(QStringLiteral("i"), hash);
        try {
            q.execute();
            QFAIL("no error");
        } catch (const DbError &e) {
            QVERIFY(!e.message().isEmpty());
            QVERIFY2(!e.message().contains(QLatin1String("$argon2")), qPrintable(e.message()));
        }
    }

    void failedStatementLeavesTheConnectionUsable()
    {
        Query q;
        q.setSql(QStringLiteral("SELECT * FROM VOQ_Nothing"));
        QVERIFY_THROWS_EXCEPTION(DbError, q.open());
        q.setSql(QStringLiteral("SELECT COUNT(*) FROM VOQ_Students"));
        q.open();
        QCOMPARE(q.field(0), QStringLiteral("0"));
    }

    // The client keeps no copy of the database password once the connection
    // is open, neither in its settings nor in the connection's handle; a new
    // opening (after a lost connection) reads it from the settings file at
    // that moment.
    void passwordIsReadFromTheFileAtEachOpening()
    {
        ClientSettingsFile file(databaseLines(db->settings()));
        QCOMPARE(db->count(QStringLiteral("SELECT COUNT(*) FROM VOQ_Students")), 0);
        QVERIFY(connection().settings().password.isEmpty());
        QVERIFY(sharedHandle().isOpen());
        QVERIFY(sharedHandle().password().isEmpty());
        if (!vt::onPostgres())
            return;

        DatabaseSettings wrong = db->settings();
        wrong.password = QStringLiteral("not-the-password");
        file.write(databaseLines(wrong));
        connection().close();  // as a lost connection is
        try {
            db->count(QStringLiteral("SELECT COUNT(*) FROM VOQ_Students"));
            QFAIL("the server took a wrong password");
        } catch (const DbError &e) {
            QVERIFY2(e.message().contains(QLatin1String("password")), qPrintable(e.message()));
        }
        file.write(databaseLines(db->settings()));
        QCOMPARE(db->count(QStringLiteral("SELECT COUNT(*) FROM VOQ_Students")), 0);
    }

    // An empty file at the database's place is not a database: the client
    // opens it without writing a byte and says that it holds no tables.
    void emptyFileIsLeftUntouched()
    {
        if (vt::onPostgres())
            QSKIP("an SQLite file");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("college.db"));
        {
            QFile empty(path);
            QVERIFY(empty.open(QIODevice::WriteOnly));
        }
        ClientSettingsFile file(QStringLiteral("driver=sqlite\npath=%1").arg(path));
        vt::MessageScript boxes;
        LoginWindow login;
        login.show();
        vt::LoginPage{&login}.logIn(QStringLiteral("学生"), QStringLiteral("2006010101"), QStringLiteral("123456"));
        QCOMPARE(boxes.shown().size(), 1);
        QCOMPARE(boxes.shown().first().icon, QMessageBox::Critical);
        QVERIFY2(boxes.last().startsWith(noTablesNotice(path)), qPrintable(boxes.last()));
        connection().close();
        QCOMPARE(QFileInfo(path).size(), 0);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("college.db")});
    }

    // What every SQLite connection is set to: a confirmed write reaches the
    // disk (synchronous FULL), a write lock held elsewhere is waited for a
    // short while only.
    void sqliteConnectionSettings()
    {
        if (vt::onPostgres())
            QSKIP("an SQLite file");
        QCOMPARE(db->scalar(QStringLiteral("PRAGMA synchronous")), QStringLiteral("2"));  // FULL
        QCOMPARE(db->scalar(QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
        QCOMPARE(db->scalar(QStringLiteral("PRAGMA busy_timeout")).toInt(), Connection::SqliteBusyTimeoutMs);
        QVERIFY(Connection::SqliteBusyTimeoutMs <= 3000);
    }

    // The named placeholders numbered as libpq takes them: quoted texts,
    // quoted names, comments, dollar-quoted bodies and casts keep what looks
    // like a placeholder inside them.
    void placeholdersNumberedForLibpq_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("numbered");
        QTest::addColumn<QStringList>("parameters");
        QTest::newRow("in order") << "SELECT * FROM t WHERE a=:student AND b=:year"
                                  << "SELECT * FROM t WHERE a=$1 AND b=$2" << QStringList{"student", "year"};
        QTest::newRow("a name twice") << "UPDATE t SET a=:x WHERE b=:y OR c=:x" << "UPDATE t SET a=$1 WHERE b=$2 OR c=$3"
                                      << QStringList{"x", "y", "x"};
        QTest::newRow("text") << "SELECT ':not', 'it''s :no', :yes" << "SELECT ':not', 'it''s :no', $1"
                              << QStringList{"yes"};
        QTest::newRow("quoted name") << R"(SELECT "a:b" FROM t WHERE c=:c)" << R"(SELECT "a:b" FROM t WHERE c=$1)"
                                     << QStringList{"c"};
        QTest::newRow("cast") << "SELECT :n::integer, x::text" << "SELECT $1::integer, x::text" << QStringList{"n"};
        QTest::newRow("comments") << "SELECT :a -- :b\n/* :c */ + :d" << "SELECT $1 -- :b\n/* :c */ + $2"
                                  << QStringList{"a", "d"};
        QTest::newRow("dollar body") << "DO $f$ SELECT :x $f$; SELECT :y" << "DO $f$ SELECT :x $f$; SELECT $1"
                                     << QStringList{"y"};
        QTest::newRow("Chinese name") << "SELECT :学号" << "SELECT $1" << QStringList{QStringLiteral("学号")};
        QTest::newRow("none") << "SELECT 1" << "SELECT 1" << QStringList{};
    }
    void placeholdersNumberedForLibpq()
    {
        QFETCH(QString, sql);
        QFETCH(QString, numbered);
        QFETCH(QStringList, parameters);
        const NumberedStatement result = numberPlaceholders(sql);
        QCOMPARE(QString::fromUtf8(result.text), numbered);
        QCOMPARE(result.parameters, parameters);
    }

    // On PostgreSQL a statement with values is prepared once per session and
    // run by name from then on (one round trip a run); a reconnect prepares it
    // afresh. Values still bind as before: NULL, texts, numbers.
    void postgresStatementsPreparedOncePerSession()
    {
        if (!vt::onPostgres())
            QSKIP("a PostgreSQL server");
        // :t twice, in contexts of two types (text, and beside a VARCHAR).
        const QString sql = QStringLiteral("SELECT CAST(:n AS INTEGER) + 1 AS n, :t AS t, :missing AS m "
                                           "WHERE :t <> CAST('' AS VARCHAR(9))");
        auto run = [&](int n) {
            Query q;
            q.setSql(sql);
            q.bindInt(QStringLiteral("n"), QString::number(n));
            q.bind(QStringLiteral("t"), QStringLiteral("O'Brien"));
            q.bindNull(QStringLiteral("missing"));
            q.open();
            QCOMPARE(q.textAt(0, 0), QString::number(n + 1));
            QCOMPARE(q.textAt(0, 1), QStringLiteral("O'Brien"));
            QCOMPARE(q.textAt(0, 2), QString());
        };
        const QString numbered = QString::fromUtf8(numberPlaceholders(sql).text);
        auto preparedCopies = [&] {
            Query q;
            q.setSql(QStringLiteral("SELECT COUNT(*) AS c FROM pg_prepared_statements WHERE statement = :text"));
            q.bind(QStringLiteral("text"), numbered);
            q.open();
            return q.textAt(0, 0).toInt();
        };
        for (int i = 0; i < 3; ++i)
            run(i);
        QCOMPARE(preparedCopies(), 1);
        Connection::instance().close();
        run(7);
        QCOMPARE(preparedCopies(), 1);
        // A value for no placeholder, or a placeholder without one, is refused.
        Query wrong;
        wrong.setSql(QStringLiteral("SELECT :a AS a"));
        wrong.bind(QStringLiteral("b"), QStringLiteral("x"));
        QVERIFY_THROWS_EXCEPTION(DbError, wrong.open());
    }

    // A thread with a connection of its own (the load benchmark's desks) waits
    // for its answers on its own: while the windows' thread awaits a slow
    // answer on the shared connection, the thread's statements are not refused
    // as if its session were busy, and its own waits never call the windows'
    // presenter from the thread.
    void threadConnectionWaitsOnItsOwn()
    {
        if (!vt::onPostgres())
            QSKIP("a PostgreSQL server");
        class Presenter : public WaitPresenter {
        public:
            bool stillWaiting(int) override
            {
                const std::lock_guard<std::mutex> hold(lock);
                callers.push_back(std::this_thread::get_id());
                return false;
            }
            void waitOver() override {}
            std::mutex lock;
            std::vector<std::thread::id> callers;
        } presenter;
        setWaitPresenter(&presenter);
        const auto presenterCalled = [&] {
            const std::lock_guard<std::mutex> hold(presenter.lock);
            return !presenter.callers.empty();
        };
        const DatabaseSettings settings = db->settings();
        QString threadAnswer, threadFailure;
        std::thread desk([&] {
            try {
                const ThreadConnection own(settings);
                for (int i = 0; i < 200 && !presenterCalled(); ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                Query q;
                q.setSql(QStringLiteral("SELECT 'answered' AS a FROM pg_sleep(0.2)"));
                q.open();
                threadAnswer = q.textAt(0, 0);
            } catch (const DbError &error) {
                threadFailure = error.message();
            }
        });
        Query slow;
        slow.setSql(QStringLiteral("SELECT 'answered' AS a FROM pg_sleep(1.0)"));
        slow.open();
        desk.join();
        setWaitPresenter(nullptr);
        QCOMPARE(threadFailure, QString());
        QCOMPARE(threadAnswer, QStringLiteral("answered"));
        QCOMPARE(slow.textAt(0, 0), QStringLiteral("answered"));
        QVERIFY(presenterCalled());
        for (const std::thread::id caller : presenter.callers)
            QCOMPARE(caller, std::this_thread::get_id());
    }

    // Qt's SQLite driver and the program share Debian's one SQLite library,
    // so the statement runner steps the driver's handle itself (the fast
    // path); were they different libraries, the handle would be withheld.
    void sqliteHandleIsSharedWithQtsDriver()
    {
        if (vt::onPostgres())
            QSKIP("an SQLite file");
        db->scalar(QStringLiteral("SELECT 1"));
        QVERIFY(sqliteHandle(Connection::instance().database()) != nullptr);
    }

    // The server cancels a statement that runs too long, and the sslmode
    // of the settings reaches libpq: "require" on a server without TLS is
    // refused, "disable" connects without it.
    void postgresConnectionSettings_data()
    {
        QTest::addColumn<QString>("sslMode");
        QTest::newRow("disable") << "disable";
        QTest::newRow("prefer") << "prefer";
        QTest::newRow("require") << "require";
    }
    void postgresConnectionSettings()
    {
        QFETCH(QString, sslMode);
        if (!vt::onPostgres())
            QSKIP("a PostgreSQL server");
        const bool serverHasTls = db->scalar(QStringLiteral("SHOW ssl")) == QLatin1String("on");
        QCOMPARE(db->scalar(QStringLiteral("SHOW statement_timeout")),
                 QStringLiteral("%1s").arg(Connection::StatementTimeoutMs / 1000));
        DatabaseSettings settings = db->settings();
        settings.sslMode = sslMode;
        connection().configure(settings);
        const QString tls = QStringLiteral("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()");
        if (sslMode == QLatin1String("require") && !serverHasTls) {
            QVERIFY_THROWS_EXCEPTION(DbError, db->scalar(tls));
            return;
        }
        const bool expected = sslMode == QLatin1String("require") || (sslMode == QLatin1String("prefer") && serverHasTls);
        QCOMPARE(db->scalar(tls), expected ? QStringLiteral("true") : QStringLiteral("false"));
    }

    // libpq's keywords of a connection string reach the server's session as
    // given, through Qt's driver: the name the desk gives itself, server
    // options joined after the program's own time-out (which stays), a URI.
    // A value that Qt's driver would cut at its ";" is refused, naming the key.
    void connectionStringKeywordsReachTheSession()
    {
        if (!vt::onPostgres())
            QSKIP("a PostgreSQL server");
        const DatabaseSettings &s = db->settings();
        const QString keywords = QStringLiteral(" application_name='desk 7' options='-c work_mem=5MB'");
        DatabaseSettings settings = postgresSettingsFromConninfo(qEnvironmentVariable("VARNELO_TEST_PG") + keywords);
        connection().configure(settings);
        QCOMPARE(db->scalar(QStringLiteral("SHOW application_name")), QStringLiteral("desk 7"));
        QCOMPARE(db->scalar(QStringLiteral("SHOW work_mem")), QStringLiteral("5MB"));
        QCOMPARE(db->scalar(QStringLiteral("SHOW statement_timeout")),
                 QStringLiteral("%1s").arg(Connection::StatementTimeoutMs / 1000));

        settings = postgresSettingsFromConninfo(
            QStringLiteral("postgresql://%1@%2:%3/%4?application_name=uri").arg(s.user, s.host).arg(s.port).arg(s.name));
        settings.password = s.password;
        connection().configure(settings);
        QCOMPARE(db->scalar(QStringLiteral("SHOW application_name")), QStringLiteral("uri"));

        settings.libpqOptions = {{QStringLiteral("application_name"), QStringLiteral("a;b")}};
        connection().configure(settings);
        try {
            db->scalar(QStringLiteral("SELECT 1"));
            QFAIL("connected");
        } catch (const DbError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("application_name")), qPrintable(e.message()));
        }
    }
};

QTEST_MAIN(TestData)
#include "tst_data.moc"
