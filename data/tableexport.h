#pragma once
// Writing a table (a grid's whole result) to a file: an Excel workbook
// (libxlsxwriter) or a CSV file. No widgets here: shell/gridexport asks for
// the file, shows the progress and reports; this unit writes.
//
// Both formats take the column titles as a header row and every row the
// source gives, in order. The file is written through QSaveFile: it takes
// the target's name only once it is complete, so a cancelled or failed
// export leaves the folder as it was; it is readable by its owner only.
// Each outcome is logged (varnelo.export).
//
// - Excel: one sheet, the header row in bold and frozen, the column widths
//   fitted to the longest text. A cell of a numeric column that holds a
//   number is stored as a number; every other cell as a plain text (account
//   numbers keep their leading zeros; a text starting with "=" stays a text).
// - CSV: UTF-8 with a byte-order mark, fields quoted as RFC 4180 says (a
//   field holding a comma, a quote, CR or LF is enclosed in quotes, quotes
//   doubled), lines ending with CRLF. A text a spreadsheet would run as a
//   formula (it starts with =, +, -, @, tab or CR) gets a leading apostrophe,
//   except a number of a numeric column (-3 stays -3).
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace varnelo {

enum class ExportFormat { Excel, Csv };

struct ExportColumn {
    QString title;         // the header written (the grid's title as shown)
    bool numeric = false;  // cells that hold numbers are written as numbers
    QString alias;         // the statement's alias the cells come from
};

// Where the rows come from, a batch at a time (a source may read them from
// the database as it goes).
class RowSource {
public:
    virtual ~RowSource() = default;
    // The number of rows expected, for the progress shown.
    virtual int expectedRows() const = 0;
    // The next rows (cells in the order of the columns); empty when all were
    // given. Throws DbError when the database fails.
    virtual QVector<QStringList> nextRows() = 0;
};

struct ExportOutcome {
    enum Status { Written, Cancelled, Failed } status = Written;
    int rows = 0;          // rows written (Written)
    QString error;         // why it failed (Failed), in the user's words
};

// Told the number of rows written so far; false cancels the export.
using ExportProgress = std::function<bool(int rowsWritten)>;

ExportOutcome exportTable(const QString &path, ExportFormat format, const QVector<ExportColumn> &columns,
                          RowSource &rows, const ExportProgress &progress = {});

// Whether a spreadsheet would take the text for a formula.
bool looksLikeFormula(const QString &text);
// The number a numeric column's cell holds, if it is one (plain decimal
// notation, as the database's numbers are read).
bool exportNumber(const QString &text, double *number);
// One CSV field as written (quoted, apostrophe-guarded), for a column of
// that kind.
QString csvField(const QString &text, bool numeric);

}  // namespace varnelo
