#include "records/recordswindow.h"

#include "data/dberror.h"
#include "data/passwords.h"
#include "data/query.h"
#include "data/resultmodel.h"
#include "widgets/updown.h"
#include "shell/currentuser.h"
#include "shell/guard.h"
#include "shell/messagebox.h"

#include <QAction>
#include <QButtonGroup>
#include <QCollator>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTableView>
#include <QTreeWidget>
#include <algorithm>

namespace varnelo {

namespace {

// Field grid of the edit group: three rows of three label + control cells to
// the right of the picture and the description.
constexpr int kFieldsLeft = 128;
constexpr int kFirstRowTop = 24;
constexpr int kRowStep = 38;
constexpr int kLabelWidth = 64;
constexpr int kControlHeight = 22;
constexpr int kButtonsTop = 148;
constexpr QSize kButtonSize(75, 25);

// Natural order of tree and list texts: Chinese by pinyin, numbers by value
// (class 2 before class 10), texts equal to the collator by their code points.
bool naturalLess(const QString &a, const QString &b)
{
    static const QCollator collator = [] {
        QCollator c(QLocale(QLocale::Chinese, QLocale::China));
        c.setNumericMode(true);
        return c;
    }();
    const int order = collator.compare(a, b);
    return order != 0 ? order < 0 : a < b;
}

QStringList naturallySorted(QStringList texts)
{
    std::sort(texts.begin(), texts.end(), naturalLess);
    return texts;
}

bool pathLess(const QStringList &a, const QStringList &b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), naturalLess);
}

// A key press that types a character: what the key filters judge. Tab moves
// the focus and Delete edits; neither is a typed character.
bool typesCharacter(const QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Delete)
        return false;
    return !event->text().isEmpty();
}

// The digit filter lets Backspace, the full stop and the digits through.
bool digitFilterPasses(const QString &typed)
{
    return std::all_of(typed.begin(), typed.end(), [](QChar c) {
        return c == QLatin1Char('\b') || c == QLatin1Char('.') || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    });
}

// The last node under parent (or at the top level), where the next text of a
// sorted list of paths either joins or starts a new node.
QTreeWidgetItem *lastChild(QTreeWidget *tree, QTreeWidgetItem *parent)
{
    if (parent)
        return parent->childCount() ? parent->child(parent->childCount() - 1) : nullptr;
    return tree->topLevelItemCount() ? tree->topLevelItem(tree->topLevelItemCount() - 1) : nullptr;
}

}  // namespace

RecordsWindow::RecordsWindow(const RecordsLayout &layout, QWidget *parent)
    : ChromeWindow(layout.kind, parent), m_layout(layout)
{
    setObjectName(layout.objectName);
    setWindowTitle(layout.caption);
    setClientSize(layout.clientSize.width(), layout.clientSize.height());
    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client);

    ADOQuery1 = new Query(this, QStringLiteral("ADOQuery1"));
    ADOQuery2 = new Query(this, QStringLiteral("ADOQuery2"));
    buildBrowser();
    buildEditGroup();
    buildButtons();
    connectHandlers();
}

void RecordsWindow::buildBrowser()
{
    QWidget *client = centralWidget();
    TreeView1 = new QTreeWidget(client);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setGeometry(2, 4, 177, 336);
    TreeView1->setHeaderHidden(true);
    TreeView1->setIndentation(19);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setFocusPolicy(Qt::ClickFocus);
    TreeView1->setExpandsOnDoubleClick(true);
    TreeView1->viewport()->installEventFilter(this);

    GroupBox1 = new QGroupBox(m_layout.gridCaption, client);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(m_layout.gridGroup);

    DataSource1 = resultModel(ADOQuery1, m_layout.gridColumns, this, QStringLiteral("DataSource1"));
    DBGrid1 = resultGrid(GroupBox1, QStringLiteral("DBGrid1"), DataSource1, m_layout.gridColumns,
                         QRect(6, 18, m_layout.gridGroup.width() - 12, m_layout.gridGroup.height() - 24));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid1->setFocusPolicy(Qt::ClickFocus);
    DBGrid1->horizontalHeader()->setSectionsClickable(false);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N14 = PopupMenu1->addAction(QStringLiteral("修改"));
    N14->setObjectName(QStringLiteral("N14"));
    N21 = PopupMenu1->addAction(QStringLiteral("删除"));
    N21->setObjectName(QStringLiteral("N21"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(pos)); });

    auto *rule = new QLabel(client);
    rule->setObjectName(QStringLiteral("Label1"));
    rule->setGeometry(0, m_layout.editGroup.top() - 4, m_layout.clientSize.width(), 1);
    rule->setStyleSheet(QStringLiteral("background-color: navy;"));
}

void RecordsWindow::buildEditGroup()
{
    GroupBox2 = new QGroupBox(m_layout.editCaption, centralWidget());
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(m_layout.editGroup);

    auto *picture = new QLabel(GroupBox2);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setGeometry(26, 22, 56, 54);
    picture->setPixmap(QPixmap(QStringLiteral(":/images/program_icon.png")));
    picture->setScaledContents(true);

    auto *description = new QLabel(m_layout.description, GroupBox2);
    description->setObjectName(QStringLiteral("Label2"));
    description->setGeometry(8, 84, 104, 96);
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto *divider = new QLabel(GroupBox2);
    divider->setObjectName(QStringLiteral("Label8"));
    divider->setGeometry(kFieldsLeft - 10, 18, 2, m_layout.editGroup.height() - 28);
    divider->setStyleSheet(QStringLiteral("background-color: grey;"));

    auto edit = [this](const char *name) {
        auto *e = new QLineEdit(GroupBox2);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    Edit1 = edit("Edit1");
    Edit2 = edit("Edit2");
    Edit3 = edit("Edit3");
    Edit3->setText(QStringLiteral("0"));
    Edit4 = edit("Edit4");
    Edit5 = edit("Edit5");
    Edit5->setEchoMode(QLineEdit::Password);
    Edit5->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // one "*" per character
    Edit5->installEventFilter(this);

    RadioGroup1 = new QGroupBox(GroupBox2);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    m_sexButtons = new QButtonGroup(RadioGroup1);
    const QStringList sexes{QStringLiteral("男"), QStringLiteral("女")};
    for (int i = 0; i < sexes.size(); ++i) {
        auto *b = new QRadioButton(sexes[i], RadioGroup1);
        b->setGeometry(8 + i * 56, 6, 50, 18);
        m_sexButtons->addButton(b, i);
    }
    RadioGroup1->setFocusProxy(m_sexButtons->button(0));

    auto list = [this](const char *name) {
        auto *c = new QComboBox(GroupBox2);
        c->setObjectName(QLatin1String(name));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->installEventFilter(this);
        c->lineEdit()->installEventFilter(this);
        return c;
    };
    ComboBox1 = list("ComboBox1");
    ComboBox2 = list("ComboBox2");
    ComboBox2->setEnabled(false);
    ComboBox3 = list("ComboBox3");

    UpDown1 = new UpDown(Edit3, 0, 100, GroupBox2);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
}

void RecordsWindow::buildButtons()
{
    auto button = [this](const char *name) {
        auto *b = new QPushButton(GroupBox2);
        b->setObjectName(QLatin1String(name));
        b->setEnabled(false);
        return b;
    };
    Button1 = button("Button1");
    Button1->setText(QStringLiteral("新建"));
    Button1->setEnabled(true);
    Button2 = button("Button2");
    Button2->setText(QStringLiteral("确定"));
    Button3 = button("Button3");
    Button4 = button("Button4");
    modifyButton()->setText(QStringLiteral("修改"));
    deleteButton()->setText(QStringLiteral("删除"));
    Button5 = button("Button5");
    Button5->setText(QStringLiteral("确认"));

    // In the order of the work: 新建 确定 修改 删除 确认, centred under the fields.
    const QList<QPushButton *> row{Button1, Button2, modifyButton(), deleteButton(), Button5};
    const int gap = 30;
    const int width = row.size() * kButtonSize.width() + (row.size() - 1) * gap;
    int x = kFieldsLeft + (m_layout.editGroup.width() - kFieldsLeft - width) / 2;
    for (QPushButton *b : row) {
        b->setGeometry(QRect(QPoint(x, kButtonsTop), kButtonSize));
        x += kButtonSize.width() + gap;
    }
}

void RecordsWindow::connectHandlers()
{
    auto on = [this](void (RecordsWindow::*handler)()) {
        return [this, handler] { guarded(this, [this, handler] { (this->*handler)(); }); };
    };
    connect(Button1, &QPushButton::clicked, this, on(&RecordsWindow::Button1Click));
    connect(Button2, &QPushButton::clicked, this, on(&RecordsWindow::Button2Click));
    connect(modifyButton(), &QPushButton::clicked, this, on(&RecordsWindow::N14Click));
    connect(deleteButton(), &QPushButton::clicked, this, on(&RecordsWindow::N21Click));
    connect(Button5, &QPushButton::clicked, this, on(&RecordsWindow::Button5Click));
    connect(N14, &QAction::triggered, this, on(&RecordsWindow::N14Click));
    connect(N21, &QAction::triggered, this, on(&RecordsWindow::N21Click));
    connect(ComboBox1, &QComboBox::activated, this, on(&RecordsWindow::ComboBox1Select));
    connect(DBGrid1, &QTableView::clicked, this,
            [this](const QModelIndex &index) { guarded(this, [this, &index] { DBGrid1CellClick(index); }); });
}

QPushButton *RecordsWindow::modifyButton() const
{
    return m_layout.modifyButton == 3 ? Button3 : Button4;
}

QPushButton *RecordsWindow::deleteButton() const
{
    return m_layout.modifyButton == 3 ? Button4 : Button3;
}

// --- layout helpers for the windows ---

QLabel *RecordsWindow::placeField(QWidget *control, const QString &labelName, const QString &caption, int row,
                                  int column)
{
    const int columnWidth = (m_layout.editGroup.width() - kFieldsLeft - 8) / 3;
    const int x = kFieldsLeft + column * columnWidth;
    const int y = kFirstRowTop + row * kRowStep;
    auto *label = new QLabel(caption, GroupBox2);
    label->setObjectName(labelName);
    label->setGeometry(x, y + 2, kLabelWidth, 18);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const int controlWidth = columnWidth - kLabelWidth - 14;
    if (control == RadioGroup1)
        control->setGeometry(x + kLabelWidth + 4, y - 6, controlWidth, 32);
    else
        control->setGeometry(x + kLabelWidth + 4, y, controlWidth, kControlHeight);
    if (control == Edit3)
        UpDown1->attach();
    return label;
}

void RecordsWindow::setTabOrderOfFields(const QList<QWidget *> &order)
{
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
}

void RecordsWindow::setDigitFilter(QLineEdit *edit, const QString &message)
{
    m_digitMessages.insert(edit, message);
    edit->installEventFilter(this);
}

void RecordsWindow::setRangeCheck(QLineEdit *edit, const RangeRule &rule)
{
    m_ranges.insert(edit, rule);
    edit->installEventFilter(this);
}

QString RecordsWindow::selectedSex() const
{
    QAbstractButton *b = m_sexButtons->checkedButton();
    return b ? b->text() : QString();
}

void RecordsWindow::showSex(const QString &stored)
{
    m_sexButtons->button(stored == QStringLiteral("男") ? 0 : 1)->setChecked(true);
}

void RecordsWindow::showComboText(QComboBox *combo, const QString &text)
{
    combo->setCurrentIndex(combo->findText(text));
    combo->setEditText(text);
}

void RecordsWindow::appendItems(QComboBox *combo, const QStringList &items)
{
    const QString text = combo->currentText();
    combo->addItems(items);
    showComboText(combo, text);
}

QString RecordsWindow::typedPasswordHash() const
{
    const QString typed = Edit5->text().trimmed();
    return typed.isEmpty() ? QString() : passwords::hash(typed);
}

bool RecordsWindow::readOnly() const
{
    const CurrentUser &u = currentUser();
    return u.isStudent() || u.isTeacher();
}

// --- creation ---

void RecordsWindow::FormCreate()
{
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    TreeView1->clear();
    fillStatusBar();
    LockFields();
    runCreationSteps([this] {
        loadTree();
        showAllRecords();
        fillFixedLists();
    });
    // Applied even when a step above failed: a read-only user never gets a
    // usable edit group.
    if (readOnly()) {
        N14->setEnabled(false);
        N21->setEnabled(false);
        enterReadOnlyMode();
    }
    applyMenuSteps();
}

// The tree and the college list from one statement: the distinct paths of
// the table (college, then the levels below it), in natural order.
void RecordsWindow::loadTree()
{
    ADOQuery1->setSql(QStringLiteral("SELECT DISTINCT %1 FROM %2").arg(m_layout.treeColumns.join(QLatin1Char(',')),
                                                                       m_layout.table));
    ADOQuery1->open();
    QVector<QStringList> paths;
    paths.reserve(ADOQuery1->rowCount());
    for (ADOQuery1->first(); !ADOQuery1->eof(); ADOQuery1->next()) {
        QStringList path;
        for (int level = 0; level < ADOQuery1->columnCount(); ++level)
            path << ADOQuery1->field(level);
        paths << path;
    }
    std::sort(paths.begin(), paths.end(), pathLess);

    const QIcon icon = style()->standardIcon(QStyle::SP_DirIcon);  // one picture for every level
    for (const QStringList &path : paths) {
        QTreeWidgetItem *parent = nullptr;
        for (const QString &text : path) {
            QTreeWidgetItem *node = lastChild(TreeView1, parent);
            if (!node || node->text(0) != text) {
                node = parent ? new QTreeWidgetItem(parent, {text}) : new QTreeWidgetItem(TreeView1, {text});
                node->setIcon(0, icon);
            }
            parent = node;
        }
    }
    QStringList colleges;
    for (int i = 0; i < TreeView1->topLevelItemCount(); ++i)
        colleges << TreeView1->topLevelItem(i)->text(0);
    appendItems(ComboBox1, colleges);
}

void RecordsWindow::showAllRecords()
{
    ADOQuery1->setSql(m_layout.gridSelect);
    ADOQuery1->open();
}

// --- browsing ---

// Lists the records under the selected node: every level of its path names
// its column, so a node lists only what stands under it in the tree.
void RecordsWindow::TreeView1DblClick()
{
    QTreeWidgetItem *node = TreeView1->selectedItems().value(0);
    if (!node)
        return;
    QStringList path;
    for (QTreeWidgetItem *n = node; n; n = n->parent())
        path.prepend(n->text(0));
    QStringList conditions;
    for (int level = 0; level < path.size(); ++level)
        conditions << QStringLiteral("%1=:%2").arg(m_layout.treeColumns[level], QChar(u'a' + level));
    ADOQuery1->setSql(m_layout.gridSelect + QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND ")));
    for (int level = 0; level < path.size(); ++level)
        ADOQuery1->bind(QString(QChar(u'a' + level)), path[level]);
    ADOQuery1->open();
    GroupBox1->setTitle(filterCaption(path));
}

void RecordsWindow::DBGrid1CellClick(const QModelIndex &index)
{
    LockFields();
    const bool editable = !readOnly();
    Button1->setEnabled(editable);
    Button2->setEnabled(false);
    modifyButton()->setEnabled(editable);
    deleteButton()->setEnabled(editable);
    if (m_layout.cellClickEndsEditing)
        Button5->setEnabled(false);
    const QString number = DataSource1->index(index.row(), 0).data().toString();
    ADOQuery2->setSql(QStringLiteral("SELECT * FROM %1 WHERE %2=:a").arg(m_layout.table, m_layout.keyColumn));
    ADOQuery2->bind(QStringLiteral("a"), number);
    ADOQuery2->open();
    showRecord(*ADOQuery2);
    Edit5->clear();  // a stored password never reaches the screen
}

// The second list (specialities, offices) of the college shown.
void RecordsWindow::ComboBox1Select()
{
    ComboBox2->setEnabled(true);
    ComboBox2->clear();
    ComboBox2->clearEditText();
    const QString college =
        m_layout.trimCollegeForList ? ComboBox1->currentText().trimmed() : ComboBox1->currentText();
    ADOQuery2->setSql(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %3=:a")
                          .arg(m_layout.treeColumns.value(1), m_layout.table, m_layout.treeColumns.value(0)));
    ADOQuery2->bind(QStringLiteral("a"), college);
    ADOQuery2->open();
    QStringList groups;
    for (ADOQuery2->first(); !ADOQuery2->eof(); ADOQuery2->next())
        groups << ADOQuery2->field(0);
    appendItems(ComboBox2, naturallySorted(groups));
}

// --- the edit group's states ---

QVector<QWidget *> RecordsWindow::fields() const
{
    return {Edit1, Edit2, Edit3, Edit4, Edit5, RadioGroup1, ComboBox1, ComboBox2, ComboBox3};
}

void RecordsWindow::setFieldsEnabled(bool enabled)
{
    for (QWidget *w : fields())
        w->setEnabled(enabled);
}

void RecordsWindow::LockFields()
{
    setFieldsEnabled(false);
}

void RecordsWindow::UnlockFields()
{
    setFieldsEnabled(true);
}

void RecordsWindow::Button1Click()
{
    if (readOnly())
        return;
    for (QLineEdit *e : {Edit1, Edit2, Edit3, Edit4, Edit5})
        e->clear();
    showComboText(ComboBox1, QString());
    ComboBox2->clear();
    showComboText(ComboBox2, QString());
    showComboText(ComboBox3, QString());
    UnlockFields();
    ComboBox2->setEnabled(false);  // a college first
    Button1->setEnabled(false);
    Button2->setEnabled(true);
    modifyButton()->setEnabled(false);
    deleteButton()->setEnabled(false);
    Button5->setEnabled(false);
}

void RecordsWindow::Button2Click()
{
    if (readOnly() || !checksPass(addChecks) || !confirm(QStringLiteral("确认添加？")))
        return;
    // From the duplicate test to the end, a failure is the window's own report.
    try {
        if (numberTaken(Edit2->text())) {
            notify(m_layout.duplicateNumber, QStringLiteral("警告"), QMessageBox::Warning);
            return;
        }
        insertRecord();
        notify(m_layout.added, QStringLiteral("提示"), QMessageBox::Information);
        reopenGrid();
        Button1->setEnabled(true);
    } catch (const DbError &) {
        plainMessage(this, QStringLiteral("查找过程出错!"));
    }
}

void RecordsWindow::N14Click()
{
    if (readOnly())
        return;
    UnlockFields();
    Edit2->setEnabled(false);  // the number is the key
    Button5->setEnabled(true);
    modifyButton()->setEnabled(false);
    deleteButton()->setEnabled(false);
}

void RecordsWindow::Button5Click()
{
    if (readOnly() || !checksPass(confirmChecks) || !confirm(QStringLiteral("确认修改？")))
        return;
    if (updateRecord() == 0) {
        notify(m_layout.notUpdated, QStringLiteral("提示"), QMessageBox::Warning);
        reopenGrid();
        return;
    }
    notify(QStringLiteral("修改成功!"), QStringLiteral("提示"), QMessageBox::Information);
    reopenGrid();
    Button5->setEnabled(false);
}

void RecordsWindow::N21Click()
{
    const QString number = Edit2->text().trimmed();
    if (readOnly() || number.isEmpty())  // no record loaded: nothing to delete
        return;
    if (!confirm(m_layout.deleteQuestion))
        return;
    ADOQuery2->setSql(QStringLiteral("DELETE FROM %1 WHERE %2=:num").arg(m_layout.table, m_layout.keyColumn));
    ADOQuery2->bind(QStringLiteral("num"), number);
    if (ADOQuery2->execute() == 0) {
        notify(m_layout.notDeleted, QStringLiteral("提示"), QMessageBox::Warning);
        reopenGrid();
        return;
    }
    notify(m_layout.deleted, QStringLiteral("提示"), QMessageBox::Information);
    reopenGrid();
}

// --- checks and messages ---

bool RecordsWindow::isEmptyField(QWidget *field) const
{
    if (field == RadioGroup1)
        return m_sexButtons->checkedId() < 0;
    if (auto *combo = qobject_cast<QComboBox *>(field))
        return combo->currentText().isEmpty();
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        return edit->text().isEmpty();
    return false;
}

// The first empty field shows its message and takes the focus. A text of
// blanks is not empty.
bool RecordsWindow::checksPass(const QVector<Check> &checks)
{
    for (const Check &c : checks) {
        if (isEmptyField(c.field)) {
            plainMessage(this, c.message);
            c.field->setFocus();
            return false;
        }
    }
    // The key filter keeps typed letters out of the number fields; a pasted
    // text is refused here with the field's own message.
    for (const Check &c : checks) {
        auto *edit = qobject_cast<QLineEdit *>(c.field);
        if (edit && m_digitMessages.contains(edit) && !digitFilterPasses(edit->text())) {
            notify(m_digitMessages.value(edit), QStringLiteral("提醒"), QMessageBox::Warning);
            edit->setFocus();
            return false;
        }
    }
    return true;
}

bool RecordsWindow::numberTaken(const QString &number)
{
    ADOQuery2->setSql(QStringLiteral("SELECT * FROM %1 WHERE %2=:a").arg(m_layout.table, m_layout.keyColumn));
    ADOQuery2->bind(QStringLiteral("a"), number);
    ADOQuery2->open();
    const bool taken = ADOQuery2->rowCount() > 0;
    if (taken)
        ADOQuery2->close();
    return taken;
}

// The grid's statement runs again as the last filter left it.
void RecordsWindow::reopenGrid()
{
    ADOQuery1->open();
}

void RecordsWindow::notify(const QString &text, const QString &title, QMessageBox::Icon icon)
{
    showMessage(this, {text, title, icon, QMessageBox::Ok, QMessageBox::Ok, true});
}

bool RecordsWindow::confirm(const QString &question)
{
    return showMessage(this, {question, QStringLiteral("提示"), QMessageBox::Question,
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No, true})
           == QMessageBox::Yes;
}

// --- key filters, range checks and the tree's double-click ---

bool RecordsWindow::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (filterKey(watched, static_cast<QKeyEvent *>(event)))
            return true;
        break;
    case QEvent::FocusOut: {
        // Leaving the field for another control of the window; a box or
        // another window taking the focus is not leaving it.
        // While one check sends the focus back, the field the focus passed
        // through is not checked: two fields out of range would otherwise
        // send it to and fro for ever.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (m_ranges.contains(watched) && !m_checkingExit && reason != Qt::ActiveWindowFocusReason
            && reason != Qt::PopupFocusReason) {
            const QScopedValueRollback<bool> checking(m_checkingExit, true);
            bool sentBack = false;
            guarded(this, [&] { sentBack = leaveField(static_cast<QLineEdit *>(watched)); });
            if (sentBack)
                return true;
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (watched == TreeView1->viewport())
            guarded(this, [this] { TreeView1DblClick(); });
        break;
    default:
        break;
    }
    return ChromeWindow::eventFilter(watched, event);
}

bool RecordsWindow::filterKey(QObject *watched, QKeyEvent *event)
{
    if (!typesCharacter(event))
        return false;
    if (m_digitMessages.contains(watched)) {
        if (digitFilterPasses(event->text()))
            return false;
        notify(m_digitMessages.value(watched), QStringLiteral("提醒"), QMessageBox::Warning);
        return true;
    }
    if (watched == Edit5)
        return event->text().contains(QLatin1Char(' '));  // blanks are dropped without a word
    for (QComboBox *combo : {ComboBox1, ComboBox2, ComboBox3})
        if (watched == combo || watched == combo->lineEdit())
            return true;  // values come from the lists only
    return false;
}

bool RecordsWindow::leaveField(QLineEdit *edit)
{
    if (!edit->isEnabled() || edit->text().isEmpty())
        return false;
    const RangeRule rule = m_ranges.value(edit);
    const int value = toInt(edit->text());  // a text that is no whole number: the general error report
    QString message;
    if (value > rule.maximum)
        message = rule.above;
    else if (value < rule.minimum)
        message = rule.below;
    else
        return false;
    notify(message, QStringLiteral("提示"), QMessageBox::Warning);
    edit->setFocus();
    return true;
}

}  // namespace varnelo
