#pragma once
// Reading the first sheet of an Excel workbook (.xlsx: a ZIP archive of XML
// parts, read with minizip and QXmlStreamReader): the workbook's list of
// sheets, its relationships, the shared strings and the sheet's cells; styles,
// formulas and the other parts are not read.
//
// A cell's value is what the workbook stores: a text (shared or inline) as
// written, leading zeros kept; a number as its decimal digits ("20", "85.5",
// "2006010101"; an exponent or a binary fraction written out to 15
// significant digits); a formula's cached result; TRUE or FALSE. A sheet
// with merged cells is refused (the workbook stores the value in the first
// cell only), and so is a part that would unpack to more than
// kLargestXlsxPart bytes.
#include "data/sheet.h"

namespace varnelo {

inline constexpr qint64 kLargestXlsxPart = 256 * 1024 * 1024;

// The rows of the first sheet by their row numbers. Throws DbError.
QVector<SheetRow> readXlsxRows(const QString &path);

// A number as a workbook stores it ("2.0060101E+9", "85.500000000000014"), as
// the digits an import compares ("2006010100", "85.5").
QString xlsxNumberText(const QString &stored);

}  // namespace varnelo
