/*
 * Builds the SQL text that differs between SQLite, PostgreSQL and SQL Server. Dialect::create()
 * picks one of two implementations; the base class supplies row value and DISTINCT forms, and SQL
 * Server overrides the comparison. Nothing here runs a statement: table names, columns and
 * expressions are spliced in as given, while :table and :column stay placeholders for the caller
 * to bind.
 */
#include "data/dialect.h"

namespace varnelo {

namespace {

// SQLite and PostgreSQL: || joins texts.
class PipeConcatDialect : public Dialect {
public:
    explicit PipeConcatDialect(Driver driver) : m_driver(driver) {}
    Driver driver() const override { return m_driver; }
    QString concat(const QStringList &expressions) const override
    {
        QStringList parts;
        // NULL joined with || gives NULL, so without COALESCE one missing part would blank the
        // whole text.
        for (const QString &expression : expressions)
            parts << QStringLiteral("COALESCE(%1,'')").arg(expression);
        return QLatin1Char('(') + parts.join(QStringLiteral("||")) + QLatin1Char(')');
    }
    QString columnTypeStatement() const override
    {
        if (m_driver == Driver::Sqlite)
            return QStringLiteral("SELECT type AS declared_type, NULL AS max_length FROM pragma_table_info(:table) "
                                  "WHERE lower(name) = lower(:column)");
        // PostgreSQL stores unquoted names in lower case, so lower() lets a mixed-case name such
        // as VOQ_Classrooms find its catalog row.
        return QStringLiteral("SELECT data_type AS declared_type, character_maximum_length AS max_length "
                              "FROM information_schema.columns WHERE table_schema = current_schema() "
                              "AND table_name = lower(:table) AND column_name = lower(:column)");
    }
    QString tableNamesStatement() const override
    {
        if (m_driver == Driver::Sqlite)
            return QStringLiteral("SELECT name AS table_name FROM sqlite_master WHERE type = 'table'");
        // pg_tables lists a table whatever the role may do with it.
        return QStringLiteral("SELECT tablename AS table_name FROM pg_catalog.pg_tables WHERE schemaname = current_schema()");
    }
    QString widenPasswordColumn(const QString &table, const QString &column) const override
    {
        if (m_driver == Driver::Sqlite)
            return {};
        return QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE TEXT").arg(table, column);
    }
    QString limitClause(int rows) const override
    {
        return QStringLiteral(" LIMIT %1").arg(rows);
    }
    QString epochMilliseconds() const override
    {
        // Julian day 2440587.5 is midnight UTC at the start of 1970, and a day has 86400000 ms:
        // noon of that first day gives 43200000.
        if (m_driver == Driver::Sqlite)
            return QStringLiteral("CAST((julianday('now') - 2440587.5) * 86400000 AS INTEGER)");
        // CURRENT_TIMESTAMP stands still at the start of the transaction, so statements within one
        // transaction read the same time.
        return QStringLiteral("CAST(EXTRACT(EPOCH FROM CURRENT_TIMESTAMP) * 1000 AS BIGINT)");
    }

private:
    Driver m_driver;
};

// SQL Server: + joins texts (of one type: numbers are cast).
class SqlServerDialect : public Dialect {
public:
    Driver driver() const override { return Driver::SqlServer; }
    QString concat(const QStringList &expressions) const override
    {
        QStringList parts;
        // With a number among its operands + would add instead of join, hence the cast; it cuts a
        // part longer than 200 characters.
        for (const QString &expression : expressions)
            parts << QStringLiteral("ISNULL(CAST(%1 AS NVARCHAR(200)),'')").arg(expression);
        return QLatin1Char('(') + parts.join(QLatin1Char('+')) + QLatin1Char(')');
    }
    QString columnTypeStatement() const override
    {
        return QStringLiteral("SELECT DATA_TYPE AS declared_type, CHARACTER_MAXIMUM_LENGTH AS max_length "
                              "FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = :table AND COLUMN_NAME = :column");
    }
    QString tableNamesStatement() const override
    {
        return QStringLiteral("SELECT TABLE_NAME AS table_name FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_TYPE = 'BASE TABLE'");
    }
    QString widenPasswordColumn(const QString &table, const QString &column) const override
    {
        // NOT NULL is repeated because altering a column without it can leave the column nullable.
        return QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 NVARCHAR(255) NOT NULL").arg(table, column);
    }
    // FETCH needs an OFFSET before it: zero rows skipped.
    QString limitClause(int rows) const override
    {
        return QStringLiteral(" OFFSET 0 ROWS FETCH NEXT %1 ROWS ONLY").arg(rows);
    }
    // OFFSET needs an ORDER BY: one that orders nothing.
    QString unorderedLimitClause(int rows) const override
    {
        return QStringLiteral(" ORDER BY (SELECT NULL)") + limitClause(rows);
    }
    // (a, b) > (x, y) as a > x OR (a = x AND b > y): SQL Server has no row values.
    QString keyComparison(const QStringList &columns, const QString &relation, const QStringList &values) const override
    {
        const QString strict = relation.left(1);  // ">=" is ">" but on the last column
        // Built from the last column outwards, so both lists need the same length and at least one
        // entry. For (a, b, c) >= (x, y, z) it starts with c >= z, then gives (b > y OR (b = y AND
        // c >= z)), then wraps that in the same way for a.
        QString text = QStringLiteral("%1 %2 %3").arg(columns.last(), relation, values.last());
        for (qsizetype i = columns.size() - 2; i >= 0; --i)
            text = QStringLiteral("(%1 %2 %3 OR (%1 = %3 AND %4))").arg(columns[i], strict, values[i], text);
        return text;
    }
    QString epochMilliseconds() const override
    {
        // DATEDIFF returns an int, which milliseconds since 1970 would overflow; the _BIG form
        // returns a bigint.
        return QStringLiteral("DATEDIFF_BIG(MILLISECOND, '19700101', SYSUTCDATETIME())");
    }
};

}  // namespace

std::unique_ptr<Dialect> Dialect::create(Driver driver)
{
    if (driver == Driver::SqlServer)
        return std::make_unique<SqlServerDialect>();
    return std::make_unique<PipeConcatDialect>(driver);
}

QString Dialect::distinctLeadingValues(const QString &column, const QString &table) const
{
    // Each step takes the smallest value above the previous one: 1, 1, 3, 7 yields 1, 3, 7 and
    // then NULL, which stops the recursion and is dropped by the outer filter. An empty table
    // starts with NULL and so gives no rows. NULLs in the column are left out, whereas the plain
    // DISTINCT below would list one.
    if (driver() == Driver::Postgres)
        return QStringLiteral("WITH RECURSIVE walk(v) AS (SELECT MIN(%1) FROM %2 UNION ALL "
                              "SELECT (SELECT MIN(%1) FROM %2 WHERE %1 > walk.v) FROM walk WHERE walk.v IS NOT NULL) "
                              "SELECT v AS %1 FROM walk WHERE v IS NOT NULL")
            .arg(column, table);
    return QStringLiteral("SELECT DISTINCT %1 FROM %2").arg(column, table);
}

QString Dialect::keyComparison(const QStringList &columns, const QString &relation, const QStringList &values) const
{
    if (columns.size() == 1)
        return QStringLiteral("%1 %2 %3").arg(columns.first(), relation, values.first());
    // Row values compare from the left and the first difference decides: (2, 1) > (1, 9) holds.
    return QStringLiteral("(%1) %2 (%3)").arg(columns.join(QStringLiteral(", ")), relation, values.join(QStringLiteral(", ")));
}

QString Dialect::classroomLabel(const QString &table) const
{
    return concat({table + QStringLiteral(".CLbuild"), table + QStringLiteral(".CLflag"),
                   table + QStringLiteral(".CLnum")});
}

}  // namespace varnelo
