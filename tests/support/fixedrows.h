#pragma once
// Rows of a test for the table export (data/tableexport's RowSource): given
// in batches of the size asked for, or all in one batch.
#include "data/tableexport.h"

#include <QStringList>
#include <QVector>

namespace vt {

class FixedRows : public varnelo::RowSource {
public:
    explicit FixedRows(const QVector<QStringList> &rows, int batchSize = 0)
        : m_rows(rows), m_batchSize(batchSize > 0 ? batchSize : int(rows.size()))
    {
    }
    int expectedRows() const override { return int(m_rows.size()); }
    QVector<QStringList> nextRows() override
    {
        const QVector<QStringList> batch = m_rows.mid(m_next, m_batchSize);
        m_next += int(batch.size());
        return batch;
    }

private:
    QVector<QStringList> m_rows;
    int m_batchSize;
    int m_next = 0;
};

}  // namespace vt
