#include "data/connection.h"

#include "data/readtuning.h"
#include "data/resources.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace varnelo {

Connection &Connection::instance()
{
    static Connection shared;
    return shared;
}

Connection::Connection()
{
    initResources();
    try {
        m_settings = readDatabaseSettings();
    } catch (const DbError &error) {
        m_settingsProblem = error.message();
    }
    m_dialect = Dialect::create(m_settings.driver);
}

void Connection::configure(const DatabaseSettings &settings)
{
    close();
    m_settings = settings;
    m_settingsProblem.clear();
    m_dialect = Dialect::create(settings.driver);
}

void Connection::close()
{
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

static void configureConnection(QSqlDatabase &db, const DatabaseSettings &settings)
{
    const int timeout = qMax(1, settings.connectTimeoutSeconds);
    switch (settings.driver) {
    case Driver::Sqlite:
        db.setDatabaseName(settings.path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        break;
    case Driver::Postgres:
        db.setHostName(settings.host);
        if (settings.port > 0)
            db.setPort(settings.port);
        db.setDatabaseName(settings.name);
        db.setUserName(settings.user);
        db.setPassword(settings.password);
        db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(timeout));
        break;
    case Driver::SqlServer:
        db.setDatabaseName(sqlServerConnectionString(settings));
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(timeout));
        break;
    }
}

void Connection::open()
{
    close();
    if (!m_settingsProblem.isEmpty())
        throw DbError(m_settingsProblem);
    const Driver driver = m_settings.driver;
    if (driver == Driver::Sqlite && !QFileInfo::exists(m_settings.path))
        throw DbError(QStringLiteral("数据库文件不存在：%1（请先用 varnelo-admin 创建数据库）").arg(m_settings.path));

    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(qtDriver(driver), QLatin1String(ConnectionName));
        if (!db.isValid()) {
            failure = QStringLiteral("数据库驱动不可用：%1").arg(qtDriver(driver));
        } else {
            configureConnection(db, m_settings);
            if (!db.open()) {
                failure = db.lastError().text().trimmed();
                if (failure.isEmpty())
                    failure = QStringLiteral("无法连接数据库");
            } else if (driver == Driver::Sqlite) {
                QSqlQuery pragma(db);
                pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
                pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
                pragma.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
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

QSqlDatabase Connection::database()
{
    if (!QSqlDatabase::contains(QLatin1String(ConnectionName))
        || !QSqlDatabase::database(QLatin1String(ConnectionName), false).isOpen())
        open();
    return QSqlDatabase::database(QLatin1String(ConnectionName), false);
}

bool Connection::statementFailed()
{
    if (!QSqlDatabase::contains(QLatin1String(ConnectionName)))
        return false;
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
    if (gone)
        close();
    return gone;
}

}  // namespace varnelo
