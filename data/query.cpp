#include "data/query.h"

#include "data/connection.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <iterator>
#include <QCoreApplication>

namespace varnelo {

Query::Query(QObject *parent, const QString &objectName) : QObject(parent)
{
    setObjectName(objectName);
}

void Query::close()
{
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
    lines.removeIf([](const QString &line) { return line.contains(QLatin1String("Failing row contains")); });
    text = lines.join(QLatin1Char('\n')).trimmed();
    if (text.isEmpty())
        text = QCoreApplication::translate("Database", "数据库连接未打开");
    return text;
}

namespace {

// Collects a result's cells, one after another, into one text, and where each
// cell ends. It writes into the text's own storage, which grows by doubling,
// so a cell costs a copy of its characters and nothing more.
class CellWriter {
public:
    void add(const QVariant &value)
    {
        if (!value.isNull() && value.isValid()) {
            switch (value.typeId()) {
            case QMetaType::QString: {
                const QString &text = *static_cast<const QString *>(value.constData());
                write(text.constData(), text.size());
                break;
            }
            case QMetaType::Int:
            case QMetaType::LongLong:
                writeWholeNumber(value.toLongLong());
                break;
            default: {
                const QString text = Query::toText(value);
                write(text.constData(), text.size());
            }
            }
        }
        m_cellEnds.append(int(m_used));
    }

    QString takeText()
    {
        m_text.truncate(m_used);
        m_text.squeeze();
        return std::move(m_text);
    }
    QVector<int> takeCellEnds() { return std::move(m_cellEnds); }

private:
    void write(const QChar *characters, qsizetype count)
    {
        if (m_used + count > m_text.size()) {
            m_text.resize(qMax(2 * m_text.size(), m_used + count + 4096));  // new characters are left as they are
            m_storage = m_text.data();
        }
        std::copy_n(characters, count, m_storage + m_used);
        m_used += count;
    }

    void writeWholeNumber(qlonglong number)
    {
        QChar digits[24];
        QChar *end = digits + std::size(digits);
        QChar *at = end;
        qulonglong magnitude = number < 0 ? 0 - qulonglong(number) : qulonglong(number);
        do {
            *--at = QChar(char16_t(u'0' + magnitude % 10));
            magnitude /= 10;
        } while (magnitude);
        if (number < 0)
            *--at = QLatin1Char('-');
        write(at, end - at);
    }

    QString m_text;
    QChar *m_storage = nullptr;
    qsizetype m_used = 0;
    QVector<int> m_cellEnds;
};

}  // namespace

// Prepares and runs the text with its bound values. A statement with
// nothing to bind runs directly (PostgreSQL cannot prepare every kind of
// statement).
static bool runStatement(QSqlQuery &statement, const QString &sql, const QVector<QPair<QString, QVariant>> &binds)
{
    if (binds.isEmpty())
        return statement.exec(sql);
    if (!statement.prepare(sql))
        return false;
    for (const auto &[name, value] : binds)
        statement.bindValue(QLatin1Char(':') + name, value);
    return statement.exec();
}

void Query::run(bool returnsRows)
{
    close();
    m_affected = 0;
    Connection &shared = connection();
    CellWriter cells;
    int rowCount = 0;
    QStringList columns;
    QString failure;
    QSqlError error;
    {
        QSqlDatabase db = shared.database();
        const QString text = sql();
        shared.statementRun(text, m_binds, returnsRows);
        QSqlQuery statement(db);
        statement.setForwardOnly(true);
        if (!runStatement(statement, text, m_binds)) {
            error = statement.lastError();
            failure = errorText(error);
        } else if (returnsRows) {
            const QSqlRecord record = statement.record();
            const int columnCount = record.count();
            columns.reserve(columnCount);
            for (int i = 0; i < columnCount; ++i)
                columns << record.fieldName(i);
            while (statement.next()) {
                for (int i = 0; i < columnCount; ++i)
                    cells.add(statement.value(i));
                ++rowCount;
            }
            if (statement.lastError().isValid()) {
                error = statement.lastError();
                failure = errorText(error);
            }
        } else {
            m_affected = statement.numRowsAffected();
        }
    }
    // The statement and the handle are gone before a lost connection is closed.
    if (!failure.isEmpty())
        throw DbError(shared.failureReport(error, failure));
    m_cells = cells.takeText();
    m_cellEnds = cells.takeCellEnds();
    m_rowCount = rowCount;
    m_columns = std::move(columns);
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

QString Query::toText(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return QString();
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

QString Query::textAt(int row, int column) const
{
    const int n = m_columns.size();
    if (row < 0 || row >= m_rowCount || column < 0 || column >= n)
        return QString();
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
