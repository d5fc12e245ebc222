#include "data/transaction.h"

#include "data/connection.h"
#include "data/dberror.h"
#include "data/nativehandles.h"
#include "data/query.h"
#include "data/statementresult.h"

#include <QSqlQuery>

namespace varnelo {

Transaction::Transaction(QSqlDatabase db, Start start)
    : m_db(db), m_start(start), m_throughRunner(postgresHandle(db) != nullptr)
{
    const QSqlError error = run("BEGIN");
    if (error.isValid())
        fail("cannot start a transaction", error);
    m_open = true;
}

Transaction::~Transaction()
{
    if (m_open)
        run("ROLLBACK");
}

void Transaction::commit()
{
    const QSqlError error = run("COMMIT");
    if (error.isValid())
        fail("commit failed", error);
    m_open = false;
}

QSqlError Transaction::run(const char *command)
{
    if (m_throughRunner) {
        TextResult result;
        return runStatement(m_db, QString::fromLatin1(command), {}, false, result);
    }
    const QByteArray which(command);
    if (which == "BEGIN" && m_start == Start::Writing && m_db.driverName() == QLatin1String("QSQLITE")) {
        QSqlQuery begin(m_db);  // the driver's own transaction() is SQLite's deferred BEGIN
        return begin.exec(QStringLiteral("BEGIN IMMEDIATE")) ? QSqlError() : begin.lastError();
    }
    const bool done = which == "BEGIN" ? m_db.transaction() : which == "COMMIT" ? m_db.commit() : m_db.rollback();
    return done ? QSqlError() : m_db.lastError();
}

// On the shared connection the failure is reported as its statements' are:
// a connection found gone is closed, and the text says so first.
void Transaction::fail(const char *what, const QSqlError &error)
{
    const QString text = QStringLiteral("%1: %2").arg(QLatin1String(what), errorText(error));
    if (m_db.connectionName() == connection().name())
        throw DbError(connection().failureReport(error, text));
    throw DbError(text);
}

}  // namespace varnelo
