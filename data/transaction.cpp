/*
 * Ties a transaction to an object's lifetime: the constructor begins it, and the destructor undoes
 * it unless commit() succeeded.
 */
#include "data/transaction.h"

#include "data/dberror.h"
#include "data/query.h"

#include <QSqlError>

namespace varnelo {

Transaction::Transaction(QSqlDatabase db) : m_db(db)
{
    if (!m_db.transaction())
        throw DbError(QStringLiteral("cannot start a transaction: %1").arg(errorText(m_db.lastError())));
    m_open = true;
}

Transaction::~Transaction()
{
    if (m_open)
        m_db.rollback();
}

void Transaction::commit()
{
    if (!m_db.commit())
        throw DbError(QStringLiteral("commit failed: %1").arg(errorText(m_db.lastError())));
    // Not reached when the commit fails, so the destructor still rolls back.
    m_open = false;
}

}  // namespace varnelo
