#include "widgets/resultgrid.h"

#include "data/pagedmodel.h"
#include "data/resultmodel.h"
#include "widgets/wholetextdelegate.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>

namespace varnelo {

namespace {

template <class Model> Model *withColumns(Model *model, const QList<GridColumn> &columns, const QString &modelName)
{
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

// Watches the grid (the menu key) and its viewport (the pointer) for the
// requests of the grid's popup menu.
class RowMenu : public QObject {
public:
    RowMenu(QTableView *grid, QMenu *menu, RowChosen rowChosen)
        : QObject(grid), m_grid(grid), m_menu(menu), m_rowChosen(std::move(rowChosen))
    {
        grid->setContextMenuPolicy(Qt::DefaultContextMenu);
        grid->installEventFilter(this);
        grid->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ContextMenu)
            return false;
        const auto *request = static_cast<QContextMenuEvent *>(event);
        const bool byPointer = request->reason() == QContextMenuEvent::Mouse;
        if (watched == m_grid && byPointer)
            return false;  // the viewport's own request follows
        QWidget *viewport = m_grid->viewport();
        const QModelIndex row = byPointer ? m_grid->indexAt(request->pos()) : m_grid->currentIndex();
        QPoint place = byPointer ? request->pos() : viewport->rect().center();
        if (row.isValid()) {
            if (!byPointer)
                place = m_grid->visualRect(row).center();
            m_grid->setCurrentIndex(row);
        }
        if (choose(row))
            m_menu->popup(viewport->mapToGlobal(place));
        return true;
    }

private:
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
    return resultGrid(parent, name, resultModel(query, columns, parent, modelName), columns, geometry, look);
}

}  // namespace varnelo
