#pragma once
// One transaction on a connection: commits on commit(), rolls back when left
// unfinished (an exception unwinding). varnelo-admin makes a database in one;
// the roster writes a grade and its history row in one.
#include <QSqlDatabase>

namespace varnelo {

class Transaction {
public:
    explicit Transaction(QSqlDatabase db);  // throws DbError when none can start
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();  // throws DbError

private:
    QSqlDatabase m_db;
    bool m_open = false;
};

}  // namespace varnelo
