#pragma once
// The statement runner. Each window owns its instances, named by what they
// run (m_listingQuery, m_enrolledCourses, ...); every statement is run the
// same way:
//
//   query.setSql(grades::kListCourses);         // close, clear, add the text
//   query.bind("student", student.number);      // text unless the rules say otherwise
//   query.open();                               // or query.execute() for no result
//
// open() fetches the whole result into memory (a client cursor), as text
// (data/statementresult.h says how each kind of value reads):
// rowCount() is known at once and the result survives a lost connection. A failure throws
// DbError with the driver's message.
#include <QObject>
#include <QStringList>

class QSqlError;
#include <QVariant>
#include <QVector>

namespace varnelo {

class Query : public QObject {
    Q_OBJECT
public:
    explicit Query(QObject *parent = nullptr, const QString &objectName = QString());

    // Building the statement.
    void close();
    void clear();
    void addLine(const QString &line);
    void setSql(const QString &text);  // close, clear, addLine
    QString sql() const { return m_lines.join(QLatin1Char('\n')); }

    // Named placeholders (:student, :year, ...) by name, without the colon.
    void bind(const QString &name, const QString &text);
    void bindInt(const QString &name, const QString &text);     // throws DbError if not a whole number
    void bindDouble(const QString &name, const QString &text);  // throws DbError if not a number
    void bindNull(const QString &name);

    // The statement only reads and a standby may answer it: where the site
    // lets reads use one (standby_reads=on, data/standbyreads.h), open() runs
    // it on the second, read-only connection. execute() always runs on the
    // main connection.
    void allowStandby() { m_standbyAllowed = true; }

    // Running it.
    void open();     // a statement that returns rows; positioned on the first row
    int execute();   // insert, update, delete: returns the number of rows changed

    // The result.
    bool isOpen() const { return m_open; }
    int rowCount() const { return m_rowCount; }
    int columnCount() const { return m_columns.size(); }
    const QStringList &columnNames() const { return m_columns; }
    int columnIndex(const QString &name) const;  // ignores letter case; -1 if missing

    void first() { m_pos = 0; }
    void next() { ++m_pos; }
    bool eof() const { return m_pos >= m_rowCount; }
    int position() const { return m_pos; }
    void setPosition(int row) { m_pos = row; }

    // Values of the current row; NULL reads as an empty text. text() keeps the
    // value as stored, field() removes leading and trailing blanks.
    QString text(const QString &column) const;
    QString text(int column) const;
    QString field(const QString &column) const { return text(column).trimmed(); }
    QString field(int column) const { return text(column).trimmed(); }
    QString textAt(int row, int column) const;

signals:
    // The result was closed or replaced: bound grids and fields refresh.
    void changed();

private:
    void run(bool returnsRows);

    QStringList m_lines;
    QVector<QPair<QString, QVariant>> m_binds;
    QStringList m_columns;
    // The result as text, compactly: one string holding every cell one after
    // another (row-major), and where each cell ends. A large result (a grid
    // of every student) costs a few growing allocations, not one per row or
    // per cell.
    QString m_cells;
    QVector<int> m_cellEnds;
    int m_rowCount = 0;
    int m_pos = 0;
    int m_affected = 0;
    bool m_open = false;
    bool m_standbyAllowed = false;
};

// Whole-number and floating-point conversions of a text, with the error the
// user sees when the text is not a number (the same one the binders throw).
int toInt(const QString &text);
double toDouble(const QString &text);

// The text the user sees for a driver's error: the server's message, without
// a line that describes a refused row in full (a password hash may be in
// it); "数据库连接未打开" when the driver gives no text (a lost connection).
QString errorText(const QSqlError &error);

}  // namespace varnelo
