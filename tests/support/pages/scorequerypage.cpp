/*
 * Drives the score query window: a term or a year is chosen, then the courses, and a click on one
 * of two labels lists the scores or the make-ups in the grid. Term and year are alternatives, each
 * with its own radio button and list, so the later of chooseTerm and chooseYear decides which
 * radio button stays checked.
 */
#include "support/pages/scorequerypage.h"

#include "support/driving.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>

namespace vt {

QComboBox *ScoreQueryPage::termBox() const { return child<QComboBox>(QStringLiteral("ComboBox1")); }
QComboBox *ScoreQueryPage::yearBox() const { return child<QComboBox>(QStringLiteral("ComboBox2")); }
QComboBox *ScoreQueryPage::courseBox() const { return child<QComboBox>(QStringLiteral("ComboBox3")); }
QRadioButton *ScoreQueryPage::termRadio() const { return child<QRadioButton>(QStringLiteral("RadioButton1")); }
QRadioButton *ScoreQueryPage::yearRadio() const { return child<QRadioButton>(QStringLiteral("RadioButton2")); }
QLabel *ScoreQueryPage::okLabel() const { return child<QLabel>(QStringLiteral("Label20")); }
QLabel *ScoreQueryPage::makeUpLabel() const { return child<QLabel>(QStringLiteral("Label11")); }
QTableView *ScoreQueryPage::gradesGrid() const { return child<QTableView>(QStringLiteral("DBGrid1")); }
QLabel *ScoreQueryPage::numberLabel() const { return child<QLabel>(QStringLiteral("Label7")); }
QLabel *ScoreQueryPage::nameLabel() const { return child<QLabel>(QStringLiteral("Label8")); }
QLabel *ScoreQueryPage::classLabel() const { return child<QLabel>(QStringLiteral("Label9")); }

void ScoreQueryPage::chooseTerm(const QString &term) const
{
    click(termRadio());
    chooseItem(termBox(), term);
}

// Leaves the term list as it was; just the radio button moves the query from term to year.
void ScoreQueryPage::chooseYear(const QString &year) const
{
    click(yearRadio());
    chooseItem(yearBox(), year);
}

void ScoreQueryPage::chooseCourses(const QString &courses) const { chooseItem(courseBox(), courses); }
// Both list commands are labels, not buttons, so they are clicked as plain widgets.
void ScoreQueryPage::listScores() const { clickWidget(okLabel()); }
void ScoreQueryPage::listMakeUps() const { clickWidget(makeUpLabel()); }

}  // namespace vt
