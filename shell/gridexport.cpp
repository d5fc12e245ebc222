/*
 * Saves the contents of a table view to an Excel or CSV file. addExportCommands() puts two
 * commands in the grid's menu; both lead to exportGrid(), which settles the columns, asks for a
 * file, picks a row source and hands them to exportTable(). A callback passed along moves the
 * progress dialog and can stop the export. Columns come in the order shown on screen, but the
 * alias decides whether one is withheld or numeric, so a different title on screen changes
 * neither.
 */
#include "shell/gridexport.h"

#include "data/gridmodel.h"
#include "data/gridrows.h"
#include "data/pagedmodel.h"
#include "data/standbyreads.h"
#include "data/uservalues.h"
#include "shell/currentuser.h"
#include "shell/guard.h"
#include "shell/messagebox.h"
#include "widgets/resultgrid.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QTableView>
#include <memory>

namespace varnelo {

namespace {

const QString kSettingsGroup = QStringLiteral("export");
const QString kFolderKey = QStringLiteral("folder");

// The statements' aliases of columns that hold numbers.
bool isNumericTitle(const QString &title)
{
    static const QStringList titles = {QStringLiteral("成绩"), QStringLiteral("学分"),   QStringLiteral("学时"),
                                       QStringLiteral("年龄"), QStringLiteral("工资"),   QStringLiteral("容纳人数"),
                                       QStringLiteral("已选人数")};
    return titles.contains(title);
}

// A title containing 密码 is withheld whoever is logged in, while 工资 must match exactly and is
// withheld from students and teachers only. exportedColumns() passes the alias here, not the title
// shown.
bool isWithheld(const QString &title)
{
    if (title.contains(QStringLiteral("密码")))
        return true;
    const CurrentUser &u = currentUser();
    return title == QStringLiteral("工资") && (u.isStudent() || u.isTeacher());
}

struct FormatText {
    QString caption, filter, suffix;
};

FormatText formatText(ExportFormat format)
{
    if (format == ExportFormat::Excel)
        return {QCoreApplication::translate("GridExport", "导出到 Excel"),
                QCoreApplication::translate("GridExport", "Excel 工作簿 (*.xlsx)"), QStringLiteral("xlsx")};
    return {QCoreApplication::translate("GridExport", "导出为 CSV"),
            QCoreApplication::translate("GridExport", "CSV 文件 (*.csv)"), QStringLiteral("csv")};
}

QString startFolder()
{
    // The remembered folder may have been removed since, so it is used only if it still is a
    // directory.
    const QString remembered = userValue(kSettingsGroup, kFolderKey);
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir())
        return remembered;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// The file the user chooses, or "" when the dialog is cancelled.
QString chooseFile(QWidget *window, ExportFormat format)
{
    const FormatText text = formatText(format);
    QFileDialog dialog(window, text.caption, startFolder(), text.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Completes a name typed without a suffix: grades becomes grades.xlsx for Excel.
    dialog.setDefaultSuffix(text.suffix);
    dialog.selectFile(window->windowTitle() + QLatin1Char('.') + text.suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString file = dialog.selectedFiles().constFirst();
    // Reached only after the dialog was accepted, so cancelling keeps the earlier folder.
    setUserValue(kSettingsGroup, kFolderKey, QFileInfo(file).absolutePath());
    return file;
}

std::unique_ptr<RowSource> rowsOf(const QTableView *grid, const QVector<ExportColumn> &columns,
                                  const QVector<int> &logical)
{
    // A paged model is read through its source, with the columns given by alias; another model is
    // read directly, with the columns given by logical index.
    if (auto *paged = qobject_cast<const PagedModel *>(grid->model())) {
        QStringList titles;
        for (const ExportColumn &c : columns)
            titles << c.alias;
        auto rows = std::make_unique<PagedSourceRows>(paged->source(), titles, paged->rowCount());
        rows->allowStandby();
        return rows;
    }
    return std::make_unique<ModelRows>(grid->model(), logical);
}

}  // namespace

// Returns the visible columns from left to right. logicalColumns may be null; otherwise the
// indexes are appended to it, so the caller passes an empty list, and entry i then belongs to
// column i of the result. With section 2 moved to the front of three, the indexes are 2, 0, 1.
QVector<ExportColumn> exportedColumns(const QTableView *grid, QVector<int> *logicalColumns)
{
    QVector<ExportColumn> columns;
    const QHeaderView *header = grid->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        // The aliases decide (a model without them: its titles); the title
        // shown is what the file gets.
        const QString title = grid->model()->headerData(logical, Qt::Horizontal).toString();
        const QVariant aliasData = grid->model()->headerData(logical, Qt::Horizontal, GridModel::AliasRole);
        const QString alias = aliasData.isValid() ? aliasData.toString() : title;
        // Skipping before either list grows keeps the two in step.
        if (isWithheld(alias))
            continue;
        columns << ExportColumn{title, isNumericTitle(alias), alias};
        if (logicalColumns)
            *logicalColumns << logical;
    }
    return columns;
}

QMenu *addExportCommands(QTableView *grid, QMenu *menu)
{
    if (!menu) {
        menu = new QMenu(grid);
        menu->setObjectName(QStringLiteral("GridMenu"));
        setRowMenu(grid, menu);
    } else {
        menu->addSeparator();
    }
    QAction *excel = menu->addAction(QCoreApplication::translate("GridExport", "导出到 Excel…"));
    excel->setObjectName(QStringLiteral("ExportExcel"));
    QAction *csv = menu->addAction(QCoreApplication::translate("GridExport", "导出为 CSV…"));
    csv->setObjectName(QStringLiteral("ExportCsv"));
    // Looked up when the commands are added, so the grid should already sit in its window; before
    // that, window() would return another widget, possibly the grid itself.
    QWidget *window = grid->window();
    connectGuarded(excel, &QAction::triggered, window, [grid] { exportGrid(grid, ExportFormat::Excel); });
    connectGuarded(csv, &QAction::triggered, window, [grid] { exportGrid(grid, ExportFormat::Csv); });
    return menu;
}

void exportGrid(QTableView *grid, ExportFormat format)
{
    // The window may close while the export runs (the progress dialog lets
    // the user's other windows work): the export then stops.
    QPointer<QWidget> window = grid->window();
    QVector<int> logical;
    const QVector<ExportColumn> columns = exportedColumns(grid, &logical);
    if (columns.isEmpty())
        return;
    const QString file = chooseFile(window, format);
    if (file.isEmpty())
        return;

    const std::unique_ptr<RowSource> rows = rowsOf(grid, columns, logical);
    // Remembered for the final message, which mentions a standby's lag only for rows that did not
    // come from a model in memory.
    const bool readsDatabase = dynamic_cast<const PagedSourceRows *>(rows.get()) != nullptr;
    QPointer<QProgressDialog> progress;
    const bool showProgress = rows->expectedRows() > kExportProgressRows;
    if (showProgress) {
        progress = new QProgressDialog(QCoreApplication::translate("GridExport", "正在导出 %1 行……").arg(rows->expectedRows()),
                                       QCoreApplication::translate("GridExport", "取消"), 0, rows->expectedRows(), window);
        progress->setWindowTitle(formatText(format).caption);
        // Window modality also makes setValue() process waiting events, which lets a click on
        // Cancel arrive during the export.
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(0);
        // Without this and the next setting, reaching the maximum would reset and hide the dialog
        // before exportTable() has returned.
        progress->setAutoClose(false);
        progress->setAutoReset(false);
        progress->setValue(0);
        progress->show();
    }
    const ExportOutcome outcome = exportTable(file, format, columns, *rows, [&](int written) {
        // Returning false asks for a stop. A missing dialog counts as a reason only if one was
        // shown, since small exports run without it.
        if (!window || (showProgress && !progress))
            return false;
        if (!progress)
            return true;
        // More rows may be written than were expected: with a maximum of 500, 520 written rows
        // show as 500.
        progress->setValue(qMin(written, progress->maximum()));
        return !progress->wasCanceled();
    });
    // Removes the dialog before a message appears; the pointer is null if none was shown, and
    // deleting null does nothing.
    delete progress.data();
    if (!window)
        return;
    switch (outcome.status) {
    case ExportOutcome::Written: {
        QString done = QCoreApplication::translate("GridExport", "已导出 %1 行到 %2").arg(outcome.rows).arg(QDir::toNativeSeparators(file));
        // Rows read from a standby that is behind: the file may lack the latest changes.
        if (const std::optional<int> lag = readsDatabase ? standbyReads().lagSeconds() : std::nullopt)
            done += QLatin1Char('\n') + standbyLagText(*lag);
        inform(window, done, formatText(format).caption);
        break;
    }
    case ExportOutcome::Cancelled:
        break;
    case ExportOutcome::Failed:
        warn(window, QCoreApplication::translate("GridExport", "导出失败，未写入文件 %1。\n%2").arg(QDir::toNativeSeparators(file), outcome.error),
             formatText(format).caption);
        break;
    }
}

}  // namespace varnelo
