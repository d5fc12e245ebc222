/*
 * Lays out HTML text and paints it page by page through a QPrinter. printableDocument() builds the
 * document, setUpPrinter() fixes the paper, and renderDocument() paints on whichever printer it is
 * given; writePdf() chains the last two for a file. The printer's page layout must be set before
 * rendering, because the size of the text pages is derived from it.
 */
#include "widgets/printdocument.h"

#include "data/logging.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <memory>
#include <QCoreApplication>

namespace varnelo {

namespace {

constexpr qreal kMarginMm = 15;
constexpr qreal kFooterPoints = 22;  // the room of the page number below the text

}  // namespace

std::unique_ptr<QTextDocument> printableDocument(const QString &html)
{
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(printFont());
    document->setDocumentMargin(0);
    document->setHtml(html);
    return document;
}

QFont printFont(qreal pointSize)
{
    QFont font;
    // WenQuanYi Zen Hei first: Noto CJK draws a radical and its ideograph with
    // one glyph, and a PDF's text would then read the radical (⽣ for 生).
    font.setFamilies({QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("Noto Serif CJK SC")});
    font.setPointSizeF(pointSize);
    return font;
}

void setUpPrinter(QPrinter &printer)
{
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter));
}

int renderDocument(const QTextDocument &source, QPrinter &printer)
{
    // A copy laid out at the printer's resolution, in pages of the text's height.
    std::unique_ptr<QTextDocument> document(source.clone());
    // Set before the page size and page count, so that lines and page breaks are measured at the
    // printer's resolution.
    document->documentLayout()->setPaintDevice(&printer);
    const QRectF paper = printer.pageLayout().paintRectPixels(printer.resolution());
    // A point is 1/72 inch: at 1200 dpi, 22 * 1200 / 72 keeps about 367 pixels free below the
    // text.
    const qreal footer = kFooterPoints * printer.resolution() / 72.0;
    const QSizeF body(paper.width(), paper.height() - footer);
    document->setPageSize(body);
    const int pages = document->pageCount();

    QPainter painter(&printer);
    // The painter stays inactive when printing cannot start, for instance when the output file
    // cannot be opened; writePdf() takes the 0 as failure.
    if (!painter.isActive())
        return 0;
    QFont footerFont = printFont(9);
    for (int page = 0; page < pages; ++page) {
        // The painter already starts on the first page, so a new one is needed only from the
        // second on.
        if (page > 0)
            printer.newPage();
        painter.save();
        const QRectF clip(0, page * body.height(), body.width(), body.height());
        // The laid-out pages form one tall strip. With a body 3000 pixels high, page index 2
        // starts at 6000, and the shift by -6000 brings it to the top of the paper.
        painter.translate(0, -clip.top());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = clip;
        painter.setClipRect(clip);
        document->documentLayout()->draw(&painter, context);
        // Drops the shift and the clip; the footer lies below the body and would otherwise be cut
        // away.
        painter.restore();
        painter.setFont(QFont(footerFont, &printer));
        painter.drawText(QRectF(0, body.height(), body.width(), footer), Qt::AlignCenter,
                         QCoreApplication::translate("PrintDocument", "第 %1 页 / 共 %2 页").arg(page + 1).arg(pages));
    }
    return pages;
}

bool writePdf(const QTextDocument &document, const QString &path)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setCreator(QStringLiteral("Varnelo"));
    printer.setDocName(QFileInfo(path).completeBaseName());
    setUpPrinter(printer);
    const int pages = renderDocument(document, printer);
    if (pages > 0)
        qCInfo(exportLog).nospace() << "PDF file written: " << path << " (" << pages << " pages)";
    else
        qCWarning(exportLog).nospace() << "PDF file not written: " << path;
    return pages > 0;
}

}  // namespace varnelo
