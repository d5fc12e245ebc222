/*
 * Turns the bytes of a CSV file into rows of text cells. The bytes are decoded as UTF-8 first; a
 * parser then goes from rows to records to fields, which all move one shared position and line
 * counter. A field stops on its comma or line end, and the record steps past it.
 */
#include "data/csvsheet.h"

#include "data/dberror.h"

#include <QCoreApplication>
#include <QStringDecoder>

namespace varnelo {

namespace {

QString decodeUtf8(const QByteArray &bytes)
{
    // Stateless makes a sequence cut off at the end of the bytes an error. The conversion runs
    // when the result becomes a QString, so hasError() has to come after it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw DbError(QCoreApplication::translate(
            "SheetFile", "CSV 文件不是 UTF-8 编码（可能是 GBK 等编码），请另存为“CSV UTF-8”格式后再导入。"));
    // Left in, the mark would become part of the first cell and hide a quote that opens it.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

// The export's guard before a formula-like text.
QString withoutFormulaGuard(const QString &field)
{
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    // '=1+1 becomes =1+1, while 'abc and a lone apostrophe stay as they are.
    if (field.size() >= 2 && field.front() == QLatin1Char('\'') && formulaStarts.contains(field.at(1)))
        return field.mid(1);
    return field;
}

class CsvParser {
public:
    explicit CsvParser(const QString &text) : m_text(text) {}

    QVector<SheetRow> rows()
    {
        QVector<SheetRow> rows;
        while (m_at < m_text.size()) {
            SheetRow row;
            // Taken before record() moves m_line on. A blank line still gives a row, of one empty
            // cell; the line end that closes the last record adds none.
            row.line = m_line;
            row.cells = record();
            rows << row;
        }
        return rows;
    }

private:
    bool atLineEnd() const
    {
        const QChar c = m_text.at(m_at);
        return c == QLatin1Char('\n') || c == QLatin1Char('\r');
    }
    // Past CRLF, LF or a lone CR.
    void skipLineEnd()
    {
        if (m_text.at(m_at) == QLatin1Char('\r') && m_at + 1 < m_text.size() && m_text.at(m_at + 1) == QLatin1Char('\n'))
            ++m_at;
        ++m_at;
        ++m_line;
    }

    QStringList record()
    {
        QStringList cells;
        for (;;) {
            cells << withoutFormulaGuard(field());
            if (m_at >= m_text.size())
                return cells;
            if (m_text.at(m_at) == QLatin1Char(',')) {
                // The loop then reads one more field, so "a," at the end of the text gives two
                // cells, the second empty.
                ++m_at;
                continue;
            }
            skipLineEnd();
            return cells;
        }
    }

    QString field()
    {
        if (m_at < m_text.size() && m_text.at(m_at) == QLatin1Char('"'))
            return quotedField();
        const int start = m_at;
        while (m_at < m_text.size() && m_text.at(m_at) != QLatin1Char(',') && !atLineEnd())
            ++m_at;
        return m_text.mid(start, m_at - start);
    }

    // From the opening quote; a quote is doubled inside. What follows the
    // closing quote up to the next comma or line end (not RFC 4180, but what
    // spreadsheets write by hand) is kept with the field.
    QString quotedField()
    {
        const int startLine = m_line;
        QString value;
        ++m_at;
        for (;;) {
            if (m_at >= m_text.size())
                throw DbError(QCoreApplication::translate("SheetFile", "CSV 文件第 %1 行的引号没有结束。").arg(startLine));
            const QChar c = m_text.at(m_at);
            if (c == QLatin1Char('"')) {
                if (m_at + 1 < m_text.size() && m_text.at(m_at + 1) == QLatin1Char('"')) {
                    value += c;
                    m_at += 2;
                    continue;
                }
                ++m_at;
                break;
            }
            // A CRLF inside quotes counts once, at its LF; a CR counts itself only when no LF
            // follows.
            if (c == QLatin1Char('\n') || (c == QLatin1Char('\r') && (m_at + 1 >= m_text.size() || m_text.at(m_at + 1) != QLatin1Char('\n'))))
                ++m_line;
            value += c;
            ++m_at;
        }
        while (m_at < m_text.size() && m_text.at(m_at) != QLatin1Char(',') && !atLineEnd())
            value += m_text.at(m_at++);
        return value;
    }

    // A reference, so the text must outlive the parser.
    const QString &m_text;
    int m_at = 0;
    int m_line = 1;
};

}  // namespace

QVector<SheetRow> readCsvRows(const QByteArray &bytes)
{
    const QString text = decodeUtf8(bytes);
    return CsvParser(text).rows();
}

}  // namespace varnelo
