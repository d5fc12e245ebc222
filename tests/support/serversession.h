#pragma once
// A connection of its own to the PostgreSQL server, as psql opens it: a login
// role and its password, statements sent as typed. For the suites that try
// what the server lets a role do.
#include "data/databasesettings.h"
#include "support/fixture.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

// What a statement did on such a session: refused by the server, run on no
// row (the row-level policies hide rows rather than fail), or acting on rows.
enum Outcome { Refused, NoRow, Acts };
inline Outcome outcomeOf(int effect)
{
    return effect < 0 ? Refused : effect == 0 ? NoRow : Acts;
}

class ServerSession {
public:
    ServerSession(const varnelo::DatabaseSettings &server, const QString &role, const QString &password)
        : m_name(QStringLiteral("session-%1-%2").arg(role).arg(++s_sessions))
    {
        varnelo::DatabaseSettings login = server;
        login.user = role;
        login.password = password;
        QSqlDatabase db = vt::separateConnection(login, m_name);
        if (!db.open())
            m_error = db.lastError().text();
    }
    ~ServerSession()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    ServerSession(const ServerSession &) = delete;
    ServerSession &operator=(const ServerSession &) = delete;

    // The rows the statement returned or changed; -1 when the server refused it.
    int run(const QString &sql)
    {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        if (!q.exec(sql)) {
            m_error = q.lastError().text();
            return -1;
        }
        m_value.clear();
        if (!q.isSelect())
            return q.numRowsAffected();
        int rows = 0;
        for (; q.next(); ++rows)
            if (rows == 0)
                m_value = q.value(0).toString();
        return rows;
    }
    // The first column of the first row the last statement returned.
    const QString &value() const { return m_value; }
    const QString &error() const { return m_error; }
    // What the statement does, undone afterwards: run() inside a transaction rolled back.
    int tryOut(const QString &sql)
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (!db.isOpen() || !db.transaction())
            return -1;
        const int effect = run(sql);
        db.rollback();
        return effect;
    }

private:
    static inline int s_sessions = 0;
    QString m_name;
    QString m_value;
    QString m_error;
};

// What the settings' role (the tables' owner, the office's login) reads or
// writes on a connection of its own, beside the shared connection of a desk
// or a person: the first column of the first row. A statement the server
// refuses stops the test process, naming it.
inline QString ownerValue(const varnelo::DatabaseSettings &owner, const QString &sql)
{
    ServerSession session(owner, owner.user, owner.password);
    if (session.run(sql) < 0)
        qFatal("%s: %s", qPrintable(sql), qPrintable(session.error()));
    return session.value();
}

