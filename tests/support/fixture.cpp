/*
 * Sets up what a test of the program stands on: the process, a fresh database, a logged-in user
 * and answers to message boxes. The process set-up comes first, then a DbFixture points the shared
 * connection at its database and sends its SQL through the program's own Query. The connection,
 * the current user and the message handler are shared by the whole process, so fixtures and
 * scripts should not overlap. Closing the windows at the end of a test keeps widgets and queued
 * events out of the next one.
 */
#include "support/fixture.h"
#include "support/files.h"
#include "support/programs.h"

#include "data/connection.h"
#include "data/connectionstrings.h"
#include "data/passwords.h"
#include "data/query.h"
#include "data/resources.h"
#include "data/roles.h"
#include "data/schema.h"
#include "shell/loginwindow.h"
#include "shell/navigation.h"
#include "shell/serverwaitindicator.h"
#include "app/startup.h"
#include "app/translations.h"
#include "app/windowfactory.h"
#include "data/settingsfiles.h"
#include "widgets/pictures.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTest>
#include <memory>
#include <sodium.h>

namespace vt {

// Why the PostgreSQL server of the run cannot be used ("" when it can): a
// connection of its own, opened and closed. The reason never holds the
// connection string (it has the password).
static QString unreachableServer()
{
    const QString conninfo = qEnvironmentVariable("VARNELO_TEST_PG");
    if (conninfo.isEmpty())
        return QStringLiteral("VARNELO_TEST_PG is not set");
    const varnelo::DatabaseSettings settings = varnelo::postgresSettingsFromConninfo(conninfo);
    const QString name = QStringLiteral("varnelo-test-server-check");
    QString error;
    {
        // The inner block ends the life of the probe handle before removeDatabase(), which warns
        // about a connection still in use while a handle exists.
        QSqlDatabase probe = separateConnection(settings, name);
        if (!probe.open())
            error = QStringLiteral("the server does not answer (%1)").arg(probe.lastError().text().simplified());
        probe.close();
    }
    QSqlDatabase::removeDatabase(name);
    return error;
}

bool initTestProcess()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Varnelo"));
    QCoreApplication::setApplicationName(QStringLiteral("varnelo-test"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VARNELO_VERSION));
    // Tests open and close windows repeatedly; by default, closing the last one would ask the
    // application to quit.
    qApp->setQuitOnLastWindowClosed(false);
    // The settings files, as the program's start hands them on (the language first).
    const varnelo::SettingsFiles settings = varnelo::SettingsFiles::client();
    varnelo::applyClientSettings(settings);
    varnelo::installFontSubstitutions(varnelo::configuredLanguage(settings));
    varnelo::registerWindowFactory();
    varnelo::installServerWaitIndicator();
    varnelo::initResources();
    varnelo::initPictures();
    // The lowest work and memory limits libsodium accepts, because the fixture hashes a password
    // for each person it adds.
    varnelo::passwords::setCost({crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN});
    varnelo::LoginWindow::setFadeStepMs(0);
    if (onPostgres()) {
        if (const QString reason = unreachableServer(); !reason.isEmpty()) {
            // The sentence CTest looks for (VARNELO_NO_SERVER_SKIP in tests/CMakeLists.txt).
            const QString message = QStringLiteral("no PostgreSQL server for the tests: ") + reason;
            // The function is called directly because the QSKIP macro contains a return without a
            // value, which does not compile in a function returning bool.
            QTest::qSkip(qPrintable(message), __FILE__, __LINE__);
            return false;
        }
    }
    return true;
}

QSqlDatabase separateConnection(const varnelo::DatabaseSettings &settings, const QString &name)
{
    // Settings with a driver other than Postgres are opened as an SQLite file.
    if (settings.driver != varnelo::Driver::Postgres) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(settings.path);
        // Waits up to 10000 ms for a lock held by another connection instead of failing at once.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        return db;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(settings.host);
    // A port of 0 or less is not passed on, which leaves the choice to the driver's default.
    if (settings.port > 0)
        db.setPort(settings.port);
    db.setDatabaseName(settings.name);
    db.setUserName(settings.user);
    db.setPassword(settings.password);
    // Gives up connecting after five seconds, so an unreachable host does not hold up the run. The
    // server lists the session under the connection's name; Qt splits these options at semicolons,
    // so the name must not contain one.
    db.setConnectOptions(QStringLiteral("connect_timeout=5;application_name=%1").arg(name));
    return db;
}

varnelo::DatabaseSettings backendDatabase(const QString &sqlitePath)
{
    // On PostgreSQL the path is ignored.
    if (onPostgres())
        return varnelo::postgresSettingsFromConninfo(qEnvironmentVariable("VARNELO_TEST_PG"));
    varnelo::DatabaseSettings sqlite;
    sqlite.driver = varnelo::Driver::Sqlite;
    sqlite.path = sqlitePath;
    return sqlite;
}

bool onPostgres()
{
    // The comparison is exact: an unset variable or another spelling, such as "Postgres", means
    // SQLite.
    return qEnvironmentVariable("VARNELO_TEST_BACKEND") == QLatin1String("postgres");
}

QString backendName()
{
    return onPostgres() ? QStringLiteral("postgres") : QStringLiteral("sqlite");
}

DbFixture::DbFixture()
{
    varnelo::Connection &connection = varnelo::connection();
    if (onPostgres()) {
        const QString conninfo = qEnvironmentVariable("VARNELO_TEST_PG");
        // initTestProcess() turns this state into a skip; a constructor cannot, so the process is
        // aborted here.
        if (conninfo.isEmpty())
            qFatal("VARNELO_TEST_PG is not set");
        m_settings = varnelo::postgresSettingsFromConninfo(conninfo);
        connection.configure(m_settings);
        // The server keeps its tables from one test to the next, so they are dropped before
        // createSchema(). IF EXISTS lets a server without them pass. The name is put into the text
        // because SQL cannot bind a table name.
        for (const QString &table : varnelo::tableNames())
            exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table));
    } else {
        m_dir = std::make_unique<QTemporaryDir>();
        m_settings.driver = varnelo::Driver::Sqlite;
        m_settings.path = m_dir->filePath(QStringLiteral("test.db"));
        // Leaves a zero-length file, which SQLite accepts as an empty database, so the file is
        // there before configure() is called.
        QFile f(m_settings.path);
        f.open(QIODevice::WriteOnly);
        f.close();
        connection.configure(m_settings);
    }
    varnelo::createSchema();
    // Opened again with its tables, an SQLite file takes the client's journal mode.
    connection.close();
}

DbFixture::~DbFixture()
{
    // Runs before the members are destroyed, so the SQLite file is closed before m_dir deletes its
    // folder. On PostgreSQL the tables stay until the next fixture drops them.
    varnelo::connection().close();
}

// Binds the value to the placeholder of that name, as its type.
static void bindValue(varnelo::Query &query, const QString &name, const QVariant &value)
{
    // Null is tested first because a null QVariant can still carry a type such as Int. Pass
    // QVariant() for NULL: in Qt 6 a QVariant holding a null QString is not null itself and goes
    // to bind(). Types not named here go as text too, so true becomes "true".
    if (value.isNull())
        query.bindNull(name);
    else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong)
        query.bindInt(name, value.toString());
    else if (value.typeId() == QMetaType::Double)
        query.bindDouble(name, value.toString());
    else
        query.bind(name, value.toString());
}

// The statement with its values bound to :a, :b, ... in order.
static void prepare(varnelo::Query &query, const QString &sql, const QVariantList &values)
{
    query.setSql(sql);
    // Index 0 gives "a" and index 2 gives "c". The letters allow 26 values; use execNamed() for
    // longer statements.
    for (int i = 0; i < values.size(); ++i)
        bindValue(query, QString(QChar(u'a' + i)), values[i]);
}

void DbFixture::exec(const QString &sql, const QVariantList &values)
{
    varnelo::Query query;
    prepare(query, sql, values);
    query.execute();
}

void DbFixture::execNamed(const QString &sql, const NamedValues &values)
{
    varnelo::Query query;
    query.setSql(sql);
    // Names are given without the colon, as prepare() passes them: "course" for :course.
    for (const auto &[name, value] : values)
        bindValue(query, name, value);
    query.execute();
}

QString DbFixture::scalar(const QString &sql, const QVariantList &values)
{
    varnelo::Query query;
    prepare(query, sql, values);
    query.open();
    // Reads the row that open() leaves current, without calling first().
    return query.rowCount() > 0 ? query.text(0) : QString();
}

int DbFixture::count(const QString &sql, const QVariantList &values)
{
    // Text that is not a whole number, including the "" for a missing row, becomes 0, so 0 alone
    // does not prove that a row was found.
    return scalar(sql, values).toInt();
}

QStringList DbFixture::rows(const QString &sql, const QVariantList &values)
{
    varnelo::Query query;
    prepare(query, sql, values);
    query.open();
    QStringList rows;
    // A row of 7, NULL and Li becomes "7||Li"; the empty place keeps later columns in position.
    for (query.first(); !query.eof(); query.next()) {
        QStringList cells;
        for (int c = 0; c < query.columnCount(); ++c)
            cells << query.text(c);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

void DbFixture::addUsers(const QString &studentPower, const QString &teacherPower, const QString &managerPower)
{
    const QString sql = QStringLiteral("INSERT INTO VOQ_Users (Usertype, Userpower, Userstate) VALUES (:a,:b,:c)");
    exec(sql, {QStringLiteral("Student"), studentPower, QStringLiteral("0")});
    exec(sql, {QStringLiteral("Teacher"), teacherPower, QStringLiteral("0")});
    exec(sql, {QStringLiteral("Manager"), managerPower, QStringLiteral("0")});
}

void DbFixture::addStudent(const QString &sno, const QString &name, const QString &college, const QString &speciality,
                           const QString &year, const QString &klass, const QString &sex, int age,
                           const QString &password)
{
    // There is no column list, so the values must stay in the table's column order. Age is bound
    // as an integer, the rest as text.
    exec(QStringLiteral("INSERT INTO VOQ_Students VALUES (:a,:b,:c,:d,:e,:f,:g,:h,:i)"),
         {sno, name, college, speciality, year, klass, sex, age, varnelo::passwords::hash(password)});
}

void DbFixture::addTeacher(const QString &tno, const QString &name, const QString &college, const QString &dept,
                           const QString &title, double wages, const QString &sex, int age, const QString &password)
{
    // The table's order differs from the parameters': sex and age follow the name, and wages come
    // eighth, as :h.
    exec(QStringLiteral("INSERT INTO VOQ_Teachers VALUES (:a,:b,:c,:d,:e,:f,:g,:h,:i)"),
         {tno, name, sex, age, college, dept, title, wages, varnelo::passwords::hash(password)});
}

void DbFixture::makeDemo()
{
    QTemporaryDir home;
    const QString configHome = home.filePath(QStringLiteral("config"));
    // One pass and 8 KiB match the minimum cost initTestProcess() sets here; the admin program is
    // a separate process and needs its own setting.
    writeSettingsFile(configHome, QStringLiteral("[security]\nhash_ops=1\nhash_mem_kib=8\n"));
    ProgramStart start;
    start.environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    // Keeps the caller's value of this variable from reaching the admin program.
    start.environment.remove(QStringLiteral("XDG_CONFIG_DIRS"));
    // Closed first, so this process holds no open connection while another one rebuilds the
    // database.
    varnelo::connection().close();
    const ProgramRun admin = runAdminOn(m_settings, {QStringLiteral("--force"), QStringLiteral("demo")}, start);
    // A failed check returns before the connection is configured again below.
    QVERIFY(admin.finished);
    QVERIFY2(admin.status == 0, qPrintable(admin.err));
    varnelo::connection().configure(m_settings);
}

void DbFixture::addManager(const QString &mno, const QString &name, const QString &password)
{
    exec(QStringLiteral("INSERT INTO VOQ_Managers (Mno, Mname, Mpassword) VALUES (:a,:b,:c)"),
         {mno, name, varnelo::passwords::hash(password)});
}

varnelo::CurrentUser &user()
{
    return varnelo::currentUser();
}

void setUser(const QString &roleCode, const QString &id, const QString &name, const QString &permissions)
{
    const std::optional<varnelo::Role> role = varnelo::roleFromCode(roleCode);
    // An unknown code fails the test and leaves the previous user in place.
    QVERIFY2(role, qPrintable(roleCode));
    varnelo::CurrentUser &record = varnelo::currentUser();
    // Starts from an empty record, so fields not set below keep nothing of the previous user.
    record = varnelo::CurrentUser();
    record.role = role;
    record.id = id;
    record.name = name;
    record.permissions = permissions;
    record.roleName = varnelo::roleText(varnelo::roleTable(*role).display);
}

MessageScript::MessageScript()
{
    // The handler holds this object's address, so the script must live until its destructor
    // removes the handler.
    varnelo::setMessageHandler([this](const varnelo::MessageRequest &box) {
        m_shown << box;
        // A box without a Yes button uses up no queued answer. With No queued, a question, a
        // notice and another question get No, Ok and Yes.
        if (!(box.buttons & QMessageBox::Yes))
            return QMessageBox::Ok;
        return m_answers.isEmpty() ? QMessageBox::Yes : m_answers.takeFirst();
    });
}

MessageScript::~MessageScript()
{
    // Clears the handler altogether; one installed before this script is not brought back.
    varnelo::setMessageHandler({});
}

QStringList MessageScript::texts() const
{
    QStringList texts;
    for (const varnelo::MessageRequest &box : m_shown)
        texts << box.text;
    return texts;
}

QString MessageScript::last() const
{
    return m_shown.isEmpty() ? QString() : m_shown.last().text;
}

void closeAllWindows()
{
    // Only windows without a parent: menus and the like go with their window.
    QList<QPointer<QWidget>> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (!w->parentWidget())
            windows << w;
    // Deleting one window may delete another in the list; its QPointer is then null, and deleting
    // null does nothing.
    for (const QPointer<QWidget> &w : windows)
        delete w.data();
    varnelo::resetProgramExiting();
    // Last, so that deferred deletions and events queued by the windows' destruction run before
    // the next test.
    settle();
}

}  // namespace vt
