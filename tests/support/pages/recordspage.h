#pragma once
// The records windows of students (StudentRecordsWindow, "TForm5") and of
// teachers (TeacherRecordsWindow, "TForm4"): the tree of colleges, the grid
// of records, and the fields of the record clicked or being added, with
// 新建 确定 修改 删除 确认 and the grid's menu.
#include "support/pages/page.h"

#include <QString>
#include <QStringList>

class QAction;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace vt {

struct RecordsPage : Page {
    using Page::Page;

    // Which window: the students' (else the teachers'), the table it edits and its key.
    bool student() const;
    QString table() const;  // VOQ_Students or VOQ_Teachers
    QString key() const;    // Sno or Tno
    QString passwordColumn() const;

    QLineEdit *edit(const QString &name) const;
    QComboBox *combo(const QString &name) const;
    QPushButton *button(const QString &name) const;

    QTreeWidget *tree() const;
    QGroupBox *gridGroup() const;
    QTableView *grid() const;
    QGroupBox *editGroup() const;
    QLineEdit *nameField() const;
    QLineEdit *numberField() const;
    QLineEdit *ageField() const;
    QLineEdit *classField() const;  // students
    QLineEdit *wageField() const;   // teachers
    QLineEdit *passwordField() const;
    QGroupBox *sexGroup() const;
    QRadioButton *sexButton(const QString &text) const;  // 男, 女
    QComboBox *collegeBox() const;
    QComboBox *unitBox() const;   // specialities, offices
    QComboBox *yearBox() const;   // students
    QComboBox *titleBox() const;  // teachers
    QWidget *ageUpDown() const;
    // The fourth line field and the third list: the class and the year of
    // entry for students, the wage and the title for teachers.
    QLineEdit *classOrWageField() const;
    QComboBox *yearOrTitleBox() const;
    QPushButton *newButton() const;     // 新建
    QPushButton *addButton() const;     // 确定
    QPushButton *modifyButton() const;  // 修改
    QPushButton *deleteButton() const;  // 删除
    QPushButton *saveButton() const;    // 确认
    // The grid's popup menu: 修改 and 删除.
    QAction *modifyAction() const;
    QAction *deleteAction() const;

    // The tree's node of that path ({college}, {college, unit}, {college,
    // speciality, class}), each branch opened on the way as a user opens it
    // (a college's branch is read when first expanded); nullptr when none.
    QTreeWidgetItem *node(const QStringList &path) const;
    // Double-clicks that node as a user does (fails the test when missing):
    // the grid lists its records.
    void doubleClickNode(const QStringList &path) const;
    // Clicks the grid row of that number (fails the test when missing): the record is loaded.
    void clickRecord(const QString &number) const;
    // After 新建: a complete, valid record of a college and group the
    // database holds (计算机学院, 软件工程 or 软件教研室); the name is pasted.
    void fillNew(const QString &number, const QString &name) const;
};

}  // namespace vt
