/*
 * Writes a table to a CSV file or an Excel workbook. exportTable creates a PendingFile beside the
 * target, gives the titles and then each batch of the RowSource to the TableWriter of the chosen
 * format, and renames the file onto the target once the writer has finished. Any earlier return,
 * whether failed or cancelled, leaves the target untouched and lets the destructors remove the
 * temporary file. csvField and exportNumber decide how a single cell is written.
 */
#include "data/tableexport.h"

#include "data/dberror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <cmath>
#include <filesystem>
#include <memory>
#include <xlsxwriter.h>
#include <QCoreApplication>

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
    // "Sno" gives 3 and "学号" gives 4.
    int width = 0;
    for (const QChar c : text)
        width += c.unicode() >= 0x1100 ? 2 : 1;
    return width;
}

// The temporary file beside the target that becomes the target once it is
// complete; removed unless committed.
class PendingFile {
public:
    // For scores.csv the template is .scores.csv.XXXXXX.part, whose X's Qt replaces to make the
    // name unique. Being in the target's own folder keeps the later rename within one file system.
    explicit PendingFile(const QString &target)
        : m_target(target), m_file(QFileInfo(target).absoluteDir().filePath(QStringLiteral(".%1.XXXXXX.part")
                                                                                 .arg(QFileInfo(target).fileName())))
    {
    }
    // Creates the temporary file; false with the reason when the folder refuses.
    bool create(QString *error)
    {
        if (m_file.open())
            return true;
        *error = QCoreApplication::translate("TableExport", "无法在文件夹 %1 中写入文件：%2")
                     .arg(QDir::toNativeSeparators(QFileInfo(m_target).absolutePath()), m_file.errorString());
        return false;
    }
    QFile &file() { return m_file; }
    // Meaningful only after create(), since the final name is chosen when the file is opened.
    QString path() const { return m_file.fileName(); }
    // Puts the complete file in the target's place (replacing what is there).
    bool commit(QString *error)
    {
        // Writes out what is still buffered before the file changes its name.
        m_file.close();
        std::error_code code;
        // Unlike QFile::rename, this replaces an existing target. The error_code form reports a
        // failure without throwing.
        std::filesystem::rename(QFile::encodeName(path()).toStdString(), QFile::encodeName(m_target).toStdString(),
                                code);
        if (code) {
            *error = QCoreApplication::translate("TableExport", "无法写入文件 %1：%2")
                         .arg(QDir::toNativeSeparators(m_target), QString::fromLocal8Bit(code.message()));
            return false;
        }
        // Until this point auto-removal stays on, so a failed rename still has the temporary file
        // deleted.
        m_file.setAutoRemove(false);
        return true;
    }

private:
    QString m_target;
    QTemporaryFile m_file;
};

// --- the two formats ---

class TableWriter {
public:
    // Used in a fixed order: the header row, the data rows, then finish() once. After a false the
    // writer is not used again.
    virtual ~TableWriter() = default;
    virtual bool writeRow(const QStringList &cells, bool header) = 0;
    virtual bool finish() = 0;
    QString error;
};

class CsvWriter : public TableWriter {
public:
    CsvWriter(QFile &file, const QVector<ExportColumn> &columns) : m_file(file), m_columns(columns)
    {
        m_buffer.reserve(1 << 16);
        m_buffer.append("\xEF\xBB\xBF");  // the byte-order mark
    }
    bool writeRow(const QStringList &cells, bool header) override
    {
        for (int c = 0; c < m_columns.size(); ++c) {
            if (c > 0)
                m_buffer.append(',');
            // A row with too few cells is filled with empty fields. Titles never count as numbers,
            // so a title such as "-3" gets the apostrophe.
            m_buffer.append(csvField(cells.value(c), !header && m_columns[c].numeric).toUtf8());
        }
        m_buffer.append("\r\n");
        // Rows gather in memory and go to the file once 65536 bytes are reached, so a write error
        // may surface some rows late.
        return m_buffer.size() < (1 << 16) || flush();
    }
    bool finish() override { return flush() && m_file.flush(); }

private:
    bool flush()
    {
        // A short write counts as a failure too, a full disk for instance.
        if (m_file.write(m_buffer) != m_buffer.size()) {
            error = m_file.errorString();
            return false;
        }
        m_buffer.clear();
        return true;
    }

    QFile &m_file;
    const QVector<ExportColumn> &m_columns;
    QByteArray m_buffer;
};

class ExcelWriter : public TableWriter {
public:
    ExcelWriter(const QString &path, const QVector<ExportColumn> &columns)
        : m_columns(columns), m_widths(columns.size(), kMinColumnWidth)
    {
        lxw_workbook_options options{};
        // In this mode rows must be written in ascending order, which holds because m_row only
        // grows.
        options.constant_memory = 1;  // rows go to disk as they are written
        options.use_zip64 = 1;
        m_book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
        if (!m_book) {
            // A constructor cannot return the failure; the first writeRow() returns false and the
            // caller finds this text.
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
        // Reached with an open book when the export failed or was cancelled; closing is what frees
        // the library's memory.
        if (m_book)
            workbook_close(m_book);
    }
    bool writeRow(const QStringList &cells, bool header) override
    {
        if (!m_book)
            return false;
        for (int c = 0; c < m_columns.size(); ++c) {
            // A longer text is cut, because the library would refuse it and the whole export would
            // fail.
            const QString text = cells.value(c).left(kMaxCellText);
            double number = 0;
            lxw_error result = LXW_NO_ERROR;
            if (text.isEmpty())
                continue;  // an empty cell
            if (!header && m_columns[c].numeric && exportNumber(text, &number))
                result = worksheet_write_number(m_sheet, m_row, lxw_col_t(c), number, nullptr);
            else
                result = worksheet_write_string(m_sheet, m_row, lxw_col_t(c), text.toUtf8().constData(),
                                                header ? m_bold : nullptr);
            // Rows beyond the sheet's limit end here as well, since the library reports them as
            // out of range.
            if (result != LXW_NO_ERROR) {
                error = QString::fromUtf8(lxw_strerror(result));
                return false;
            }
            // Two characters of margin: a text 10 wide asks for 12. The upper limit is applied in
            // finish().
            m_widths[c] = qMax(m_widths[c], displayWidth(text) + 2);
        }
        ++m_row;
        return true;
    }
    bool finish() override
    {
        if (!m_book)
            return false;
        // The widths are known only after the last row and must be set before closing, which
        // writes out the sheet. A text 100 wide asked for 102 and gets 60.
        for (int c = 0; c < m_columns.size(); ++c)
            worksheet_set_column(m_sheet, lxw_col_t(c), lxw_col_t(c), qMin(m_widths[c], kMaxColumnWidth), nullptr);
        const lxw_error result = workbook_close(m_book);
        // workbook_close frees the book even when it fails, so the destructor must not close it
        // again.
        m_book = nullptr;
        if (result != LXW_NO_ERROR) {
            error = QString::fromUtf8(lxw_strerror(result));
            return false;
        }
        return true;
    }

private:
    // Refers to the caller's list, which must outlive the writer.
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

bool looksLikeFormula(const QString &text)
{
    if (text.isEmpty())
        return false;
    const QChar c = text.front();
    return c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('@')
           || c == QLatin1Char('\t') || c == QLatin1Char('\r');
}

bool exportNumber(const QString &text, double *number)
{
    static const QRegularExpression decimal(QStringLiteral("^-?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][-+]?[0-9]+)?$"));
    if (!decimal.match(text).hasMatch())
        return false;
    bool ok = false;
    const double value = text.toDouble(&ok);
    // "1e999" fits the pattern but is too large for a double. On false, *number is left as it was.
    if (!ok || !std::isfinite(value))
        return false;
    *number = value;
    return true;
}

QString csvField(const QString &text, bool numeric)
{
    double number = 0;
    // "-3" stays as it is in a numeric column and becomes '-3 in a text column.
    QString field = looksLikeFormula(text) && !(numeric && exportNumber(text, &number)) ? QLatin1Char('\'') + text
                                                                                         : text;
    static const QRegularExpression special(QStringLiteral("[,\"\r\n]"));
    if (!field.contains(special))
        return field;
    // Done after the apostrophe, so that it ends up inside the quotes: =A1&"x" becomes
    // "'=A1&""x""".
    field.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + field + QLatin1Char('"');
}

ExportOutcome exportTable(const QString &path, ExportFormat format, const QVector<ExportColumn> &columns,
                          RowSource &rows, const ExportProgress &progress)
{
    PendingFile pending(path);
    QString error;
    if (!pending.create(&error))
        return failed(error);

    // Declared after pending and so destroyed before it: an unfinished workbook is closed, which
    // may still write the file, and only then is the file removed.
    std::unique_ptr<TableWriter> writer;
    if (format == ExportFormat::Csv) {
        writer = std::make_unique<CsvWriter>(pending.file(), columns);
    } else {
        pending.file().close();  // the library writes the file by its name
        writer = std::make_unique<ExcelWriter>(pending.path(), columns);
    }
    QStringList titles;
    for (const ExportColumn &c : columns)
        titles << c.title;
    if (!writer->writeRow(titles, true))
        return failed(writer->error);

    int written = 0;
    try {
        for (QVector<QStringList> batch = rows.nextRows(); !batch.isEmpty(); batch = rows.nextRows()) {
            for (const QStringList &row : std::as_const(batch)) {
                if (!writer->writeRow(row, false))
                    return failed(writer->error);
                ++written;
            }
            // Asked once per batch, not per row, so a cancellation takes effect at the end of a
            // batch.
            if (progress && !progress(written))
                return {ExportOutcome::Cancelled, written, {}};
        }
    } catch (const DbError &e) {
        return failed(e.message());
    }
    // commit() runs only if finish() succeeded, so an incomplete file never replaces the target.
    if (!writer->finish() || !pending.commit(&error))
        return failed(writer->error.isEmpty() ? error : writer->error);
    return {ExportOutcome::Written, written, {}};
}

}  // namespace varnelo
