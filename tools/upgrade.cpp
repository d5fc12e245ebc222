#include "tools/upgrade.h"

#include "data/connection.h"
#include "data/passwords.h"
#include "data/query.h"
#include "data/roles.h"
#include "data/schema.h"
#include "tools/accounts.h"
#include "tools/bulkinsert.h"
#include "tools/database.h"
#include "tools/serverroles.h"
#include "tools/statements.h"

#include <QMap>
#include <QRegularExpression>
#include <QVector>
#include <algorithm>

namespace varnelo::admin {

namespace {

const QRegularExpression::PatternOption AnyCase = QRegularExpression::CaseInsensitiveOption;

int rowCount(const QString &table)
{
    Query count;
    count.setSql(kCountRows.arg(table));
    count.open();
    return count.field(QStringLiteral("row_count")).toInt();
}

QStringList sqliteColumns(const QString &table)
{
    Query columns;
    columns.setSql(kSqliteColumns);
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
    // The lookahead requires an opening parenthesis after the name but leaves it out of the match,
    // so replacing the match changes only the head of the statement. It also keeps a longer name
    // that starts with this one from matching.
    const QRegularExpression createTable(
        QStringLiteral("^CREATE\\s+TABLE\\s+%1(?=\\s*\\()").arg(QRegularExpression::escape(table)), AnyCase);
    const QRegularExpression createIndex(
        QStringLiteral("^CREATE\\s+(UNIQUE\\s+)?INDEX\\s+\\w+\\s+ON\\s+%1\\s*\\(").arg(QRegularExpression::escape(table)),
        AnyCase);
    QStringList creation, indexes;
    // Taken by value because replace() edits the statement in place.
    for (QString statement : schemaStatements(Driver::Sqlite)) {
        if (createTable.match(statement).hasMatch())
            creation << statement.replace(createTable, QStringLiteral("CREATE TABLE %1").arg(createAs));
        else if (createIndex.match(statement).hasMatch())
            indexes << statement;
    }
    if (creation.size() != 1)
        throw DbError(QStringLiteral("the SQLite schema has no table %1").arg(table));
    // The CREATE TABLE comes first and the indexes after it; rebuildSqliteTable relies on that
    // order when it takes first() and then mid(1).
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
    step.setSql(kCopyRows.arg(upgraded, table, copied.join(QStringLiteral(", "))));
    step.execute();
    if (rowCount(upgraded) != rowCount(table))
        throw DbError(QStringLiteral("%1: not every row could be copied; nothing changed").arg(table));
    step.setSql(kDropTable.arg(table));
    step.execute();
    step.setSql(kRenameTable.arg(upgraded, table));
    step.execute();
    for (const QString &index : schema.mid(1)) {
        step.setSql(index);
        step.execute();
    }
}

// The SQLite tables made again in this upgrade: each at most once, since it
// takes every column and constraint of the current schema at once.
class SqliteRebuilds {
public:
    void rebuild(const QString &table)
    {
        // A table with a narrow password column and two missing constraints is asked for three
        // times and made once; the first rebuild already brought in all three changes.
        if (m_done.contains(table))
            return;
        rebuildSqliteTable(table);
        m_done << table;
    }

private:
    QStringList m_done;
};

// An empty statement from the dialect means that the column cannot be altered in place, and the
// whole table is made again instead.
void widenPasswordColumn(const RoleTable &role, SqliteRebuilds &rebuilds)
{
    const QString table = QLatin1String(role.table);
    const QString widen = connection().dialect().widenPasswordColumn(table, QLatin1String(role.password));
    if (widen.isEmpty()) {
        rebuilds.rebuild(table);
        return;
    }
    Query alter;
    alter.setSql(widen);
    alter.execute();
}

// A password still to be hashed. The stored text is kept exactly as read, because the UPDATE
// compares the column with it; the value that is hashed can differ from it and is held in a
// separate list.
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
    read.setSql(kReadPasswords.arg(table, account, password));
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
        replace.setSql(kReplaceClearPassword.arg(table, account, password));
        replace.bind(QStringLiteral("hash"), hashes.at(i));
        replace.bind(QStringLiteral("account"), rows.at(i).account);
        replace.bind(QStringLiteral("stored"), rows.at(i).stored);
        converted += replace.execute();
    }
    return converted;
}


// --- constraints ---

// A constraint of the current schema, from its line in db/<driver>/schema.sql.
struct Constraint {
    QString table;
    QString name;
    QString definition;  // "CONSTRAINT <name> ..." as declared
    QString column;      // the one column it constrains
    QString condition;   // CHECK: its condition
    QString parentTable, parentColumn;  // FOREIGN KEY: what it refers to

    // Only the foreign key branch of declaredConstraints fills parentTable, so an empty one marks
    // a CHECK.
    bool isForeignKey() const { return !parentTable.isEmpty(); }
};

bool isSqlite()
{
    return connection().settings().driver == Driver::Sqlite;
}

// Reads the schema text line by line, so each constraint has to stand on one line of its own that
// starts with CONSTRAINT. Such a line in any form other than the two below is an error, so that no
// declared constraint is passed over in silence.
QVector<Constraint> declaredConstraints()
{
    static const QRegularExpression createTable(QStringLiteral("^CREATE\\s+TABLE\\s+(\\w+)\\s*\\("), AnyCase);
    static const QRegularExpression constraintLine(QStringLiteral("^\\s*CONSTRAINT\\s"), AnyCase);
    // For "CONSTRAINT CK_X CHECK (Sage > 0)," the groups are the definition without the final
    // comma, the name CK_X, the condition "Sage > 0" and the column Sage. The column is simply the
    // first word of the condition, so a condition has to begin with its column.
    static const QRegularExpression check(
        QStringLiteral("^\\s*(CONSTRAINT\\s+(\\w+)\\s+CHECK\\s*\\(((\\w+).*)\\))\\s*,?\\s*$"), AnyCase);
    // Takes one referring and one referred column and nothing after the closing parenthesis but a
    // comma; a key over several columns or with an ON DELETE clause does not match and is reported
    // as unreadable.
    static const QRegularExpression foreignKey(
        QStringLiteral("^\\s*(CONSTRAINT\\s+(\\w+)\\s+FOREIGN\\s+KEY\\s*\\(\\s*(\\w+)\\s*\\)\\s*"
                       "REFERENCES\\s+(\\w+)\\s*\\(\\s*(\\w+)\\s*\\))\\s*,?\\s*$"),
        AnyCase);
    QVector<Constraint> declared;
    for (const QString &statement : schemaStatements(connection().settings().driver)) {
        const QRegularExpressionMatch table = createTable.match(statement);
        if (!table.hasMatch())
            continue;
        for (const QString &line : statement.split(QLatin1Char('\n'))) {
            if (!constraintLine.match(line).hasMatch())
                continue;
            Constraint c;
            c.table = table.captured(1);
            if (const QRegularExpressionMatch m = check.match(line); m.hasMatch()) {
                c.definition = m.captured(1);
                c.name = m.captured(2);
                c.condition = m.captured(3);
                c.column = m.captured(4);
            } else if (const QRegularExpressionMatch k = foreignKey.match(line); k.hasMatch()) {
                c.definition = k.captured(1);
                c.name = k.captured(2);
                c.column = k.captured(3);
                c.parentTable = k.captured(4);
                c.parentColumn = k.captured(5);
            } else {
                throw DbError(QStringLiteral("the schema declares a constraint the upgrade cannot read: %1").arg(line.trimmed()));
            }
            declared << c;
        }
    }
    return declared;
}

bool databaseHas(const Constraint &c)
{
    Query find;
    if (isSqlite()) {
        find.setSql(kSqliteTableDefinition);
        find.bind(QStringLiteral("table"), c.table);
        find.open();
        const QRegularExpression named(
            QStringLiteral("\\bCONSTRAINT\\s+%1\\b").arg(QRegularExpression::escape(c.name)), AnyCase);
        return named.match(find.text(QStringLiteral("definition"))).hasMatch();
    }
    find.setSql(kConstraintCount);
    find.bind(QStringLiteral("table"), c.table);
    find.bind(QStringLiteral("name"), c.name);
    find.open();
    return find.field(QStringLiteral("found")).toInt() > 0;
}

// The constraints of the current schema that the database lacks, on the
// tables it has (a table that is missing is made with its constraints).
// Throws DbError when a foreign key would refer to a table that is missing.
QVector<Constraint> missingConstraints(const QStringList &present)
{
    QVector<Constraint> missing;
    for (const Constraint &c : declaredConstraints()) {
        // The table test comes first, so databaseHas is asked only about tables that exist.
        if (!present.contains(c.table, Qt::CaseInsensitive) || databaseHas(c))
            continue;
        if (c.isForeignKey() && !present.contains(c.parentTable, Qt::CaseInsensitive))
            throw DbError(QStringLiteral("the database lacks %1, which %2 refers to; nothing changed").arg(c.parentTable, c.table));
        missing << c;
    }
    return missing;
}

// The columns that name a row of the table in the list of breaches.
QStringList rowKeyOf(const QString &table)
{
    static const QMap<QString, QStringList> keys = {
        {QStringLiteral("voq_students"), {QStringLiteral("Sno")}},
        {QStringLiteral("voq_teachers"), {QStringLiteral("Tno")}},
        {QStringLiteral("voq_arrangecourses"),
         {QStringLiteral("Cno"), QStringLiteral("Tno"), QStringLiteral("Acollege"), QStringLiteral("Aspeciality"),
          QStringLiteral("Ayear"), QStringLiteral("Asemester")}},
        {QStringLiteral("voq_reports"),
         {QStringLiteral("Sno"), QStringLiteral("Cno"), QStringLiteral("Cyear"), QStringLiteral("Csemester"),
          QStringLiteral("Spassed")}}};
    // Lower case makes the lookup independent of how the schema spells the table. A table not
    // listed gives an empty list, for which breachesOf uses the constrained column instead.
    return keys.value(table.toLower());
}

QVector<ConstraintBreach> breachesOf(const Constraint &c)
{
    QStringList key = rowKeyOf(c.table);
    if (key.isEmpty())
        key << c.column;
    Query find;
    if (c.isForeignKey())
        find.setSql(kForeignKeyBreaches.arg(key.join(QStringLiteral(", ")), c.column, c.table,
                                                       c.parentTable, c.parentColumn));
    else
        find.setSql(kCheckBreaches.arg(key.join(QStringLiteral(", ")), c.column, c.table, c.condition));
    find.open();
    const QString rule = c.isForeignKey()
                             ? QStringLiteral("a %1 of %2").arg(c.parentColumn, c.parentTable)
                             : c.condition;
    QVector<ConstraintBreach> breaches;
    for (find.first(); !find.eof(); find.next()) {
        ConstraintBreach breach{c.table, {}, c.column, find.text(QStringLiteral("breaking_value")), c.name, rule};
        for (const QString &column : std::as_const(key))
            breach.key << column + QLatin1Char('=') + find.text(column);
        breaches << breach;
    }
    return breaches;
}

// SQLite checks no foreign key while the upgrade makes tables again (a
// dropped parent would otherwise take its children's rows to task); the
// connection checks them again afterwards.
class SqliteForeignKeysOff {
public:
    SqliteForeignKeysOff() { setForeignKeys(false); }
    ~SqliteForeignKeysOff() { setForeignKeys(true); }
    SqliteForeignKeysOff(const SqliteForeignKeysOff &) = delete;
    SqliteForeignKeysOff &operator=(const SqliteForeignKeysOff &) = delete;

private:
    static void setForeignKeys(bool on)
    {
        // The other drivers need no switch, so there the object does nothing.
        if (!isSqlite())
            return;
        Query pragma;  // outside any transaction: SQLite ignores it inside one
        pragma.setSql(on ? QStringLiteral("PRAGMA foreign_keys=ON") : QStringLiteral("PRAGMA foreign_keys=OFF"));
        pragma.execute();
    }
};

void addConstraint(const Constraint &c, SqliteRebuilds &rebuilds)
{
    if (isSqlite()) {
        rebuilds.rebuild(c.table);
        return;
    }
    Query add;
    add.setSql(kAddConstraint.arg(c.table, c.definition));
    add.execute();
}

// SQLite made tables again with foreign keys unchecked: every row must still
// find the row it refers to (the breaches were looked for first).
void checkSqliteForeignKeys()
{
    if (!isSqlite())
        return;
    Query check;
    check.setSql(kSqliteForeignKeyCheck);
    check.open();
    if (check.rowCount() > 0)
        throw DbError(QStringLiteral("%1 rows of %2 refer to no row; nothing changed")
                          .arg(check.rowCount())
                          .arg(check.text(0)));
}

// A table of the current schema that an older database lacks, made as the
// schema declares it, with its indexes (its triggers come with the rest of
// the schema, refreshSchemaRest); true when it was added.
bool addMissingTable(const QString &table)
{
    if (existingTables().contains(table))
        return false;
    const QRegularExpression createTable(QStringLiteral("^CREATE\\s+TABLE\\s+%1\\s*\\(").arg(table), AnyCase);
    const QRegularExpression createIndex(
        QStringLiteral("^CREATE\\s+(UNIQUE\\s+)?INDEX\\s+\\w+\\s+ON\\s+%1\\s*\\(").arg(table), AnyCase);
    QStringList own;
    for (const QString &statement : schemaStatements(connection().settings().driver))
        if (createTable.match(statement).hasMatch() || createIndex.match(statement).hasMatch())
            own << statement;
    if (own.isEmpty() || !createTable.match(own.first()).hasMatch())
        throw DbError(QStringLiteral("the schema has no table %1").arg(table));
    Query create;
    for (const QString &statement : std::as_const(own)) {
        create.setSql(statement);
        create.execute();
    }
    return true;
}

// Whether the table has the column (any letter case).
bool tableHasColumn(const QString &table, const QString &column)
{
    Query find;
    find.setSql(connection().dialect().columnTypeStatement());
    find.bind(QStringLiteral("table"), table);
    find.bind(QStringLiteral("column"), column);
    find.open();
    return find.rowCount() > 0;
}

// The failed logins of older tools, counted per account alone, made again as
// the schema declares them (per account and desk); true when they were.
// Their counts go with the old table: a count that cannot say from which desk
// it came holds no desk up, and each was a wait of at most half a minute.
bool reshapeLoginFailures()
{
    const QString table = QStringLiteral("VOQ_LoginFailures");
    if (!existingTables().contains(table) || tableHasColumn(table, QStringLiteral("Lhost")))
        return false;
    Query drop;
    drop.setSql(kDropTable.arg(table));
    drop.execute();
    return addMissingTable(table);
}

// Whether the database has the index (any letter case).
bool databaseHasIndex(const QString &name)
{
    Query find;
    switch (connection().settings().driver) {
    case Driver::Sqlite: find.setSql(kSqliteIndexCount); break;
    case Driver::Postgres: find.setSql(kPostgresIndexCount); break;
    case Driver::SqlServer: find.setSql(kSqlServerIndexCount); break;
    }
    find.bind(QStringLiteral("name"), name);
    find.open();
    return find.field(QStringLiteral("found")).toInt() > 0;
}

// The statements of the current schema that the pattern finds at their start.
QStringList schemaStatementsStarting(const QString &pattern)
{
    const QRegularExpression start(QStringLiteral("^") + pattern, AnyCase);
    QStringList found;
    for (const QString &statement : schemaStatements(connection().settings().driver))
        if (start.match(statement).hasMatch())
            found << statement;
    return found;
}

void runEach(const QStringList &statements)
{
    Query step;
    for (const QString &statement : statements) {
        step.setSql(statement);
        step.execute();
    }
}

// The site's seat limits and registration periods: their tables, when the
// database lacks them, and the index the seats are counted from. On
// PostgreSQL the function that counts them for every desk comes with the
// rest of the schema (refreshSchemaRest).
void addSeatsAndRegistration(UpgradeSummary &summary)
{
    for (const QString &table : {QStringLiteral("VOQ_Settings"), QStringLiteral("VOQ_RegistrationPeriods")})
        if (addMissingTable(table))
            summary.addedTables << table;
    const QString seatIndex = QStringLiteral("idx_reports_offering");
    if (!databaseHasIndex(seatIndex))
        runEach(schemaStatementsStarting(QStringLiteral("CREATE\\s+INDEX\\s+%1\\b").arg(seatIndex)));
}

// The administrators' permission string of older tools, replaced by the
// current one; true when it was there.
bool replaceFormerManagerPermissions(const QStringList &present)
{
    if (!present.contains(QStringLiteral("VOQ_Users")))
        return false;
    Query replace;
    replace.setSql(kReplaceFormerManagerPermissions);
    replace.bind(QStringLiteral("current"), QLatin1String(ManagerPermissions));
    replace.bind(QStringLiteral("former"), QLatin1String(FormerManagerPermissions));
    return replace.execute() > 0;
}

bool isTableOrIndex(const QString &statement)
{
    static const QRegularExpression tableOrIndex(QStringLiteral("^CREATE\\s+(TABLE|(UNIQUE\\s+)?INDEX)\\s"), AnyCase);
    return tableOrIndex.match(statement).hasMatch();
}

// The statement that removes the trigger a CREATE TRIGGER statement makes,
// if the database has it; empty for any other statement.
QString dropOfTrigger(const QString &statement)
{
    static const QRegularExpression createTrigger(
        QStringLiteral("^CREATE\\s+TRIGGER\\s+(\\w+)\\s.*?\\bON\\s+(\\w+)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch trigger = createTrigger.match(statement);
    if (!trigger.hasMatch())
        return {};
    if (connection().settings().driver == Driver::Postgres)
        return kDropTriggerOnTable.arg(trigger.captured(1), trigger.captured(2));
    return kDropTrigger.arg(trigger.captured(1));
}

// The name of the function a CREATE FUNCTION statement makes; empty for
// any other statement.
QString functionMadeBy(const QString &statement)
{
    static const QRegularExpression createFunction(
        QStringLiteral("^CREATE\\s+(OR\\s+REPLACE\\s+)?FUNCTION\\s+(\\w+)\\s*\\("), AnyCase);
    return createFunction.match(statement).captured(2);
}

// Everything of the current schema beside its tables and indexes, made
// anew, each once: the triggers (each dropped first where the database has
// it) and PostgreSQL's functions (the triggers' and the one that counts the
// seats taken), so that an older database gets the current ones, also on the
// tables that SQLite made again (which lost theirs). Counts the triggers and
// names the functions in the summary.
void refreshSchemaRest(UpgradeSummary &summary)
{
    Query step;
    for (const QString &statement : schemaStatements(connection().settings().driver)) {
        if (isTableOrIndex(statement))
            continue;
        if (const QString drop = dropOfTrigger(statement); !drop.isEmpty()) {
            step.setSql(drop);
            step.execute();
            ++summary.triggers;
        }
        step.setSql(statement);
        step.execute();
        if (const QString function = functionMadeBy(statement); !function.isEmpty())
            summary.functions << function;
    }
}

}  // namespace

QString ConstraintBreach::describe() const
{
    auto shown = [](const QString &text) {
        QString out;
        for (const QChar c : text)
            out += c.isPrint() ? QString(c) : QStringLiteral("\\u{%1}").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        return out;
    };
    QStringList row;
    for (const QString &part : key)
        row << shown(part);
    // One arg() call with all six values, so a stored value that contains "%1" is printed as it
    // is.
    return QStringLiteral("%1 %2: %3 = \"%4\" breaks %5 (%6)")
        .arg(table, row.join(QLatin1Char(' ')), column, shown(value), constraint, rule);
}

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
    const QVector<Constraint> constraints = missingConstraints(present);
    for (const Constraint &c : constraints)
        summary.breaches += breachesOf(c);
    if (!summary.breaches.isEmpty())
        return summary;

    const SqliteForeignKeysOff keysOff;
    Transaction transaction(connection().database());
    SqliteRebuilds rebuilds;
    for (const RoleTable &role : kRoleTables)
        if (!passwords::columnHoldsHashes(role.role)) {
            widenPasswordColumn(role, rebuilds);
            ++summary.widenedColumns;
        }
    for (const Constraint &c : constraints)
        addConstraint(c, rebuilds);
    summary.addedConstraints = int(constraints.size());
    checkSqliteForeignKeys();
    for (const RoleTable &role : kRoleTables)
        summary.converted[static_cast<int>(role.role)] = convertPasswords(role, summary.leftEmpty);
    summary.reshapedLoginFailures = reshapeLoginFailures();
    for (const QString &table : addedTables())
        if (addMissingTable(table))
            summary.addedTables << table;
    addSeatsAndRegistration(summary);
    summary.managerPermissionsReplaced = replaceFormerManagerPermissions(present);
    refreshSchemaRest(summary);
    setUpServerRoles();
    summary.renewedAccessRules = databaseHasPersonalAccounts();
    if (summary.renewedAccessRules)
        applyAccessRules();
    transaction.commit();
    return summary;
}

}  // namespace varnelo::admin
