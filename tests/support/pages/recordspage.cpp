/*
 * Finds the controls of the student and teacher records windows by object name and plays a user's
 * steps on them. student() tells the windows apart, and the table, key, button and shared-field
 * getters branch on its answer, so one page class serves both. Controls are looked up again at
 * each call, so nothing goes stale after attach(). doubleClickNode fills the grid, clickRecord
 * then loads a row, and fillNew types a new record.
 */
#include "support/pages/recordspage.h"

#include "support/driving.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

namespace vt {

// With another window, or none, this is false, and the getters that depend on it take the teacher
// side.
bool RecordsPage::student() const { return window() && window()->objectName() == QLatin1String("Form5"); }
QString RecordsPage::table() const { return student() ? QStringLiteral("VOQ_Students") : QStringLiteral("VOQ_Teachers"); }
QString RecordsPage::key() const { return student() ? QStringLiteral("Sno") : QStringLiteral("Tno"); }
QString RecordsPage::passwordColumn() const { return student() ? QStringLiteral("Spassword") : QStringLiteral("Tpassword"); }

QLineEdit *RecordsPage::edit(const QString &name) const { return child<QLineEdit>(name); }
QComboBox *RecordsPage::combo(const QString &name) const { return child<QComboBox>(name); }
QPushButton *RecordsPage::button(const QString &name) const { return child<QPushButton>(name); }

QTreeWidget *RecordsPage::tree() const { return child<QTreeWidget>(QStringLiteral("TreeView1")); }
QGroupBox *RecordsPage::gridGroup() const { return child<QGroupBox>(QStringLiteral("GroupBox1")); }
QTableView *RecordsPage::grid() const { return child<QTableView>(QStringLiteral("DBGrid1")); }
QGroupBox *RecordsPage::editGroup() const { return child<QGroupBox>(QStringLiteral("GroupBox2")); }
QLineEdit *RecordsPage::nameField() const { return edit(QStringLiteral("Edit1")); }
QLineEdit *RecordsPage::numberField() const { return edit(QStringLiteral("Edit2")); }
QLineEdit *RecordsPage::ageField() const { return edit(QStringLiteral("Edit3")); }
QLineEdit *RecordsPage::classField() const { return edit(QStringLiteral("Edit4")); }
QLineEdit *RecordsPage::wageField() const { return edit(QStringLiteral("Edit4")); }
QLineEdit *RecordsPage::passwordField() const { return edit(QStringLiteral("Edit5")); }
QGroupBox *RecordsPage::sexGroup() const { return child<QGroupBox>(QStringLiteral("RadioGroup1")); }
QComboBox *RecordsPage::collegeBox() const { return combo(QStringLiteral("ComboBox1")); }
QComboBox *RecordsPage::unitBox() const { return combo(QStringLiteral("ComboBox2")); }
QComboBox *RecordsPage::yearBox() const { return combo(QStringLiteral("ComboBox3")); }
QComboBox *RecordsPage::titleBox() const { return combo(QStringLiteral("ComboBox3")); }
QWidget *RecordsPage::ageUpDown() const { return child<QWidget>(QStringLiteral("UpDown1")); }
QLineEdit *RecordsPage::classOrWageField() const { return student() ? classField() : wageField(); }
QComboBox *RecordsPage::yearOrTitleBox() const { return student() ? yearBox() : titleBox(); }
QPushButton *RecordsPage::newButton() const { return button(QStringLiteral("Button1")); }
QPushButton *RecordsPage::addButton() const { return button(QStringLiteral("Button2")); }
// 修改 and 删除 are Button3 and Button4 in the student window, the other way round in the teacher window.
QPushButton *RecordsPage::modifyButton() const { return button(student() ? QStringLiteral("Button3") : QStringLiteral("Button4")); }
QPushButton *RecordsPage::deleteButton() const { return button(student() ? QStringLiteral("Button4") : QStringLiteral("Button3")); }
QPushButton *RecordsPage::saveButton() const { return button(QStringLiteral("Button5")); }
QAction *RecordsPage::modifyAction() const { return child<QAction>(QStringLiteral("N14")); }
QAction *RecordsPage::deleteAction() const { return child<QAction>(QStringLiteral("N21")); }

// Searches by the button's label within the group; nullptr when the group is missing or no label
// equals the text.
QRadioButton *RecordsPage::sexButton(const QString &text) const
{
    if (QGroupBox *group = sexGroup())
        for (QRadioButton *b : group->findChildren<QRadioButton *>())
            if (b->text() == text)
                return b;
    return nullptr;
}

// Goes down one level for each text, with found as the parent reached so far and nullptr standing
// for the top of the tree. For {A, B} the first round looks for A among the top-level items, the
// second for B among A's children. An empty path gives nullptr, and of siblings with equal text
// the first is taken.
QTreeWidgetItem *RecordsPage::node(const QStringList &path) const
{
    QTreeWidgetItem *found = nullptr;
    for (const QString &text : path) {
        QTreeWidgetItem *next = nullptr;
        const int n = found ? found->childCount() : tree()->topLevelItemCount();
        for (int i = 0; i < n && !next; ++i) {
            QTreeWidgetItem *c = found ? found->child(i) : tree()->topLevelItem(i);
            if (c->text(0) == text)
                next = c;
        }
        if (!next)
            return nullptr;
        // Expanding emits itemExpanded at once, so a branch filled by that signal has its children
        // before the next round counts them. The last node of the path is opened too.
        next->setExpanded(true);
        found = next;
    }
    return found;
}

void RecordsPage::doubleClickNode(const QStringList &path) const
{
    QTreeWidgetItem *item = node(path);
    QVERIFY2(item, qPrintable(path.join(QLatin1Char('/'))));
    for (QTreeWidgetItem *p = item->parent(); p; p = p->parent())
        p->setExpanded(true);
    // Scroll before measuring: visualItemRect answers in viewport coordinates for the current
    // scroll position, and the clicks below go to that viewport.
    tree()->scrollToItem(item);
    const QPoint at = tree()->visualItemRect(item).center();
    // The single click makes this the pressed item; an item view accepts a double click only on
    // the item that was pressed before it.
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(tree()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

void RecordsPage::clickRecord(const QString &number) const
{
    // The position in the list of column 0 texts is the grid row, so with numbers 7, 8, 9 the
    // number 8 gives row 1. A missing number gives -1, which must not reach clickCell.
    const int row = columnTexts(grid(), 0).indexOf(number);
    QVERIFY2(row >= 0, qPrintable(number));
    clickCell(grid(), row, 1);
}

// Only fills the fields and presses neither 新建 nor 确定, so the caller does both. Students get age
// 19 and class 3, teachers age 30 and wage 5000; the password is pw1 for both, which a later login
// can use.
void RecordsPage::fillNew(const QString &number, const QString &name) const
{
    paste(nameField(), name);
    typeText(numberField(), number);
    click(sexButton(QStringLiteral("女")));
    typeText(ageField(), student() ? QStringLiteral("19") : QStringLiteral("30"));
    typeText(classOrWageField(), student() ? QStringLiteral("3") : QStringLiteral("5000"));
    chooseItem(collegeBox(), QStringLiteral("计算机学院"));
    if (student()) {
        chooseItem(yearBox(), QStringLiteral("2008"));
        chooseItem(unitBox(), QStringLiteral("软件工程"));
    } else {
        chooseItem(unitBox(), QStringLiteral("软件教研室"));
        chooseItem(titleBox(), QStringLiteral("讲师"));
    }
    typeText(passwordField(), QStringLiteral("pw1"));
}

}  // namespace vt
