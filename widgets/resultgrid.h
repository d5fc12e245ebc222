#pragma once
// The read-only result grid every window uses: a QTableView over a
// ResultModel that follows its query, or over a PagedModel that reads only
// the rows on screen (a grid that grows with the college), with fixed columns
// titled by the statement's Chinese aliases.
#include <QList>
#include <QRect>
#include <QString>
#include <functional>

class QMenu;
class QModelIndex;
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

// Gives the grid its popup menu, which acts on the row it is opened on. A
// right click on a row (or, on the current row, the menu key or Shift+F10)
// first makes that row the grid's current, selected row, then the row is
// chosen before the menu opens: rowChosen is given the row (an invalid index
// when the menu is opened below the rows) and returns whether the menu may
// open (false: the row could not be loaded). Without a rowChosen a row is
// chosen as a left click chooses it, by the grid's clicked() signal. Opened
// from the keyboard, the menu marks its first command that can run. The menu
// becomes the grid's child.
using RowChosen = std::function<bool(const QModelIndex &row)>;
void setRowMenu(QTableView *grid, QMenu *menu, RowChosen rowChosen = {});

}  // namespace varnelo
