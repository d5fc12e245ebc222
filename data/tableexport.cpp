/*
 * Writes a table to disk as a CSV file or a workbook. Batches of text rows are pulled from a row
 * source and handed one by one to a writer for the chosen format, the header first and a finishing
 * step last. The output goes into a QSaveFile that is committed only after the writer has
 * finished, so a cancel or an error part-way never reaches the target's name. Both formats use the
 * same test for what counts as a number. The result comes back as a status with a row count or an
 * error text, and is logged.
 */
#include "data/tableexport.h"

#include "data/dberror.h"
#include "data/logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cmath>
#include <memory>
#include <xlsxwriter.h>

namespace varnelo {

namespace {

// The longest text a workbook cell holds.
constexpr int kMaxCellText = 32767;
// Column widths in the workbook's units (characters of the default font).
constexpr int kMinColumnWidth = 6;
constexpr int kMaxColumnWidth = 60;

// The width a text takes in a fixed-pitch view: a wide (CJK) character
// counts twice.
int displayWidth(const QString &text)
{
    int width = 0;
    for (const QChar c : text)
        width += c.unicode() >= 0x1100 ? 2 : 1;
    return width;
}

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// What the user is told when the target's folder takes no new file, and when
// the complete file cannot take the target's place.
QString folderRefusedText(const QString &target, const QString &reason)
{
    // Both values go in through one arg() call: with chained calls, a "%2" inside the folder's
    // name would be taken for the second placeholder.
    return QCoreApplication::translate("TableExport", "无法在文件夹 %1 中写入文件：%2")
        .arg(QDir::toNativeSeparators(QFileInfo(target).absolutePath()), reason);
}

QString notWrittenText(const QString &target, const QString &reason)
{
    return QCoreApplication::translate("TableExport", "无法写入文件 %1：%2").arg(QDir::toNativeSeparators(target), reason);
}

// --- the two formats ---

class TableWriter {
public:
    virtual ~TableWriter() = default;
    // Rows are appended in call order, the header first, and finish() comes once after the last
    // row. When either returns false, the reason is in error and the writer is not used further.
    virtual bool writeRow(const QStringList &cells, bool header) = 0;
    virtual bool finish() = 0;
    QString error;
};

class CsvWriter : public TableWriter {
public:
    CsvWriter(QIODevice &file, const QVector<ExportColumn> &columns) : m_file(file), m_columns(columns)
    {
        m_buffer.reserve(1 << 16);
        m_buffer.append("\xEF\xBB\xBF");  // the byte-order mark
    }
    bool writeRow(const QStringList &cells, bool header) override
    {
        for (int c = 0; c < m_columns.size(); ++c) {
            if (c > 0)
                m_buffer.append(',');
            // value() gives an empty text for a row shorter than the columns, so each line has the
            // same number of fields. A title is never treated as a number, even in a numeric
            // column.
            m_buffer.append(csvField(cells.value(c), !header && m_columns[c].numeric).toUtf8());
        }
        m_buffer.append("\r\n");
        // Bytes collect until there are 64 KiB of them, so a write error can surface many rows
        // after the one that caused it, or only in finish().
        return m_buffer.size() < (1 << 16) || flush();
    }
    bool finish() override { return flush(); }

private:
    bool flush()
    {
        if (m_file.write(m_buffer) != m_buffer.size()) {
            error = m_file.errorString();
            return false;
        }
        m_buffer.clear();
        return true;
    }

    QIODevice &m_file;
    // A reference, not a copy: the caller's columns must outlive the writer.
    const QVector<ExportColumn> &m_columns;
    QByteArray m_buffer;
};

// The library writes a workbook to a file by its name, not to a device: it
// goes to a temporary file beside the target (readable by its owner only,
// removed with the writer), copied into the output once complete.
QString workbookFileTemplate(const QString &target)
{
    const QFileInfo info(target);
    // For "/data/list.xlsx" the template is "/data/.list.xlsx.XXXXXX.part"; QTemporaryFile
    // replaces the X's with a unique part.
    return info.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX.part").arg(info.fileName()));
}

class ExcelWriter : public TableWriter {
public:
    ExcelWriter(QIODevice &output, const QString &target, const QVector<ExportColumn> &columns)
        : m_output(output),
          m_workbookFile(workbookFileTemplate(target)),
          m_columns(columns),
          m_widths(columns.size(), kMinColumnWidth)
    {
        if (!m_workbookFile.open()) {
            // The constructor has no result to return: m_book stays null, and the first writeRow()
            // returns false with this text still in error.
            error = folderRefusedText(target, m_workbookFile.errorString());
            return;
        }
        m_workbookFile.close();  // the library opens it by its name
        lxw_workbook_options options{};
        // In this mode the library keeps only the current row in memory, so rows must be written
        // from top to bottom and a finished row can't be changed.
        options.constant_memory = 1;  // rows go to disk as they are written
        options.use_zip64 = 1;
        m_book = workbook_new_opt(QFile::encodeName(m_workbookFile.fileName()).constData(), &options);
        if (!m_book) {
            error = QCoreApplication::translate("TableExport", "无法创建工作簿");
            return;
        }
        m_sheet = workbook_add_worksheet(m_book, nullptr);
        m_bold = workbook_add_format(m_book);
        format_set_bold(m_bold);
        worksheet_freeze_panes(m_sheet, 1, 0);
    }
    ~ExcelWriter() override
    {
        // Reached with an open book only when finish() did not close it, after a cancel or an
        // error. Closing frees the library's memory, and it happens before m_workbookFile is
        // destroyed and its file removed.
        if (m_book)
            workbook_close(m_book);
    }
    bool writeRow(const QStringList &cells, bool header) override
    {
        if (!m_book)
            return false;
        for (int c = 0; c < m_columns.size(); ++c) {
            // The library refuses a longer string with an error, which would end the whole export;
            // the cut keeps the first 32767 characters instead.
            const QString text = cells.value(c).left(kMaxCellText);
            double number = 0;
            lxw_error result = LXW_NO_ERROR;
            if (text.isEmpty())
                continue;  // an empty cell
            // A cell of a numeric column that doesn't parse, such as "n/a", falls through and is
            // written as text.
            if (!header && m_columns[c].numeric && exportNumber(text, &number))
                result = worksheet_write_number(m_sheet, m_row, lxw_col_t(c), number, nullptr);
            else
                result = worksheet_write_string(m_sheet, m_row, lxw_col_t(c), text.toUtf8().constData(),
                                                header ? m_bold : nullptr);
            if (result != LXW_NO_ERROR) {
                error = QString::fromUtf8(lxw_strerror(result));
                return false;
            }
            // Two units of room are added to the widest text seen: ten digits ask for 12, while 80
            // letters ask for 82 and are held to 60 in finish().
            m_widths[c] = qMax(m_widths[c], displayWidth(text) + 2);
        }
        ++m_row;
        return true;
    }
    bool finish() override
    {
        if (!m_book)
            return false;
        // The widths are known only after the last row, and they must be set before the book is
        // closed, since closing is what assembles the file.
        for (int c = 0; c < m_columns.size(); ++c)
            worksheet_set_column(m_sheet, lxw_col_t(c), lxw_col_t(c), qMin(m_widths[c], kMaxColumnWidth), nullptr);
        const lxw_error result = workbook_close(m_book);
        // workbook_close() frees the book even when it reports an error, so the pointer is cleared
        // before the result is looked at; otherwise the destructor would close it a second time.
        m_book = nullptr;
        if (result != LXW_NO_ERROR) {
            error = QString::fromUtf8(lxw_strerror(result));
            return false;
        }
        return copyWorkbook();
    }

private:
    bool copyWorkbook()
    {
        if (!m_workbookFile.open()) {
            error = m_workbookFile.errorString();
            return false;
        }
        QByteArray chunk;
        while (!(chunk = m_workbookFile.read(1 << 20)).isEmpty()) {
            if (m_output.write(chunk) != chunk.size()) {
                error = m_output.errorString();
                return false;
            }
        }
        // An empty read means either the end of the file or a read error; without this check a
        // truncated workbook would pass as complete.
        if (m_workbookFile.error() != QFileDevice::NoError) {
            error = m_workbookFile.errorString();
            return false;
        }
        return true;
    }

    QIODevice &m_output;
    QTemporaryFile m_workbookFile;
    const QVector<ExportColumn> &m_columns;
    QVector<int> m_widths;
    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    lxw_format *m_bold = nullptr;
    lxw_row_t m_row = 0;
};

ExportOutcome failed(const QString &error)
{
    return {ExportOutcome::Failed, 0, error};
}

}  // namespace

// Only the first character counts: "=A1" and "-5" give true, "5-3" and an empty text false.
// csvField() makes the exception for negative numbers.
bool looksLikeFormula(const QString &text)
{
    if (text.isEmpty())
        return false;
    const QChar c = text.front();
    return c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('@')
           || c == QLatin1Char('\t') || c == QLatin1Char('\r');
}

// Accepts plain decimal text such as "-12", "5.", ".5" or "1e3", and leaves *number untouched when
// it returns false. "007" passes as 7, so callers ask only for columns marked numeric, and leading
// zeros in other columns survive.
bool exportNumber(const QString &text, double *number)
{
    // The pattern keeps out forms such as "nan", "inf" and "+5"; "1e999" matches it but is turned
    // down below because it overflows a double.
    static const QRegularExpression decimal(QStringLiteral("^-?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][-+]?[0-9]+)?$"));
    if (!decimal.match(text).hasMatch())
        return false;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return false;
    *number = value;
    return true;
}

// A leading apostrophe makes a spreadsheet take the field as text. "-5" stays as it is in a
// numeric column but becomes "'-5" in a text column. The parsed value is dropped, so "1.50" keeps
// its digits.
QString csvField(const QString &text, bool numeric)
{
    double number = 0;
    QString field = looksLikeFormula(text) && !(numeric && exportNumber(text, &number)) ? QLatin1Char('\'') + text
                                                                                         : text;
    static const QRegularExpression special(QStringLiteral("[,\"\r\n]"));
    if (!field.contains(special))
        return field;
    // Inner quotes are doubled before the outer ones are added: 5" pipe becomes "5"" pipe". The
    // apostrophe is already in place, so it ends up inside the quotes.
    field.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + field + QLatin1Char('"');
}

namespace {

// The header, every row the source gives, and the end of the file.
ExportOutcome writeRows(TableWriter &writer, const QVector<ExportColumn> &columns, RowSource &rows,
                        const ExportProgress &progress)
{
    QStringList titles;
    for (const ExportColumn &c : columns)
        titles << c.title;
    if (!writer.writeRow(titles, true))
        return failed(writer.error);
    int written = 0;
    try {
        // An empty batch means the end of the data, so a source must not return one while rows
        // remain. A DbError thrown while fetching becomes a failed outcome.
        for (QVector<QStringList> batch = rows.nextRows(); !batch.isEmpty(); batch = rows.nextRows()) {
            for (const QStringList &row : std::as_const(batch)) {
                if (!writer.writeRow(row, false))
                    return failed(writer.error);
                ++written;
            }
            // Asked once per batch, not per row, with the total so far (the header not counted). A
            // cancel after the last batch still discards the file; an empty callback means no
            // reports.
            if (progress && !progress(written))
                return {ExportOutcome::Cancelled, written, {}};
        }
    } catch (const DbError &e) {
        return failed(e.message());
    }
    if (!writer.finish())
        return failed(writer.error);
    return {ExportOutcome::Written, written, {}};
}

// The file takes the target's name only once it is complete (QSaveFile), so
// a cancel or a failure leaves no file and any old file of that name as it
// was; it is readable by its owner only, whatever the old file's mode.
ExportOutcome writeFile(const QString &path, ExportFormat format, const QVector<ExportColumn> &columns, RowSource &rows,
                        const ExportProgress &progress)
{
    QSaveFile file(path);
    // The permissions are set after open(), because QSaveFile takes over an existing target's mode
    // when it opens.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(kOwnerOnly))
        return failed(folderRefusedText(path, file.errorString()));
    ExportOutcome outcome;
    {
        // The inner block ends the writer's life before the file is committed or cancelled,
        // because the writer holds a reference to the file.
        std::unique_ptr<TableWriter> writer;
        if (format == ExportFormat::Csv)
            writer = std::make_unique<CsvWriter>(file, columns);
        else
            writer = std::make_unique<ExcelWriter>(file, path, columns);
        outcome = writeRows(*writer, columns, rows, progress);
    }
    if (outcome.status != ExportOutcome::Written) {
        file.cancelWriting();
        return outcome;
    }
    // commit() also fails if an earlier write to the file failed, and the old target then stays in
    // place.
    if (!file.commit())
        return failed(notWrittenText(path, file.errorString()));
    return outcome;
}

void logOutcome(const QString &path, ExportFormat format, const ExportOutcome &outcome)
{
    const char *const kind = format == ExportFormat::Excel ? "workbook" : "CSV file";
    // There is no default case, so the compiler can warn when a new status isn't handled here.
    switch (outcome.status) {
    case ExportOutcome::Written:
        qCInfo(exportLog).nospace() << kind << " written: " << path << " (" << outcome.rows << " rows)";
        break;
    case ExportOutcome::Cancelled:
        qCInfo(exportLog).nospace() << kind << " cancelled after " << outcome.rows << " rows, nothing written: " << path;
        break;
    case ExportOutcome::Failed:
        qCWarning(exportLog).nospace() << kind << " not written: " << path << ": " << outcome.error;
        break;
    }
}

}  // namespace

ExportOutcome exportTable(const QString &path, ExportFormat format, const QVector<ExportColumn> &columns,
                          RowSource &rows, const ExportProgress &progress)
{
    const ExportOutcome outcome = writeFile(path, format, columns, rows, progress);
    logOutcome(path, format, outcome);
    return outcome;
}

}  // namespace varnelo
