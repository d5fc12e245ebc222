/*
 * Builds the benchmark's three imports, each as a preparation that gets an input file ready and a
 * run that reads the file as a sheet and writes its records. The student imports keep one file per
 * format, pass its path in ctx.note and leave an undo in the context, which finish() calls so that
 * the next run finds the students new again. The grade import writes its file anew in each
 * preparation from the scores the database then holds, so that there are changes to write every
 * time.
 */
#include "bench/importoperations.h"

#include "data/query.h"
#include "data/recordimport.h"
#include "data/sheet.h"
#include "data/tableexport.h"
#include "data/term.h"
#include "grades/rosterimport.h"

#include <QDir>
#include <QSysInfo>
#include <QTemporaryDir>
#include <memory>

namespace varnelo::bench {

namespace {

constexpr int kNewStudents = 60000;
constexpr int kRosterGrades = 1000;
// The numbers the imported students get: none of a generated college's.
const QString kImportedPrefix = QStringLiteral("2099");

const QString kCollegesAndSpecialities =
    QStringLiteral("SELECT DISTINCT Scollege, Sspeciality FROM VOQ_Students ORDER BY Scollege, Sspeciality");
const QString kRemoveImported = QStringLiteral("DELETE FROM VOQ_Students WHERE Sno LIKE :prefix");
// The largest course a teacher teaches in a term: the teacher, the course and the term.
const QString kLargestCourse = QStringLiteral(R"(SELECT Tno, Cno, Cyear, Csemester, COUNT(*) AS enrolled
FROM VOQ_Reports WHERE Tno IS NOT NULL
GROUP BY Tno, Cno, Cyear, Csemester ORDER BY COUNT(*) DESC, Tno, Cno LIMIT 1)");
// Its rows as the roster lists them.
const QString kRosterRows = QStringLiteral(R"(SELECT VOQ_Reports.Sno, Sname, VOQ_Reports.Cno, Spassed, Sscore, Cname
FROM VOQ_Reports, VOQ_Students, VOQ_Courses
WHERE VOQ_Reports.Sno = VOQ_Students.Sno AND VOQ_Reports.Cno = VOQ_Courses.Cno
  AND Tno = :teacher AND VOQ_Reports.Cno = :course AND Cyear = :year AND Csemester = :semester
ORDER BY VOQ_Reports.Sno, Spassed)");

// Hands all its rows over in one batch: the first nextRows() moves them out and leaves an empty
// list, which is what a second call returns. A source therefore serves one export, and
// expectedRows() gives the full count only until the rows are taken.
class FixedRows : public RowSource {
public:
    explicit FixedRows(QVector<QStringList> rows) : m_rows(std::move(rows)) {}
    int expectedRows() const override { return int(m_rows.size()); }
    QVector<QStringList> nextRows() override { return std::exchange(m_rows, {}); }

private:
    QVector<QStringList> m_rows;
};

QTemporaryDir &filesFolder()
{
    // Made on the first call and kept until the program ends, when QTemporaryDir removes it with
    // its files; that is what lets later runs find the files of earlier ones.
    static QTemporaryDir folder;
    return folder;
}

// The file of 60,000 new students of the college's own colleges and
// specialities, made once per format.
QString newStudentsFile(ExportFormat format)
{
    const QString path = filesFolder().filePath(format == ExportFormat::Csv ? QStringLiteral("students.csv")
                                                                             : QStringLiteral("students.xlsx"));
    // A later run takes the file as it is and asks the database nothing. It holds the same student
    // numbers as before, which are new only because removeImportedStudents() has deleted them.
    if (QFileInfo::exists(path))
        return path;
    Query units;
    units.setSql(kCollegesAndSpecialities);
    units.open();
    QVector<QStringList> rows;
    rows.reserve(kNewStudents);
    // The row count is tested before the body, so a college without students gives no rows and i %
    // rowCount() never divides by zero.
    for (int i = 0; i < kNewStudents && units.rowCount() > 0; ++i) {
        units.setPosition(i % units.rowCount());
        // For i = 42: number 2099000042, an even i and so 女, class 42 % 15 + 1 = 13, age 18 + 42 %
        // 5 = 20. The values must keep the order of the column titles below.
        rows.append({kImportedPrefix + QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("新生%1").arg(i),
                     i % 2 ? QStringLiteral("男") : QStringLiteral("女"), units.field(0), units.field(1),
                     QStringLiteral("2020"), QString::number(i % 15 + 1), QString::number(18 + i % 5)});
    }
    QVector<ExportColumn> columns;
    for (const char *title : {"学号", "姓名", "性别", "学院", "专业", "年份", "班级", "年龄"})
        columns.append({QString::fromUtf8(title), qstrcmp(title, "年龄") == 0, QString()});
    FixedRows source(std::move(rows));
    if (exportTable(path, format, columns, source).status != ExportOutcome::Written)
        return {};
    return path;
}

void removeImportedStudents()
{
    Query remove;
    remove.setSql(kRemoveImported);
    remove.bind(QStringLiteral("prefix"), kImportedPrefix + QLatin1Char('%'));
    remove.execute();
}

Operation studentsImport(const QString &name, ExportFormat format)
{
    return {name,
            [format](Context &ctx) {
                // The note carries the path from here to the run, which replaces it with the count
                // only after the sheet has been read.
                ctx.note = newStudentsFile(format);
                return !ctx.note.isEmpty();
            },
            [](Context &ctx) {
                const RecordImport import(Role::Student, readSheet(ctx.note));
                import.write();
                ctx.note = QStringLiteral("%1 new").arg(import.newCount());
                ctx.undo = removeImportedStudents;
            },
            false};
}

// The roster of the largest course a teacher has, its first 1,000 rows,
// each with a score other than the one it holds.
struct RosterRun {
    QString teacher;
    Term term;
    // The course's name, not its number: it is filled from Cname, the sixth field of the roster
    // rows.
    QString course;
    QVector<grades::ListedGrade> listed;
    QString file;
};

// Null when no enrolment has a teacher or when the file cannot be written; the operation's
// preparation then returns false.
std::shared_ptr<RosterRun> prepareRoster()
{
    Query statement;
    statement.setSql(kLargestCourse);
    statement.open();
    if (statement.rowCount() == 0)
        return nullptr;
    auto run = std::make_shared<RosterRun>();
    run->teacher = statement.field(QStringLiteral("Tno"));
    const QString &teacher = run->teacher;
    run->term = Term{statement.field(QStringLiteral("Cyear")), statement.field(QStringLiteral("Csemester"))};
    const QString courseNumber = statement.field(QStringLiteral("Cno"));
    statement.setSql(kRosterRows);
    statement.bind(QStringLiteral("teacher"), teacher);
    statement.bind(QStringLiteral("course"), courseNumber);
    statement.bind(QStringLiteral("year"), run->term.year);
    statement.bindInt(QStringLiteral("semester"), run->term.semester);
    statement.open();
    QVector<QStringList> rows;
    for (statement.first(); !statement.eof() && run->listed.size() < kRosterGrades; statement.next()) {
        const grades::ListedGrade grade{statement.field(0), statement.field(1), statement.field(2), statement.field(3),
                                        statement.field(4)};
        run->course = statement.field(5);
        run->listed.append(grade);
        // A held 90 becomes 91 and anything else, an empty score too, becomes 90: a row at 75 goes
        // to 90 in the first run, 91 in the second and 90 in the third.
        const QString score = grade.score == QLatin1String("90") ? QStringLiteral("91") : QStringLiteral("90");
        rows.append({grade.student, score, grade.passed == QLatin1String("0") ? QStringLiteral("补考") : QString()});
    }
    run->file = filesFolder().filePath(QStringLiteral("grades.csv"));
    FixedRows source(std::move(rows));
    const QVector<ExportColumn> columns{{QStringLiteral("学号"), false, QString()},
                                        {QStringLiteral("成绩"), true, QString()},
                                        {QStringLiteral("备注"), false, QString()}};
    if (exportTable(run->file, ExportFormat::Csv, columns, source).status != ExportOutcome::Written)
        return nullptr;
    return run;
}

}  // namespace

QList<Operation> importOperations()
{
    QList<Operation> ops;
    ops << studentsImport(QStringLiteral("import: 60,000 new students (CSV)"), ExportFormat::Csv);
    ops << studentsImport(QStringLiteral("import: 60,000 new students (xlsx)"), ExportFormat::Excel);
    // The outer pointer is a slot both lambdas share: each preparation puts a new roster in it and
    // the run reads the one put there last. Capturing the inner pointer by value would leave the
    // run with a copy that is still null.
    auto roster = std::make_shared<std::shared_ptr<RosterRun>>();
    ops << Operation{QStringLiteral("import: a roster's 1,000 grades"),
                     [roster](Context &) {
                         *roster = prepareRoster();
                         return *roster != nullptr;
                     },
                     [roster](Context &ctx) {
                         const RosterRun &run = **roster;
                         const grades::RosterImport import(readSheet(run.file), run.listed, run.course);
                         import.write(run.term, run.teacher,
                                      SessionWriter{QStringLiteral("Teacher"), run.teacher, QSysInfo::machineHostName()});
                         ctx.note = QStringLiteral("%1 grades").arg(import.changes().size());
                     },
                     false};
    return ops;
}

}  // namespace varnelo::bench
