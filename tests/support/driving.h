#pragma once
// What a user does with a window's controls, through real events (QTest):
// type, paste, choose from a list, click, open a context menu, answer a save
// dialog; and what the user reads from a grid. Each action fails the running
// test when its control is missing; outside a test (the benchmark) it does
// nothing then. Only Qt: the tests and the benchmark share these.
#include <QApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QTableView;

namespace vt {

// The first visible top-level window of that class (nullptr when none).
template <class T> T *topLevel()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *t = qobject_cast<T *>(w); t && w->isVisible())
            return t;
    return nullptr;
}
template <class T> QList<T *> topLevels()
{
    QList<T *> list;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *t = qobject_cast<T *>(w); t && w->isVisible())
            list << t;
    return list;
}
// Lets deleteLater() and queued events run.
void settle();

void typeText(QLineEdit *edit, const QString &text);  // focus, clear, type each key
void paste(QLineEdit *edit, const QString &text);     // as a paste does: no key filter sees it
void chooseItem(QComboBox *combo, const QString &text);  // pick the list item (fails the test if missing)
void click(QAbstractButton *button);
void clickWidget(QWidget *widget, Qt::MouseButton button = Qt::LeftButton);  // press and release in the middle
void clickCell(QTableView *view, int row, int column = 0);
// Opens the view's context menu over a row (or below the rows: -1) and
// clicks the action of that objectName; fails the test when it is missing
// or disabled.
void chooseContextCommand(QTableView *view, int row, const QString &action);
// The same with a right click in the middle of the view, for the command
// shown with that text.
void chooseContextText(QTableView *view, const QString &text);
// A right click on a cell as the windowing system reports it: the press, the
// context-menu request at the same place, the release. The grid's popup menu
// is then open.
void rightClickCell(QTableView *view, int row, int column = 0);
// Clicks the command shown with that text in the open popup menu; fails the
// test when there is none or it is disabled.
void chooseMenuText(const QString &text);
// Answers the next save dialog with the file (or cancels it when file is
// ""): types the name once the dialog has shown its folder for a moment (its
// list, read in the background, may still select a name before).
void answerSaveDialog(const QString &file);

// A grid as the user reads it: one column's cells, the rows with the given
// columns joined by "|" (in the grid's order), the column titles.
QStringList columnTexts(QTableView *view, int column);
QStringList rowTexts(QTableView *view, const QList<int> &columns);
QStringList headerTexts(QTableView *view);
// The text the tooltip shows as the user reads it (a rich text as drawn), ""
// when no tooltip is shown.
QString shownToolTip();

}  // namespace vt
