#include "reports/gradesheet.h"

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

// The columns that tell one sheet from another.
const QStringList kSheetKey = {QStringLiteral("Cno"), QStringLiteral("Scollege"), QStringLiteral("Sspeciality"),
                               QStringLiteral("Syear"), QStringLiteral("Sclass")};

// Both queries must return all five key columns. The separator is a control character, so "ab" +
// "c" and "a" + "bc" give different keys. Five parts always bring four separators, so a key is
// never empty, and an empty string can stand for "no sheet yet".
QString sheetKey(const Query &query)
{
    QStringList parts;
    for (const QString &column : kSheetKey)
        parts << query.text(column);
    return parts.join(QChar(0x1f));
}

// The statement of the choice with its conditions, bound.
void prepare(Query &query, const QString &base, const QString &ending, const GradeSheetChoice &choice)
{
    // The base statements end inside their WHERE clause, so the optional AND conditions come next
    // and the GROUP BY or ORDER BY ending must stay last.
    query.setSql(base + (choice.course.isEmpty() ? QString() : reports::kSheetOfCourse)
                 + (choice.speciality.isEmpty() ? QString() : reports::kSheetOfClass) + ending);
    query.bind(QStringLiteral("teacher"), choice.teacher);
    query.bind(QStringLiteral("year"), choice.term.year);
    query.bindInt(QStringLiteral("semester"), choice.term.semester);
    // Optional values are bound under the same tests that added their placeholders above. The
    // speciality alone decides whether all three class conditions apply.
    if (!choice.course.isEmpty())
        query.bind(QStringLiteral("course"), choice.course);
    if (!choice.speciality.isEmpty()) {
        query.bind(QStringLiteral("speciality"), choice.speciality);
        query.bind(QStringLiteral("entryYear"), choice.yearOfEntry);
        query.bind(QStringLiteral("classNumber"), choice.classNumber);
    }
}

// The graded count covers normal records with a score. When it is zero, the scores and the pass
// rate become a dash, which also avoids a division by zero; the number of students is still shown.
QString figuresText(const Query &figures)
{
    const int graded = toInt(figures.field(QStringLiteral("graded")));
    const QString none = QCoreApplication::translate("GradeSheet", "—");
    const auto score = [&](const char *column) {
        return graded > 0 ? shortNumber(figures.field(QLatin1String(column))) : none;
    };
    // The factor 100.0 makes the division a floating-point one: 37 passed of 40 graded gives
    // 92.5%, where whole numbers would give 92.
    const QString passRate =
        graded > 0 ? QString::number(100.0 * toInt(figures.field(QStringLiteral("passed"))) / graded, 'f', 1)
                         + QLatin1Char('%')
                   : none;
    return QCoreApplication::translate("GradeSheet", "人数：%1　　平均分：%2　　最高分：%3　　最低分：%4　　及格率：%5")
        .arg(figures.field(QStringLiteral("students")), score("average"), score("highest"), score("lowest"), passRate);
}

}  // namespace

std::unique_ptr<QTextDocument> gradeSheetDocument(const GradeSheetChoice &choice)
{
    Query figures;
    figures.allowStandby();
    prepare(figures, reports::kGradeSheetFigures, reports::kGradeSheetGroups, choice);
    reports::bindNormalFlag(figures);
    figures.open();
    QHash<QString, int> figuresRow;
    for (figures.first(); !figures.eof(); figures.next())
        figuresRow.insert(sheetKey(figures), figures.position());

    Query rows;
    rows.allowStandby();
    prepare(rows, reports::kGradeSheetRows, reports::kGradeSheetOrder, choice);
    rows.open();

    const QString termText = QCoreApplication::translate("GradeSheet", "%1 学年第 %2 学期").arg(choice.term.year, choice.term.semester);
    QString html = QStringLiteral("<html><body>");
    QString currentSheet;
    const auto closeSheet = [&] {
        if (currentSheet.isEmpty())
            return;
        html += QStringLiteral("</table>");
        if (figuresRow.contains(currentSheet)) {
            figures.setPosition(figuresRow.value(currentSheet));
            html += spacedLine(QStringLiteral("p"), figuresText(figures));
        }
        html += QCoreApplication::translate("GradeSheet",
                                            "<p style=\"font-size:9pt\">统计不含补考记录；及格为 60 分及以上。</p>"
                                            "<p style=\"white-space:pre-wrap\"><br/>任课教师签名：________________　　　　日期：______年____月____日</p>");
    };
    for (rows.first(); !rows.eof(); rows.next()) {
        const QString key = sheetKey(rows);
        if (key != currentSheet) {
            closeSheet();
            const bool first = currentSheet.isEmpty();
            currentSheet = key;
            const QString className = QCoreApplication::translate("GradeSheet", "%1 %2 级 %3 班")
                                          .arg(rows.field(QStringLiteral("Sspeciality")), rows.field(QStringLiteral("Syear")),
                                               rows.field(QStringLiteral("Sclass")));
            html += QCoreApplication::translate("GradeSheet", "<h2 align=\"center\"%1>学生成绩单</h2>")
                        .arg(first ? QString() : QStringLiteral(" style=\"page-break-before:always\""));
            html += QStringLiteral("<table width=\"100%\" cellpadding=\"2\">")
                    + tableRow({QCoreApplication::translate("GradeSheet", "学院：%1").arg(rows.field(QStringLiteral("Scollege"))),
                                QCoreApplication::translate("GradeSheet", "课程：%1").arg(rows.field(QStringLiteral("Cname")))})
                    + tableRow({QCoreApplication::translate("GradeSheet", "班级：%1").arg(className),
                                QCoreApplication::translate("GradeSheet", "学期：%1").arg(termText)})
                    + tableRow({QCoreApplication::translate("GradeSheet", "任课教师：%1").arg(choice.teacherName), QString()})
                    + QStringLiteral("</table><br/>");
            html += QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
                                   "style=\"border-collapse:collapse\"><thead>")
                    + tableRow({QCoreApplication::translate("GradeSheet", "学号"),
                                QCoreApplication::translate("GradeSheet", "姓名"),
                                QCoreApplication::translate("GradeSheet", "性别"),
                                QCoreApplication::translate("GradeSheet", "成绩"),
                                QCoreApplication::translate("GradeSheet", "备注")},
                               true)
                    + QStringLiteral("</thead>");
        }
        const bool makeUp = rows.field(QStringLiteral("Spassed")) == reports::kMakeUpRecord;
        html += tableRow({rows.field(QStringLiteral("Sno")), rows.field(QStringLiteral("Sname")),
                          rows.field(QStringLiteral("Ssex")), shortNumber(rows.field(QStringLiteral("Sscore"))),
                          makeUp ? QCoreApplication::translate("GradeSheet", "补考") : QString()});
    }
    closeSheet();
    if (currentSheet.isEmpty())
        html += QCoreApplication::translate("GradeSheet", "<p>%1 没有学生选课记录。</p>").arg(esc(termText));
    html += QStringLiteral("</body></html>");

    return printableDocument(html);
}

}  // namespace varnelo
