/*
 * Checks the rows of a sheet against the rules for student or teacher records and writes them to
 * the role's table. The constructor does the whole check: it matches titles to columns, reads the
 * stored records and the units of each college, then sorts each row into inserts, updates,
 * unchanged or refused. write() works only when nothing was refused and does the inserts, then the
 * updates, in one transaction. The column indexes of columns() tie the steps together: they key
 * the new values, the stored values and the placeholders.
 */
#include "data/recordimport.h"

#include "data/dberror.h"
#include "data/query.h"
#include "data/transaction.h"
#include "data/connection.h"

#include <QCoreApplication>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace varnelo {

using recordrules::Field;

// One column an import reads: its title (the grids' alias), the table's
// column, the field whose rules it follows.
struct RecordImport::Column {
    const char *title;
    const char *name;
    Field field;
};

namespace {

// The statements; %1 the table, %2 its columns, and so on as each says.
// Every record's stored values (never the password).
const QString kStoredRecords = QStringLiteral("SELECT %2 FROM %1");
// The colleges and, under each, the specialities or offices: the windows' lists.
const QString kCollegeUnits = QStringLiteral("SELECT DISTINCT %2, %3 FROM %1");
// %2 the columns, %3 their placeholders.
const QString kInsertRecord = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)");
// %2 the assignments, %3 the key column, %4 the stored values' conditions.
const QString kUpdateRecord = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :number%4");

QString text(const char *source)
{
    return QCoreApplication::translate("RecordImport", source);
}

// The placeholder of a column's new value: value0, value1, ...
QString placeholderOf(int column)
{
    // The names are built once and shared by all rows. insertStatement() and update() spell the
    // same value%1 pattern in their SQL, so the three must change together, and a table of more
    // than 16 columns would run past this list.
    static const QStringList names = [] {
        QStringList list;
        for (int c = 0; c < 16; ++c)
            list << QStringLiteral("value%1").arg(c);
        return list;
    }();
    return names.at(column);
}

bool isNumberField(Field field)
{
    return field == Field::Age || field == Field::Wage;
}

// What an update's condition says of a column's stored value; a missing
// number is -1, a wage matches within half a fen.
QString storedCondition(const QString &column, Field field, int index)
{
    // A wage in column 7 gives " AND ABS(COALESCE(Twages, -1) - :stored7) < 0.005". If it was
    // NULL, update() binds -1, the difference is 0 and the row matches; if it has been set to 3000
    // since the check, the difference is 3001 and it does not.
    const QString placeholder = QStringLiteral(":stored%1").arg(index);
    if (field == Field::Wage)
        return QStringLiteral(" AND ABS(COALESCE(%1, -1) - %2) < 0.005").arg(column, placeholder);
    if (field == Field::Age)
        return QStringLiteral(" AND COALESCE(%1, -1) = %2").arg(column, placeholder);
    return QStringLiteral(" AND %1 = %2").arg(column, placeholder);
}

// A text is never NULL: an empty year or password is stored as "".
QString storedText(const QString &value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

void bindValue(Query &query, const QString &placeholder, Field field, const QString &value)
{
    if (field == Field::Age)
        query.bindInt(placeholder, value);
    else if (field == Field::Wage)
        query.bindDouble(placeholder, value);
    else
        query.bind(placeholder, storedText(value));
}

}  // namespace

// The order matters: index 0 must be the number and index 1 the name, which newPeople() and
// insert() read by position. It also fixes the SELECT list in readDatabase(), so that entry c of a
// stored record is column c here.
const QVector<RecordImport::Column> &RecordImport::columns(Role role)
{
    static const QVector<Column> students{
        {QT_TRANSLATE_NOOP("GridColumn", "学号"), "Sno", Field::Number},
        {QT_TRANSLATE_NOOP("GridColumn", "姓名"), "Sname", Field::Name},
        {QT_TRANSLATE_NOOP("GridColumn", "性别"), "Ssex", Field::Sex},
        {QT_TRANSLATE_NOOP("GridColumn", "学院"), "Scollege", Field::College},
        {QT_TRANSLATE_NOOP("GridColumn", "专业"), "Sspeciality", Field::Unit},
        {QT_TRANSLATE_NOOP("GridColumn", "年份"), "Syear", Field::EntryYear},
        {QT_TRANSLATE_NOOP("GridColumn", "班级"), "Sclass", Field::ClassNumber},
        {QT_TRANSLATE_NOOP("GridColumn", "年龄"), "Sage", Field::Age}};
    static const QVector<Column> teachers{
        {QT_TRANSLATE_NOOP("GridColumn", "工号"), "Tno", Field::Number},
        {QT_TRANSLATE_NOOP("GridColumn", "姓名"), "Tname", Field::Name},
        {QT_TRANSLATE_NOOP("GridColumn", "性别"), "Tsex", Field::Sex},
        {QT_TRANSLATE_NOOP("GridColumn", "年龄"), "Tage", Field::Age},
        {QT_TRANSLATE_NOOP("GridColumn", "学院"), "Tcollege", Field::College},
        {QT_TRANSLATE_NOOP("GridColumn", "办公室"), "Tdept", Field::Unit},
        {QT_TRANSLATE_NOOP("GridColumn", "称谓"), "Ttitle", Field::Title},
        {QT_TRANSLATE_NOOP("GridColumn", "工资"), "Twages", Field::Wage}};
    return role == Role::Student ? students : teachers;
}

RecordImport::RecordImport(Role role, const Sheet &sheet) : m_role(role), m_titles(sheet.titles)
{
    findColumns(sheet.titles);
    readDatabase();
    QHash<QString, int> numbersSeen;
    for (const SheetRow &row : sheet.rows)
        checkRow(row, numbersSeen);
}

// A title is the grid's alias or its text in the interface's language.
void RecordImport::findColumns(const QStringList &titles)
{
    const QVector<Column> &known = columns(m_role);
    for (int f = 0; f < titles.size(); ++f) {
        const QString &title = titles.at(f);
        if (title.isEmpty())
            continue;  // an empty column at the side of the sheet
        int found = -1;
        for (int c = 0; c < known.size(); ++c)
            if (title == QLatin1String(known[c].title)
                || title == QCoreApplication::translate("GridColumn", known[c].title))
                found = c;
        if (found < 0) {
            m_ignoredTitles << title;
            continue;
        }
        // Two columns for one field, for example the source title beside its translation, would
        // leave it open which value counts.
        if (m_fileColumn.contains(found))
            throw DbError(text(QT_TRANSLATE_NOOP("RecordImport", "文件中有两列“%1”，无法导入。")).arg(title));
        m_fileColumn.insert(found, f);
    }
    // Without the number no row could be matched with a stored record, so column 0 is the one
    // column every sheet must have; which others are needed depends on the row.
    if (!m_fileColumn.contains(0)) {
        QStringList present = titles;
        present.removeAll(QString());
        throw DbError(text(QT_TRANSLATE_NOOP("RecordImport", "文件中没有“%1”列，无法导入（文件的列：%2）。"))
                          .arg(QCoreApplication::translate("GridColumn", known[0].title),
                               present.join(QStringLiteral("、"))));
    }
}

void RecordImport::readDatabase()
{
    const QVector<Column> &known = columns(m_role);
    const QString table = QLatin1String(roleTable(m_role).table);
    QStringList names;
    for (const Column &c : known)
        names << QLatin1String(c.name);
    Query read;
    read.setSql(kStoredRecords.arg(table, names.join(QStringLiteral(", "))));
    read.open();
    m_stored.reserve(read.rowCount());
    for (read.first(); !read.eof(); read.next()) {
        // As stored, blanks and all: an update's condition compares them.
        QStringList values;
        for (int c = 0; c < known.size(); ++c)
            values << read.text(c);
        // The key is trimmed as the file's cells are, so a number padded by a CHAR column is still
        // found: "1001  " is kept under "1001".
        m_stored.insert(values.constFirst().trimmed(), values);
    }
    // The positions differ by role: college and unit are 3 and 4 for students, 4 and 5 for
    // teachers. They must be set before the next statement, which selects these two columns.
    for (int c = 0; c < known.size(); ++c) {
        if (known[c].field == Field::College)
            m_collegeColumn = c;
        if (known[c].field == Field::Unit)
            m_unitColumn = c;
    }
    // The known colleges are those that the role's own table already mentions, so a college, or a
    // unit of it, that no stored record has yet is refused by checkCollegeAndUnit().
    read.setSql(kCollegeUnits.arg(table, names.at(m_collegeColumn), names.at(m_unitColumn)));
    read.open();
    for (read.first(); !read.eof(); read.next())
        m_units[read.field(0)].insert(read.field(1));
}

void RecordImport::refuse(int line, int column, const QString &reason)
{
    const int fileColumn = m_fileColumn.value(column, -1);
    const QString title = fileColumn >= 0 ? m_titles.at(fileColumn)
                                          : QCoreApplication::translate("GridColumn", columns(m_role)[column].title);
    m_refusals.append({line, title, reason});
}

void RecordImport::checkRow(const SheetRow &row, QHash<QString, int> &numbersSeen)
{
    const int refusalsBefore = int(m_refusals.size());
    Record record;
    record.line = row.line;
    // Only columns the file has get an entry. checkValues() and update() rely on this to tell a
    // column left out, which an update does not touch, from an empty cell.
    for (auto f = m_fileColumn.constBegin(); f != m_fileColumn.constEnd(); ++f)
        record.values.insert(f.key(), row.cells.value(f.value()).trimmed());
    const QString number = record.values.value(0);
    // storedValues points into m_stored, which stays unchanged while rows are checked; null marks
    // a new record.
    const auto stored = m_stored.constFind(number);
    const QStringList *storedValues = stored == m_stored.constEnd() ? nullptr : &*stored;

    checkValues(record, storedValues == nullptr);
    if (!number.isEmpty()) {
        // The line kept is that of the first row with the number, so a third row also refers to
        // the first. A row refused for other reasons still counts as seen.
        const auto seen = numbersSeen.constFind(number);
        if (seen != numbersSeen.constEnd())
            refuse(row.line, 0, text(QT_TRANSLATE_NOOP("RecordImport", "与第 %1 行的编号重复！")).arg(*seen));
        else
            numbersSeen.insert(number, row.line);
    }
    checkCollegeAndUnit(record, storedValues);
    if (m_refusals.size() > refusalsBefore) {
        // The row's refusals in the order of the file's columns.
        std::stable_sort(m_refusals.begin() + refusalsBefore, m_refusals.end(),
                         [this](const ImportRefusal &a, const ImportRefusal &b) {
                             // A column the file lacks has the index -1 and so comes first; the
                             // stable sort keeps the refusals of one column in the order in which
                             // the checks found them.
                             return m_titles.indexOf(a.column) < m_titles.indexOf(b.column);
                         });
        ++m_refusedRows;
        return;
    }
    keep(record, storedValues);
}

// Each column's value by its field's rules; a new record needs every column
// a records window asks for.
void RecordImport::checkValues(const Record &record, bool isNew)
{
    const QVector<Column> &known = columns(m_role);
    // Without a number a row cannot be told to be new or stored, so its missing columns are not
    // listed; the empty number itself refuses it.
    const bool numbered = !record.values.value(0).isEmpty();
    for (int c = 0; c < known.size(); ++c) {
        const Field field = known[c].field;
        if (!record.values.contains(c)) {
            if (isNew && numbered && field != Field::EntryYear)
                refuse(record.line, c, text(QT_TRANSLATE_NOOP("RecordImport", "新增的记录须有这一列：%1"))
                                           .arg(recordrules::emptyText(m_role, field)));
            continue;
        }
        const QString value = record.values.value(c);
        if (value.isEmpty()) {
            if (field != Field::EntryYear)
                refuse(record.line, c, recordrules::emptyText(m_role, field));
        } else if (const auto rule = recordrules::numberRule(m_role, field)) {
            // The number rule comes first, but a value that passes it can still have too many
            // characters. The dereference below relies on textRefusal() refusing every text longer
            // than longest(field).
            if (const auto refusal = rule->refusal(value))
                refuse(record.line, c, refusal->message);
            else if (value.size() > recordrules::longest(field))
                refuse(record.line, c, *recordrules::textRefusal(m_role, field, value));
        } else if (const auto refusal = recordrules::textRefusal(m_role, field, value)) {
            refuse(record.line, c, *refusal);
        }
    }
}

// The college must exist and the unit be one of its own: each as the file
// states it, or as stored where the file leaves it out.
void RecordImport::checkCollegeAndUnit(const Record &record, const QStringList *stored)
{
    // When the file has neither column, an update keeps the stored pair, and a new record has
    // already been refused in checkValues().
    if (!record.values.contains(m_collegeColumn) && !record.values.contains(m_unitColumn))
        return;
    // If the file has only the unit, it is checked against the stored college; if only the
    // college, the stored unit must belong to it.
    const auto value = [&](int column) {
        return record.values.value(column, stored ? stored->at(column).trimmed() : QString());
    };
    const QString college = value(m_collegeColumn);
    const QString unit = value(m_unitColumn);
    if (college.isEmpty())
        return;  // refused as empty already
    const auto units = m_units.constFind(college);
    if (units == m_units.constEnd())
        refuse(record.line, m_collegeColumn, text(QT_TRANSLATE_NOOP("RecordImport", "学院“%1”不存在！")).arg(college));
    else if (!unit.isEmpty() && !units->contains(unit))
        refuse(record.line, m_unitColumn,
               (m_role == Role::Student ? text(QT_TRANSLATE_NOOP("RecordImport", "学院“%2”没有专业“%1”！"))
                                        : text(QT_TRANSLATE_NOOP("RecordImport", "学院“%2”没有办公室“%1”！")))
                   .arg(unit, college));
}

// A row that passed: an insert, an update, or nothing to do.
void RecordImport::keep(Record record, const QStringList *stored)
{
    if (!stored) {
        m_inserts << record;
        return;
    }
    bool changed = false;
    // The untrimmed stored values go into the record for the conditions of update(), while the
    // comparison uses the trimmed text, so padding alone is no change.
    for (auto v = record.values.constBegin(); v != record.values.constEnd(); ++v) {
        record.stored.insert(v.key(), stored->at(v.key()));
        changed = changed || !sameValue(v.key(), stored->at(v.key()).trimmed(), v.value());
    }
    if (changed)
        m_updates << record;
    else
        ++m_unchanged;
}

// Numbers are the same number ("020" and "20", a wage within half a fen).
bool RecordImport::sameValue(int column, const QString &stored, const QString &value) const
{
    const Field field = columns(m_role)[column].field;
    // A missing stored number is an empty text and is compared as such; converted it would be 0
    // and equal a new 0.
    if (!isNumberField(field) || stored.isEmpty())
        return stored == value;
    return std::fabs(stored.toDouble() - value.toDouble()) < 0.005;
}

QVector<ImportedPerson> RecordImport::newPeople() const
{
    QVector<ImportedPerson> people;
    people.reserve(m_inserts.size());
    for (const Record &r : m_inserts)
        people.append({r.values.value(0), r.values.value(1)});
    return people;
}

RecordImport::Outcome RecordImport::write(const Hooks &hooks) const
{
    if (!m_refusals.isEmpty())
        throw DbError(text(QT_TRANSLATE_NOOP("RecordImport", "有 %1 行未通过检查，未导入任何记录。")).arg(m_refusedRows));
    Transaction transaction(connection().database());
    int written = 0;
    // Returns false to stop. The hook is asked only after every kProgressRows rows, inserts and
    // updates counted together.
    const auto tell = [&] {
        ++written;
        return !(hooks.progress && written % kProgressRows == 0 && !hooks.progress(written));
    };
    Query statement;
    const QString inserting = insertStatement();
    for (const Record &r : m_inserts) {
        insert(statement, inserting, r, hooks);
        if (!tell())
            return Outcome::Cancelled;
    }
    for (const Record &r : m_updates) {
        update(statement, r);
        if (!tell())
            return Outcome::Cancelled;
    }
    if (hooks.progress && !hooks.progress(written))
        return Outcome::Cancelled;
    // Runs while the transaction is still open: an exception from the hook prevents the commit.
    if (hooks.beforeCommit)
        hooks.beforeCommit();
    transaction.commit();
    return Outcome::Written;
}

QString RecordImport::insertStatement() const
{
    const QVector<Column> &known = columns(m_role);
    QStringList names, placeholders;
    // Every column is listed, even one the file lacks. Only the entry year can be missing here,
    // and it is stored as an empty text.
    for (int c = 0; c < known.size(); ++c) {
        names << QLatin1String(known[c].name);
        placeholders << QStringLiteral(":value%1").arg(c);
    }
    names << QLatin1String(roleTable(m_role).password);
    placeholders << QStringLiteral(":password");
    return kInsertRecord.arg(QLatin1String(roleTable(m_role).table), names.join(QStringLiteral(", ")),
                             placeholders.join(QStringLiteral(", ")));
}

void RecordImport::insert(Query &statement, const QString &sql, const Record &record, const Hooks &hooks) const
{
    const QVector<Column> &known = columns(m_role);
    statement.setSql(sql);
    for (int c = 0; c < known.size(); ++c)
        bindValue(statement, placeholderOf(c), known[c].field, record.values.value(c));
    const QString number = record.values.value(0);
    statement.bind(QStringLiteral("password"), storedText(hooks.passwordHashOf ? hooks.passwordHashOf(number) : QString()));
    statement.execute();
    if (hooks.afterInsert)
        hooks.afterInsert({number, record.values.value(1)});
}

void RecordImport::update(Query &statement, const Record &record) const
{
    const QVector<Column> &known = columns(m_role);
    QStringList assignments;
    QString conditions;
    // Column 0 is not assigned, as the row was found by it. keep() queues a record only if another
    // column differs, so there is at least one assignment.
    for (int c = 1; c < known.size(); ++c) {
        if (!record.values.contains(c))
            continue;
        const QString name = QLatin1String(known[c].name);
        assignments << QStringLiteral("%1 = :value%2").arg(name).arg(c);
        conditions += storedCondition(name, known[c].field, c);
    }
    statement.setSql(kUpdateRecord.arg(QLatin1String(roleTable(m_role).table), assignments.join(QStringLiteral(", ")),
                                       QLatin1String(known[0].name), conditions));
    // The key is bound as stored, padding included, so that the row is also found where the
    // database counts trailing blanks.
    statement.bind(QStringLiteral("number"), record.stored.value(0));
    for (int c = 1; c < known.size(); ++c) {
        if (!record.values.contains(c))
            continue;
        bindValue(statement, placeholderOf(c), known[c].field, record.values.value(c));
        const QString stored = record.stored.value(c);
        // A missing number was read as an empty text, which would not convert; -1 stands for it,
        // as COALESCE does in storedCondition().
        bindValue(statement, QStringLiteral("stored%1").arg(c), known[c].field,
                  stored.isEmpty() && isNumberField(known[c].field) ? QStringLiteral("-1") : stored);
    }
    // Any other count means that a checked value has changed or the row is gone. The exception
    // leaves write() before commit() is reached.
    if (statement.execute() != 1)
        throw DbError(text(QT_TRANSLATE_NOOP("RecordImport", "第 %1 行的记录在检查之后已被修改或删除，未导入任何记录，请重新导入。"))
                          .arg(record.line));
}

}  // namespace varnelo
