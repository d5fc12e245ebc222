#pragma once
// The export of every grid: 导出到 Excel… and 导出为 CSV… in the grid's
// context menu write the grid's whole result (every row, not only those on
// screen; a paged grid's statement is read again whole, with its filter and
// order) with the grid's column titles in the grid's order, to a file chosen
// in a save dialog that opens in the folder of the last export.
//
// A column titled 密码 is never written, nor, for the users who see the
// records windows read-only (students and teachers), the wage (工资). The
// numeric columns (scores, credits, hours, ages, capacities, wages) are
// written as numbers. More than a few thousand rows show a progress dialog
// whose 取消 stops the export, leaving no file behind; a failure is told in
// a message box. data/tableexport writes the files. A paged grid's rows may be
// read on a standby (data/standbyreads.h); the message after the export then
// says when that standby was behind.
#include "data/tableexport.h"

class QMenu;
class QTableView;

namespace varnelo {

// Appends the two export commands to the grid's context menu; a grid without
// one (menu null) gets a context menu of its own. Returns the menu.
QMenu *addExportCommands(QTableView *grid, QMenu *menu = nullptr);

// What the two commands run: asks for the file, then writes it.
void exportGrid(QTableView *grid, ExportFormat format);

// The columns an export of the grid writes, in the grid's order, without
// those the current user may not take away.
QVector<ExportColumn> exportedColumns(const QTableView *grid, QVector<int> *logicalColumns = nullptr);

// Above this many rows the export shows its progress.
inline constexpr int kExportProgressRows = 3000;

}  // namespace varnelo
