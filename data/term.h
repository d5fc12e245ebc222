#pragma once
// Term text "2008/2009(1)": characters 1-9 are the academic year, character 11
// the semester digit (positions from 1).
#include <QString>
#include <QStringList>

namespace varnelo {

struct Term {
    QString year;      // "2008/2009"
    QString semester;  // "1", "2", or empty when the text is too short
};

inline Term splitTerm(const QString &text)
{
    return Term{text.left(9), text.size() >= 11 ? text.mid(10, 1) : QString()};
}

// The fixed term list the per-term windows offer.
inline QStringList standardTerms()
{
    return {QStringLiteral("2008/2009(1)"), QStringLiteral("2008/2009(2)"), QStringLiteral("2009/2010(1)"),
            QStringLiteral("2009/2010(2)"), QStringLiteral("2010/2011(1)"), QStringLiteral("2010/2011(2)")};
}

}  // namespace varnelo
