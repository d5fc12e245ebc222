#pragma once
// What the student and the teacher records windows have in common:
//
// - the tree of colleges and their units (records/collegetree); a
//   double-click on a node filters the grid to the records under it;
// - the grid of records, which reads only the rows on screen (PagedModel),
//   in the order of the number, under the last filter; after an add, a change
//   or a delete it reads that one row again. A click on a row loads its
//   record into the form, and so does a right click before the grid's popup
//   (修改, 删除, the exports) opens, so that the popup acts on that row;
// - the edit group (records/recordform) with its checks, and the five buttons
//   working in three states (browsing, adding, editing) expressed only by the
//   enabled controls;
// - read-only mode for students and teachers, enforced by every handler that
//   writes, not only by the disabled controls.
//
// Two administrators: a change is written only while the record still holds
// what the form loaded; otherwise the window says "记录已被修改，请重新查询"
// and shows the record as it now stands. A person whom enrolments, grades or
// teaching rows name is never deleted: the window says why.
//
// Passwords: a stored password is never loaded into the password field. A new
// record needs one; on 确认 an empty field keeps the stored password, and a
// typed one is stored as its Argon2id hash. A password is refused, with a
// message and nothing written, when it holds a blank or when the table's
// password column is too short for the hash (records/passwordrules.h).
//
// Administrators import people from a workbook or CSV file (the popup's
// 从 Excel/CSV 导入…, data/recordimport): a preview tells the new, changed,
// unchanged and refused rows, with every refusal, and 导入 writes them all
// in one transaction (none when any row was refused), with a progress
// dialog whose 取消 writes nothing.
//
// Each window describes itself in a RecordsLayout, adds its two own fields to
// the form and states their rules, its checks, its writes and its read-only
// mode.
#include "data/roles.h"
#include "records/recordform.h"
#include "records/statements.h"
#include "shell/chrome.h"
#include "widgets/resultgrid.h"

#include <QRect>
#include <QSize>
#include <QStringList>
#include <QVector>
#include <memory>

class QAction;
class QGroupBox;
class QMenu;
class QModelIndex;
class QPushButton;
class QTableView;

namespace varnelo {

class CollegeTree;
class Query;
class RecordImport;
class PagedModel;

struct RecordsLayout {
    WindowKind kind;
    Role accounts;        // whose records: their table holds the password column
    QString objectName;   // "Form5"
    QString caption;      // window caption
    QSize clientSize;     // below the menu bar, status bar included
    QRect gridGroup;      // the group around the grid
    QRect editGroup;      // the group around the fields
    QString gridCaption;  // the grid group's caption before any filter
    QString editCaption;
    QString description;  // beside the fields

    // The tree, the grid, one record, the second list and deleting, on the
    // window's table.
    records::RecordsStatements statements;
    QVector<GridColumn> gridColumns;
    QStringList stretchedColumns;  // the names: they share the width the others leave

    // The documented names of 修改 and 删除, which stand in another order in
    // each window.
    QString modifyButtonName;
    QString deleteButtonName;
    bool trimCollegeForList;    // the second list is found with the college text trimmed
    bool cellClickEndsEditing;  // a grid click disables 确认
    bool browserFirst;          // Tab reaches the grid and the tree before the edit group (else after it)

    // Messages of the record kind.
    QString duplicateNumber;  // "学号不允许重复，请检查……"
    QString added;            // "添加学生成功!"
    QString deleteQuestion;   // "确认删除该学生（%1 %2）所有信息？": the number and the name
    QString deleted;          // "删除成功！"
    QString notUpdated;       // the record is gone: nothing was changed
    QString notDeleted;       // the record is gone: nothing was deleted
    QString stillLinked;      // %1 rows of other tables name the person: not deleted
};

class RecordsWindow : public ChromeWindow {
    Q_OBJECT
protected:
    explicit RecordsWindow(const RecordsLayout &layout, QWidget *parent);

    // Loads the tree, the grid and the fixed lists and applies read-only
    // mode; the window calls it at the end of its constructor, once it has
    // added and placed its fields.
    void finishCreation();

    // --- what each window states ---
    // Copies the loaded record into the fields (never the password).
    virtual void showRecord(const Query &record) = 0;
    // Inserts the record of the fields with m_recordQuery (the number is free),
    // with the typed password's hash.
    virtual void insertRecord(const QString &passwordHash) = 0;
    // Updates the record of the fields with m_recordQuery; the stored password
    // is replaced only when a hash is given (one was typed). The update holds
    // only while the record is as loaded (loadedRecord()). Returns the number
    // of rows changed.
    virtual int updateRecord(const QString &passwordHash) = 0;
    // The grid group's caption after a double-click on the node of this path.
    virtual QString filterCaption(const QStringList &path) const = 0;
    // Read-only mode beyond the two popup items.
    virtual void enterReadOnlyMode() = 0;
    // Lists filled at creation after the grid (the student's years).
    virtual void fillFixedLists() {}

    // The fields and buttons take the focus in this order; the grid and the
    // tree come before or after them (browserFirst).
    void setTabOrderOfControls(const QList<QWidget *> &editGroup);

    bool readOnly() const;  // students and teachers only look
    // The record as the form last loaded or saved it.
    const records::StoredRow &loadedRecord() const { return m_loadedRecord; }

    // Fills the second list with the units (specialities, offices) of the
    // college shown.
    void listUnitsOfCollege();

    RecordForm *m_form = nullptr;
    PagedModel *m_gridModel = nullptr;
    QPushButton *m_newButton = nullptr;     // 新建
    QPushButton *m_addButton = nullptr;     // 确定: adds the new record
    QPushButton *m_modifyButton = nullptr;  // 修改
    QPushButton *m_deleteButton = nullptr;  // 删除
    QPushButton *m_saveButton = nullptr;    // 确认: saves the changes
    Query *m_recordQuery = nullptr;         // one record, the second list and the writes

    QVector<RecordForm::Required> m_addChecks;   // 确定, in order
    QVector<RecordForm::Required> m_saveChecks;  // 确认, in order

private:
    void buildBrowser();
    void buildButtons();
    void connectHandlers();

    void setRecordButtonsEnabled(bool enabled);  // 修改 and 删除

    void showAllRecords();
    void showRecordsUnder(const QStringList &path);
    void loadRecord(const QModelIndex &index);
    void startNewRecord();  // 新建
    void addRecord();       // 确定
    void startEditing();    // 修改 (button or popup)
    void saveChanges();     // 确认
    void deleteRecord();    // 删除 (button or popup)
    void importRecords();   // 从 Excel/CSV 导入… (popup)
    void showImportPreview(const std::shared_ptr<RecordImport> &import);
    void writeImport(const RecordImport &import);

    // The typed password as its hash, or "" when none was typed.
    QString typedPasswordHash() const;
    // False, after saying so, when the table cannot hold the hash.
    bool passwordColumnFits();
    bool numberTaken(const QString &number);
    void refreshGridRow();
    // Reads the record of the number with m_recordQuery and keeps it as
    // loaded. False: there is none.
    bool fetchRecord(const QString &number);
    void showFetchedRecord();
    // An update that found the record changed or gone.
    void reportRecordChanged(const QString &number);
    // The person's rows in other tables, told when there are any.
    bool refusedWhileLinked(const QString &number);

    RecordsLayout m_layout;
    CollegeTree *m_tree = nullptr;
    QGroupBox *m_gridGroup = nullptr;
    QTableView *m_grid = nullptr;
    QMenu *m_recordMenu = nullptr;
    QAction *m_modifyAction = nullptr;
    QAction *m_deleteAction = nullptr;
    QAction *m_importAction = nullptr;
    records::StoredRow m_loadedRecord;
    QString m_loadedNumber;  // the number of m_loadedRecord, "" when none
};

}  // namespace varnelo
