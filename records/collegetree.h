#pragma once
// The tree of a records window: the colleges of the window's table, and under
// each its units (specialities and classes, or offices), every level in
// natural order (Chinese by pinyin, numbers by value: class 2 before class
// 10). The colleges are read when the window opens, a few index entries per
// college; what stands under a college is read the first time it is expanded
// (by the mouse, the keyboard or a double-click), however large the college.
// A double-click on a node, or Enter, chooses it: the window filters its grid
// by the node's path.
#include "records/statements.h"

#include <QStringList>
#include <QTreeWidget>
#include <QVector>

namespace varnelo {

class Query;

// Texts in natural order; a list of them sorted so.
bool naturalLess(const QString &a, const QString &b);
QStringList naturallySorted(QStringList texts);

class CollegeTree : public QTreeWidget {
    Q_OBJECT
public:
    CollegeTree(const records::RecordsStatements &statements, QWidget *parent);

    // Reads the colleges (what was shown before goes).
    void loadColleges();
    // The colleges, in the tree's order.
    QStringList colleges() const;

signals:
    // A double-click or Enter chose the node of this path (college first).
    // Nothing is chosen while no node is selected.
    void pathChosen(const QStringList &path);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void chooseSelectedNode();
    void loadBranch(QTreeWidgetItem *college);
    // Adds the paths under the node (the top level for none), in natural
    // order, each level's equal texts as one node.
    void addPaths(QTreeWidgetItem *under, QVector<QStringList> paths);
    QTreeWidgetItem *lastChild(QTreeWidgetItem *parent) const;

    records::RecordsStatements m_statements;
    Query *m_query = nullptr;
};

}  // namespace varnelo
