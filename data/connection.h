#pragma once
// The one shared database connection of the program, named "ADOConnection1".
// It is not opened at start-up; the first statement opens it, and a
// statement after a lost connection opens it afresh.
#include "data/dberror.h"
#include "data/dialect.h"
#include "data/settings.h"

#include <QObject>
#include <QSqlDatabase>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

namespace varnelo {

class Connection : public QObject {
    Q_OBJECT
public:
    static constexpr const char *ConnectionName = "ADOConnection1";

    // The one connection of the program (created on first use).
    static Connection &instance();

    // Replaces the settings (closing any open connection); used at start-up,
    // by varnelo-admin and by tests.
    void configure(const DatabaseSettings &settings);
    const DatabaseSettings &settings() const { return m_settings; }
    // Why the client's settings files could not be used ("" when they
    // could). Until configure() is called, every statement fails with it:
    // the defaults never stand in for settings that were meant otherwise.
    const QString &settingsProblem() const { return m_settingsProblem; }
    const Dialect &dialect() const { return *m_dialect; }

    // The open connection; opens it first when needed. Throws DbError.
    QSqlDatabase database();
    // Called by the statement runner after a failed statement: a connection
    // that is gone is closed so that the next statement opens it again.
    // True when it was gone.
    bool statementFailed();
    // Closes the connection (the next statement opens it again).
    void close();

    // Number of statements run since start (for benchmarks).
    qint64 statementCount() const { return m_statementCount; }
    // Benchmarks record each statement (text and bound values) to replay it
    // without a window; nothing else records, and nothing is logged.
    using Binding = QPair<QString, QVariant>;
    using StatementRecorder = std::function<void(const QString &sql, const QVector<Binding> &binds, bool returnsRows)>;
    void setStatementRecorder(StatementRecorder recorder) { m_recorder = std::move(recorder); }
    void statementRun(const QString &sql, const QVector<Binding> &binds, bool returnsRows)
    {
        ++m_statementCount;
        if (m_recorder)
            m_recorder(sql, binds, returnsRows);
    }

private:
    Connection();
    void open();

    DatabaseSettings m_settings;
    QString m_settingsProblem;
    std::unique_ptr<Dialect> m_dialect;
    qint64 m_statementCount = 0;
    StatementRecorder m_recorder;
};

// Shorthand used by the windows.
inline Connection &connection() { return Connection::instance(); }

}  // namespace varnelo
