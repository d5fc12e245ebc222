/*
 * Drives the roster window: choosing term, course and class, listing the students, reading the
 * grid and entering a score. A test makes its choices, calls listRoster, then clickStudent to load
 * a row, and enterScore last, since that types into whichever student is loaded. The readers and
 * rowOf take the grid's texts afresh at each call, so they follow what the window shows after an
 * entry.
 */
#include "support/pages/rosterpage.h"

#include "support/driving.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace vt {

namespace {

// The grid's columns as the user reads them.
constexpr int CourseColumn = 0;
// Column positions count from 0 and must follow the grid's layout; the readers and rowOf share
// them, so a moved column is changed here alone.
constexpr int NumberColumn = 2;
constexpr int ScoreColumn = 7;

}  // namespace

QComboBox *RosterPage::termBox() const { return child<QComboBox>(QStringLiteral("ComboBox1")); }
QComboBox *RosterPage::courseBox() const { return child<QComboBox>(QStringLiteral("ComboBox2")); }
QComboBox *RosterPage::classBox() const { return child<QComboBox>(QStringLiteral("ComboBox3")); }
QLabel *RosterPage::okLabel() const { return child<QLabel>(QStringLiteral("Label20")); }
QTableView *RosterPage::rosterGrid() const { return child<QTableView>(QStringLiteral("DBGrid1")); }
QLineEdit *RosterPage::scoreField() const { return child<QLineEdit>(QStringLiteral("Edit4")); }
QPushButton *RosterPage::enterButton() const { return child<QPushButton>(QStringLiteral("Button1")); }
QLabel *RosterPage::teacherLabel() const { return child<QLabel>(QStringLiteral("Label19")); }
QLabel *RosterPage::listedCourseLabel() const { return child<QLabel>(QStringLiteral("Label10")); }
QLabel *RosterPage::listedClassLabel() const { return child<QLabel>(QStringLiteral("Label17")); }
QLabel *RosterPage::countLabel() const { return child<QLabel>(QStringLiteral("Label9")); }
QListWidget *RosterPage::classesList() const { return child<QListWidget>(QStringLiteral("ListBox1")); }
QLineEdit *RosterPage::numberField() const { return child<QLineEdit>(QStringLiteral("Edit1")); }
QLineEdit *RosterPage::nameField() const { return child<QLineEdit>(QStringLiteral("Edit2")); }
QLineEdit *RosterPage::courseField() const { return child<QLineEdit>(QStringLiteral("Edit3")); }
QGroupBox *RosterPage::sexGroup() const { return child<QGroupBox>(QStringLiteral("RadioGroup1")); }
QGroupBox *RosterPage::makeUpGroup() const { return child<QGroupBox>(QStringLiteral("RadioGroup2")); }
// The index becomes the end of the object name: 1 looks up RadioGroup1Item1.
QRadioButton *RosterPage::sexItem(int index) const
{
    return child<QRadioButton>(QStringLiteral("RadioGroup1Item%1").arg(index));
}
QRadioButton *RosterPage::makeUpItem(int index) const
{
    return child<QRadioButton>(QStringLiteral("RadioGroup2Item%1").arg(index));
}

void RosterPage::chooseTerm(const QString &term) const { chooseItem(termBox(), term); }
void RosterPage::chooseCourse(const QString &course) const { chooseItem(courseBox(), course); }
void RosterPage::chooseClass(const QString &className) const { chooseItem(classBox(), className); }
// 确定 is a label in this window, hence clickWidget and not the click used for buttons.
void RosterPage::listRoster() const { clickWidget(okLabel()); }

QStringList RosterPage::studentNumbers() const { return columnTexts(rosterGrid(), NumberColumn); }
QStringList RosterPage::scores() const { return columnTexts(rosterGrid(), ScoreColumn); }

// Sorted, so that a comparison does not depend on the order of the grid. For the same reason a
// position in this list is no grid row; use rowOf for that.
QStringList RosterPage::rosterRows() const
{
    QStringList rows = rowTexts(rosterGrid(), {NumberColumn, CourseColumn});
    rows.sort();
    return rows;
}

// Compares three column lists that share their row index and returns the first row where all
// conditions hold. If a student has rows with the scores 55 and "", in that order, "" finds the
// second and "*" the first.
int RosterPage::rowOf(const QString &student, const QString &course, const QString &score) const
{
    // The star counts only as the whole argument; it is no pattern within a longer text.
    const QString any = QStringLiteral("*");
    const QStringList numbers = studentNumbers();
    const QStringList courses = columnTexts(rosterGrid(), CourseColumn);
    const QStringList shownScores = scores();
    for (int row = 0; row < numbers.size(); ++row)
        if (numbers[row] == student && (course == any || courses[row] == course)
            && (score == any || shownScores[row] == score))
            return row;
    return -1;
}

void RosterPage::clickStudent(const QString &student, const QString &course, const QString &score) const
{
    const int row = rowOf(student, course, score);
    // Leaves before clickCell when the row is -1. It returns from this helper only, so the calling
    // test runs on after the failure.
    QVERIFY2(row >= 0, qPrintable(QStringLiteral("no roster row of %1 in %2 with score %3").arg(student, course, score)));
    clickCell(rosterGrid(), row, 1);
}

void RosterPage::enterScore(const QString &score, bool makeUp) const
{
    // Without makeUp the choice stays as the window has it; 否 is not clicked.
    if (makeUp)
        click(makeUpItem(0));
    typeText(scoreField(), score);
    click(enterButton());
}

}  // namespace vt

