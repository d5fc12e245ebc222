#pragma once
// The import of a class's grades into the roster on screen (the roster's
// 从 Excel/CSV 导入成绩…): a file with the roster's own columns, as its
// export writes them, of which 学号 and 成绩 are read, and 备注 (补考 on a
// make-up or retake record) where a student has both records; 课程名称, when
// the file has it, must be the listed course. The other roster columns are
// known and not read; any other title is told as not imported.
//
// Each row is matched by the student number among the rows listed (the
// teacher's course, class and term): a student not on the roster, a score
// that is no number from 0 to 100, a row twice, or a student with two records
// and no 备注 to choose one, refuse the row. An empty score leaves the row as
// it is. write() writes every changed score through the roster's grade write
// (grades/gradewriter; the database adds each history row) as the writer
// given, in one transaction, or
// nothing when a row was refused, when a listed row changed since, on a
// failure or a cancel.
#include "data/sheet.h"
#include "data/term.h"
#include "grades/gradewriter.h"

#include <QHash>
#include <QStringList>
#include <QVector>
#include <functional>

namespace varnelo::grades {

// A row of the roster as listed.
struct ListedGrade {
    QString student, name, courseNumber, passed, score;
};

// A score the import changes.
struct GradeChange {
    int line = 0;
    ListedGrade row;
    QString score;  // the new score, as the file has it
};

class RosterImport {
public:
    // Throws DbError when the file has no 学号 or 成绩 column, or one twice.
    RosterImport(const Sheet &sheet, const QVector<ListedGrade> &roster, const QString &listedCourse);

    const QVector<GradeChange> &changes() const { return m_changes; }
    int unchangedCount() const { return m_unchanged; }
    int refusedCount() const { return m_refusedRows; }
    const QVector<ImportRefusal> &refusals() const { return m_refusals; }
    const QStringList &ignoredTitles() const { return m_ignoredTitles; }

    enum class Outcome { Written, Cancelled };
    // The changes of the teacher's rows in the listed term, in one
    // transaction. progress is told the grades written; false cancels.
    // Throws DbError (nothing written).
    Outcome write(const Term &term, const QString &teacher, const SessionWriter &writer,
                  const std::function<bool(int written)> &progress = {}) const;

private:
    void findColumns(const QStringList &titles);
    void checkRow(const SheetRow &row, const QVector<ListedGrade> &roster, const QString &listedCourse,
                  QHash<int, int> &seen);
    int matchingRow(int line, const QString &student, const QString &mark, const QVector<ListedGrade> &roster);
    void refuse(int line, int fileColumn, const QString &reason);

    QStringList m_titles;
    int m_numberColumn = -1, m_scoreColumn = -1, m_markColumn = -1, m_courseColumn = -1;
    QHash<QString, QVector<int>> m_rowsOfStudent;  // student -> rows of the roster
    QVector<GradeChange> m_changes;
    int m_unchanged = 0;
    int m_refusedRows = 0;
    QVector<ImportRefusal> m_refusals;
    QStringList m_ignoredTitles;
};

}  // namespace varnelo::grades
