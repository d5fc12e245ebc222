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
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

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

// The hashes of the texts, computed on every core (each takes tens of
// milliseconds by design). Throws DbError.
QVector<QString> hashAll(const QStringList &clear)
{
    QVector<QString> hashes(clear.size());
    QString *out = hashes.data();
    passwords::cost();  // read the settings once, before the workers start
    std::atomic<qsizetype> next{0};
    std::mutex failureLock;
    std::exception_ptr failure;
    auto work = [&] {
        for (qsizetype i = next++; i < clear.size(); i = next++) {
            try {
                out[i] = passwords::hash(clear.at(i));
            } catch (...) {
                const std::lock_guard<std::mutex> lock(failureLock);
                if (!failure)
                    failure = std::current_exception();
                return;
            }
        }
    };
    const qsizetype cores = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> helpers;
    for (qsizetype i = 1; i < std::min(cores, clear.size()); ++i)
        helpers.emplace_back(work);
    work();
    for (std::thread &helper : helpers)
        helper.join();
    if (failure)
        std::rethrow_exception(failure);
    return hashes;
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
    const QVector<QString> hashes = hashAll(clear);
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
    transaction.commit();
    return summary;
}

}  // namespace varnelo::admin
