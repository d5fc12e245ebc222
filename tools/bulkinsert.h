#pragma once
// Fast loading of many rows into one table: multi-row INSERT statements of a
// fixed size, prepared once and run again and again with new values. Used by
// the demo data and the generator inside one transaction (see Transaction).
#include "data/transaction.h"
#include "tools/tables.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

namespace varnelo::admin {

// Typed NULLs: some drivers need to know the type of a NULL they bind.
QVariant nullText();
QVariant nullReal();
QVariant nullInt();

class BulkInsert {
public:
    // Rows of the table, values in the order of its columns.
    BulkInsert(QSqlDatabase db, const TableColumns &table);
    ~BulkInsert();
    BulkInsert(const BulkInsert &) = delete;
    BulkInsert &operator=(const BulkInsert &) = delete;

    // Queues one row; a full batch is written at once. Throws DbError.
    void add(const QVariantList &row);
    // Writes what is queued. Throws DbError.
    void flush();
    qint64 rowsWritten() const { return m_written; }

private:
    QString statement(int rows) const;
    std::unique_ptr<QSqlQuery> prepared(int rows) const;
    void write(int rows);

    QSqlDatabase m_db;
    TableColumns m_table;
    int m_batchRows;
    std::unique_ptr<QSqlQuery> m_batch;  // the full-batch statement, prepared once
    QVector<QVariant> m_pending;
    qint64 m_written = 0;
};

}  // namespace varnelo::admin
