#pragma once
// The four course selection windows (compulsory "TForm7", limited elective
// "TForm8", public elective "TForm9", physical education "TForm10"): a term,
// 确定 lists the courses of the term, a course's offerings, 选择 and 删除
// from the grids' menu.
#include "support/pages/page.h"

#include <QStringList>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace vt {

struct SelectionPage : Page {
    using Page::Page;

    QComboBox *termBox() const;
    QPushButton *listButton() const;  // 确定
    QTableView *courses() const;      // the courses of the term (chosen ones in the electives)
    QTableView *offerings() const;    // the offerings to choose from
    QLabel *label(const char *name) const;
    QAction *command(const char *name) const;

    void chooseTerm(const QString &text) const;
    void pressOk() const;  // 确定
    QStringList courseNames() const;
    // The row of a grid whose column holds the text (-1 when none).
    static int rowOf(QTableView *grid, int column, const QString &text);
    // Clicks the grid's row whose column holds the text (fails the test when missing).
    static void clickRow(QTableView *grid, const QString &text, int column = 0);
    // Clicks the offering of the course by the teacher (the compulsory
    // window shows the teacher in column 1, the others in column 2).
    void clickOffering(const QString &course, const QString &teacher) const;
    // The popup commands, as the user picks them from the grid's menu.
    void choose() const;  // 选择
    void remove() const;  // 删除
};

}  // namespace vt
