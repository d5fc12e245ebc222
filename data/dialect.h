#pragma once
// The few spots where the databases differ, written once per database.
#include "data/databasesettings.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace varnelo {

class Dialect {
public:
    virtual ~Dialect() = default;
    static std::unique_ptr<Dialect> create(Driver driver);

    virtual Driver driver() const = 0;
    // Text concatenation of the given SQL expressions.
    virtual QString concat(const QStringList &expressions) const = 0;
    // A statement giving the declared type (declared_type) and the maximum
    // length (max_length, NULL when the catalog has none) of the column
    // :column of the table :table.
    virtual QString columnTypeStatement() const = 0;
    // A statement giving the name (table_name) of each table of the
    // database's current schema.
    virtual QString tableNamesStatement() const = 0;
    // A statement that lets a password column hold any text; empty where the
    // table must be made again instead (SQLite cannot change a column's type).
    virtual QString widenPasswordColumn(const QString &table, const QString &column) const = 0;
    // Ends an ordered SELECT: at most that many rows (none skipped).
    virtual QString limitClause(int rows) const = 0;
    // Ends a SELECT without an order of its own: at most that many rows (none
    // skipped), so that a server reading in an index's order stops there.
    virtual QString unorderedLimitClause(int rows) const { return limitClause(rows); }
    // The columns, taken together in their order, compared with the values
    // (placeholders, one a column) by the relation ">", ">=" or "<": a row
    // value comparison where the database has one, its expanded form
    // otherwise (SQL Server).
    virtual QString keyComparison(const QStringList &columns, const QString &relation, const QStringList &values) const;
    // The database server's clock as whole milliseconds since 1970 (UTC):
    // one clock for every desk.
    virtual QString epochMilliseconds() const = 0;
    // The distinct values of a column that leads an index of the table. On
    // PostgreSQL a walk from each value to the next through the index (a few
    // index reads per value, not one per row); SQLite's DISTINCT already skips
    // along the index that way, SQL Server reads them plainly.
    virtual QString distinctLeadingValues(const QString &column, const QString &table) const;
    // The classroom label CLbuild+CLflag+CLnum of the table (or alias) given.
    QString classroomLabel(const QString &table = QStringLiteral("VOQ_Classrooms")) const;
};

}  // namespace varnelo
