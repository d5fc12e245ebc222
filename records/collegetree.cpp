#include "records/collegetree.h"

#include "data/connection.h"
#include "data/dialect.h"
#include "data/query.h"
#include "shell/guard.h"

#include <QCollator>
#include <QKeyEvent>
#include <QLocale>
#include <QStyle>
#include <algorithm>

namespace varnelo {

bool naturalLess(const QString &a, const QString &b)
{
    static const QCollator collator = [] {
        QCollator c(QLocale(QLocale::Chinese, QLocale::China));
        c.setNumericMode(true);
        return c;
    }();
    const int order = collator.compare(a, b);
    return order != 0 ? order < 0 : a < b;  // texts equal to the collator by their code points
}

QStringList naturallySorted(QStringList texts)
{
    std::sort(texts.begin(), texts.end(), naturalLess);
    return texts;
}

namespace {

bool pathLess(const QStringList &a, const QStringList &b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), naturalLess);
}

}  // namespace

CollegeTree::CollegeTree(const records::RecordsStatements &statements, QWidget *parent)
    : QTreeWidget(parent), m_statements(statements)
{
    setObjectName(QStringLiteral("TreeView1"));
    m_query = new Query(this, QStringLiteral("ADOQuery1"));
    setHeaderHidden(true);
    setIndentation(19);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setExpandsOnDoubleClick(true);
    connectGuarded(this, &QTreeWidget::itemExpanded, this, &CollegeTree::loadBranch);
}

void CollegeTree::loadColleges()
{
    clear();
    m_query->setSql(connection().dialect().distinctLeadingValues(m_statements.collegeColumn, m_statements.table));
    m_query->open();
    QVector<QStringList> colleges;
    for (m_query->first(); !m_query->eof(); m_query->next())
        colleges << QStringList{m_query->field(0)};
    addPaths(nullptr, colleges);
    for (int i = 0; i < topLevelItemCount(); ++i)
        topLevelItem(i)->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}

QStringList CollegeTree::colleges() const
{
    QStringList names;
    for (int i = 0; i < topLevelItemCount(); ++i)
        names << topLevelItem(i)->text(0);
    return names;
}

// The first expansion of a college reads its levels; later ones show what was read.
void CollegeTree::loadBranch(QTreeWidgetItem *college)
{
    if (college->parent() || college->childIndicatorPolicy() != QTreeWidgetItem::ShowIndicator)
        return;
    m_query->setSql(m_statements.pathsUnderCollege);
    records::bindCollege(*m_query, college->text(0));
    m_query->open();
    QVector<QStringList> paths;
    paths.reserve(m_query->rowCount());
    for (m_query->first(); !m_query->eof(); m_query->next()) {
        QStringList path;
        for (int level = 0; level < m_query->columnCount(); ++level)
            path << m_query->field(level);
        paths << path;
    }
    college->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    addPaths(college, paths);
}

void CollegeTree::addPaths(QTreeWidgetItem *under, QVector<QStringList> paths)
{
    std::sort(paths.begin(), paths.end(), pathLess);
    const QIcon icon = style()->standardIcon(QStyle::SP_DirIcon);  // one picture for every level
    for (const QStringList &path : paths) {
        QTreeWidgetItem *parent = under;
        for (const QString &text : path) {
            QTreeWidgetItem *node = lastChild(parent);
            if (!node || node->text(0) != text) {
                node = parent ? new QTreeWidgetItem(parent, {text}) : new QTreeWidgetItem(this, {text});
                node->setIcon(0, icon);
            }
            parent = node;
        }
    }
}

// The last node under parent (or at the top level), where the next text of a
// sorted list of paths either joins or starts a new node.
QTreeWidgetItem *CollegeTree::lastChild(QTreeWidgetItem *parent) const
{
    if (parent)
        return parent->childCount() ? parent->child(parent->childCount() - 1) : nullptr;
    return topLevelItemCount() ? topLevelItem(topLevelItemCount() - 1) : nullptr;
}

void CollegeTree::chooseSelectedNode()
{
    if (QTreeWidgetItem *node = selectedItems().value(0)) {
        QStringList path;
        for (QTreeWidgetItem *n = node; n; n = n->parent())
            path.prepend(n->text(0));
        emit pathChosen(path);
    }
}

// The grid is filtered first; the double-click then expands the node as usual.
void CollegeTree::mouseDoubleClickEvent(QMouseEvent *event)
{
    chooseSelectedNode();
    QTreeWidget::mouseDoubleClickEvent(event);
}

// Enter chooses the node as a double-click does (the arrow keys expand it).
void CollegeTree::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        chooseSelectedNode();
    else
        QTreeWidget::keyPressEvent(event);
}

}  // namespace varnelo
