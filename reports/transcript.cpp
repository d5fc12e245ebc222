/*
 * Builds a student's transcript as one HTML string from three queries: the student, the courses
 * and the totals. The totals are first indexed by term, as row positions, with the overall row
 * kept apart. The course rows are then walked once, and each change of term closes the running
 * table with its totals and starts a new one. This relies on the course statement ordering its
 * rows by year and semester; otherwise a term would be split over several tables.
 */
#include "reports/transcript.h"

#include "reports/htmltext.h"
#include "reports/statements.h"
#include "widgets/printdocument.h"

#include <QHash>
#include <QTextDocument>
#include <QCoreApplication>

namespace varnelo {

using reports::esc;
using reports::shortNumber;
using reports::spacedLine;
using reports::tableRow;

namespace {

// Joins year and semester, so that 2023 and 1 give "2023(1)". Course rows and totals rows carry
// the same two columns and so meet under one key. The parentheses keep the key from ever being
// empty, which leaves an empty string free to mean that no term has begun.
QString termKey(const Query &query)
{
    return query.field(QStringLiteral("Cyear")) + QLatin1Char('(') + query.field(QStringLiteral("Csemester"))
           + QLatin1Char(')');
}

// Reads the row the totals cursor stands on, so the caller has to position it first. Scores of 85
// with 4 credits and 70 with 2 give (340 + 140) / 6, printed as "80.00", and 6 credits earned.
// Without a scored course the statement yields no average, and a dash is printed.
QString totalsText(const Query &totals, const QString &scope)
{
    const QString average = totals.field(QStringLiteral("weighted"));
    return QCoreApplication::translate("Transcript", "%1获得学分：%2　　学分加权平均分：%3")
        .arg(scope, shortNumber(totals.field(QStringLiteral("earned"))),
             average.isEmpty() ? QCoreApplication::translate("Transcript", "—") : QString::number(average.toDouble(), 'f', 2));
}

// A score column: the score of the record, 未录入 while the record has
// none, empty without such a record (the flag column says whether there is one).
QString scoreText(const Query &courses, const QString &hasRecord, const QString &score)
{
    if (courses.field(hasRecord) != QStringLiteral("1"))
        return {};
    const QString stored = courses.field(score);
    return stored.isEmpty() ? QCoreApplication::translate("Transcript", "未录入") : shortNumber(stored);
}

}  // namespace

std::unique_ptr<QTextDocument> transcriptDocument(const QString &studentNumber)
{
    Query student;
    student.allowStandby();
    student.setSql(reports::kTranscriptStudent);
    reports::bindStudent(student, studentNumber);
    student.open();

    Query courses;
    courses.allowStandby();
    courses.setSql(reports::kTranscriptCourses);
    reports::bindNormalFlag(courses);
    reports::bindMakeUpFlag(courses);
    reports::bindStudent(courses, studentNumber);
    courses.open();

    Query totals;
    totals.allowStandby();
    totals.setSql(reports::kTranscriptTotals);
    reports::bindNormalFlag(totals);
    reports::bindMakeUpFlag(totals);
    reports::bindStudent(totals, studentNumber);
    totals.open();
    // Holds positions, not values: the rows are visited again while the page is built, so the
    // totals query has to stay open until the overall line is written.
    QHash<QString, int> termTotals;
    int overall = -1;
    for (totals.first(); !totals.eof(); totals.next()) {
        // The overall row is known by its empty year and not by its place, since a UNION ALL
        // without ORDER BY promises no order.
        if (totals.field(QStringLiteral("Cyear")).isEmpty())
            overall = totals.position();
        else
            termTotals.insert(termKey(totals), totals.position());
    }

    QString html = QCoreApplication::translate("Transcript", "<html><body><h2 align=\"center\">学生成绩单</h2>");
    html += QStringLiteral("<table width=\"100%\" cellpadding=\"2\">")
            + tableRow({QCoreApplication::translate("Transcript", "学号：%1").arg(student.field(QStringLiteral("Sno"))),
                        QCoreApplication::translate("Transcript", "姓名：%1").arg(student.field(QStringLiteral("Sname")))})
            + tableRow({QCoreApplication::translate("Transcript", "学院：%1").arg(student.field(QStringLiteral("Scollege"))),
                        QCoreApplication::translate("Transcript", "专业：%1").arg(student.field(QStringLiteral("Sspeciality")))})
            + tableRow({QCoreApplication::translate("Transcript", "入学年份：%1").arg(student.field(QStringLiteral("Syear"))),
                        QCoreApplication::translate("Transcript", "班级：%1").arg(student.field(QStringLiteral("Sclass")))})
            + QStringLiteral("</table>");

    QString currentTerm;
    // Ends the table of the current term and adds that term's totals below it. It has to run
    // before currentTerm moves on, because it looks up the totals by that key. Before the first
    // term there is no table to end, and it does nothing.
    const auto closeTerm = [&] {
        if (currentTerm.isEmpty())
            return;
        html += QStringLiteral("</table>");
        if (termTotals.contains(currentTerm)) {
            totals.setPosition(termTotals.value(currentTerm));
            html += spacedLine(QStringLiteral("p"), totalsText(totals, QCoreApplication::translate("Transcript", "本学期")));
        }
    };
    for (courses.first(); !courses.eof(); courses.next()) {
        const QString term = termKey(courses);
        if (term != currentTerm) {
            closeTerm();
            currentTerm = term;
            // These values go straight into markup and are escaped here, while tableRow escapes
            // its own cells. Passing both to a single arg call also keeps a "%2" inside the first
            // value from being taken as a placeholder.
            html += QCoreApplication::translate("Transcript", "<h3>%1 学年第 %2 学期</h3>")
                        .arg(esc(courses.field(QStringLiteral("Cyear"))), esc(courses.field(QStringLiteral("Csemester"))));
            html += QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
                                   "style=\"border-collapse:collapse\"><thead>")
                    + tableRow({QCoreApplication::translate("Transcript", "课程名称"),
                                QCoreApplication::translate("Transcript", "课程性质"),
                                QCoreApplication::translate("Transcript", "学分"),
                                QCoreApplication::translate("Transcript", "成绩"),
                                QCoreApplication::translate("Transcript", "补考成绩")},
                               true)
                    + QStringLiteral("</thead>");
        }
        // Both scores are shown, though the totals count only the final one: 52 with a make-up
        // score of 66 prints both and earns the credits on the 66.
        html += tableRow({courses.field(QStringLiteral("Cname")), courses.field(QStringLiteral("Ctype")),
                          shortNumber(courses.field(QStringLiteral("Ccredit"))),
                          scoreText(courses, QStringLiteral("hasNormal"), QStringLiteral("score")),
                          scoreText(courses, QStringLiteral("hasMakeUp"), QStringLiteral("makeUpScore"))});
    }
    // The loop closes a term only when the next one begins, so the last term is closed here.
    closeTerm();
    // Tested before the overall row, because that aggregate has no GROUP BY and returns a row even
    // for a student without records.
    if (currentTerm.isEmpty())
        html += QCoreApplication::translate("Transcript", "<p>没有成绩记录。</p>");
    else if (overall >= 0) {
        totals.setPosition(overall);
        html += spacedLine(QStringLiteral("h3"), totalsText(totals, QCoreApplication::translate("Transcript", "总计：")));
    }
    html += QCoreApplication::translate("Transcript",
                                        "<p style=\"font-size:9pt\">获得学分：最终成绩（有补考成绩时为补考成绩）60 分及以上的课程学分；"
                                        "学分加权平均分按最终成绩计。</p></body></html>");

    return printableDocument(html);
}

}  // namespace varnelo
