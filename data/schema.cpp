/*
 * Turns the compiled-in SQL of a driver into statements and runs them, and finds out which of the
 * program's tables a database holds. createSchema() takes its statements from schemaStatements(),
 * which has statementsOf() cut them; requireAddedTables() asks presentTables() and remembers a
 * passed check for its thread. The queries use the shared connection. The resources must be
 * registered before a schema is read, or statementsOf() throws.
 */
#include "data/schema.h"

#include "data/connection.h"
#include "data/query.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

namespace varnelo {

const QStringList &tableNames()
{
    static const QStringList names = {
        QStringLiteral("VOQ_Reports"),  QStringLiteral("VOQ_Arrangecourses"), QStringLiteral("VOQ_Classrooms"),
        QStringLiteral("VOQ_Courses"),  QStringLiteral("VOQ_Users"),          QStringLiteral("VOQ_Managers"),
        QStringLiteral("VOQ_Teachers"), QStringLiteral("VOQ_Students"),
        QStringLiteral("VOQ_LoginFailures"), QStringLiteral("VOQ_LoginChecks"), QStringLiteral("VOQ_ScoreHistory"),
        QStringLiteral("VOQ_Settings"), QStringLiteral("VOQ_RegistrationPeriods")};
    return names;
}

const QStringList &addedTables()
{
    static const QStringList names = {QStringLiteral("VOQ_LoginFailures"), QStringLiteral("VOQ_LoginChecks"),
                                      QStringLiteral("VOQ_ScoreHistory")};
    return names;
}

// The result keeps the spelling and order of the list given, not the database's: a table reported
// as voq_users comes back as VOQ_Users. requireAddedTables() relies on this when it compares names
// exactly.
QStringList presentTables(const QStringList &tables)
{
    Query names;
    names.setSql(connection().dialect().tableNamesStatement());
    names.open();
    QStringList all;
    for (names.first(); !names.eof(); names.next())
        all << names.field(QStringLiteral("table_name"));
    QStringList present;
    for (const QString &name : tables)
        if (all.contains(name, Qt::CaseInsensitive))
            present << name;
    return present;
}

void requireAddedTables()
{
    // Once a session: tables are not dropped under a working client (the
    // upgrade that adds them is run while nobody works).
    thread_local quint64 checkedOpening = 0;
    // Pointer and opening count are compared together, so another connection object or a changed
    // count leads to a new check.
    thread_local const Connection *checkedConnection = nullptr;
    Connection &shared = connection();
    shared.database();  // opens it first, so that the opening is this session's
    if (checkedConnection == &shared && checkedOpening == shared.openings())
        return;
    const QStringList present = presentTables(tableNames());
    // Of the 13 names 3 are added tables, so present plus missing makes 3 just when none of the
    // other 10 exists. An empty database gives 0 + 3 and passes; one with the 10 others alone
    // gives 10 + 3 and is refused.
    QStringList missing;
    for (const QString &table : addedTables())
        if (!present.contains(table))
            missing << table;
    // A database without the tables of the data is no older one: its
    // statements say what is there (an SQLite file without tables, say).
    if (missing.isEmpty() || present.size() + missing.size() == addedTables().size()) {
        checkedConnection = &shared;
        checkedOpening = shared.openings();
        return;
    }
    // Nothing is remembered on this path, so the next call looks at the tables again.
    throw DbError(QCoreApplication::translate("Database", "数据库缺少本版本需要的表（%1），请管理员运行 varnelo-admin upgrade。")
                      .arg(missing.join(QCoreApplication::translate("Database", "、"))));
}

QStringList statementsOf(const QString &resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("%1 missing").arg(resource));
    const QString text = QString::fromUtf8(file.readAll());
    QStringList statements;
    // A statement ends at a semicolon that starts its own line with only blanks after it. One at
    // the end of a code line does not split, so a body with inner statements stays whole.
    for (const QString &chunk : text.split(QRegularExpression(QStringLiteral("\\n;\\s*(\\n|$)")))) {
        QStringList lines;
        // Drops whole-line comments, even inside a statement; a comment that follows code on its
        // line stays. A chunk of comments alone becomes empty and is skipped.
        for (const QString &line : chunk.split(QLatin1Char('\n')))
            if (!line.trimmed().startsWith(QLatin1String("--")))
                lines << line;
        const QString statement = lines.join(QLatin1Char('\n')).trimmed();
        if (!statement.isEmpty())
            statements << statement;
    }
    return statements;
}

QStringList schemaStatements(Driver driver)
{
    return statementsOf(QStringLiteral(":/db/%1/schema.sql").arg(driverName(driver)));
}

static bool isIndex(const QString &statement)
{
    // simplified() makes each run of blanks and line breaks one space, so an index statement
    // broken over lines is still recognised.
    const QString words = statement.simplified().toUpper();
    return words.startsWith(QLatin1String("CREATE INDEX")) || words.startsWith(QLatin1String("CREATE UNIQUE INDEX"));
}

// Runs the statements in the order of the resource. Tables leaves out the indexes, Indexes leaves
// out the rest, and any other part runs everything. No transaction is opened here, so a failure
// midway does not by itself undo the statements before it.
void createSchema(SchemaPart part)
{
    Query query;
    for (const QString &statement : schemaStatements(connection().settings().driver)) {
        if ((part == SchemaPart::Tables && isIndex(statement)) || (part == SchemaPart::Indexes && !isIndex(statement)))
            continue;
        query.setSql(statement);
        query.execute();
    }
}

}  // namespace varnelo
