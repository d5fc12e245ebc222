/*
 * Turns the first sheet of a workbook into rows of texts. readXlsxRows opens the ZIP archive,
 * finds the sheet's part through the workbook and its relationships, loads the shared strings and
 * then walks the sheet's XML once. The strings come before the cells because a cell may hold only
 * an index into them. The XML helpers share one forward-only reader: each takes it at an element's
 * start and leaves it at that element's end, where the caller's loop goes on. Failures leave as
 * DbError, so no partial result is returned.
 */
#include "data/xlsxsheet.h"

#include "data/dberror.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cmath>
#include <unzip.h>

namespace varnelo {

namespace {

// QT_TRANSLATE_NOOP at the callers only marks the text for translation and passes it on unchanged;
// the lookup happens here, so both must name the context "SheetFile".
QString message(const char *text)
{
    return QCoreApplication::translate("SheetFile", text);
}

[[noreturn]] void notAWorkbook()
{
    throw DbError(message(QT_TRANSLATE_NOOP("SheetFile", "文件不是有效的 Excel 工作簿（.xlsx），无法读取。")));
}

// The archive, closed when it goes.
class Archive {
public:
    explicit Archive(const QString &path) : m_zip(unzOpen64(QFile::encodeName(path).constData()))
    {
        // A constructor that throws runs no destructor, so unzClose is never called on a null
        // handle.
        if (!m_zip)
            notAWorkbook();
    }
    ~Archive() { unzClose(m_zip); }
    Archive(const Archive &) = delete;
    Archive &operator=(const Archive &) = delete;

    // The 1 asks for a case-sensitive match. A successful search also makes the entry the
    // archive's current one, which part() relies on for the calls that follow.
    bool has(const QString &name) const { return unzLocateFile(m_zip, name.toUtf8().constData(), 1) == UNZ_OK; }

    // The unpacked part; empty when the archive has none of that name.
    QByteArray part(const QString &name) const
    {
        if (!has(name))
            return {};
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            notAWorkbook();
        // The declared size is checked before it is used to reserve memory. A part of exactly
        // kLargestXlsxPart bytes still passes.
        if (qint64(info.uncompressed_size) > kLargestXlsxPart)
            tooLarge();
        if (unzOpenCurrentFile(m_zip) != UNZ_OK)
            notAWorkbook();
        QByteArray bytes;
        bytes.reserve(qsizetype(info.uncompressed_size));
        char buffer[1 << 16];
        int read = 0;
        while ((read = unzReadCurrentFile(m_zip, buffer, sizeof buffer)) > 0) {
            bytes.append(buffer, read);
            // Counted again while unpacking, because the size checked above is only what the
            // archive's directory declares.
            if (bytes.size() > kLargestXlsxPart) {
                unzCloseCurrentFile(m_zip);
                tooLarge();
            }
        }
        // A damaged part fails its checksum here.
        if (unzCloseCurrentFile(m_zip) != UNZ_OK || read < 0)
            notAWorkbook();
        return bytes;
    }

private:
    [[noreturn]] static void tooLarge()
    {
        throw DbError(message(QT_TRANSLATE_NOOP("SheetFile", "工作簿解压后太大，无法导入。")));
    }

    unzFile m_zip;
};

// The parts a relationship target names, from the folder of the part that names it.
QString partPath(const QString &target, const QString &folder)
{
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    QStringList parts = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &piece : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (piece == QLatin1String(".."))
            parts.removeLast();
        else if (piece != QLatin1String("."))
            parts << piece;
    }
    return parts.join(QLatin1Char('/'));
}

// Called after a read loop: atEnd() is also true after a parse error, so without this check a
// damaged part would pass for a shorter one.
void checkXml(const QXmlStreamReader &xml)
{
    if (xml.hasError())
        notAWorkbook();
}

// The first sheet's part and the shared strings' part, from the workbook and
// its relationships.
struct WorkbookParts {
    QString sheet;
    QString sharedStrings;
};

WorkbookParts workbookParts(const Archive &archive)
{
    const QByteArray workbook = archive.part(QStringLiteral("xl/workbook.xml"));
    if (workbook.isEmpty())
        notAWorkbook();
    QString firstSheetId;
    QXmlStreamReader xml(workbook);
    // Stops at the first sheet that has an id, so the order in workbook.xml decides which sheet is
    // read, not the part's file name.
    while (!xml.atEnd() && firstSheetId.isEmpty()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("sheet"))
            for (const QXmlStreamAttribute &a : xml.attributes())
                if (a.name() == QLatin1String("id"))  // r:id
                    firstSheetId = a.value().toString();
    }
    checkXml(xml);

    // The usual places, kept when no relationship names another; a workbook without a
    // relationships part is thus still read.
    WorkbookParts parts{QStringLiteral("xl/worksheets/sheet1.xml"), QStringLiteral("xl/sharedStrings.xml")};
    QXmlStreamReader rels(archive.part(QStringLiteral("xl/_rels/workbook.xml.rels")));
    while (!rels.atEnd()) {
        rels.readNext();
        if (!rels.isStartElement() || rels.name() != QLatin1String("Relationship"))
            continue;
        const QXmlStreamAttributes a = rels.attributes();
        const QString target = partPath(a.value(QLatin1String("Target")).toString(), QStringLiteral("xl"));
        if (a.value(QLatin1String("Id")) == firstSheetId)
            parts.sheet = target;
        else if (a.value(QLatin1String("Type")).endsWith(QLatin1String("/sharedStrings")))
            parts.sharedStrings = target;
    }
    // Only the sheet must exist. A missing shared strings part is allowed and gives an empty list
    // later.
    if (!archive.has(parts.sheet))
        notAWorkbook();
    return parts;
}

// A workbook's text with the characters XML cannot hold written as _xHHHH_
// (a carriage return is _x000D_, an underscore before such a form _x005F_).
QString unescaped(const QString &text)
{
    if (!text.contains(QLatin1String("_x")))
        return text;
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString plain;
    qsizetype from = 0;
    // Matches do not overlap, which keeps escaped underscores right: in "_x005F_x000D_" the first
    // seven characters become "_", the search goes on at "x000D_", which no longer matches, and
    // the result is the literal text "_x000D_".
    for (QRegularExpressionMatchIterator it = escape.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        plain += text.mid(from, m.capturedStart() - from);
        plain += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
        from = m.capturedEnd();
    }
    return plain + text.mid(from);
}

// The text of a string item (<si> or <is>): its <t> elements, without the
// phonetic runs (<rPh>).
QString stringItem(QXmlStreamReader &xml)
{
    // Copied, since name() is a view that does not outlast the next read; the copy recognises the
    // item's own end tag.
    const QString item = xml.name().toString();
    QString text;
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (xml.name() == QLatin1String("t") && phonetic == 0)
                text += unescaped(xml.readElementText());
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("rPh"))
                --phonetic;
            else if (xml.name() == item)
                break;
        }
    }
    return text;
}

// None when the workbook has no part of them (its texts are inline).
QStringList sharedStrings(const QByteArray &bytes)
{
    QStringList strings;
    if (bytes.isEmpty())
        return strings;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        // Each item is added, an empty one too: cells refer to a string by its position, and a
        // skipped item would shift those after it.
        if (xml.isStartElement() && xml.name() == QLatin1String("si"))
            strings << stringItem(xml);
    }
    checkXml(xml);
    return strings;
}

// "B12" -> column 1; -1 for no reference.
int columnOf(QStringView reference)
{
    int column = 0;
    int letters = 0;
    for (const QChar c : reference) {
        if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
            break;
        // Base 26 with digits 1 to 26: "AB3" gives A = 1, then 1 * 26 + 2 = 28, returned as the
        // zero-based column 27.
        column = column * 26 + (c.unicode() - 'A' + 1);
        ++letters;
    }
    return letters == 0 ? -1 : column - 1;
}

// Holds the strings by reference, so the list must outlive the object, as the local in
// readXlsxRows does.
class SheetCells {
public:
    SheetCells(const QByteArray &bytes, const QStringList &strings) : m_xml(bytes), m_strings(strings) {}

    QVector<SheetRow> rows()
    {
        QVector<SheetRow> rows;
        int nextRow = 1;
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (!m_xml.isStartElement())
                continue;
            if (m_xml.name() == QLatin1String("row")) {
                const int number = m_xml.attributes().value(QLatin1String("r")).toInt();
                SheetRow row;
                row.line = number > 0 ? number : nextRow;
                nextRow = row.line + 1;
                row.cells = cellsOfRow();
                rows << row;
            } else if (m_xml.name() == QLatin1String("mergeCell")) {
                // Merged ranges are listed after the rows in a sheet, so the refusal discards rows
                // already read.
                throw DbError(message(QT_TRANSLATE_NOOP("SheetFile", "工作表中有合并的单元格（%1），请取消合并后再导入。"))
                                  .arg(m_xml.attributes().value(QLatin1String("ref")).toString()));
            }
        }
        checkXml(m_xml);
        return rows;
    }

private:
    QStringList cellsOfRow()
    {
        QStringList cells;
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.isEndElement() && m_xml.name() == QLatin1String("row"))
                break;
            if (!m_xml.isStartElement() || m_xml.name() != QLatin1String("c"))
                continue;
            const QXmlStreamAttributes a = m_xml.attributes();
            const int referenced = columnOf(a.value(QLatin1String("r")));
            // A cell without a reference goes right after the last one so far.
            const int column = referenced >= 0 ? referenced : int(cells.size());
            const QString value = cellValue(a.value(QLatin1String("t")).toString());
            // Empty cells may be left out of the file: with A1 and C1 only, C1 is column 2, the
            // list grows from 1 to 3 and column 1 stays empty.
            if (column >= cells.size())
                cells.resize(column + 1);
            cells[column] = value;
        }
        return cells;
    }

    // From the cell's start to its end.
    QString cellValue(const QString &type)
    {
        QString value;
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.isEndElement() && m_xml.name() == QLatin1String("c"))
                break;
            if (!m_xml.isStartElement())
                continue;
            if (m_xml.name() == QLatin1String("is"))
                value = stringItem(m_xml);
            else if (m_xml.name() == QLatin1String("v"))
                value = m_xml.readElementText();
            else if (m_xml.name() == QLatin1String("f"))
                m_xml.skipCurrentElement();
        }
        // The value is then a zero-based index into the shared strings: "0" is the first. One that
        // is no number or out of range refuses the whole workbook.
        if (type == QLatin1String("s")) {
            bool ok = false;
            const int index = value.toInt(&ok);
            if (!ok || index < 0 || index >= m_strings.size())
                notAWorkbook();
            return m_strings.at(index);
        }
        if (type == QLatin1String("b"))
            return value == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        if (type.isEmpty() || type == QLatin1String("n"))
            return xlsxNumberText(value);
        return value;  // inlineStr, str (a formula's text), e (an error such as #N/A)
    }

    QXmlStreamReader m_xml;
    const QStringList &m_strings;
};

}  // namespace

QString xlsxNumberText(const QString &stored)
{
    bool ok = false;
    const double number = stored.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return stored;
    // "2.0060101E+9" is whole and becomes "2006010100". Below 1e15 a double holds whole numbers
    // exactly and they fit qint64.
    if (number == std::trunc(number) && std::fabs(number) < 1e15)
        return QString::number(qint64(number));
    // Fifteen significant digits drop the binary remainder: "85.500000000000014" becomes "85.5".
    return QString::number(number, 'g', 15);
}

QVector<SheetRow> readXlsxRows(const QString &path)
{
    const Archive archive(path);
    const WorkbookParts parts = workbookParts(archive);
    const QStringList strings = sharedStrings(archive.part(parts.sharedStrings));
    return SheetCells(archive.part(parts.sheet), strings).rows();
}

}  // namespace varnelo
