#include "data/statementresult.h"

#include "data/nativehandles.h"
#include "data/postgresstatements.h"
#include "data/serverwait.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QStringDecoder>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <iterator>
#include <memory>

namespace varnelo {

namespace {

// Collects a result's cells, one after another, into one text, and where each
// cell ends. It writes into the text's own storage, which grows by doubling,
// so a cell costs the conversion of its characters and nothing more.
class CellWriter {
public:
    void addCharacters(QStringView text)
    {
        char16_t *at = reserve(text.size());
        std::copy_n(text.utf16(), text.size(), at);
        m_used += text.size();
    }

    void addUtf8(const char *bytes, qsizetype count)
    {
        // A UTF-8 text never has more UTF-16 units than bytes.
        QChar *at = reinterpret_cast<QChar *>(reserve(count));
        // The room reserved is an upper bound. Only the units really written are counted in
        // m_used, so the next cell starts right behind them.
        QChar *end = m_utf8.appendToBuffer(at, QByteArrayView(bytes, count));
        m_used += end - at;
    }

    void addWholeNumber(qlonglong number)
    {
        // The longest value, -9223372036854775808, takes 20 characters.
        QChar digits[24];
        QChar *end = digits + std::size(digits);
        QChar *at = end;
        // Negating as unsigned keeps the lowest qlonglong from overflowing. The digits are then
        // written from the right: -305 gives 5, 0, 3 and last the sign. The loop runs once even
        // for 0, which gives "0".
        qulonglong magnitude = number < 0 ? 0 - qulonglong(number) : qulonglong(number);
        do {
            *--at = QChar(char16_t(u'0' + magnitude % 10));
            magnitude /= 10;
        } while (magnitude);
        if (number < 0)
            *--at = QLatin1Char('-');
        addCharacters(QStringView(at, end - at));
    }

    void addDouble(double number)
    {
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 comes out as "0.3".
        addCharacters(QString::number(number, 'g', 15));
    }

    void add(const QVariant &value)
    {
        // NULL adds no characters; the caller's endCell() still records the empty cell.
        if (value.isNull() || !value.isValid())
            return;
        switch (value.typeId()) {
        case QMetaType::QString: {
            addCharacters(*static_cast<const QString *>(value.constData()));
            break;
        }
        case QMetaType::Int:
        case QMetaType::LongLong:
            addWholeNumber(value.toLongLong());
            break;
        case QMetaType::Double:
            addDouble(value.toDouble());
            break;
        default:
            addCharacters(value.toString());
        }
    }

    // A cell begins where the one before it ended. The cells "ab", NULL and "c" give the ends 2,
    // 2, 3, so every cell needs exactly one call or all later ones shift.
    void endCell() { m_cellEnds.append(int(m_used)); }

    void finish(TextResult &result)
    {
        // The text is usually longer than what was written, and its tail holds no meaningful
        // characters. The writer is spent after this, as its storage moves into the result.
        m_text.truncate(m_used);
        m_text.squeeze();
        result.cells = std::move(m_text);
        result.cellEnds = std::move(m_cellEnds);
    }

private:
    // Room for count more characters; returns where they go.
    char16_t *reserve(qsizetype count)
    {
        // A first cell of 5 characters makes the text 4101 long, and the next growth at least
        // doubles that. Resizing may move the storage, so m_storage is fetched again, and a
        // pointer returned earlier must not be used after another reserve().
        if (m_used + count > m_text.size()) {
            m_text.resize(qMax(2 * m_text.size(), m_used + count + 4096));  // new characters are left as they are
            m_storage = reinterpret_cast<char16_t *>(m_text.data());
        }
        return m_storage + m_used;
    }

    QString m_text;
    char16_t *m_storage = nullptr;
    qsizetype m_used = 0;
    QVector<int> m_cellEnds;
    // Stateless, so a sequence cut off at the end of one cell cannot affect the next. An initial
    // byte-order mark is kept as a character instead of being dropped.
    QStringDecoder m_utf8{QStringDecoder::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom};
};

QString translated(const char *context, const char *text)
{
    return QCoreApplication::translate(context, text);
}

// ---- SQLite, through its own interface ------------------------------------

QSqlError sqliteError(sqlite3 *handle, const char *what, int code, QSqlError::ErrorType type)
{
    // SQLite's message belongs to the latest call on the handle, so it is read here at once,
    // before the statement is finalized.
    return QSqlError(translated("QSQLiteResult", what),
                     QString(reinterpret_cast<const QChar *>(sqlite3_errmsg16(handle))), type, QString::number(code));
}

QSqlError parameterMismatch()
{
    return QSqlError(translated("QSQLiteResult", "Parameter count mismatch"), QString(), QSqlError::StatementError);
}

bool isNullValue(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return true;
    // In Qt 6 a variant holding a null QString is not itself null, hence this second test.
    // QString() is bound as NULL, while an empty but non-null string is bound as an empty text.
    return value.typeId() == QMetaType::QString && static_cast<const QString *>(value.constData())->isNull();
}

int bindSqliteValue(sqlite3_stmt *statement, int index, const QVariant &value)
{
    if (isNullValue(value))
        return sqlite3_bind_null(statement, index);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::Double:
        return sqlite3_bind_double(statement, index, value.toDouble());
    default: {
        const QString text = value.toString();
        // The length is in bytes: "abc" is 6. SQLITE_TRANSIENT makes SQLite take its own copy,
        // which it needs because text is gone when this function returns.
        return sqlite3_bind_text16(statement, index, text.utf16(), int(text.size() * sizeof(char16_t)),
                                   SQLITE_TRANSIENT);
    }
    }
}

void addSqliteCell(CellWriter &cells, sqlite3_stmt *statement, int column)
{
    // SQLite types each value, not each column, so the type is asked for every cell, and before
    // any call that could convert the value.
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
        break;
    case SQLITE_INTEGER:
        cells.addWholeNumber(sqlite3_column_int64(statement, column));
        break;
    case SQLITE_FLOAT:
        cells.addDouble(sqlite3_column_double(statement, column));
        break;
    case SQLITE_BLOB: {
        const char *bytes = static_cast<const char *>(sqlite3_column_blob(statement, column));
        cells.addUtf8(bytes, sqlite3_column_bytes(statement, column));
        break;
    }
    default: {
        // The text is fetched before its length: sqlite3_column_text may convert the value, and
        // the byte count must be that of the UTF-8 form.
        const char *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
        cells.addUtf8(text, sqlite3_column_bytes(statement, column));
    }
    }
    cells.endCell();
}

// A column's name as the application knows it: without quotes and without
// the table it comes from.
QString sqliteColumnName(sqlite3_stmt *statement, int column)
{
    // s."Sno" becomes s.Sno and then Sno. Without a dot lastIndexOf gives -1, so mid(0) keeps the
    // whole name.
    QString name = QString(reinterpret_cast<const QChar *>(sqlite3_column_name16(statement, column)));
    name.remove(QLatin1Char('"'));
    return name.mid(name.lastIndexOf(QLatin1Char('.')) + 1);
}

QSqlError runOnSqlite(sqlite3 *handle, const QString &sql, const Bindings &binds, bool returnsRows,
                      TextResult &result)
{
    sqlite3_stmt *prepared = nullptr;
    const void *tail = nullptr;
    int code = sqlite3_prepare16_v2(handle, sql.utf16(), int(sql.size() * sizeof(char16_t)), &prepared, &tail);
    // Finalizes the statement on every return below. The errors are built before that happens.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> statement(prepared, sqlite3_finalize);
    if (code != SQLITE_OK)
        return sqliteError(handle, "Unable to execute statement", code, QSqlError::StatementError);
    // What follows the first statement. "SELECT 1; " leaves only a space and passes; "SELECT 1;
    // SELECT 2" is refused before anything runs. An empty text yields no statement at all and is
    // refused too.
    const QStringView rest(static_cast<const QChar *>(tail),
                           sql.constData() + sql.size() - static_cast<const QChar *>(tail));
    if (!statement || !rest.trimmed().isEmpty())
        return QSqlError(translated("QSQLiteResult", "Unable to execute multiple statements at a time"), QString(),
                         QSqlError::StatementError);

    // Every placeholder bound, and only placeholders that are there.
    QVector<bool> bound(sqlite3_bind_parameter_count(statement.get()) + 1, false);
    for (const auto &[name, value] : binds) {
        // The bindings carry bare names, while SQLite knows the placeholder with its colon. Index
        // 0 means there is no such placeholder.
        const int index = sqlite3_bind_parameter_index(statement.get(), (QLatin1Char(':') + name).toUtf8().constData());
        if (index == 0)
            return parameterMismatch();
        code = bindSqliteValue(statement.get(), index, value);
        if (code != SQLITE_OK)
            return sqliteError(handle, "Unable to bind parameters", code, QSqlError::StatementError);
        bound[index] = true;
    }
    // SQLite counts parameters from 1, so slot 0 is unused and skipped. With :a and :b in the text
    // and only a bound, the flags are false, true, false: one is missing after slot 0, which is a
    // mismatch.
    if (std::count(bound.cbegin() + 1, bound.cend(), false) > 0)
        return parameterMismatch();

    const int columnCount = sqlite3_column_count(statement.get());
    if (returnsRows)
        for (int i = 0; i < columnCount; ++i)
            result.columns << sqliteColumnName(statement.get(), i);
    CellWriter cells;
    while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) {
        // Rows nobody asked for are stepped over, so that the statement still runs to its end.
        if (!returnsRows)
            continue;
        for (int i = 0; i < columnCount; ++i)
            addSqliteCell(cells, statement.get(), i);
        ++result.rowCount;
    }
    // After a failure part-way the cells are not handed over, though columns and rowCount may
    // already be set.
    if (code != SQLITE_DONE)
        return sqliteError(handle, "Unable to fetch row", code, QSqlError::ConnectionError);
    if (returnsRows)
        cells.finish(result);
    else
        result.affected = sqlite3_changes(handle);
    return QSqlError();
}

// ---- Through QSqlQuery; PostgreSQL's cells from libpq's rows ----------------

// Type numbers of PostgreSQL's built-in types (pg_type.oid).
enum PostgresType : Oid {
    BoolType = 16,
    Int8Type = 20,
    Int2Type = 21,
    Int4Type = 23,
    OidType = 26,
    Float4Type = 700,
    Float8Type = 701,
    NumericType = 1700,
    ByteaType = 17,
    DateType = 1082,
    TimeType = 1083,
    TimestampType = 1114,
    TimestampZoneType = 1184,
    TimeZoneType = 1266,
};

// How a column's bytes from libpq become the cell's text.
enum class CellKind { Text, Number, Boolean, ThroughQt };

// Whether a number as the server wrote it is already the text
// QString::number(value, 'g', 15) makes of it (a credit "2", a score "85.5"),
// so that it is taken as it stands: a plain decimal, no exponent, at most 15
// significant digits, no zero at the end of a fraction, not below 0.0001
// (where 'g' writes an exponent).
bool isPlainNumberText(const char *text, int length)
{
    int at = text[0] == '-' ? 1 : 0;
    const int wholeStart = at;
    while (at < length && text[at] >= '0' && text[at] <= '9')
        ++at;
    const int wholeDigits = at - wholeStart;
    if (wholeDigits == 0 || (wholeDigits > 1 && text[wholeStart] == '0'))
        return false;
    int significant = text[wholeStart] == '0' ? 0 : wholeDigits;
    if (at < length) {
        if (text[at] != '.' || at + 1 >= length || text[length - 1] == '0')
            return false;
        int leadingZeros = 0;
        for (int i = at + 1; i < length; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return false;
            if (significant == 0 && text[i] == '0')
                ++leadingZeros;
            else
                ++significant;
        }
        if (wholeDigits == 1 && text[wholeStart] == '0' && leadingZeros >= 4)
            return false;
    }
    return significant <= 15;
}

CellKind postgresCellKind(Oid type)
{
    switch (type) {
    case Int2Type:
    case Int4Type:
    case Int8Type:
    case OidType:
        return CellKind::Text;  // decimal digits as they are
    case Float4Type:
    case Float8Type:
    case NumericType:
        // Parsed and written again so that the digits match the other drivers: a numeric "3.50"
        // becomes "3.5".
        return CellKind::Number;
    case BoolType:
        return CellKind::Boolean;
    case ByteaType:
    case DateType:
    case TimeType:
    case TimestampType:
    case TimestampZoneType:
    case TimeZoneType:
        return CellKind::ThroughQt;  // Qt's own conversions (none of the program's statements has them)
    default:
        return CellKind::Text;
    }
}

// libpq's result that holds the query's current row, and that row's number
// in it: one row per result when the driver fetches row by row, the whole
// result otherwise. Null for other drivers.
const PGresult *postgresRow(const QSqlQuery &statement, int &row)
{
    const PGresult *pg = postgresResultHandle(statement.result());
    if (!pg)
        return nullptr;
    // at() counts over the whole query. Fetched row by row, the third row has at() 2 but is row 0
    // of its own one-row result.
    row = PQntuples(pg) == 1 ? 0 : statement.at();
    return row < PQntuples(pg) ? pg : nullptr;
}

// A cell of libpq's result from its bytes (a kind other than ThroughQt).
void addPostgresBytes(CellWriter &cells, const PGresult *pg, int row, int column, CellKind kind)
{
    if (PQgetisnull(pg, row, column))
        return;
    const char *value = PQgetvalue(pg, row, column);
    const int length = PQgetlength(pg, row, column);
    switch (kind) {
    case CellKind::Number:
        if (isPlainNumberText(value, length))
            cells.addUtf8(value, length);
        else
            cells.addDouble(QByteArray::fromRawData(value, length).toDouble());
        break;
    case CellKind::Boolean:
        cells.addCharacters(value[0] == 't' ? u"true" : u"false");
        break;
    default:
        cells.addUtf8(value, length);
    }
}

void addPostgresCell(CellWriter &cells, const QSqlQuery &statement, const PGresult *pg, int row, int column,
                     CellKind kind)
{
    if (kind == CellKind::ThroughQt) {
        if (!PQgetisnull(pg, row, column))
            cells.add(statement.value(column));
        return;
    }
    addPostgresBytes(cells, pg, row, column, kind);
}

// Reads every row of the query: PostgreSQL's cells from libpq's row, other
// drivers' value by value.
void readRows(QSqlQuery &statement, TextResult &result)
{
    const QSqlRecord record = statement.record();
    const int columnCount = record.count();
    for (int i = 0; i < columnCount; ++i)
        result.columns << record.fieldName(i);
    CellWriter cells;
    // Worked out once, at the first row, because the column types come from libpq's result. Stays
    // empty for other drivers.
    QVector<CellKind> kinds;
    while (statement.next()) {
        int row = 0;
        const PGresult *pg = postgresRow(statement, row);
        if (pg && kinds.isEmpty())
            for (int i = 0; i < columnCount; ++i)
                kinds << postgresCellKind(PQftype(pg, i));
        for (int i = 0; i < columnCount; ++i) {
            if (pg)
                addPostgresCell(cells, statement, pg, row, i, kinds[i]);
            else
                cells.add(statement.value(i));
            cells.endCell();
        }
        ++result.rowCount;
    }
    cells.finish(result);
}

// ---- PostgreSQL, through libpq: one round trip a statement ---------------

// The statements prepared on each session this thread uses (a session is
// used by one thread only); a few sessions at the most.
PreparedStatements &preparedOn(PGconn *conn)
{
    thread_local QHash<PGconn *, PreparedStatements> sessions;
    if (!sessions.contains(conn) && sessions.size() >= 16)
        sessions.clear();
    return sessions[conn];
}

// The error as Qt's PostgreSQL driver words it (the server's message and
// its SQLSTATE), so that every way of running reports alike.
QSqlError postgresError(PGconn *conn, const PGresult *result)
{
    const char *state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    QString message = QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(conn));
    if (message.isEmpty())
        message = QString::fromUtf8(PQerrorMessage(conn));
    const QString code = QString::fromLatin1(state ? state : "");
    if (!code.isEmpty())
        message += QStringLiteral("(%1)").arg(code);
    const QSqlError::ErrorType type =
        PQstatus(conn) == CONNECTION_BAD ? QSqlError::ConnectionError : QSqlError::StatementError;
    return QSqlError(QStringLiteral("QPSQL: Unable to create query"), message, type, code);
}

using PgResult = std::unique_ptr<PGresult, void (*)(PGresult *)>;

bool succeeded(const PGresult *result)
{
    const ExecStatusType status = PQresultStatus(result);
    return status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK;
}

// A value as libpq takes it: text, or null.
QByteArray postgresParameter(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
    case QMetaType::Double:
        return QByteArray::number(value.toDouble(), 'g', 17);
    default:
        return value.toString().toUtf8();
    }
}

// One exchange with the server: what send() sends, and its answer, awaited
// without freezing the windows (data/serverwait.h). The answer is its last
// result, as PQexec gives it; none when the wait ended without one.
class PostgresExchange {
public:
    explicit PostgresExchange(PGconn *conn) : m_conn(conn) {}

    // After a cancel (of the statement's PREPARE, say) nothing more is sent.
    template <typename Send>
    PgResult run(Send send)
    {
        PgResult last(nullptr, PQclear);
        if (m_outcome != serverwait::Outcome::Answered)
            return last;
        if (!send()) {
            m_outcome = serverwait::Outcome::Broken;
            return last;
        }
        for (;;) {
            const serverwait::Outcome outcome = serverwait::awaitAnswer(m_conn);
            if (outcome != serverwait::Outcome::Answered)
                m_outcome = outcome;
            if (outcome != serverwait::Outcome::Answered && outcome != serverwait::Outcome::Cancelled)
                return PgResult(nullptr, PQclear);
            PGresult *next = PQgetResult(m_conn);
            if (!next)
                return last;
            last.reset(next);
        }
    }

    // The error of a failed exchange: the wait's own words where it ended
    // without the server's answer or with the user's cancel, else the server's.
    QSqlError error(const PGresult *result) const
    {
        using serverwait::Outcome;
        switch (m_outcome) {
        case Outcome::GivenUp:
            return ownError(serverwait::givenUpText(), QSqlError::ConnectionError);
        case Outcome::Abandoned:
            return ownError(serverwait::abandonedText(), QSqlError::ConnectionError);
        case Outcome::Cancelled:
            if (PQstatus(m_conn) == CONNECTION_OK)
                return ownError(serverwait::cancelledText(), QSqlError::StatementError, "57014");
            break;
        case Outcome::Answered:
        case Outcome::Broken:
            break;
        }
        return postgresError(m_conn, result);
    }

private:
    static QSqlError ownError(const QString &text, QSqlError::ErrorType type, const char *code = "")
    {
        return QSqlError(QStringLiteral("QPSQL: Unable to create query"), text, type, QString::fromLatin1(code));
    }

    PGconn *m_conn;
    serverwait::Outcome m_outcome = serverwait::Outcome::Answered;
};

// Runs a statement with values: prepared on the session the first time it
// runs there, by name from then on. A prepared statement the server no
// longer has (26000) or whose plan a change of the tables made stale (0A000)
// is prepared again, once.
PgResult runPostgresWithValues(PostgresExchange &exchange, PGconn *conn, const QString &sql,
                               const NumberedStatement &numbered, const QVector<const QVariant *> &valueOf)
{
    QVector<QByteArray> values;
    for (const QVariant *value : valueOf)
        values << (isNullValue(*value) ? QByteArray() : postgresParameter(*value));
    QVector<const char *> pointers;
    for (int i = 0; i < values.size(); ++i)
        pointers << (isNullValue(*valueOf[i]) ? nullptr : values[i].constData());
    const int count = int(pointers.size());

    PreparedStatements &prepared = preparedOn(conn);
    for (int attempt = 0; attempt < 2; ++attempt) {
        QByteArray name = prepared.nameFor(conn, sql);
        if (name.isEmpty()) {
            if (prepared.full())
                return exchange.run([&] {
                    return PQsendQueryParams(conn, numbered.text.constData(), count, nullptr, pointers.constData(),
                                             nullptr, nullptr, 0);
                });
            name = prepared.nextName();
            PgResult made = exchange.run(
                [&] { return PQsendPrepare(conn, name.constData(), numbered.text.constData(), count, nullptr); });
            if (!made || PQresultStatus(made.get()) != PGRES_COMMAND_OK)
                return made;
            prepared.remember(sql, name);
        }
        PgResult result = exchange.run([&] {
            return PQsendQueryPrepared(conn, name.constData(), count, pointers.constData(), nullptr, nullptr, 0);
        });
        const char *state = result ? PQresultErrorField(result.get(), PG_DIAG_SQLSTATE) : nullptr;
        const bool stale = state && (qstrcmp(state, "26000") == 0 || qstrcmp(state, "0A000") == 0);
        if (!stale || attempt > 0 || PQtransactionStatus(conn) == PQTRANS_INERROR)
            return result;
        prepared.forget(sql);
    }
    return PgResult(nullptr, PQclear);
}

// A read (SELECT or WITH) is prepared even without values, so that the
// server keeps its plan for the session; anything else without values (a
// schema's statements, a transaction's) runs as it stands.
bool isPlainRead(const QString &sql)
{
    const QStringView text = QStringView(sql).trimmed();
    return text.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)
           || text.startsWith(QLatin1String("WITH"), Qt::CaseInsensitive);
}

// A text's numbered form, made once per thread (the program runs the same
// few hundred texts again and again).
const NumberedStatement &numberedOnce(const QString &sql)
{
    thread_local QHash<QString, NumberedStatement> numbered;
    if (numbered.size() >= 4 * PreparedStatements::Limit)
        numbered.clear();
    auto found = numbered.find(sql);
    if (found == numbered.end())
        found = numbered.insert(sql, numberPlaceholders(sql));
    return found.value();
}

QSqlError runOnPostgres(PGconn *conn, const QString &sql, const Bindings &binds, bool returnsRows, TextResult &result)
{
    PostgresExchange exchange(conn);
    PgResult answer(nullptr, PQclear);
    if (binds.isEmpty() && !isPlainRead(sql)) {
        const QByteArray text = sql.toUtf8();
        answer = exchange.run([&] { return PQsendQuery(conn, text.constData()); });
    } else {
        // Every placeholder bound, and only placeholders that are there.
        const NumberedStatement &numbered = numberedOnce(sql);
        QVector<const QVariant *> valueOf;
        for (const QString &name : numbered.parameters) {
            auto bound = std::find_if(binds.cbegin(), binds.cend(), [&](const auto &b) { return b.first == name; });
            if (bound == binds.cend())
                return parameterMismatch();
            valueOf << &bound->second;
        }
        for (const auto &bind : binds)
            if (!numbered.parameters.contains(bind.first))
                return parameterMismatch();
        answer = runPostgresWithValues(exchange, conn, sql, numbered, valueOf);
    }
    if (!answer || !succeeded(answer.get()))
        return exchange.error(answer.get());
    const PGresult *pg = answer.get();
    if (!returnsRows) {
        result.affected = QByteArray(PQcmdTuples(const_cast<PGresult *>(pg))).toInt();
        return QSqlError();
    }
    const int columnCount = PQnfields(pg);
    QVector<CellKind> kinds;
    for (int i = 0; i < columnCount; ++i) {
        result.columns << QString::fromUtf8(PQfname(pg, i));
        // What Qt would make an object of (dates, times, bytes) is taken as
        // the server writes it here.
        const CellKind kind = postgresCellKind(PQftype(pg, i));
        kinds << (kind == CellKind::ThroughQt ? CellKind::Text : kind);
    }
    CellWriter cells;
    const int rowCount = PQntuples(pg);
    for (int row = 0; row < rowCount; ++row) {
        for (int i = 0; i < columnCount; ++i) {
            addPostgresBytes(cells, pg, row, i, kinds[i]);
            cells.endCell();
        }
    }
    result.rowCount = rowCount;
    cells.finish(result);
    return QSqlError();
}

// Prepares and runs the text with its bound values. A statement with
// nothing to bind runs directly (PostgreSQL cannot prepare every kind of
// statement).
bool execute(QSqlQuery &statement, const QString &sql, const Bindings &binds)
{
    if (binds.isEmpty())
        return statement.exec(sql);
    if (!statement.prepare(sql))
        return false;
    // A placeholder's name gets its colon here, as on the SQLite path.
    for (const auto &[name, value] : binds)
        statement.bindValue(QLatin1Char(':') + name, value);
    return statement.exec();
}

QSqlError runThroughQt(const QSqlDatabase &db, const QString &sql, const Bindings &binds, bool returnsRows,
                       TextResult &result)
{
    QSqlQuery statement(db);
    // Must be set before the statement runs. The rows are read once, in order, so the driver need
    // not keep them for going back.
    statement.setForwardOnly(true);
    if (!execute(statement, sql, binds))
        return statement.lastError();
    if (!returnsRows) {
        result.affected = statement.numRowsAffected();
        return QSqlError();
    }
    readRows(statement, result);
    // next() returns false both at the end and on a failure; only the error tells them apart.
    return statement.lastError();
}

}  // namespace

QSqlError runStatement(const QSqlDatabase &db, const QString &sql, const Bindings &binds, bool returnsRows,
                       TextResult &result)
{
    if (sqlite3 *handle = sqliteHandle(db))
        return runOnSqlite(handle, sql, binds, returnsRows, result);
    // A statement that a timer or a paint would start while another one's
    // answer is awaited: never on the busy session.
    if (serverwait::answerAwaited())
        return QSqlError(QString(), serverwait::busyText(), QSqlError::StatementError);
    // libpq directly while the session is free: not while one of Qt's own
    // forward-only reads is still under way on it (PQTRANS_ACTIVE).
    if (PGconn *conn = postgresHandle(db); conn && PQtransactionStatus(conn) != PQTRANS_ACTIVE)
        return runOnPostgres(conn, sql, binds, returnsRows, result);
    return runThroughQt(db, sql, binds, returnsRows, result);
}

}  // namespace varnelo
