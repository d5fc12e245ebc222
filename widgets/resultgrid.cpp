#include "widgets/resultgrid.h"

#include "data/pagedmodel.h"
#include "data/resultmodel.h"
#include "widgets/wholetextdelegate.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTableView>

namespace varnelo {

namespace {

template <class Model> Model *withColumns(Model *model, const QList<GridColumn> &columns, const QString &modelName)
{
    // An empty name leaves the object name unset.
    if (!modelName.isEmpty())
        model->setObjectName(modelName);
    QStringList titles;
    for (const GridColumn &c : columns) {
        titles << c.title;
        if (c.centred)
            model->setAlignment(c.title, Qt::AlignCenter);
    }
    model->setColumns(titles);
    return model;
}

// The keys that ask for a popup menu: the menu key and Shift+F10.
bool asksForMenu(const QKeyEvent *key)
{
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    return (key->key() == Qt::Key_Menu && modifiers == Qt::NoModifier)
           || (key->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

// Watches the grid (the keys) and its viewport (the pointer) for the requests
// of the grid's popup menu. The menu belongs to the grid, so that assistive
// technology finds it as the grid's while it is open.
class RowMenu : public QObject {
public:
    RowMenu(QTableView *grid, QMenu *menu, RowChosen rowChosen)
        : QObject(grid), m_grid(grid), m_menu(menu), m_rowChosen(std::move(rowChosen))
    {
        menu->setParent(grid, menu->windowFlags());
        grid->setContextMenuPolicy(Qt::DefaultContextMenu);
        grid->installEventFilter(this);
        grid->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_grid && event->type() == QEvent::KeyPress && asksForMenu(static_cast<QKeyEvent *>(event))) {
            openOnCurrentRow();
            return true;
        }
        if (event->type() != QEvent::ContextMenu)
            return false;
        const auto *request = static_cast<QContextMenuEvent *>(event);
        if (request->reason() != QContextMenuEvent::Mouse) {
            openOnCurrentRow();  // the platform's own menu key
            return true;
        }
        if (watched == m_grid)
            return false;  // the viewport's own request follows
        const QModelIndex row = m_grid->indexAt(request->pos());
        if (row.isValid())
            m_grid->setCurrentIndex(row);
        if (choose(row))
            m_menu->popup(m_grid->viewport()->mapToGlobal(request->pos()));
        return true;
    }

private:
    // From the keyboard: on the current row (the middle of the grid when
    // there is none), with the first command it can run marked, where the
    // arrow keys go on from.
    void openOnCurrentRow()
    {
        const QModelIndex row = m_grid->currentIndex();
        QWidget *viewport = m_grid->viewport();
        const QPoint place = row.isValid() ? m_grid->visualRect(row).center() : viewport->rect().center();
        if (row.isValid())
            m_grid->setCurrentIndex(row);
        if (!choose(row))
            return;
        m_menu->popup(viewport->mapToGlobal(place));
        for (QAction *command : m_menu->actions())
            if (command->isEnabled() && command->isVisible() && !command->isSeparator()) {
                m_menu->setActiveAction(command);
                break;
            }
    }

    bool choose(const QModelIndex &row)
    {
        if (m_rowChosen)
            return m_rowChosen(row);
        if (row.isValid())
            emit m_grid->clicked(row);
        return true;
    }

    QTableView *m_grid;
    QMenu *m_menu;
    RowChosen m_rowChosen;
};

}  // namespace

void setRowMenu(QTableView *grid, QMenu *menu, RowChosen rowChosen)
{
    new RowMenu(grid, menu, std::move(rowChosen));
}

ResultModel *resultModel(Query *query, const QList<GridColumn> &columns, QObject *parent, const QString &modelName)
{
    return withColumns(new ResultModel(query, parent), columns, modelName);
}

PagedModel *pagedModel(const QList<GridColumn> &columns, QObject *parent, const QString &modelName)
{
    return withColumns(new PagedModel(parent), columns, modelName);
}

QTableView *resultGrid(QWidget *parent, const QString &name, GridModel *model, const QList<GridColumn> &columns,
                       const QRect &geometry, const GridLook &look)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setGeometry(geometry);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setWordWrap(false);
    grid->setTabKeyNavigation(false);  // Tab goes on to the next control; the arrow keys move in the grid
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->horizontalHeader()->setHighlightSections(false);
    // Fixed row heights: a grid of many thousand rows opens without measuring any of them.
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setMinimumSectionSize(qMin(18, look.rowHeight));
    grid->verticalHeader()->setDefaultSectionSize(look.rowHeight);
    grid->verticalHeader()->setVisible(look.rowIndicator);
    for (int i = 0; i < columns.size(); ++i)
        grid->setColumnWidth(i, columns[i].width);
    new WholeTextDelegate(grid);
    return grid;
}

QTableView *resultGrid(QWidget *parent, const QString &name, Query *query, const QString &modelName,
                       const QList<GridColumn> &columns, const QRect &geometry, const GridLook &look)
{
    // The parent goes to model and grid alike, the model name to the model only.
    return resultGrid(parent, name, resultModel(query, columns, parent, modelName), columns, geometry, look);
}

}  // namespace varnelo
