#include "tools/upgrade.h"

#include "data/connection.h"
#include "data/passwords.h"
#include "data/query.h"
#include "data/roles.h"
#include "data/schema.h"
#include "tools/bulkinsert.h"
#include "tools/database.h"
#include "tools/statements.h"

#include <QRegularExpression>
#include <QVector>
#include <algorithm>

namespace varnelo::admin {

namespace {

const QRegularExpression::PatternOption AnyCase = QRegularExpression::CaseInsensitiveOption;

int rowCount(const QString &table)
{
    Query count;
    count.setSql(statements::CountRows.arg(table));
    count.open();
    return count.field(QStringLiteral("row_count")).toInt();
}

QStringList sqliteColumns(const QString &table)
{
    Query columns;
    columns.setSql(statements::SqliteColumns);
    columns.bind(QStringLiteral("table"), table);
    columns.open();
    QStringList names;
    for (columns.first(); !columns.eof(); columns.next())
        names << columns.field(QStringLiteral("name"));
    return names;
}

// The current SQLite schema's statements for the table: the CREATE TABLE
// (under the name given) and its indexes.
QStringList sqliteSchemaOf(const QString &table, const QString &createAs)
{
    const QRegularExpression createTable(
        QStringLiteral("^CREATE\\s+TABLE\\s+%1(?=\\s*\\()").arg(QRegularExpression::escape(table)), AnyCase);
    const QRegularExpression createIndex(
        QStringLiteral("^CREATE\\s+(UNIQUE\\s+)?INDEX\\s+\\w+\\s+ON\\s+%1\\s*\\(").arg(QRegularExpression::escape(table)),
        AnyCase);
    QStringList creation, indexes;
    for (QString statement : schemaStatements(Driver::Sqlite)) {
        if (createTable.match(statement).hasMatch())
            creation << statement.replace(createTable, QStringLiteral("CREATE TABLE %1").arg(createAs));
        else if (createIndex.match(statement).hasMatch())
            indexes << statement;
    }
    if (creation.size() != 1)
        throw DbError(QStringLiteral("the SQLite schema has no table %1").arg(table));
    return creation + indexes;
}

// SQLite cannot change the type of a column: the table is made again as the
// current schema declares it, under a new name, every row is copied into
// it, and it takes the old table's name and indexes.
void rebuildSqliteTable(const QString &table)
{
    const QString upgraded = table + QStringLiteral("_upgraded");
    const QStringList schema = sqliteSchemaOf(table, upgraded);
    Query step;
    step.setSql(schema.first());
    step.execute();
    const QStringList declared = sqliteColumns(upgraded);
    QStringList copied;
    for (const QString &column : sqliteColumns(table)) {
        const bool known = std::any_of(declared.begin(), declared.end(), [&](const QString &name) {
            return name.compare(column, Qt::CaseInsensitive) == 0;
        });
        if (!known)
            throw DbError(QStringLiteral("%1 has a column %2 that the current schema does not have; nothing changed")
                              .arg(table, column));
        copied << column;
    }
    step.setSql(statements::CopyRows.arg(upgraded, table, copied.join(QStringLiteral(", "))));
    step.execute();
    if (rowCount(upgraded) != rowCount(table))
        throw DbError(QStringLiteral("%1: not every row could be copied; nothing changed").arg(table));
    step.setSql(statements::DropTable.arg(table));
    step.execute();
    step.setSql(statements::RenameTable.arg(upgraded, table));
    step.execute();
    for (const QString &index : schema.mid(1)) {
        step.setSql(index);
        step.execute();
    }
}

void widenPasswordColumn(const RoleTable &role)
{
    const QString table = QLatin1String(role.table);
    const QString widen = connection().dialect().widenPasswordColumn(table, QLatin1String(role.password));
    if (widen.isEmpty()) {
        rebuildSqliteTable(table);
        return;
    }
    Query alter;
    alter.setSql(widen);
    alter.execute();
}

struct ClearPassword {
    QString account;
    QString stored;
};

// Replaces the role's clear-text passwords by hashes; returns how many.
int convertPasswords(const RoleTable &role, int &leftEmpty)
{
    const QString table = QLatin1String(role.table);
    const QString account = QLatin1String(role.number);
    const QString password = QLatin1String(role.password);
    Query read;
    read.setSql(statements::ReadPasswords.arg(table, account, password));
    read.open();
    QVector<ClearPassword> rows;
    QStringList clear;
    for (read.first(); !read.eof(); read.next()) {
        const QString stored = read.text(QStringLiteral("stored"));
        if (passwords::isHash(stored))
            continue;
        const QString typed = passwords::clearValue(stored);
        if (typed.isEmpty()) {
            ++leftEmpty;
            continue;
        }
        rows.append({read.text(QStringLiteral("account")), stored});
        clear << typed;
    }
    const QVector<QString> hashes = passwords::hashEach(clear, passwords::cost());
    int converted = 0;
    Query replace;
    for (int i = 0; i < rows.size(); ++i) {
        replace.setSql(statements::ReplaceClearPassword.arg(table, account, password));
        replace.bind(QStringLiteral("hash"), hashes.at(i));
        replace.bind(QStringLiteral("account"), rows.at(i).account);
        replace.bind(QStringLiteral("stored"), rows.at(i).stored);
        converted += replace.execute();
    }
    return converted;
}

// The login's table of failed attempts, as the current schema declares it,
// where an older database lacks it; true when it was added.
bool addLoginFailuresTable()
{
    const QString table = QStringLiteral("VOQ_LoginFailures");
    if (existingTables().contains(table))
        return false;
    const QRegularExpression createTable(QStringLiteral("^CREATE\\s+TABLE\\s+%1\\s*\\(").arg(table), AnyCase);
    for (const QString &statement : schemaStatements(connection().settings().driver))
        if (createTable.match(statement).hasMatch()) {
            Query create;
            create.setSql(statement);
            create.execute();
            return true;
        }
    throw DbError(QStringLiteral("the schema has no table %1").arg(table));
}

}  // namespace

UpgradeSummary upgradeDatabase()
{
    const QStringList present = existingTables();
    QStringList missing;
    for (const RoleTable &role : kRoleTables)
        if (!present.contains(QLatin1String(role.table)))
            missing << QLatin1String(role.table);
    if (!missing.isEmpty())
        throw DbError(QStringLiteral("the database lacks %1; nothing changed").arg(missing.join(QStringLiteral(", "))));

    UpgradeSummary summary;
    Transaction transaction(connection().database());
    for (const RoleTable &role : kRoleTables)
        if (!passwords::columnHoldsHashes(role.role)) {
            widenPasswordColumn(role);
            ++summary.widenedColumns;
        }
    for (const RoleTable &role : kRoleTables)
        summary.converted[static_cast<int>(role.role)] = convertPasswords(role, summary.leftEmpty);
    summary.addedLoginFailures = addLoginFailuresTable();
    transaction.commit();
    return summary;
}

}  // namespace varnelo::admin
