#pragma once
// What the student and the teacher records windows have in common:
//
// - the tree of colleges and their groups (specialities and classes, or
//   offices), built at creation from one statement and ordered naturally
//   (class 2 before class 10); a double-click on a node filters the grid to the
//   records under it;
// - the grid of records (DBGrid1 over ADOQuery1), whose statement stays as the
//   last filter left it and runs again after every change;
// - the edit group with nine fields and five buttons, working in three states
//   (browsing, adding, editing) expressed only by the enabled controls;
// - the checks of 确定 and 确认, the digit filters and the range checks on
//   leaving a number field;
// - read-only mode for students and teachers, enforced by every handler that
//   writes, not only by the disabled controls.
//
// Passwords: a stored password is never loaded into the password field. A new
// record needs one; on 确认 an empty field keeps the stored password, and a
// typed one is stored as its Argon2id hash.
//
// Each window describes itself in a RecordsLayout and states its fields, its
// statements, its checks and its read-only mode.
#include "shell/chrome.h"
#include "widgets/resultgrid.h"

#include <QHash>
#include <QMessageBox>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QVector>

class QAction;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QModelIndex;
class QPushButton;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace varnelo {

class Query;
class ResultModel;
class UpDown;

struct RecordsLayout {
    WindowKind kind;
    QString objectName;   // "Form5"
    QString caption;      // window caption
    QSize clientSize;     // below the menu bar, status bar included
    QRect gridGroup;      // GroupBox1 with the grid
    QRect editGroup;      // GroupBox2 with the fields
    QString gridCaption;  // GroupBox1 before any filter
    QString editCaption;
    QString description;  // Label2 beside the fields

    // The table and its key; the tree's columns from the top level down (the
    // college first, then the group the second list offers).
    QString table;
    QString keyColumn;
    QStringList treeColumns;
    QString gridSelect;  // the grid statement without a condition
    QVector<GridColumn> gridColumns;

    int modifyButton;               // 3 or 4: which of Button3 and Button4 modifies (the other deletes)
    bool trimCollegeForList;        // the second list is found with the college text trimmed
    bool cellClickEndsEditing;      // a grid click disables 确认

    // Messages of the record kind.
    QString duplicateNumber;  // "学号不允许重复，请检查……"
    QString added;            // "添加学生成功!"
    QString deleteQuestion;   // "确认删除该学生所有信息？"
    QString deleted;          // "删除成功！"
    QString notUpdated;       // the record is gone: nothing was changed
    QString notDeleted;       // the record is gone: nothing was deleted
};

// A number field's allowed range, checked when the focus leaves it.
struct RangeRule {
    int minimum;
    int maximum;
    QString above;  // shown when the number is above the maximum
    QString below;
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

    // Builds the window's content; the window calls it at the end of its
    // constructor, once it has placed its fields.
    void FormCreate();

    // --- what each window states ---
    // Copies the loaded row (ADOQuery2) into the fields (never the password).
    virtual void showRecord(const Query &row) = 0;
    // Inserts the record of the fields with ADOQuery2 (the number is free).
    virtual void insertRecord() = 0;
    // Updates the record of the fields with ADOQuery2; the stored password is
    // replaced only when one was typed. Returns the number of rows changed.
    virtual int updateRecord() = 0;
    // The grid group's caption after a double-click on the node of this path.
    virtual QString filterCaption(const QStringList &path) const = 0;
    // Read-only mode beyond the two popup items.
    virtual void enterReadOnlyMode() = 0;
    // Lists filled at creation after the grid (the student's years).
    virtual void fillFixedLists() {}

    // Layout helpers: a caption label and its control in the field grid of the
    // edit group (three rows, three columns). The age field makes room for UpDown1.
    QLabel *placeField(QWidget *control, const QString &labelName, const QString &caption, int row, int column);
    void setTabOrderOfFields(const QList<QWidget *> &order);
    void setDigitFilter(QLineEdit *edit, const QString &message);
    void setRangeCheck(QLineEdit *edit, const RangeRule &rule);

    // Values for the statements.
    QString selectedSex() const;
    void showSex(const QString &stored);
    static void showComboText(QComboBox *combo, const QString &text);
    // Appends items to a list without changing the text the box shows.
    static void appendItems(QComboBox *combo, const QStringList &items);
    // The typed password as its hash, or "" when none was typed.
    QString typedPasswordHash() const;

    bool readOnly() const;  // students and teachers only look

    // Handlers shared by the two windows (guarded by the connections).
    void ComboBox1Select();

    // Controls, under the names of the window's documents.
    QTreeWidget *TreeView1 = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QTableView *DBGrid1 = nullptr;
    ResultModel *DataSource1 = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QLineEdit *Edit3 = nullptr;
    QLineEdit *Edit4 = nullptr;
    QLineEdit *Edit5 = nullptr;
    QGroupBox *RadioGroup1 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QComboBox *ComboBox3 = nullptr;
    UpDown *UpDown1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button4 = nullptr;
    QPushButton *Button5 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *N14 = nullptr;
    QAction *N21 = nullptr;
    Query *ADOQuery1 = nullptr;
    Query *ADOQuery2 = nullptr;

    QVector<Check> addChecks;      // 确定, in order
    QVector<Check> confirmChecks;  // 确认, in order

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildBrowser();
    void buildEditGroup();
    void buildButtons();
    void connectHandlers();

    void LockFields();
    void UnlockFields();
    void setFieldsEnabled(bool enabled);
    QVector<QWidget *> fields() const;
    QPushButton *modifyButton() const;
    QPushButton *deleteButton() const;

    void loadTree();
    void showAllRecords();
    void TreeView1DblClick();
    void DBGrid1CellClick(const QModelIndex &index);
    void Button1Click();  // 新建
    void Button2Click();  // 确定: add
    void N14Click();      // 修改 (button or popup)
    void Button5Click();  // 确认: the change
    void N21Click();      // 删除 (button or popup)

    bool checksPass(const QVector<Check> &checks);
    bool isEmptyField(QWidget *field) const;
    bool numberTaken(const QString &number);
    void reopenGrid();
    void notify(const QString &text, const QString &title, QMessageBox::Icon icon);
    bool confirm(const QString &question);

    bool filterKey(QObject *watched, QKeyEvent *event);  // true: the key is discarded
    bool leaveField(QLineEdit *edit);                    // true: the focus was sent back

    RecordsLayout m_layout;
    QButtonGroup *m_sexButtons = nullptr;
    QHash<QObject *, QString> m_digitMessages;
    QHash<QObject *, RangeRule> m_ranges;
    bool m_checkingExit = false;  // an exit check is sending the focus back
};

}  // namespace varnelo
