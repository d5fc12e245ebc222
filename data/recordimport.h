#pragma once
// The import of students or teachers from a sheet (data/sheet): the columns
// are found by their titles, the titles the records grids show and the
// export writes (学号 姓名 性别 学院 专业 年份 班级 年龄; 工号 姓名 性别 年龄
// 学院 办公室 称谓 工资), in any order and in the interface's language; other
// titles are ignored and told. The account number's column must be there.
//
// Each row is checked by the rules of the records windows
// (data/recordrules): the number, the numbers with their ranges, the sex,
// the year of entry, the title, the lengths, control characters, and a
// college that exists with a speciality (office) that exists under it, as
// the windows' lists offer them (the distinct values the table holds). A
// number the table holds is an update of the columns the file has; a new
// number is an insert, which needs every column a records window asks for
// but the password. A number twice in the file refuses the later row. Every
// refusal is kept: its line, its column and the reason, in the windows'
// words.
//
// write() writes nothing unless every row passed, and then every new and
// changed record in one transaction on the shared connection: a failure, a
// cancel or the end of the program before the commit leaves the database as
// it was. An update is written only while the record still holds what the
// check read (another desk's change meanwhile fails the import). Passwords
// are never read from a file: a new record's password is the hash the caller
// gives, "" (no password anyone can type) by default.
#include "data/recordrules.h"
#include "data/roles.h"
#include "data/sheet.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace varnelo {

class Query;

// A person the import adds.
struct ImportedPerson {
    QString number;
    QString name;
};

class RecordImport {
public:
    // Reads what the database holds and checks every row. Throws DbError when
    // the file cannot be imported at all (no number column, a title twice) or
    // a statement fails.
    RecordImport(Role role, const Sheet &sheet);

    Role role() const { return m_role; }
    int newCount() const { return int(m_inserts.size()); }
    int changedCount() const { return int(m_updates.size()); }
    int unchangedCount() const { return m_unchanged; }
    int refusedCount() const { return m_refusedRows; }
    const QVector<ImportRefusal> &refusals() const { return m_refusals; }
    // Titles of columns the import does not read, as the file has them.
    const QStringList &ignoredTitles() const { return m_ignoredTitles; }
    // The people added, in the order of the file.
    QVector<ImportedPerson> newPeople() const;
    // The rows write() writes: the new and the changed records.
    int rowsToWrite() const { return newCount() + changedCount(); }

    struct Hooks {
        // The password hash stored for a new person ("": none).
        std::function<QString(const QString &number)> passwordHashOf;
        // Runs in the transaction after each new person's record (their
        // database role, with personal accounts). Throws DbError.
        std::function<void(const ImportedPerson &person)> afterInsert;
        // Told the rows written so far now and then; false cancels.
        std::function<bool(int written)> progress;
        // Runs in the transaction once every row is written, before the
        // commit; a DbError it throws leaves the database as it was.
        std::function<void()> beforeCommit;
    };
    enum class Outcome { Written, Cancelled };
    // Throws DbError (nothing written) when rows were refused, a statement
    // fails or a record changed since the check.
    Outcome write(const Hooks &hooks = {}) const;

    // How often write() tells its progress.
    static constexpr int kProgressRows = 500;

private:
    struct Column;
    struct Record {
        int line = 0;
        QHash<int, QString> values;  // by the index of its column in columns()
        QHash<int, QString> stored;  // an update: what the database held
    };

    static const QVector<Column> &columns(Role role);
    void findColumns(const QStringList &titles);
    void readDatabase();
    void checkRow(const SheetRow &row, QHash<QString, int> &numbersSeen);
    void checkValues(const Record &record, bool isNew);
    void checkCollegeAndUnit(const Record &record, const QStringList *stored);
    void keep(Record record, const QStringList *stored);
    void refuse(int line, int column, const QString &reason);
    bool sameValue(int column, const QString &stored, const QString &value) const;
    QString insertStatement() const;
    void insert(Query &statement, const QString &sql, const Record &record, const Hooks &hooks) const;
    void update(Query &statement, const Record &record) const;

    Role m_role;
    QHash<int, int> m_fileColumn;  // column index -> the file's column
    QStringList m_titles;          // the file's titles
    QStringList m_ignoredTitles;
    QHash<QString, QStringList> m_stored;   // number -> the stored values, by column index
    QHash<QString, QSet<QString>> m_units;  // college -> its specialities or offices
    int m_collegeColumn = 0, m_unitColumn = 0;  // their indexes in columns()
    QVector<Record> m_inserts;
    QVector<Record> m_updates;
    int m_unchanged = 0;
    int m_refusedRows = 0;
    QVector<ImportRefusal> m_refusals;
};

}  // namespace varnelo
