#include "data/connection.h"

#include "data/resources.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace varnelo {

Connection &Connection::instance()
{
    static Connection module;
    return module;
}

Connection::Connection()
    : m_settings(readDatabaseSettings()), m_dialect(Dialect::create(m_settings.driver))
{
    initResources();
}

void Connection::configure(const DatabaseSettings &settings)
{
    close();
    m_settings = settings;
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

static QString qtDriver(Driver d)
{
    switch (d) {
    case Driver::Sqlite: return QStringLiteral("QSQLITE");
    case Driver::Postgres: return QStringLiteral("QPSQL");
    case Driver::SqlServer: return QStringLiteral("QODBC");
    }
    return {};
}

static void configureConnection(QSqlDatabase &db, const DatabaseSettings &s)
{
    switch (s.driver) {
    case Driver::Sqlite:
        db.setDatabaseName(s.path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        break;
    case Driver::Postgres:
        db.setHostName(s.host);
        if (s.port > 0)
            db.setPort(s.port);
        db.setDatabaseName(s.name);
        db.setUserName(s.user);
        db.setPassword(s.password);
        db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(qMax(1, s.connectTimeoutSeconds)));
        break;
    case Driver::SqlServer:
        db.setDatabaseName(sqlServerConnectionString(s));
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(qMax(1, s.connectTimeoutSeconds)));
        break;
    }
}

void Connection::open()
{
    close();
    const DatabaseSettings &s = m_settings;
    if (s.driver == Driver::Sqlite && !QFileInfo::exists(s.path))
        throw DbError(QStringLiteral("数据库文件不存在：%1（请先用 varnelo-admin 创建数据库）").arg(s.path));

    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(qtDriver(s.driver), QLatin1String(ConnectionName));
        if (!db.isValid()) {
            failure = QStringLiteral("数据库驱动不可用：%1").arg(qtDriver(s.driver));
        } else {
            configureConnection(db, s);
            if (!db.open()) {
                failure = db.lastError().text().trimmed();
                if (failure.isEmpty())
                    failure = QStringLiteral("无法连接数据库");
            } else if (s.driver == Driver::Sqlite) {
                QSqlQuery q(db);
                q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
                q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
                q.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
            }
        }
    }
    // The handle above is gone before the connection is removed.
    if (!failure.isEmpty()) {
        close();
        throw DbError(failure);
    }
}

QSqlDatabase Connection::database()
{
    if (!QSqlDatabase::contains(QLatin1String(ConnectionName))
        || !QSqlDatabase::database(QLatin1String(ConnectionName), false).isOpen())
        open();
    return QSqlDatabase::database(QLatin1String(ConnectionName), false);
}

void Connection::statementFailed()
{
    if (!QSqlDatabase::contains(QLatin1String(ConnectionName)))
        return;
    bool gone;
    {
        QSqlDatabase db = QSqlDatabase::database(QLatin1String(ConnectionName), false);
        gone = !db.isOpen() || db.lastError().type() == QSqlError::ConnectionError;
        if (!gone && m_settings.driver == Driver::Postgres) {
            // A server restart or a dropped link leaves the session unusable; a
            // cheap probe tells, so that the next statement connects afresh.
            QSqlQuery probe(db);
            gone = !probe.exec(QStringLiteral("SELECT 1"));
        }
    }
    if (gone)
        close();
}

}  // namespace varnelo
