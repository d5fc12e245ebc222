/*
 * Shows a finished text document in Qt's print preview and adds a PDF export to the preview's tool
 * bar. Both draw from the same document, which the preview owns as its QObject parent, so the
 * handlers can hold a plain pointer to it. The printer is freed separately, when the preview is
 * destroyed. The folder of the last export is kept as a user value and offered the next time.
 */
#include "reports/printpreview.h"

#include "data/uservalues.h"
#include "shell/messagebox.h"
#include "widgets/printdocument.h"
#include "widgets/standbylagnotice.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QTextDocument>
#include <QToolBar>
#include <QVBoxLayout>
#include <QCoreApplication>

namespace varnelo {

namespace {

const QString kSettingsGroup = QStringLiteral("print");
const QString kFolderKey = QStringLiteral("folder");

void saveAsPdf(QWidget *parent, const QTextDocument &document, const QString &title)
{
    QString folder = userValue(kSettingsGroup, kFolderKey);
    // A remembered folder can have been removed or renamed since the last export; the documents
    // folder then takes its place.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString caption = QCoreApplication::translate("PrintPreview", "保存为 PDF");
    QFileDialog dialog(parent, caption, folder, QCoreApplication::translate("PrintPreview", "PDF 文件 (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(title + QStringLiteral(".pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString file = dialog.selectedFiles().constFirst();
    // Stored before the write, so the choice of folder is kept even when writing the file fails.
    setUserValue(kSettingsGroup, kFolderKey, QFileInfo(file).absolutePath());
    if (!writePdf(document, file))
        warn(parent, QCoreApplication::translate("PrintPreview", "无法写入文件 %1。").arg(QDir::toNativeSeparators(file)),
             caption);
}

}  // namespace

QPrintPreviewDialog *openPrintPreview(QWidget *parent, std::unique_ptr<QTextDocument> document, const QString &title,
                                      std::optional<int> standbyLag)
{
    auto *printer = new QPrinter(QPrinter::HighResolution);
    setUpPrinter(*printer);
    printer->setDocName(title);
    auto *preview = new QPrintPreviewDialog(printer, parent);
    preview->setObjectName(QStringLiteral("PrintPreview"));
    preview->setWindowTitle(title);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    QTextDocument *doc = document.release();
    doc->setParent(preview);
    // QPrinter is no QObject and the dialog does not own a printer passed to it. The signal comes
    // from the QObject destructor, after the dialog's own destructor has run, so the printer
    // outlives its use there.
    QObject::connect(preview, &QObject::destroyed, [printer] { delete printer; });
    QObject::connect(preview, &QPrintPreviewDialog::paintRequested, preview,
                     [doc](QPrinter *target) { renderDocument(*doc, *target); });
    if (QToolBar *bar = preview->findChild<QToolBar *>()) {
        QAction *pdf = bar->addAction(QCoreApplication::translate("PrintPreview", "保存为 PDF…"));
        pdf->setObjectName(QStringLiteral("SaveAsPdf"));
        QObject::connect(pdf, &QAction::triggered, preview, [preview, doc, title] { saveAsPdf(preview, *doc, title); });
    }
    if (standbyLag) {
        // Qt's preview lays out its tool bar over the pages: the notice goes between them.
        auto *notice = new StandbyLagNotice(preview);
        notice->showLag(standbyLag);
        if (auto *layout = qobject_cast<QVBoxLayout *>(preview->layout()))
            layout->insertWidget(1, notice);
    }
    preview->resize(800, 900);
    // Returns at once instead of waiting for the window to close. The pointer handed back is valid
    // only until then, because closing deletes the preview.
    preview->open();
    return preview;
}

}  // namespace varnelo
