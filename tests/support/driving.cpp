/*
 * Plays the user's part in tests: some helpers type, choose and click through the widgets, others
 * read back as text what tables and tool tips hold. The context-menu helpers share one path: an
 * event opens the menu, the visible popup is looked up among the top-level widgets, and the click
 * lands on the action's own area. A failed QVERIFY leaves only the helper it stands in, so the
 * calling test runs on.
 */
#include "support/driving.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <QTimer>
#include <functional>
#include <memory>

namespace vt {

void settle()
{
    // processEvents() alone can leave deleteLater() objects alive, so their deletion is sent
    // explicitly. The further rounds handle what an earlier one posted, such as a deletion asked
    // for by a closing window.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

void typeText(QLineEdit *edit, const QString &text)
{
    QVERIFY(edit);
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, text);
}

void paste(QLineEdit *edit, const QString &text)
{
    QVERIFY(edit);
    edit->setFocus();
    edit->selectAll();
    // insert() replaces the selection and validates the result, in one change instead of one for
    // each key.
    edit->insert(text);
}

void chooseItem(QComboBox *combo, const QString &text)
{
    QVERIFY(combo);
    const int item = combo->findText(text);
    QVERIFY2(item >= 0, qPrintable(QStringLiteral("no item \"%1\" in %2").arg(text, combo->objectName())));
    combo->setCurrentIndex(item);
    // setCurrentIndex() does not emit activated(), which stands for a user's choice, so slots
    // connected to it need this.
    emit combo->activated(item);
}

void click(QAbstractButton *button)
{
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

void clickWidget(QWidget *widget, Qt::MouseButton button)
{
    QVERIFY(widget);
    const QPoint middle = widget->rect().center();
    QTest::mousePress(widget, button, Qt::NoModifier, middle);
    QTest::mouseRelease(widget, button, Qt::NoModifier, middle);
}

void clickCell(QTableView *view, int row, int column)
{
    QVERIFY(view);
    const QModelIndex index = view->model()->index(row, column);
    QVERIFY(index.isValid());
    // Scrolling comes first, because visualRect() gives the cell's place in the viewport as it is
    // scrolled now.
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
}

// Clicks the action of the open popup menu that find gives (named by what
// for the failure).
static void clickShownMenuAction(const std::function<QAction *(QMenu *)> &find, const QString &what)
{
    QMenu *menu = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *m = qobject_cast<QMenu *>(w); m && m->isVisible())
            menu = m;
    QVERIFY2(menu, "no context menu");
    QAction *chosen = find(menu);
    QVERIFY2(chosen, qPrintable(what));
    QVERIFY2(chosen->isEnabled(), qPrintable(what + QStringLiteral(" is disabled")));
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(chosen).center());
    QTRY_VERIFY(!menu->isVisible());
}

// Opens the view's context menu at the place and clicks the action found
// there (named by what for the failure).
static void clickContextAction(QTableView *view, QPoint place, const std::function<QAction *(QMenu *)> &find,
                               const QString &what)
{
    QContextMenuEvent press(QContextMenuEvent::Mouse, place, view->viewport()->mapToGlobal(place));
    // sendEvent() returns only when the event has been handled, so the view must open its menu
    // without blocking: the click on the action comes afterwards.
    QApplication::sendEvent(view->viewport(), &press);
    clickShownMenuAction(find, what);
}

// A negative row asks for the menu away from the rows: in a viewport of 400 by 300 the place is
// (200, 298). The action is found by object name, not by its text, and must be a descendant of the
// menu.
void chooseContextCommand(QTableView *view, int row, const QString &action)
{
    QVERIFY(view);
    QPoint place(view->viewport()->width() / 2, view->viewport()->height() - 2);  // below the rows
    if (row >= 0) {
        const QModelIndex index = view->model()->index(row, 1);
        QVERIFY(index.isValid());
        view->scrollTo(index);
        place = view->visualRect(index).center();
    }
    clickContextAction(view, place, [&action](QMenu *menu) { return menu->findChild<QAction *>(action); }, action);
}

// The menu's action shown with that text (none: nullptr).
static QAction *actionWithText(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

void chooseContextText(QTableView *view, const QString &text)
{
    QVERIFY(view);
    clickContextAction(
        view, view->viewport()->rect().center(), [&text](QMenu *menu) { return actionWithText(menu, text); }, text);
}

void rightClickCell(QTableView *view, int row, int column)
{
    QVERIFY(view);
    const QModelIndex index = view->model()->index(row, column);
    QVERIFY(index.isValid());
    view->scrollTo(index);
    const QPoint place = view->visualRect(index).center();
    // The press goes first so that the view has dealt with the cell before the menu is requested.
    // An opened menu is left for chooseMenuText().
    QTest::mousePress(view->viewport(), Qt::RightButton, Qt::NoModifier, place);
    QContextMenuEvent request(QContextMenuEvent::Mouse, place, view->viewport()->mapToGlobal(place));
    QApplication::sendEvent(view->viewport(), &request);
    QTest::mouseRelease(view->viewport(), Qt::RightButton, Qt::NoModifier, place);
}

void chooseMenuText(const QString &text)
{
    clickShownMenuAction([&text](QMenu *menu) { return actionWithText(menu, text); }, text);
}

// To be called before the step that opens the dialog, since a modal dialog's own event loop then
// runs the timer. Ticks count only while a file dialog is the active modal widget, and the third
// one answers; an empty file name cancels.
void answerSaveDialog(const QString &file)
{
    auto *timer = new QTimer;
    timer->setInterval(100);
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, file, ticks] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || ++*ticks < 3)
            return;
        // Stopped before answering: Return may bring up a further question with its own event
        // loop, where another tick would answer again.
        timer->stop();
        timer->deleteLater();
        if (file.isEmpty()) {
            dialog->reject();
            return;
        }
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(file);
        QTest::keyClick(name, Qt::Key_Return);
    });
    timer->start();
}

QStringList columnTexts(QTableView *view, int column)
{
    QStringList texts;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        texts << view->model()->index(row, column).data().toString();
    return texts;
}

QStringList rowTexts(QTableView *view, const QList<int> &columns)
{
    QStringList rows;
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        QStringList cells;
        for (int column : columns)
            cells << view->model()->index(row, column).data().toString();
        // Columns 2 and 0 of a row holding a, b, c give "c|a": the caller's order counts.
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

QStringList headerTexts(QTableView *view)
{
    QStringList texts;
    for (int column = 0; column < view->model()->columnCount(); ++column)
        texts << view->model()->headerData(column, Qt::Horizontal).toString();
    return texts;
}

QString shownToolTip()
{
    if (!QToolTip::isVisible())
        return {};
    const QString text = QToolTip::text();
    // Rich text is reduced to what the user reads, so a tip of "<b>12</b>" gives "12".
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

}  // namespace vt
