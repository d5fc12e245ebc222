#pragma once
// Reading a CSV file as RFC 4180 writes it: UTF-8 with or without a
// byte-order mark, fields separated by commas, a field in double quotes may
// hold commas, line breaks and doubled quotes, records end with CRLF or LF.
// The apostrophe that the export puts before a text a spreadsheet would run
// as a formula (data/tableexport: =, +, -, @, tab, CR) is taken off again.
#include "data/sheet.h"

#include <QByteArray>

namespace varnelo {

// The rows of the file, each with the line it starts on. Throws DbError when
// the text is not UTF-8 or a quoted field does not end.
QVector<SheetRow> readCsvRows(const QByteArray &bytes);

}  // namespace varnelo
