#include "data/connection.h"

#include "data/connectionstrings.h"
#include "data/logging.h"
#include "data/readtuning.h"
#include "data/sqlitefile.h"
#include "data/resources.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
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
    initResources();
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
    m_ahead.drop();
    if (QSqlDatabase::contains(QLatin1String(ConnectionName))) {
        {
            QSqlDatabase db = QSqlDatabase::database(QLatin1String(ConnectionName), false);
            db.close();
        }
        QSqlDatabase::removeDatabase(QLatin1String(ConnectionName));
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
            } else if (driver == Driver::Sqlite) {
                failure = sqliteFileProblem(db, m_settings.path);
                if (failure.isEmpty())
                    setUpSqlite(db);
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
    if (!QSqlDatabase::contains(QLatin1String(ConnectionName)))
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
    if (!sqliteHasTables(QSqlDatabase::database(QLatin1String(ConnectionName), false))) {
        qCWarning(databaseLog).nospace() << "no tables in " << m_settings.path;
        return noTablesNotice(m_settings.path) + QLatin1Char('\n') + text;
    }
    return text;
}

}  // namespace varnelo
