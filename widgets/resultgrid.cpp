#include "widgets/resultgrid.h"

#include "data/pagedmodel.h"
#include "data/resultmodel.h"
#include "widgets/wholetextdelegate.h"

#include <QHeaderView>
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

}  // namespace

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
