#pragma once
// Grade statistics of a course in a term, for one kind of record: counts,
// mean, median, standard deviation, extremes, pass rate (score >= 60) and the
// five score bands, each set computed by the database (one aggregate
// statement, one for the median), never by reading the rows into the client.
#include "data/term.h"
#include "grades/classname.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace varnelo::grades {

// What the figures cover: a course (by name) in a term, optionally only one
// teacher's rows and only one class.
struct StatisticsScope {
    QString course;  // empty: none chosen
    Term term;
    std::optional<QString> teacher;
    std::optional<ClassEntry> classEntry;

    // "高等数学 软件工程091 2008/2009(1)", or "… 全部班级 …".
    QString caption() const;
};

// One enrolment of a student in a course and term (either record), as the
// history lists it.
struct EnrolmentKey {
    QString student, courseNumber;
    Term term;
    QString studentName, courseName;  // for the caption
};

// The bands 0-59, 60-69, 70-79, 80-89, 90-100.
inline const QStringList kScoreBands = {QStringLiteral("0-59"), QStringLiteral("60-69"), QStringLiteral("70-79"),
                                        QStringLiteral("80-89"), QStringLiteral("90-100")};

struct ScoreFigures {
    int enrolled = 0;  // students with a record of the kind
    int graded = 0;    // of them, with a score
    // The rest are meaningful only when graded > 0.
    double mean = 0, median = 0, deviation = 0, highest = 0, lowest = 0;
    int passes = 0;
    std::array<int, 5> bands{};

    double passRate() const { return graded > 0 ? double(passes) / graded : 0; }  // of the graded
};

// The figures of the normal records (kNormalRecord) or of the make-up ones
// (kMakeUpRecord). Throws DbError. The standard deviation is the
// population's (the class is the whole population, not a sample).
ScoreFigures readScoreFigures(const StatisticsScope &scope, const QString &recordKind);

// The courses with enrolments in a term, by name.
QStringList coursesOfTerm(const Term &term);

}  // namespace varnelo::grades
