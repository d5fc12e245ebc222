#pragma once
// A table read from a file for an import (data/recordimport, the roster's
// grades): an Excel workbook's first sheet (data/xlsxsheet) or a CSV file
// (data/csvsheet), the first row that holds anything being the titles.
//
// readSheet() looks at the file before it reads it: a file that is larger
// than kLargestSheetFile, empty, or no spreadsheet (neither a workbook nor
// text) is refused with a message that says so; so is a workbook with merged
// cells (their values would be read as empty cells) and a sheet without a row
// below its titles. Every refusal throws DbError with the message.
#include <QString>
#include <QStringList>
#include <QVector>

namespace varnelo {

struct SheetRow {
    int line = 0;       // where the row starts: the sheet's row number, the file's line
    QStringList cells;  // in the order of the titles; missing cells are empty
};

struct Sheet {
    QStringList titles;  // the header row, each title trimmed
    QVector<SheetRow> rows;  // the rows below it that hold anything
};

// A row an import refuses, and why: its line, the column's title as the
// file has it, the reason in the windows' words.
struct ImportRefusal {
    int line = 0;
    QString column;
    QString reason;
};

// The largest file an import reads (a college's intake of 60,000 students
// is a few megabytes in either format).
inline constexpr qint64 kLargestSheetFile = 32 * 1024 * 1024;

// Reads the file, a workbook or CSV by its content. Throws DbError.
Sheet readSheet(const QString &path);

// The rows of a sheet read cell by cell: the first row holding anything gives
// the titles, the rows below that hold anything follow. Throws DbError when
// there is no title row or no row below it.
Sheet sheetFromRows(QVector<SheetRow> rows);

}  // namespace varnelo
