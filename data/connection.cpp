#include "data/connection.h"

#include "data/readtuning.h"
#include "data/resources.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>
#include <QTimer>
#include <libpq-fe.h>

namespace varnelo {

Connection &Connection::instance()
{
    static Connection shared;
    return shared;
}

Connection::Connection()
{
    m_writer.host = QSysInfo::machineHostName();
    initResources();
    useClientSettings();
}

// Overwrites a secret's characters before it is let go, where this copy is
// the only one (a shared copy keeps its own).
static void forgetSecret(QString &secret)
{
    secret.fill(QChar(u'\0'));
    secret.clear();
}

void Connection::useClientSettings()
{
    close();
    forgetPerson();
    const SettingsFiles files = SettingsFiles::client();
    m_settingsProblem.clear();
    try {
        m_settings = readDatabaseSettings(files);
    } catch (const DbError &error) {
        m_settings = DatabaseSettings();
        m_settingsProblem = error.message();
    }
    forgetSecret(m_settings.password);
    m_passwordFiles = files.files();
    m_dialect = Dialect::create(m_settings.driver);
}

void Connection::configure(const DatabaseSettings &settings)
{
    close();
    forgetPerson();
    m_settings = settings;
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

QString noTablesNotice(const QString &path)
{
    return QCoreApplication::translate("Database", "数据库文件中没有表：%1（请先用 varnelo-admin 创建数据库）").arg(path);
}

void Connection::close()
{
    m_ahead.drop();
    if (QSqlDatabase::contains(QLatin1String(ConnectionName))) {
        {
            QSqlDatabase db = QSqlDatabase::database(QLatin1String(ConnectionName), false);
            db.close();
        }
        QSqlDatabase::removeDatabase(QLatin1String(ConnectionName));
    }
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

// libpq's options beyond host, port, database, user and password (Qt joins
// them to the connection string, a ";" standing for a blank).
static QString postgresOptions(const DatabaseSettings &settings, int connectTimeout)
{
    QStringList options = {
        QStringLiteral("connect_timeout=%1").arg(connectTimeout),
        QStringLiteral("keepalives=1"),
        QStringLiteral("keepalives_idle=%1").arg(Connection::KeepaliveIdleSeconds),
        QStringLiteral("keepalives_interval=%1").arg(Connection::KeepaliveIntervalSeconds),
        QStringLiteral("keepalives_count=%1").arg(Connection::KeepaliveCount),
        QStringLiteral("tcp_user_timeout=%1").arg(Connection::UnacknowledgedDataMs),
        QStringLiteral("options='-c statement_timeout=%1'").arg(Connection::StatementTimeoutMs),
        QStringLiteral("sslmode=%1").arg(settings.sslMode),
    };
    if (!settings.sslRootCert.isEmpty())
        options << QStringLiteral("sslrootcert=") + conninfoValue(settings.sslRootCert);
    return options.join(QLatin1Char(';'));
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
        db.setConnectOptions(postgresOptions(settings, timeout));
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
    if (!m_settingsProblem.isEmpty())
        throw DbError(m_settingsProblem);
    const Driver driver = m_settings.driver;
    if (driver == Driver::Sqlite && !QFileInfo::exists(m_settings.path))
        throw DbError(QCoreApplication::translate("Database", "数据库文件不存在：%1（请先用 varnelo-admin 创建数据库）").arg(m_settings.path));

    if (m_settings.personalAccounts && m_personRole.isEmpty())
        throw DbError(QCoreApplication::translate("Database", "请先登录：每人以自己的账号连接数据库"));
    DatabaseSettings settings = m_settings;
    if (m_settings.personalAccounts)
        settings.user = m_personRole;
    settings.password = passwordForOpening();
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(qtDriver(driver), QLatin1String(ConnectionName));
        if (!db.isValid()) {
            failure = QCoreApplication::translate("Database", "数据库驱动不可用：%1").arg(qtDriver(driver));
        } else {
            configureConnection(db, settings);
            const bool opened = db.open();
            forgetPassword(db, settings);
            if (!opened) {
                failure = db.lastError().text().trimmed();
                if (failure.isEmpty())
                    failure = QCoreApplication::translate("Database", "无法连接数据库");
            } else {
                if (driver == Driver::Sqlite)
                    setUpSqlite(db);
                try {
                    tellSession(db, m_writer);
                } catch (const DbError &error) {
                    failure = error.message();
                }
            }
        }
    }
    // The handle above is gone before the connection is removed.
    if (!failure.isEmpty()) {
        close();
        throw DbError(failure);
    }
    if (driver == Driver::Sqlite)
        tuneSqliteForReading(QSqlDatabase::database(QLatin1String(ConnectionName), false));
}

// The settings as a libpq connection string: the one the driver makes of
// them (host, port, database, then the options), for a role and password of
// its own, or for none (a ping, which does not log in).
static QByteArray postgresConninfo(const DatabaseSettings &settings, const QString &role = {},
                                   const QString &password = {})
{
    QStringList parts;
    if (!settings.host.isEmpty())
        parts << QStringLiteral("host=") + conninfoValue(settings.host);
    if (settings.port > 0)
        parts << QStringLiteral("port=%1").arg(settings.port);
    parts << QStringLiteral("dbname=") + conninfoValue(settings.name);
    if (!role.isEmpty())
        parts << QStringLiteral("user=") + conninfoValue(role) << QStringLiteral("password=") + conninfoValue(password);
    parts << postgresOptions(settings, qMax(1, settings.connectTimeoutSeconds)).replace(QLatin1Char(';'), QLatin1Char(' '));
    return parts.join(QLatin1Char(' ')).toUtf8();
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
    if (!QSqlDatabase::contains(QLatin1String(ConnectionName))
        || !QSqlDatabase::database(QLatin1String(ConnectionName), false).isOpen())
        open();
    return QSqlDatabase::database(QLatin1String(ConnectionName), false);
}

void Connection::setWriter(const SessionWriter &writer)
{
    if (writer == m_writer)
        return;
    const bool open = QSqlDatabase::contains(QLatin1String(ConnectionName))
                      && QSqlDatabase::database(QLatin1String(ConnectionName), false).isOpen();
    if (open)
        tellSession(database(), writer);  // kept only once the session knows it
    m_writer = writer;
}

bool Connection::sendAhead(const QString &sql)
{
    if (m_settings.driver != Driver::Postgres || !m_ahead.send(database(), sql))
        return false;
    statementRun(sql, {}, true);
    // Not kept past the work that sent it: a later reader could see a count
    // from before its own changes.
    QTimer::singleShot(0, this, [this] { m_ahead.drop(); });
    return true;
}

std::optional<QString> Connection::takeAhead(const QString &sql)
{
    return m_ahead.take(sql);
}

bool Connection::connectionGone()
{
    m_ahead.finish();
    bool gone;
    {
        QSqlDatabase db = QSqlDatabase::database(QLatin1String(ConnectionName), false);
        gone = !db.isOpen() || db.lastError().type() == QSqlError::ConnectionError;
        if (!gone && m_settings.driver == Driver::Postgres) {
            // A server restart or a dropped link leaves the session unusable; a
            // cheap probe tells, so that the next statement connects afresh.
            // Inside a transaction that a failed statement has spoilt the probe
            // is refused too (25P02), but the session is still there.
            QSqlQuery probe(db);
            gone = !probe.exec(QStringLiteral("SELECT 1"))
                   && probe.lastError().nativeErrorCode() != QLatin1String("25P02");
        }
    }
    return gone;
}

// SQLite's "busy" and its extended forms (the low byte is the primary code).
static bool isSqliteBusy(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    constexpr int SqliteBusy = 5;
    return ok && (code & 0xff) == SqliteBusy;
}

QString Connection::failureReport(const QSqlError &error, const QString &text)
{
    if (!QSqlDatabase::contains(QLatin1String(ConnectionName)))
        return text;
    if (connectionGone()) {
        close();
        return connectionLostNotice() + QLatin1Char('\n') + text;
    }
    if (m_settings.driver != Driver::Sqlite)
        return text;
    if (isSqliteBusy(error))
        return databaseBusyNotice() + QLatin1Char('\n') + text;
    if (!sqliteHasTables(QSqlDatabase::database(QLatin1String(ConnectionName), false)))
        return noTablesNotice(m_settings.path) + QLatin1Char('\n') + text;
    return text;
}

}  // namespace varnelo
