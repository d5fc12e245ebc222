/*
 * Checks a sheet of grades against the listed roster and writes the accepted changes. The
 * constructor does all the checking: it finds the columns, indexes the roster by student and sorts
 * each row into refused, unchanged or changed. write() then stores the changes in one transaction,
 * and only when no row was refused, so a file is imported whole or not at all.
 */
#include "grades/rosterimport.h"

#include "data/connection.h"
#include "data/dberror.h"
#include "data/transaction.h"
#include "grades/scorerule.h"
#include "grades/statements.h"

#include <QCoreApplication>
#include <QHash>
#include <algorithm>
#include <cmath>

namespace varnelo::grades {

namespace {

QString text(const char *source)
{
    return QCoreApplication::translate("RosterImport", source);
}

// The roster's columns (its grid's aliases), the ones read first.
const char *const kNumberTitle = QT_TRANSLATE_NOOP("GridColumn", "学号");
const char *const kScoreTitle = QT_TRANSLATE_NOOP("GridColumn", "成绩");
const char *const kMarkTitle = QT_TRANSLATE_NOOP("GridColumn", "备注");
const char *const kCourseTitle = QT_TRANSLATE_NOOP("GridColumn", "课程名称");
// Known roster columns that the import does not use; listed so that findColumns does not report
// them as ignored.
const char *const kOtherTitles[] = {QT_TRANSLATE_NOOP("GridColumn", "姓名"), QT_TRANSLATE_NOOP("GridColumn", "学院"),
                                    QT_TRANSLATE_NOOP("GridColumn", "专业"), QT_TRANSLATE_NOOP("GridColumn", "年级"),
                                    QT_TRANSLATE_NOOP("GridColumn", "班级")};

bool isTitle(const QString &title, const char *alias)
{
    // Without a loaded translation translate() returns the source text, so the Chinese title is
    // then the one matched.
    return title == QLatin1String(alias) || title == QCoreApplication::translate("GridColumn", alias);
}

QString makeUpMark()
{
    return QStringLiteral("补考");  // what the roster's 备注 shows (data, as the statement writes it)
}

}  // namespace

RosterImport::RosterImport(const Sheet &sheet, const QVector<ListedGrade> &roster, const QString &listedCourse)
    : m_titles(sheet.titles)
{
    findColumns(sheet.titles);
    // Filled before the rows are checked, since matchingRow looks students up here. A student with
    // a normal and a make-up record has two indexes.
    for (int r = 0; r < roster.size(); ++r)
        m_rowsOfStudent[roster[r].student].append(r);
    QHash<int, int> seen;  // a roster row -> the file's line that matched it
    for (const SheetRow &row : sheet.rows)
        checkRow(row, roster, listedCourse, seen);
}

void RosterImport::findColumns(const QStringList &titles)
{
    const auto take = [&](int &column, int f) {
        // A column already set means the title occurs twice: with 学号 in columns 0 and 3, the
        // import is refused at column 3.
        if (column >= 0)
            throw DbError(text(QT_TRANSLATE_NOOP("RosterImport", "文件中有两列“%1”，无法导入。")).arg(titles.at(f)));
        column = f;
    };
    for (int f = 0; f < titles.size(); ++f) {
        const QString &title = titles.at(f);
        if (title.isEmpty())
            continue;
        if (isTitle(title, kNumberTitle))
            take(m_numberColumn, f);
        else if (isTitle(title, kScoreTitle))
            take(m_scoreColumn, f);
        else if (isTitle(title, kMarkTitle))
            take(m_markColumn, f);
        else if (isTitle(title, kCourseTitle))
            take(m_courseColumn, f);
        else if (std::none_of(std::begin(kOtherTitles), std::end(kOtherTitles),
                              [&](const char *other) { return isTitle(title, other); }))
            m_ignoredTitles << title;
    }
    // Only the student number and the score are required; the other columns stay negative when
    // absent, and the row checks test for that.
    for (const auto &[column, title] : {std::pair{m_numberColumn, kNumberTitle}, std::pair{m_scoreColumn, kScoreTitle}})
        if (column < 0)
            throw DbError(text(QT_TRANSLATE_NOOP("RosterImport", "文件中没有“%1”列，无法导入成绩。"))
                              .arg(QCoreApplication::translate("GridColumn", title)));
}

void RosterImport::refuse(int line, int fileColumn, const QString &reason)
{
    m_refusals.append({line, m_titles.value(fileColumn), reason});
}

// A row goes through the checks even after one has failed, so that its problems are reported
// together.
void RosterImport::checkRow(const SheetRow &row, const QVector<ListedGrade> &roster, const QString &listedCourse,
                            QHash<int, int> &seen)
{
    // Comparing this count at the end tells whether the row was refused; a row with three refusals
    // still adds one to m_refusedRows.
    const int before = int(m_refusals.size());
    // An absent column and a row shorter than the titles both read as empty.
    const auto cell = [&](int column) { return column < 0 ? QString() : row.cells.value(column).trimmed(); };
    const QString student = cell(m_numberColumn);
    const QString score = cell(m_scoreColumn);
    const QString mark = cell(m_markColumn);

    if (m_courseColumn >= 0 && !cell(m_courseColumn).isEmpty() && cell(m_courseColumn) != listedCourse)
        refuse(row.line, m_courseColumn,
               text(QT_TRANSLATE_NOOP("RosterImport", "课程“%1”不是列出的课程“%2”！")).arg(cell(m_courseColumn), listedCourse));
    // An empty score is no error: the row counts as unchanged below, and no grade is erased.
    if (!score.isEmpty())
        if (const auto refusal = scoreRule().refusal(score))
            refuse(row.line, m_scoreColumn, refusal->message);
    if (!mark.isEmpty() && mark != makeUpMark())
        refuse(row.line, m_markColumn, text(QT_TRANSLATE_NOOP("RosterImport", "备注只能是“补考”或空白！")));

    const int match = matchingRow(row.line, student, mark, roster);
    if (match >= 0) {
        const auto first = seen.constFind(match);
        if (first != seen.constEnd())
            refuse(row.line, m_numberColumn,
                   text(QT_TRANSLATE_NOOP("RosterImport", "与第 %1 行是同一条成绩记录！")).arg(*first));
        else
            seen.insert(match, row.line);
    }
    if (m_refusals.size() > before) {
        ++m_refusedRows;
        return;
    }
    // match is a valid index here: matchingRow adds a refusal whenever it returns -1, and the test
    // above has returned for those rows.
    const ListedGrade &listed = roster[match];
    // Compared as numbers, so "85.50" listed and "85.5" in the file are the same. The empty test
    // comes first because an empty text converts to 0, and a new score of 0 would pass for
    // unchanged.
    if (score.isEmpty() || (!listed.score.isEmpty() && std::fabs(listed.score.toDouble() - score.toDouble()) < 1e-9))
        ++m_unchanged;
    else
        m_changes.append({row.line, listed, score});
}

// The roster's row of the student's record that the 备注 names (the only one
// when the file has no 备注); -1, the row refused, when there is none.
int RosterImport::matchingRow(int line, const QString &student, const QString &mark,
                              const QVector<ListedGrade> &roster)
{
    if (student.isEmpty()) {
        refuse(line, m_numberColumn, text(QT_TRANSLATE_NOOP("RosterImport", "学号不能为空！")));
        return -1;
    }
    const auto rows = m_rowsOfStudent.constFind(student);
    if (rows == m_rowsOfStudent.constEnd()) {
        refuse(line, m_numberColumn, text(QT_TRANSLATE_NOOP("RosterImport", "学号 %1 不在列出的学生名单中！")).arg(student));
        return -1;
    }
    // Without the 备注 column a single record is unambiguous; with two, guessing could write the
    // grade to the wrong one.
    if (m_markColumn < 0) {
        if (rows->size() == 1)
            return rows->constFirst();
        refuse(line, m_numberColumn,
               text(QT_TRANSLATE_NOOP("RosterImport", "该学生有正常考试和补考两条记录，请用“备注”列注明是否补考！")));
        return -1;
    }
    // When the column exists, a blank cell means the normal exam, even if the student has only a
    // make-up record; that row is refused.
    const QString wanted = mark == makeUpMark() ? kMakeUpRecord : kNormalRecord;
    for (int r : *rows)
        if (roster[r].passed == wanted)
            return r;
    refuse(line, m_markColumn,
           mark == makeUpMark() ? text(QT_TRANSLATE_NOOP("RosterImport", "该学生没有补考记录！"))
                                : text(QT_TRANSLATE_NOOP("RosterImport", "该学生没有正常考试记录！")));
    return -1;
}

RosterImport::Outcome RosterImport::write(const Term &term, const QString &teacher, const SessionWriter &writer,
                                          const std::function<bool(int written)> &progress) const
{
    if (!m_refusals.isEmpty())
        throw DbError(text(QT_TRANSLATE_NOOP("RosterImport", "有 %1 行未通过检查，未导入任何成绩。")).arg(m_refusedRows));
    connection().setWriter(writer);  // before the transaction, which a rollback would make the session forget
    // Leaving by an exception or by returning Cancelled destroys this object uncommitted, which
    // rolls back all grades written so far.
    Transaction transaction(connection().database());
    int written = 0;
    for (const GradeChange &change : m_changes) {
        const ListedGrade &row = change.row;
        // row.passed appears twice: first as the flag the row was listed with, then as the flag to
        // write, so the import leaves it as it is.
        const GradeWrite grade{row.student, row.courseNumber, term, row.passed, teacher, row.passed, change.score};
        if (!writeGradeInTransaction(grade))
            throw DbError(text(QT_TRANSLATE_NOOP(
                                   "RosterImport", "学号 %1 的成绩记录在列出之后已被修改，未导入任何成绩，请重新查询后再导入。"))
                              .arg(row.student));
        ++written;
        // With 250 changes progress is told 100 and 200 here and 250 after the loop.
        if (progress && written % 100 == 0 && !progress(written))
            return Outcome::Cancelled;
    }
    // The last chance to cancel, as nothing is committed yet; with no changes it is told 0.
    if (progress && !progress(written))
        return Outcome::Cancelled;
    transaction.commit();
    return Outcome::Written;
}

}  // namespace varnelo::grades
