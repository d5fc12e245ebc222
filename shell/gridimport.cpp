/*
 * Carries an import from the choice of a file to the end of its write, leaving the writing itself
 * to whoever receives importChosen. A path from chooseImportFile goes into readImportSheet, which
 * gives a sheet or tells the refusal and gives nothing. ImportPreview then shows what would be
 * written, its tables added one by one after construction. ImportProgress is called with the count
 * of rows written so far, and its false return is the signal to stop.
 */
#include "shell/gridimport.h"

#include "data/dberror.h"
#include "data/uservalues.h"
#include "shell/messagebox.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>

namespace varnelo {

namespace {

const QString kSettingsGroup = QStringLiteral("import");
const QString kFolderKey = QStringLiteral("folder");

// Translates in the fixed context GridImport. Callers mark their literals with QT_TRANSLATE_NOOP
// under the same context, since the lookup finds a text only under the context it was extracted
// with.
QString text(const char *source)
{
    return QCoreApplication::translate("GridImport", source);
}

QString startFolder()
{
    const QString remembered = userValue(kSettingsGroup, kFolderKey);
    // The remembered folder may have been removed or renamed since, so it counts only while it is
    // still a directory.
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir())
        return remembered;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

}  // namespace

QString chooseImportFile(QWidget *window, const QString &caption)
{
    QFileDialog dialog(window, caption, startFolder(),
                       text(QT_TRANSLATE_NOOP("GridImport", "Excel 工作簿或 CSV 文件 (*.xlsx *.csv);;所有文件 (*)")));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString file = dialog.selectedFiles().constFirst();
    // Reached only after a file was accepted; a cancelled dialog keeps the earlier folder.
    setUserValue(kSettingsGroup, kFolderKey, QFileInfo(file).absolutePath());
    return file;
}

std::optional<Sheet> readImportSheet(QWidget *window, const QString &file, const QString &caption)
{
    try {
        return readSheet(file);
    } catch (const DbError &error) {
        // Only a DbError becomes a box and an empty result; other exceptions pass on to the
        // caller.
        tellImportRefused(window, error.message(), caption);
        return std::nullopt;
    }
}

void tellImportRefused(QWidget *window, const QString &reason, const QString &caption)
{
    warn(window, text(QT_TRANSLATE_NOOP("GridImport", "无法导入，未做任何修改。\n%1")).arg(reason), caption);
}

void tellImportFailed(QWidget *window, const QString &reason, const QString &caption)
{
    warn(window, text(QT_TRANSLATE_NOOP("GridImport", "导入失败，未导入任何内容。\n%1")).arg(reason), caption);
}

ImportPreview::ImportPreview(QWidget *window, const QString &caption, const QString &summary) : QDialog(window)
{
    setObjectName(QStringLiteral("ImportPreview"));
    setWindowTitle(caption);
    // Closing deletes the dialog, so it must be created with new and not be used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    resize(560, 420);
    auto *layout = new QVBoxLayout(this);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("ImportSummary"));
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setWordWrap(true);
    m_summary->setText(summary);
    layout->addWidget(m_summary);
    auto *buttons = new QDialogButtonBox(this);
    m_importButton = buttons->addButton(text(QT_TRANSLATE_NOOP("GridImport", "导入")), QDialogButtonBox::AcceptRole);
    m_importButton->setObjectName(QStringLiteral("ImportButton"));
    QPushButton *cancel = buttons->addButton(text(QT_TRANSLATE_NOOP("GridImport", "取消")), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelImportButton"));
    // Enter cancels until allowImport(true) moves the default to the import button.
    cancel->setDefault(true);
    // The preview is hidden before the signal, so it does not cover the window while directly
    // connected slots run, and closed after it, so it still exists during them.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        hide();
        emit importChosen();
        close();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addStretch();
    layout->addWidget(buttons);
}

void ImportPreview::addTable(const QString &heading, const QStringList &titles, const QVector<QStringList> &rows)
{
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    // A new preview holds summary, stretch and buttons: count 3, so the label goes to 1 and the
    // table to 2. The next call finds count 5 and inserts at 3, below the first table.
    const int at = layout->count() - 2;  // above the stretch and the buttons
    auto *label = new QLabel(heading, this);
    label->setTextFormat(Qt::PlainText);
    auto *table = new QTableWidget(int(rows.size()), int(titles.size()), this);
    table->setObjectName(QStringLiteral("ImportTable%1").arg(++m_tables));
    table->setHorizontalHeaderLabels(titles);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    // A row shorter than the titles gets empty cells, as value(c) returns an empty string past the
    // end; cells beyond the titles are not shown.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < titles.size(); ++c)
            table->setItem(r, c, new QTableWidgetItem(rows[r].value(c)));
    table->resizeColumnsToContents();
    layout->insertWidget(at, label);
    layout->insertWidget(at + 1, table, 1);
}

void ImportPreview::allowImport(bool allowed)
{
    m_importButton->setEnabled(allowed);
    m_importButton->setDefault(allowed);
}

ImportProgress::ImportProgress(QWidget *window, int total, const QString &caption) : m_window(window)
{
    // Exactly 3000 rows still run without a dialog; 3001 show one.
    if (total <= kImportProgressRows)
        return;
    m_shown = true;
    m_dialog = new QProgressDialog(text(QT_TRANSLATE_NOOP("GridImport", "正在导入 %1 行……")).arg(total),
                                   text(QT_TRANSLATE_NOOP("GridImport", "取消")), 0, total, window);
    m_dialog->setObjectName(QStringLiteral("ImportProgress"));
    m_dialog->setWindowTitle(caption);
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setMinimumDuration(0);
    // Otherwise the dialog would reset and hide itself as soon as the value reached total.
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setValue(0);
    m_dialog->show();
}

ImportProgress::~ImportProgress()
{
    // The window, as parent, may have deleted the dialog already; the QPointer is then null and
    // the delete does nothing.
    delete m_dialog.data();
}

bool ImportProgress::operator()(int written)
{
    // m_shown tells a dialog that has been destroyed, which stops the import, from one never made
    // for a small import, which goes on.
    if (!m_window || (m_shown && !m_dialog))
        return false;
    if (!m_dialog)
        return true;
    // For a modal dialog setValue also processes pending events, which lets a click on cancel
    // arrive during the write.
    m_dialog->setValue(qMin(written, m_dialog->maximum()));
    return !m_dialog->wasCanceled();
}

}  // namespace varnelo
