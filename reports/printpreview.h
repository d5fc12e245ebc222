#pragma once
// The print preview of a document (QPrintPreviewDialog, A4): its tool bar
// prints, and 保存为 PDF… writes the document as a PDF file chosen in a save
// dialog. The preview is modal to its window and deletes itself (with the
// document) when closed. A document read from a standby that is behind
// (standbyLag, data/standbyreads.h) shows the lag notice above the pages.
#include <QString>
#include <memory>
#include <optional>

class QPrintPreviewDialog;
class QTextDocument;
class QWidget;

namespace varnelo {

QPrintPreviewDialog *openPrintPreview(QWidget *parent, std::unique_ptr<QTextDocument> document, const QString &title,
                                      std::optional<int> standbyLag = std::nullopt);

}  // namespace varnelo
