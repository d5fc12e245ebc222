/*
 * Holds one statement with its bound values and, after a run, its whole result as text. The
 * statement has to be set before values are bound, because setSql() drops earlier ones. open() and
 * execute() both go through run(), which closes the old result, runs the text on the main or the
 * standby connection and takes over the new result only on success. Reading then goes by position
 * through textAt().
 */
#include "data/query.h"

#include "data/connection.h"
#include "data/standbyreads.h"
#include "data/statementresult.h"

#include <QSqlError>
#include <QCoreApplication>

namespace varnelo {

Query::Query(QObject *parent, const QString &objectName) : QObject(parent)
{
    setObjectName(objectName);
}

void Query::close()
{
    // Noted before the reset, so that changed() is emitted only when there was a result to lose.
    // The text and the bound values stay, and the statement can be run again.
    const bool wasOpen = m_open || m_rowCount > 0;
    m_open = false;
    m_cells.clear();
    m_cellEnds.clear();
    m_rowCount = 0;
    m_columns.clear();
    m_pos = 0;
    if (wasOpen)
        emit changed();
}

void Query::clear()
{
    m_lines.clear();
    m_binds.clear();
}

void Query::addLine(const QString &line)
{
    m_lines << line;
}

void Query::setSql(const QString &text)
{
    close();
    clear();
    addLine(text);
}

void Query::bind(const QString &name, const QString &text)
{
    m_binds.append({name, QVariant(text)});
}

int toInt(const QString &text)
{
    // Surrounding blanks are allowed, so " 12 " gives 12; an empty text, "1.5" or a number beyond
    // the range of int throws.
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (!ok)
        throw DbError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return number;
}

double toDouble(const QString &text)
{
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok)
        throw DbError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return number;
}

void Query::bindInt(const QString &name, const QString &text)
{
    m_binds.append({name, QVariant(toInt(text))});
}

void Query::bindDouble(const QString &name, const QString &text)
{
    m_binds.append({name, QVariant(toDouble(text))});
}

void Query::bindNull(const QString &name)
{
    m_binds.append({name, QVariant()});
}

void Query::open()
{
    run(true);
}

int Query::execute()
{
    run(false);
    return m_affected;
}

QString errorText(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    QStringList lines = text.split(QLatin1Char('\n'));
    // Only the line that matches is dropped, the rest of the message stays. The test for an empty
    // text comes after this, as the dropped line may have been the only one.
    lines.removeIf([](const QString &line) { return line.contains(QLatin1String("Failing row contains")); });
    text = lines.join(QLatin1Char('\n')).trimmed();
    if (text.isEmpty())
        text = QCoreApplication::translate("Database", "数据库连接未打开");
    return text;
}

void Query::run(bool returnsRows)
{
    close();
    m_affected = 0;
    Connection &shared = connection();
    // A standby serves only statements that return rows, even when allowStandby() was called on a
    // query that is then executed.
    const bool onStandby = m_standbyAllowed && returnsRows;
    TextResult result;
    QSqlError error;
    QString session;
    {
        const QSqlDatabase db = onStandby ? standbyReads().database() : shared.database();
        session = db.connectionName();
        const QString text = sql();
        shared.statementRun(text, m_binds, returnsRows);
        error = runStatement(db, text, m_binds, returnsRows, result);
    }
    // The statement and the handle are gone before a lost connection is closed.
    if (error.isValid())
        throw DbError(onStandby ? standbyReads().failureReport(session, error, errorText(error))
                                : shared.failureReport(error, errorText(error)));
    // Reached only without an error: after a failure the query stays closed and empty, as close()
    // left it.
    m_cells = std::move(result.cells);
    m_cellEnds = std::move(result.cellEnds);
    m_rowCount = result.rowCount;
    m_columns = std::move(result.columns);
    m_affected = result.affected;
    m_pos = 0;
    m_open = returnsRows;
    if (returnsRows)
        emit changed();
}

int Query::columnIndex(const QString &name) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString Query::textAt(int row, int column) const
{
    const int n = m_columns.size();
    if (row < 0 || row >= m_rowCount || column < 0 || column >= n)
        return QString();
    // With 3 columns, row 1 and column 2 give cell 5, which starts where cell 4 ends. An index out
    // of range, such as the -1 of an unknown column name, reads as an empty text above, just like
    // NULL.
    const qsizetype cell = qsizetype(row) * n + column;
    const qsizetype start = cell == 0 ? 0 : m_cellEnds[cell - 1];
    return m_cells.mid(start, m_cellEnds[cell] - start);
}

QString Query::text(const QString &column) const
{
    return text(columnIndex(column));
}

QString Query::text(int column) const
{
    return textAt(m_pos, column);
}

}  // namespace varnelo
