#pragma once
// What the student and the teacher records windows have in common:
//
// - the tree of colleges and their units (specialities and classes, or
//   offices), built at creation from one statement and ordered naturally
//   (class 2 before class 10); a double-click on a node filters the grid to the
//   records under it;
// - the grid of records, which reads only the rows on screen (PagedModel),
//   in the order of the number, under the last filter; after an add, a change
//   or a delete it reads that one row again;
// - the edit group with nine fields and five buttons, working in three states
//   (browsing, adding, editing) expressed only by the enabled controls;
// - the checks of 确定 and 确认 (no field takes a control character:
//   widgets/textcheck.h), the digit filters and the range checks on
//   leaving a number field. 确定 and 确认 check every number field's format
//   and range again, with the messages the filter and the exit check show,
//   and write nothing while one fails: a warning on leaving a field is never
//   the only guard;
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
// Each window describes itself in a RecordsLayout, adds its two own fields
// (addField, addListBox) and states its checks, its writes and its read-only
// mode.
#include "data/roles.h"
#include "records/statements.h"
#include "shell/chrome.h"
#include "widgets/resultgrid.h"

#include <QHash>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QVector>
#include <optional>

class QAction;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QHelpEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QModelIndex;
class QPushButton;
class QTreeWidgetItem;
class QTableView;
class QTreeWidget;

namespace varnelo {

class Query;
class PagedModel;
class UpDown;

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

    // Messages of the record kind.
    QString duplicateNumber;  // "学号不允许重复，请检查……"
    QString added;            // "添加学生成功!"
    QString deleteQuestion;   // "确认删除该学生所有信息？"
    QString deleted;          // "删除成功！"
    QString notUpdated;       // the record is gone: nothing was changed
    QString notDeleted;       // the record is gone: nothing was deleted
    QString stillLinked;      // %1 rows of other tables name the person: not deleted
};

// A number field's allowed range, checked when the focus leaves it and again
// by 确定 and 确认.
struct RangeRule {
    int minimum;
    int maximum;
    QString above;  // shown when the number is above the maximum
    QString below;
    bool fractionAllowed = false;  // a decimal fraction passes (the wage); otherwise whole numbers only
};

class RecordsWindow : public ChromeWindow {
    Q_OBJECT
protected:
    explicit RecordsWindow(const RecordsLayout &layout, QWidget *parent);

    // A field that must not be empty, with its message.
    struct Check {
        QWidget *field;
        QString message;
    };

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

    // The window's own fields, in the edit group, locked and unlocked with the
    // others. A list box takes its values from its list only.
    QLineEdit *addField(const QString &objectName);
    QComboBox *addListBox(const QString &objectName);

    // Layout helpers: a caption label and its control in the field grid of the
    // edit group (three rows, three columns). The age field makes room for its
    // up-down control.
    QLabel *placeField(QWidget *control, const QString &labelName, const QString &caption, int row, int column);
    void setTabOrderOfFields(const QList<QWidget *> &order);
    // A number field: typed keys other than digits, the full stop and
    // Backspace are discarded with the message, and 确定 and 确认 refuse a
    // text that is no number with it. The fields are checked in the order
    // they are declared.
    void setDigitFilter(QLineEdit *field, const QString &message);
    // The age field's range also bounds its up-down control.
    void setRangeCheck(QLineEdit *field, const RangeRule &rule);

    // Values for the statements.
    QString selectedSex() const;
    void showSex(const QString &stored);
    static void showComboText(QComboBox *box, const QString &text);
    // Appends items to a list without changing the text the box shows.
    static void appendItems(QComboBox *box, const QStringList &items);

    bool readOnly() const;  // students and teachers only look
    // The record as the form last loaded or saved it.
    const records::StoredRow &loadedRecord() const { return m_loadedRecord; }

    // Fills the second list with the units (specialities, offices) of the
    // college shown.
    void listUnitsOfCollege();

    QGroupBox *m_editGroup = nullptr;
    PagedModel *m_gridModel = nullptr;
    QLineEdit *m_nameField = nullptr;
    QLineEdit *m_numberField = nullptr;
    QLineEdit *m_ageField = nullptr;
    QLineEdit *m_passwordField = nullptr;
    QGroupBox *m_sexGroup = nullptr;
    QComboBox *m_collegeBox = nullptr;
    QComboBox *m_unitBox = nullptr;  // the unit under the college: speciality or office
    UpDown *m_ageUpDown = nullptr;
    QPushButton *m_newButton = nullptr;     // 新建
    QPushButton *m_addButton = nullptr;     // 确定: adds the new record
    QPushButton *m_modifyButton = nullptr;  // 修改
    QPushButton *m_deleteButton = nullptr;  // 删除
    QPushButton *m_saveButton = nullptr;    // 确认: saves the changes
    Query *m_recordQuery = nullptr;         // one record, the second list and the writes

    QVector<Check> m_addChecks;   // 确定, in order
    QVector<Check> m_saveChecks;  // 确认, in order

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildBrowser();
    void buildEditGroup();
    void buildButtons();
    void connectHandlers();

    void setFieldsEnabled(bool enabled);
    void setRecordButtonsEnabled(bool enabled);  // 修改 and 删除

    void loadTree();
    void loadCollegeBranch(QTreeWidgetItem *college);
    void addTreePaths(QTreeWidgetItem *under, QVector<QStringList> paths);
    void showAllRecords();
    void onTreeItemChosen();
    void loadRecord(const QModelIndex &index);
    void startNewRecord();  // 新建
    void addRecord();       // 确定
    void startEditing();    // 修改 (button or popup)
    void saveChanges();     // 确认
    void deleteRecord();    // 删除 (button or popup)

    // The checks of 确定 and 确认: the empty fields, then the number fields,
    // then the password; the first that fails shows its message.
    bool inputComplete(const QVector<Check> &checks);
    bool isEmptyField(QWidget *field) const;
    struct Refusal {
        QString message;
        QString title;
    };
    // What is wrong with a number field's text, in the field's own words; an
    // empty text is the emptiness checks' business.
    std::optional<Refusal> numberRefusal(QLineEdit *field) const;
    bool textsValid();
    bool numbersValid();
    bool typedPasswordValid();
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

    bool discardsKey(QObject *watched, QKeyEvent *event);
    bool rangeCheckSendsBack(QLineEdit *field);  // true: the focus was sent back
    void refuse(QLineEdit *field, const Refusal &refusal);
    bool showCellTip(QHelpEvent *event);

    RecordsLayout m_layout;
    QTreeWidget *m_tree = nullptr;
    QGroupBox *m_gridGroup = nullptr;
    QTableView *m_grid = nullptr;
    QMenu *m_recordMenu = nullptr;
    QAction *m_modifyAction = nullptr;
    QAction *m_deleteAction = nullptr;
    Query *m_recordsQuery = nullptr;  // the tree's statement
    QButtonGroup *m_sexButtons = nullptr;
    QVector<QWidget *> m_fields;  // the nine fields, locked and unlocked together
    QVector<QComboBox *> m_listBoxes;
    QHash<QObject *, QString> m_digitMessages;
    QVector<QLineEdit *> m_numberFields;  // in the order of the checks
    QHash<QObject *, RangeRule> m_ranges;
    records::StoredRow m_loadedRecord;
    QString m_loadedNumber;  // the number of m_loadedRecord, "" when none
    bool m_sendingFocusBack = false;  // a range check is sending the focus back
};

}  // namespace varnelo
