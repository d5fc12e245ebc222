#pragma once
// One transaction on a connection: commits on commit(), rolls back when left
// unfinished (an exception unwinding). varnelo-admin makes a database in one;
// the roster writes a grade and its history row in one. On PostgreSQL its
// BEGIN, COMMIT and ROLLBACK are statements of the statement runner, so that
// their answers are awaited as every other statement's are (a commit that
// waits for a standby included).
#include <QSqlDatabase>
#include <QSqlError>

namespace varnelo {

class Transaction {
public:
    // Writing: the transaction will write, and takes SQLite's write lock at
    // once (BEGIN IMMEDIATE, waiting as long as the busy timeout), so that
    // what it reads no other writer changes before it commits; the other
    // databases lock the rows it writes anyway.
    enum class Start { Deferred, Writing };
    explicit Transaction(QSqlDatabase db, Start start = Start::Deferred);  // throws DbError when none can start
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();  // throws DbError

private:
    // BEGIN, COMMIT or ROLLBACK; an invalid error when it succeeded.
    QSqlError run(const char *command);
    [[noreturn]] void fail(const char *what, const QSqlError &error);

    QSqlDatabase m_db;
    Start m_start = Start::Deferred;
    bool m_throughRunner = false;
    bool m_open = false;
};

}  // namespace varnelo
