/*
 * Turns a scope and a record kind into figures, and a term into its course names.
 * statisticsStatement and bindScope look at the same optional teacher and class, so each condition
 * in the text has its values bound. All reads here allow a standby database, and errors are left
 * to the caller.
 */
#include "grades/scorestatistics.h"

#include "data/query.h"
#include "grades/statements.h"

#include <algorithm>
#include <cmath>
#include <QCoreApplication>

namespace varnelo::grades {

namespace {

void bindScope(Query &query, const StatisticsScope &scope, const QString &recordKind)
{
    bindCourse(query, scope.course);
    bindTerm(query, scope.term);
    bindRecordKind(query, recordKind);
    // Bound only when present, because the statement has these placeholders only then.
    if (scope.teacher)
        bindTeacher(query, *scope.teacher);
    if (scope.classEntry)
        bindClass(query, *scope.classEntry);
}

double number(const Query &query, const QString &column)
{
    return query.field(column).toDouble();  // NULL ("") as 0
}

}  // namespace

QString StatisticsScope::caption() const
{
    return QStringLiteral("%1  %2  %3(%4)")
        .arg(course, classEntry ? classEntry->name() : QCoreApplication::translate("ScoreStatistics", "全部班级"), term.year, term.semester);
}

ScoreFigures readScoreFigures(const StatisticsScope &scope, const QString &recordKind)
{
    const bool ofTeacher = scope.teacher.has_value();
    const bool ofClass = scope.classEntry.has_value();
    Query query;
    query.allowStandby();
    query.setSql(statisticsStatement(kScoreFiguresHead, ofTeacher, ofClass));
    bindScope(query, scope, recordKind);
    query.open();
    ScoreFigures f;
    f.enrolled = int(number(query, QStringLiteral("enrolled")));
    f.graded = int(number(query, QStringLiteral("graded")));
    // With no graded row the averages and extremes are NULL, so the defaults stand and the median
    // is not asked for.
    if (f.graded == 0)
        return f;
    // Scores 60 and 80 give mean 70 and meanSquare 5000, so the deviation is sqrt(5000 - 4900) =
    // 10.
    f.mean = number(query, QStringLiteral("mean"));
    // Rounding can leave a tiny negative variance where every score is equal.
    f.deviation = std::sqrt(std::max(0.0, number(query, QStringLiteral("meanSquare")) - f.mean * f.mean));
    f.highest = number(query, QStringLiteral("highest"));
    f.lowest = number(query, QStringLiteral("lowest"));
    f.passes = int(number(query, QStringLiteral("passes")));
    for (int band = 0; band < int(f.bands.size()); ++band)
        f.bands[band] = int(number(query, QStringLiteral("band%1").arg(band)));

    // The median needs ranked rows, hence a second statement over the same scope. Four graded
    // scores average places 2 and 3; five take place 3 alone.
    query.setSql(statisticsStatement(kScoreMedianHead, ofTeacher, ofClass, kScoreMedianTail));
    bindScope(query, scope, recordKind);
    query.open();
    f.median = number(query, QStringLiteral("median"));
    return f;
}

QStringList coursesOfTerm(const Term &term)
{
    Query query;
    query.allowStandby();
    query.setSql(kCoursesOfTerm);
    bindTerm(query, term);
    query.open();
    QStringList courses;
    for (query.first(); !query.eof(); query.next())
        courses << query.field(QStringLiteral("Cname"));
    return courses;
}

}  // namespace varnelo::grades
