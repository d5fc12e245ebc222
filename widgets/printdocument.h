#pragma once
// Printing a document: a QTextDocument laid out on A4 pages with a footer
// "第 n 页 / 共 m 页" on each. The same rendering serves the printer, the
// print preview and a PDF file (the fonts it uses are embedded in a PDF).
// A table row is never split by a page break: the layout moves a row that
// does not fit to the next page, and a table's header rows are repeated there.
#include <QFont>
#include <QString>
#include <memory>

class QPrinter;
class QTextDocument;

namespace varnelo {

// The font of printed documents: a Chinese font installed with the program
// (Noto CJK, WenQuanYi Zen Hei).
QFont printFont(qreal pointSize = 10.5);

// A document of the given HTML in the print font, without a margin of its
// own (the page's margins are the printer's).
std::unique_ptr<QTextDocument> printableDocument(const QString &html);

// Sets the printer up for the documents: A4, portrait, margins of 15 mm.
void setUpPrinter(QPrinter &printer);
// Renders the document onto the printer's pages (the printer set up as
// above); returns the number of pages.
int renderDocument(const QTextDocument &document, QPrinter &printer);
// Writes the document as a PDF file; false when the file cannot be written.
// Either is logged (varnelo.export).
bool writePdf(const QTextDocument &document, const QString &path);

}  // namespace varnelo
