/*
 * Turns a spreadsheet file into titles and data rows for an import. readSheet() checks existence,
 * kind and size before it reads any byte, then picks the reader by the first bytes, not by the
 * file's extension. The rows of either reader go through sheetFromRows(), which drops blank rows
 * and splits off the titles. A refusal at any of these steps leaves as a DbError.
 */
#include "data/sheet.h"

#include "data/csvsheet.h"
#include "data/dberror.h"
#include "data/xlsxsheet.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace varnelo {

namespace {

QString message(const char *text)
{
    // The context must equal the one in the QT_TRANSLATE_NOOP marks, or the lookup finds no
    // translation.
    return QCoreApplication::translate("SheetFile", text);
}

enum class Content { Workbook, Text };

// A workbook is a ZIP archive; text has no NUL byte. An old binary workbook
// (.xls) or an encrypted one is an OLE compound file, told apart.
Content contentOf(const QByteArray &head)
{
    if (head.startsWith("PK\x03\x04"))
        return Content::Workbook;
    if (head.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        throw DbError(message(QT_TRANSLATE_NOOP(
            "SheetFile", "这是旧版 Excel（.xls）文件或加密的工作簿，请在 Excel 中另存为 .xlsx 或 CSV 文件后再导入。")));
    if (head.contains('\0'))
        throw DbError(message(QT_TRANSLATE_NOOP("SheetFile", "文件不是 Excel 工作簿（.xlsx）或 CSV 文件，无法导入。")));
    return Content::Text;
}

bool holdsAnything(const QStringList &cells)
{
    return std::any_of(cells.begin(), cells.end(), [](const QString &c) { return !c.trimmed().isEmpty(); });
}

}  // namespace

Sheet sheetFromRows(QVector<SheetRow> rows)
{
    // Blank rows go first, so that the front row is the titles even when the file starts with
    // empty lines. The remaining rows keep their own line numbers.
    rows.erase(std::remove_if(rows.begin(), rows.end(), [](const SheetRow &r) { return !holdsAnything(r.cells); }),
               rows.end());
    if (rows.isEmpty())
        throw DbError(message(QT_TRANSLATE_NOOP("SheetFile", "文件中没有任何内容。")));
    Sheet sheet;
    for (const QString &title : std::as_const(rows.front().cells))
        sheet.titles << title.trimmed();
    rows.removeFirst();
    if (rows.isEmpty())
        throw DbError(message(QT_TRANSLATE_NOOP("SheetFile", "文件中只有标题行，没有要导入的数据。")));
    // Short rows are padded to the titles, longer ones keep their extra cells: with 3 titles, 2
    // cells become 3 and 5 stay 5.
    for (SheetRow &row : rows)
        row.cells.resize(std::max(row.cells.size(), sheet.titles.size()));
    sheet.rows = std::move(rows);
    return sheet;
}

Sheet readSheet(const QString &path)
{
    const QFileInfo info(path);
    const QString shown = QDir::toNativeSeparators(path);
    if (!info.exists())
        throw DbError(message(QT_TRANSLATE_NOOP("SheetFile", "找不到文件 %1。")).arg(shown));
    // A FIFO would block the reading, a device never end.
    if (!info.isFile())
        throw DbError(message(QT_TRANSLATE_NOOP("SheetFile", "%1 不是普通文件，无法导入。")).arg(shown));
    if (info.size() > kLargestSheetFile)
        throw DbError(message(QT_TRANSLATE_NOOP("SheetFile", "文件太大（%1 MB），最多可导入 %2 MB 的文件。"))
                          .arg(double(info.size()) / (1024 * 1024), 0, 'f', 1)
                          .arg(kLargestSheetFile / (1024 * 1024)));
    if (info.size() == 0)
        throw DbError(message(QT_TRANSLATE_NOOP("SheetFile", "文件是空的。")));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(message(QT_TRANSLATE_NOOP("SheetFile", "无法读取文件 %1：%2")).arg(shown, file.errorString()));
    // peek() leaves the read position at the start, so readAll() below still gets the whole file.
    if (contentOf(file.peek(4096)) == Content::Workbook) {
        file.close();
        return sheetFromRows(readXlsxRows(path));
    }
    return sheetFromRows(readCsvRows(file.readAll()));
}

}  // namespace varnelo
