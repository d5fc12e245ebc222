#pragma once
// What the grids' import commands share (the records windows' 从 Excel/CSV
// 导入…, the roster's 从 Excel/CSV 导入成绩…): the file asked for in an open
// dialog that starts in the folder of the last import, the file read
// (data/sheet) with a refusal told in a box, the preview the user confirms
// before anything is written, and the progress of a long write with 取消.
#include "data/sheet.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QVector>
#include <optional>

class QLabel;
class QProgressDialog;
class QPushButton;
class QTableWidget;

namespace varnelo {

// The file the user chooses, or "" when the dialog is cancelled.
QString chooseImportFile(QWidget *window, const QString &caption);

// The sheet of the file; none, after telling why in a box, when it cannot be read.
std::optional<Sheet> readImportSheet(QWidget *window, const QString &file, const QString &caption);

// Tells in a box why the file cannot be imported: nothing was changed.
void tellImportRefused(QWidget *window, const QString &reason, const QString &caption);
// Tells in a box that the import failed while writing: nothing was changed.
void tellImportFailed(QWidget *window, const QString &reason, const QString &caption);

// What an import is about to write, for the user to confirm: a summary, a
// table (the changes, or the refused rows with their line, column and
// reason) and 导入, which writes, beside 取消. Modal to its window, shown
// without a loop of its own, deleted when closed.
class ImportPreview : public QDialog {
    Q_OBJECT
public:
    ImportPreview(QWidget *window, const QString &caption, const QString &summary);

    // A table of rows under the summary; tables are shown one under another.
    void addTable(const QString &heading, const QStringList &titles, const QVector<QStringList> &rows);
    // Without it, 导入 stays disabled (rows were refused, or nothing changes).
    void allowImport(bool allowed);

signals:
    void importChosen();

private:
    QLabel *m_summary = nullptr;
    QPushButton *m_importButton = nullptr;
    int m_tables = 0;
};

// Above this many rows an import shows its progress.
inline constexpr int kImportProgressRows = 3000;

// The progress of writing `total` rows, shown above kImportProgressRows: a
// dialog modal to the window with 取消. Told the rows written; false when the
// user cancelled or the window went.
class ImportProgress {
public:
    ImportProgress(QWidget *window, int total, const QString &caption);
    ~ImportProgress();
    ImportProgress(const ImportProgress &) = delete;
    ImportProgress &operator=(const ImportProgress &) = delete;

    bool operator()(int written);

private:
    QPointer<QWidget> m_window;
    QPointer<QProgressDialog> m_dialog;
    bool m_shown = false;
};

}  // namespace varnelo
