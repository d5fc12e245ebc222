#include "data/connection.h"

#include "data/connectionstrings.h"
#include "data/nativehandles.h"
#include "data/query.h"
#include "data/serverwait.h"
#include "data/statementresult.h"
#include "data/logging.h"
#include "data/readtuning.h"
#include "data/sqlitefile.h"
#include "data/standbyreads.h"
#include "data/resources.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>
#include <QTimer>
#include <atomic>
#include <libpq-fe.h>

namespace varnelo {

// The connection of a thread that made one of its own (ThreadConnection).
static thread_local Connection *t_threadConnection = nullptr;

Connection &Connection::instance()
{
    if (t_threadConnection)
        return *t_threadConnection;
    static Connection shared;
    return shared;
}

ThreadConnection::ThreadConnection(const DatabaseSettings &settings)
{
    static std::atomic<int> made{0};
    m_connection.reset(new Connection(QStringLiteral("%1-thread%2").arg(QLatin1String(Connection::ConnectionName)).arg(++made)));
    m_connection->configure(settings);
    t_threadConnection = m_connection.get();
}

ThreadConnection::~ThreadConnection()
{
    m_connection->close();
    t_threadConnection = nullptr;
}

Connection::Connection(const QString &name) : m_name(name)
{
    m_writer.host = QSysInfo::machineHostName();
    initResources();
    serverwait::setAnswerLimitMs(StatementTimeoutMs + AnswerMarginMs);
    useClientSettings(SettingsFiles({}));
}

// Overwrites a secret's characters before it is let go, where this copy is
// the only one (a shared copy keeps its own).
static void forgetSecret(QString &secret)
{
    secret.fill(QChar(u'\0'));
    secret.clear();
}

void Connection::useClientSettings(const SettingsFiles &files)
{
    close();
    forgetPerson();
    m_settingsProblem.clear();
    try {
        m_settings = readDatabaseSettings(files);
    } catch (const DbError &error) {
        m_settings = DatabaseSettings();
        m_settingsProblem = error.message();
        // The settings' own words, never a value: a line that does not parse
        // is not quoted here.
        qCWarning(settingsLog).nospace() << "settings refused: "
                                         << (files.problem().isEmpty() ? m_settingsProblem : files.loggedProblem());
    }
    for (const QString &file : files.files())
        qCInfo(settingsLog).nospace() << "settings from " << file;
    forgetSecret(m_settings.password);
    m_passwordFiles = files.files();
    m_dialect = Dialect::create(m_settings.driver);
}

void Connection::configure(const DatabaseSettings &settings)
{
    close();
    forgetPerson();
    m_settings = settings;
    m_longStatements = false;
    m_passwordFiles.clear();
    m_settingsProblem.clear();
    m_dialect = Dialect::create(settings.driver);
}

QString Connection::passwordForOpening() const
{
    if (m_settings.personalAccounts)
        return m_personPassword;
    if (m_passwordFiles.isEmpty())
        return m_settings.password;
    return readDatabaseSettings(SettingsFiles(m_passwordFiles)).password;
}

QString connectionLostNotice()
{
    return QCoreApplication::translate("Database", "与数据库的连接已断开，下次操作时将重新连接。");
}

QString databaseBusyNotice()
{
    return QCoreApplication::translate("Database", "数据库正忙（另一处正在写入），请稍后再试。");
}

QString valueTooLongNotice()
{
    return QCoreApplication::translate("Database", "输入的内容超出数据库允许的长度，请缩短后再试。");
}

QString noTablesNotice(const QString &path)
{
    return QCoreApplication::translate("Database", "数据库文件中没有表：%1（请先用 varnelo-admin 创建数据库）").arg(path);
}

void Connection::close()
{
    StandbyReads::instance().close();  // never outlives this connection's session
    m_ahead.drop();
    if (QSqlDatabase::contains(m_name)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
}

// The database and the role the connection is made as, for the log.
static QString logName(const DatabaseSettings &settings)
{
    const QString database = describeDatabase(settings);
    return settings.user.isEmpty() ? database : database + QStringLiteral(" as ") + settings.user;
}

static QString qtDriver(Driver driver)
{
    switch (driver) {
    case Driver::Sqlite: return QStringLiteral("QSQLITE");
    case Driver::Postgres: return QStringLiteral("QPSQL");
    case Driver::SqlServer: return QStringLiteral("QODBC");
    }
    return {};
}

// A value of a libpq connection string, quoted.
static QString conninfoValue(const QString &value)
{
    QString quoted = value;
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

using Keywords = QList<QPair<QString, QString>>;

// libpq's keywords beyond host, the one port, database, user and password:
// the program's own (time limits, TLS, which of several servers to take),
// then those of the settings, which override them (libpq takes a keyword's
// last value), their server options joined after the program's.
static Keywords postgresKeywords(const DatabaseSettings &settings, int connectTimeout)
{
    Keywords keywords = {
        {QStringLiteral("connect_timeout"), QString::number(connectTimeout)},
        {QStringLiteral("keepalives"), QStringLiteral("1")},
        {QStringLiteral("keepalives_idle"), QString::number(Connection::KeepaliveIdleSeconds)},
        {QStringLiteral("keepalives_interval"), QString::number(Connection::KeepaliveIntervalSeconds)},
        {QStringLiteral("keepalives_count"), QString::number(Connection::KeepaliveCount)},
        {QStringLiteral("tcp_user_timeout"), QString::number(Connection::UnacknowledgedDataMs)},
        {QStringLiteral("sslmode"), settings.sslMode},
        {QStringLiteral("target_session_attrs"), settings.targetSessionAttrs},
    };
    if (!settings.sslRootCert.isEmpty())
        keywords.append({QStringLiteral("sslrootcert"), settings.sslRootCert});
    if (!settings.hostPorts.isEmpty())
        keywords.append({QStringLiteral("port"), joinedPorts(settings.hostPorts)});
    QString serverOptions = QStringLiteral("-c statement_timeout=%1").arg(Connection::StatementTimeoutMs);
    for (const auto &[key, value] : settings.libpqOptions) {
        if (key == QLatin1String("options"))
            serverOptions += QLatin1Char(' ') + value;
        else
            keywords.append({key, value});
    }
    keywords.append({QStringLiteral("options"), serverOptions});
    return keywords;
}

static QString joinedKeywords(const Keywords &keywords)
{
    QStringList pairs;
    for (const auto &[key, value] : keywords)
        pairs << key + QLatin1Char('=') + conninfoValue(value);
    return pairs.join(QLatin1Char(' '));
}

// The keywords as Qt's driver takes them: it appends them to the connection
// string it makes of host, database, user and password, each ";" turned into
// a blank, so a value holding ";" cannot be passed on.
static QString qtConnectOptions(const DatabaseSettings &settings, int connectTimeout)
{
    const Keywords keywords = postgresKeywords(settings, connectTimeout);
    for (const auto &[key, value] : keywords)
        if (value.contains(QLatin1Char(';')))
            throw DbError(QCoreApplication::translate("Database", "PostgreSQL 连接参数 %1 的值含有分号“;”，Qt 的 PostgreSQL 驱动无法传递").arg(key));
    return joinedKeywords(keywords);
}

// The settings as a libpq connection string: the one the driver makes of
// them (host, port, database, then the keywords), with the role and
// password given, or with none (a ping, which does not log in).
static QByteArray postgresConninfo(const DatabaseSettings &settings, const QString &role = {},
                                   const QString &password = {})
{
    Keywords keywords;
    if (!settings.host.isEmpty())
        keywords.append({QStringLiteral("host"), settings.host});
    if (settings.port > 0)
        keywords.append({QStringLiteral("port"), QString::number(settings.port)});
    if (!settings.name.isEmpty())
        keywords.append({QStringLiteral("dbname"), settings.name});
    if (!role.isEmpty())
        keywords.append({QStringLiteral("user"), role});
    if (!password.isEmpty())
        keywords.append({QStringLiteral("password"), password});
    keywords << postgresKeywords(settings, qMax(1, settings.connectTimeoutSeconds));
    return joinedKeywords(keywords).toUtf8();
}

// The settings for the one server that a connection string led to: its
// host and port, and the address libpq reached it at (the same server again,
// whatever a name resolves to now).
static DatabaseSettings onServer(DatabaseSettings settings, const serverwait::LocatedServer &server)
{
    settings.host = server.host;
    settings.port = server.port.toInt();
    settings.hostPorts.clear();
    settings.libpqOptions.removeIf([](const auto &option) { return option.first == QLatin1String("hostaddr"); });
    if (!server.hostaddr.isEmpty())
        settings.libpqOptions.append({QStringLiteral("hostaddr"), server.hostaddr});
    return settings;
}

static void configureConnection(QSqlDatabase &db, const DatabaseSettings &settings)
{
    const int timeout = qMax(1, settings.connectTimeoutSeconds);
    switch (settings.driver) {
    case Driver::Sqlite:
        db.setDatabaseName(settings.path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(Connection::SqliteBusyTimeoutMs));
        break;
    case Driver::Postgres:
        db.setHostName(settings.host);
        if (settings.port > 0)
            db.setPort(settings.port);
        db.setDatabaseName(settings.name);
        db.setUserName(settings.user);
        db.setPassword(settings.password);
        db.setConnectOptions(qtConnectOptions(settings, timeout));
        break;
    case Driver::SqlServer:
        db.setDatabaseName(sqlServerConnectionString(settings));
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(timeout));
        break;
    }
}

// Once open, the handle keeps no password (the driver's connection holds
// what it needs; reconnecting makes a new handle).
static void forgetPassword(QSqlDatabase &db, DatabaseSettings &settings)
{
    db.setPassword(QString());
    forgetSecret(settings.password);
    if (settings.driver == Driver::SqlServer)
        db.setDatabaseName(sqlServerConnectionString(settings));
}

static bool sqliteHasTables(const QSqlDatabase &db)
{
    QSqlQuery tables(db);
    return tables.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' LIMIT 1")) && tables.next();
}

// The settings of each SQLite connection. A file without tables is left as it
// is: the journal mode would write its first page.
static void setUpSqlite(const QSqlDatabase &db)
{
    QSqlQuery pragma(db);
    pragma.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    // A confirmed write is on the disk, power loss or not.
    pragma.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    if (sqliteHasTables(db))
        pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
}

void Connection::open()
{
    close();
    ++m_openings;
    if (!m_settingsProblem.isEmpty())
        throw DbError(m_settingsProblem);
    const Driver driver = m_settings.driver;
    if (driver == Driver::Sqlite && !QFileInfo::exists(m_settings.path)) {
        qCWarning(databaseLog).nospace() << "cannot open " << logName(m_settings) << ": the file does not exist";
        throw DbError(QCoreApplication::translate("Database", "数据库文件不存在：%1（请先用 varnelo-admin 创建数据库）").arg(m_settings.path));
    }

    if (m_settings.personalAccounts && m_personRole.isEmpty())
        throw DbError(QCoreApplication::translate("Database", "请先登录：每人以自己的账号连接数据库"));
    DatabaseSettings settings = m_settings;
    if (m_settings.personalAccounts)
        settings.user = m_personRole;
    settings.password = passwordForOpening();
    if (driver == Driver::Postgres) {
        // Which server takes the connection (one of several, the one that
        // accepts writes) is found without freezing the windows; Qt's driver
        // then connects to that one.
        QByteArray conninfo = postgresConninfo(settings, settings.user, settings.password);
        const serverwait::LocatedServer server = serverwait::locateServer(conninfo);
        conninfo.fill('\0');
        if (!server.found()) {
            forgetSecret(settings.password);
            throw DbError(server.cancelled ? serverwait::connectingCancelledText() : server.error);
        }
        settings = onServer(settings, server);
    }
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(qtDriver(driver), m_name);
        if (!db.isValid()) {
            failure = QCoreApplication::translate("Database", "数据库驱动不可用：%1").arg(qtDriver(driver));
        } else {
            bool opened = false;
            try {
                configureConnection(db, settings);
                opened = db.open();
            } catch (const DbError &error) {
                failure = error.message();
            }
            forgetPassword(db, settings);
            if (!failure.isEmpty()) {
            } else if (!opened) {
                failure = db.lastError().text().trimmed();
                if (failure.isEmpty())
                    failure = QCoreApplication::translate("Database", "无法连接数据库");
            } else {
                if (driver == Driver::Sqlite) {
                    failure = sqliteFileProblem(db, m_settings.path);
                    if (failure.isEmpty())
                        setUpSqlite(db);
                }
                if (failure.isEmpty()) {
                    try {
                        tellSession(db, m_writer);
                    } catch (const DbError &error) {
                        failure = error.message();
                    }
                }
            }
        }
    }
    // The handle above is gone before the connection is removed.
    if (!failure.isEmpty()) {
        qCWarning(databaseLog).nospace() << "cannot open " << logName(settings) << ": " << failure;
        close();
        throw DbError(failure);
    }
    if (m_connectionLost)
        qCInfo(databaseLog).nospace() << "connection opened again after it was lost: " << logName(settings);
    else
        qCInfo(databaseLog).nospace() << "connection opened: " << logName(settings);
    m_connectionLost = false;
    if (driver == Driver::Sqlite)
        tuneSqliteForReading(QSqlDatabase::database(m_name, false));
    if (driver == Driver::Postgres)
        limitStatements();
}

// The server cancels a statement after StatementTimeoutMs, and its answer is
// awaited that long and AnswerMarginMs more; with long statements allowed,
// neither has a limit.
void Connection::limitStatements()
{
    serverwait::setAnswerLimitMs(m_longStatements ? 0 : StatementTimeoutMs + AnswerMarginMs);
    if (!m_longStatements)
        return;
    TextResult result;
    const QSqlError error = runStatement(QSqlDatabase::database(m_name, false),
                                         QStringLiteral("SET statement_timeout = 0"), {}, false, result);
    if (error.isValid())
        throw DbError(failureReport(error, errorText(error)));
}

void Connection::allowLongStatements()
{
    m_longStatements = true;
    if (m_settings.driver == Driver::Postgres && QSqlDatabase::contains(m_name)
        && QSqlDatabase::database(m_name, false).isOpen())
        limitStatements();
}

bool Connection::logInAs(const QString &role, const QString &password)
{
    m_personRole = role;
    m_personPassword = password;
    try {
        open();
        return true;
    } catch (const DbError &) {
        logOutPerson();
        if (PQping(postgresConninfo(m_settings).constData()) == PQPING_OK)
            return false;  // the server answers: it refused the role or the password
        throw;
    }
}

bool Connection::acceptsLogin(const QString &role, const QString &password) const
{
    QByteArray conninfo = postgresConninfo(m_settings, role, password);
    PGconn *conn = PQconnectdb(conninfo.constData());
    conninfo.fill('\0');  // the password's bytes do not outlive the check
    const bool in = PQstatus(conn) == CONNECTION_OK;
    PQfinish(conn);
    return in;
}

void Connection::logOutPerson()
{
    if (!m_settings.personalAccounts)
        return;
    close();
    forgetPerson();
}

void Connection::forgetPerson()
{
    m_personRole.clear();
    forgetSecret(m_personPassword);
}

QSqlDatabase Connection::database()
{
    m_ahead.finish();
    // The session ended under a statement sent ahead: the statement waiting
    // for it fails as it would have on that session.
    if (const std::optional<QString> ended = m_ahead.takeSessionEnd())
        throw DbError(failureReport(QSqlError(QString(), *ended, QSqlError::ConnectionError), *ended));
    if (!QSqlDatabase::contains(m_name)
        || !QSqlDatabase::database(m_name, false).isOpen())
        open();
    return QSqlDatabase::database(m_name, false);
}

void Connection::setWriter(const SessionWriter &writer)
{
    if (writer == m_writer)
        return;
    const bool open = QSqlDatabase::contains(m_name)
                      && QSqlDatabase::database(m_name, false).isOpen();
    if (open)
        tellSession(database(), writer);  // kept only once the session knows it
    m_writer = writer;
}

quint64 Connection::sendAhead(const QString &sql)
{
    if (m_settings.driver != Driver::Postgres)
        return 0;
    const quint64 ticket = m_ahead.send(database(), sql);
    if (ticket)
        statementRun(sql, {}, true);
    return ticket;
}

bool Connection::aheadAnswered(quint64 ticket)
{
    return m_ahead.answered(ticket);
}

std::optional<QString> Connection::takeAhead(quint64 ticket)
{
    return m_ahead.take(ticket);
}

bool Connection::connectionGone()
{
    // A statement refused because another one's answer is awaited on the
    // session: the session is in use, not gone.
    if (serverwait::answerAwaited())
        return false;
    m_ahead.finish();
    const QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!db.isOpen() || db.lastError().type() == QSqlError::ConnectionError)
        return true;
    if (m_settings.driver != Driver::Postgres)
        return false;
    // A server restart or a dropped link leaves the session unusable; libpq
    // knows when it saw the end, a cheap probe tells otherwise, so that the
    // next statement connects afresh. Inside a transaction that a failed
    // statement has spoilt the probe is refused too (25P02), but the session
    // is still there.
    const PGconn *conn = postgresHandle(db);
    if (conn && PQstatus(conn) == CONNECTION_BAD)
        return true;
    TextResult result;
    const QSqlError probe = runStatement(db, QStringLiteral("SELECT 1"), {}, true, result);
    return probe.isValid() && probe.nativeErrorCode() != QLatin1String("25P02");
}

// SQLite's "busy" and its extended forms (the low byte is the primary code).
static bool isSqliteBusy(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    constexpr int SqliteBusy = 5;
    return ok && (code & 0xff) == SqliteBusy;
}

// A text longer than its column: PostgreSQL's SQLSTATE 22001, SQL Server's
// errors 8152 and 2628 ("String or binary data would be truncated"). SQLite
// keeps any length.
static bool isValueTooLong(const QSqlError &error, Driver driver)
{
    const QString code = error.nativeErrorCode();
    if (driver == Driver::Postgres)
        return code == QLatin1String("22001");
    return driver == Driver::SqlServer && (code == QLatin1String("8152") || code == QLatin1String("2628"));
}

QString Connection::failureReport(const QSqlError &error, const QString &text)
{
    if (!QSqlDatabase::contains(m_name))
        return text;
    if (connectionGone()) {
        qCWarning(databaseLog).nospace() << "connection lost: " << logName(m_settings)
                                         << " (the next statement connects again)";
        m_connectionLost = true;
        close();
        return connectionLostNotice() + QLatin1Char('\n') + text;
    }
    if (isValueTooLong(error, m_settings.driver))
        return valueTooLongNotice() + QLatin1Char('\n') + text;
    if (m_settings.driver != Driver::Sqlite)
        return text;
    if (isSqliteBusy(error)) {
        qCWarning(databaseLog).nospace() << "database busy: " << m_settings.path << " was locked by another writer for "
                                         << SqliteBusyTimeoutMs << " ms";
        return databaseBusyNotice() + QLatin1Char('\n') + text;
    }
    if (!sqliteHasTables(QSqlDatabase::database(m_name, false))) {
        qCWarning(databaseLog).nospace() << "no tables in " << m_settings.path;
        return noTablesNotice(m_settings.path) + QLatin1Char('\n') + text;
    }
    return text;
}

QString Connection::openReadSession(const QString &sessionName) const
{
    if (!m_settingsProblem.isEmpty())
        return m_settingsProblem;
    if (m_settings.personalAccounts && m_personRole.isEmpty())
        return QCoreApplication::translate("Database", "请先登录：每人以自己的账号连接数据库");
    DatabaseSettings settings = m_settings;
    if (m_settings.personalAccounts)
        settings.user = m_personRole;
    settings.password = passwordForOpening();
    settings.targetSessionAttrs = QStringLiteral("prefer-standby");
    settings.libpqOptions.append({QStringLiteral("options"), QStringLiteral("-c default_transaction_read_only=on")});
    QByteArray conninfo = postgresConninfo(settings, settings.user, settings.password);
    const serverwait::LocatedServer server = serverwait::locateServer(conninfo);
    conninfo.fill('\0');
    if (!server.found()) {
        forgetSecret(settings.password);
        if (server.cancelled)
            throw DbError(serverwait::connectingCancelledText());
        return server.error;
    }
    settings = onServer(settings, server);
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(qtDriver(Driver::Postgres), sessionName);
        try {
            configureConnection(db, settings);
            if (!db.open()) {
                failure = db.lastError().text().trimmed();
                if (failure.isEmpty())
                    failure = QCoreApplication::translate("Database", "无法连接数据库");
            }
        } catch (const DbError &error) {
            failure = error.message();
        }
        forgetPassword(db, settings);
    }
    if (!failure.isEmpty()) {
        QSqlDatabase::removeDatabase(sessionName);
        return failure;
    }
    qCInfo(databaseLog).nospace() << "read connection opened: " << logName(settings);
    return {};
}

}  // namespace varnelo
