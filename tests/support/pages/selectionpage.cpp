/*
 * Drives the course selection windows, which share their control names, so one page fits them all.
 * A test picks a term, presses 确定, clicks a row in the courses or the offerings grid, and then
 * calls choose or remove. Those two pass no row along, so the click has to come first.
 */
#include "support/pages/selectionpage.h"

#include "support/driving.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace vt {

QComboBox *SelectionPage::termBox() const { return child<QComboBox>(QStringLiteral("ComboBox1")); }
QPushButton *SelectionPage::listButton() const { return child<QPushButton>(QStringLiteral("Button1")); }
QTableView *SelectionPage::courses() const { return child<QTableView>(QStringLiteral("DBGrid1")); }
QTableView *SelectionPage::offerings() const { return child<QTableView>(QStringLiteral("DBGrid2")); }
QLabel *SelectionPage::label(const char *name) const { return child<QLabel>(QLatin1String(name)); }
QAction *SelectionPage::command(const char *name) const { return child<QAction>(QLatin1String(name)); }

void SelectionPage::chooseTerm(const QString &text) const { chooseItem(termBox(), text); }
void SelectionPage::pressOk() const { click(listButton()); }
QStringList SelectionPage::courseNames() const { return columnTexts(courses(), 0); }

// Matches the whole cell text and gives the first such row; static, because the grid alone is
// enough.
int SelectionPage::rowOf(QTableView *grid, int column, const QString &text)
{
    return columnTexts(grid, column).indexOf(text);
}

void SelectionPage::clickRow(QTableView *grid, const QString &text, int column)
{
    const int row = rowOf(grid, column, text);
    QVERIFY2(row >= 0, qPrintable(QStringLiteral("no row \"%1\" in %2").arg(text, grid->objectName())));
    clickCell(grid, row, column);
}

// Course and teacher must match in the same row, which rowOf cannot check as it looks at one
// column.
void SelectionPage::clickOffering(const QString &course, const QString &teacher) const
{
    const int teacherColumn = window() && window()->objectName() == QLatin1String("Form7") ? 1 : 2;
    QTableView *grid = offerings();
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        if (grid->model()->index(row, 0).data().toString() == course
            && grid->model()->index(row, teacherColumn).data().toString() == teacher) {
            clickCell(grid, row);
            // Leaves here on success, since reaching the end of the loop fails the test.
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no offering %1 by %2").arg(course, teacher)));
}

void SelectionPage::choose() const
{
    // A missing action leaves just the warning from child(), and trigger() does nothing on a
    // disabled one; neither fails the test here.
    if (QAction *action = command("N9"))
        action->trigger();
}

void SelectionPage::remove() const
{
    if (QAction *action = command("N7"))
        action->trigger();
}

}  // namespace vt
