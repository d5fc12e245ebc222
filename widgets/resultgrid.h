#pragma once
// The read-only result grid every window uses: a QTableView over a
// ResultModel that follows its query, or over a PagedModel that reads only
// the rows on screen (a grid that grows with the college), with fixed columns
// titled by the statement's Chinese aliases.
#include <QList>
#include <QRect>
#include <QString>

class QObject;
class QTableView;
class QWidget;

namespace varnelo {

class GridModel;
class PagedModel;
class Query;
class ResultModel;

// A column of a result grid: the statement's alias as title, width in pixels.
struct GridColumn {
    QString title;
    int width;
    bool centred = false;
};

// How a grid looks beyond its columns.
struct GridLook {
    int rowHeight = 20;
    bool rowIndicator = true;  // the grey column left of the rows
};

// A model over the query showing the given columns (centred where asked).
ResultModel *resultModel(Query *query, const QList<GridColumn> &columns, QObject *parent, const QString &modelName = {});
// A paged model showing the given columns, empty until given its source.
PagedModel *pagedModel(const QList<GridColumn> &columns, QObject *parent, const QString &modelName = {});

// A read-only grid over the model (whole-row, single selection, fixed row
// height, resizable columns of the given widths); a cell too narrow for its
// text shows it whole in its tooltip (widgets/wholetextdelegate).
QTableView *resultGrid(QWidget *parent, const QString &name, GridModel *model, const QList<GridColumn> &columns,
                       const QRect &geometry, const GridLook &look = {});
// The same over a model made for the query; the model is named modelName.
QTableView *resultGrid(QWidget *parent, const QString &name, Query *query, const QString &modelName,
                       const QList<GridColumn> &columns, const QRect &geometry, const GridLook &look = {});

}  // namespace varnelo
