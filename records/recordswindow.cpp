#include "records/recordswindow.h"

#include "data/connection.h"
#include "data/dberror.h"
#include "data/dialect.h"
#include "data/pagedmodel.h"
#include "data/passwords.h"
#include "data/personalaccounts.h"
#include "data/query.h"
#include "data/roles.h"
#include "data/transaction.h"
#include "records/modalboxes.h"
#include "records/passwordrules.h"
#include "shell/currentuser.h"
#include "shell/gridexport.h"
#include "shell/guard.h"
#include "widgets/textcheck.h"
#include "widgets/updown.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCollator>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHelpEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QToolTip>
#include <QTreeWidget>
#include <algorithm>
#include <limits>
#include <optional>

namespace varnelo {

namespace {

// Field grid of the edit group: three rows of three label + control cells to
// the right of the picture and the description.
constexpr int kFieldsLeft = 128;
constexpr int kFirstRowTop = 24;
constexpr int kRowStep = 38;
constexpr int kLabelWidth = 64;
// Shares of the field grid's width by column: the third holds the college
// and speciality (office) lists, the longest texts, and gets the most.
constexpr int kColumnShares[] = {3, 3, 4};
constexpr int kAllShares = 10;
constexpr int kControlHeight = 22;
constexpr int kButtonsTop = 148;
constexpr QSize kButtonSize(75, 25);

// The sex as stored, by the id of its button (the buttons show it in the
// interface's language).
QString storedSex(int button)
{
    return button == 0 ? QStringLiteral("男") : QStringLiteral("女");
}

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

// A label whose text is shown as it stands, never as markup.
QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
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
    // The server counts the records shown first while the window builds.
    PagedModel::countAhead(records::gridSource(m_layout.statements, {}, readOnly()));
    setObjectName(layout.objectName);
    setWindowTitle(layout.caption);
    setClientSize(layout.clientSize.width(), layout.clientSize.height());
    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client);

    m_recordsQuery = new Query(this, QStringLiteral("ADOQuery1"));
    m_recordQuery = new Query(this, QStringLiteral("ADOQuery2"));
    buildBrowser();
    buildEditGroup();
    buildButtons();
    connectHandlers();
}

void RecordsWindow::buildBrowser()
{
    QWidget *client = centralWidget();
    m_tree = new QTreeWidget(client);
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setGeometry(2, 4, 177, 336);
    m_tree->setHeaderHidden(true);
    m_tree->setIndentation(19);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setFocusPolicy(Qt::ClickFocus);
    m_tree->setExpandsOnDoubleClick(true);
    m_tree->viewport()->installEventFilter(this);

    m_gridGroup = new QGroupBox(m_layout.gridCaption, client);
    m_gridGroup->setObjectName(QStringLiteral("GroupBox1"));
    m_gridGroup->setGeometry(m_layout.gridGroup);

    m_gridModel = pagedModel(m_layout.gridColumns, this, QStringLiteral("DataSource1"));
    // A page that cannot be read while the grid paints is reported afterwards.
    connect(m_gridModel, &PagedModel::readFailed, this, [this](const QString &text) { showErrorReport(this, text); });
    m_grid = resultGrid(m_gridGroup, QStringLiteral("DBGrid1"), m_gridModel, m_layout.gridColumns,
                        QRect(6, 18, m_layout.gridGroup.width() - 12, m_layout.gridGroup.height() - 24));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setFocusPolicy(Qt::ClickFocus);
    m_grid->horizontalHeader()->setSectionsClickable(false);
    // The names take the width the other columns leave, so that the last
    // column stays in view when the vertical scroll bar shows; a name cut
    // short has its whole text as the cell's tooltip.
    for (int c = 0; c < m_layout.gridColumns.size(); ++c)
        if (m_layout.stretchedColumns.contains(m_layout.gridColumns[c].title))
            m_grid->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Stretch);
    m_grid->viewport()->installEventFilter(this);

    m_recordMenu = new QMenu(this);
    m_recordMenu->setObjectName(QStringLiteral("PopupMenu1"));
    m_modifyAction = m_recordMenu->addAction(tr("修改"));
    m_modifyAction->setObjectName(QStringLiteral("N14"));
    m_deleteAction = m_recordMenu->addAction(tr("删除"));
    m_deleteAction->setObjectName(QStringLiteral("N21"));
    addExportCommands(m_grid, m_recordMenu);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_recordMenu->popup(m_grid->viewport()->mapToGlobal(pos)); });

    auto *rule = plainLabel(QString(), client);
    rule->setObjectName(QStringLiteral("Label1"));
    rule->setGeometry(0, m_layout.editGroup.top() - 4, m_layout.clientSize.width(), 1);
    rule->setStyleSheet(QStringLiteral("background-color: navy;"));
}

void RecordsWindow::buildEditGroup()
{
    m_editGroup = new QGroupBox(m_layout.editCaption, centralWidget());
    m_editGroup->setObjectName(QStringLiteral("GroupBox2"));
    m_editGroup->setGeometry(m_layout.editGroup);

    auto *picture = plainLabel(QString(), m_editGroup);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setGeometry(26, 22, 56, 54);
    picture->setPixmap(QPixmap(QStringLiteral(":/images/program_icon.png")));
    picture->setScaledContents(true);

    auto *description = plainLabel(m_layout.description, m_editGroup);
    description->setObjectName(QStringLiteral("Label2"));
    description->setGeometry(8, 84, 104, 96);
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto *divider = plainLabel(QString(), m_editGroup);
    divider->setObjectName(QStringLiteral("Label8"));
    divider->setGeometry(kFieldsLeft - 10, 18, 2, m_layout.editGroup.height() - 28);
    divider->setStyleSheet(QStringLiteral("background-color: grey;"));

    m_nameField = addField(QStringLiteral("Edit1"));
    m_numberField = addField(QStringLiteral("Edit2"));
    m_ageField = addField(QStringLiteral("Edit3"));
    m_ageField->setText(QStringLiteral("0"));
    m_passwordField = addField(QStringLiteral("Edit5"));
    m_passwordField->setEchoMode(QLineEdit::Password);
    m_passwordField->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // one "*" per character
    m_passwordField->installEventFilter(this);

    m_sexGroup = new QGroupBox(m_editGroup);
    m_sexGroup->setObjectName(QStringLiteral("RadioGroup1"));
    m_sexButtons = new QButtonGroup(m_sexGroup);
    m_sexButtons->addButton(new QRadioButton(tr("男"), m_sexGroup), 0);
    m_sexButtons->addButton(new QRadioButton(tr("女"), m_sexGroup), 1);
    m_sexGroup->setFocusProxy(m_sexButtons->button(0));
    m_fields << m_sexGroup;

    m_collegeBox = addListBox(QStringLiteral("ComboBox1"));
    m_unitBox = addListBox(QStringLiteral("ComboBox2"));
    m_unitBox->setEnabled(false);

    m_ageUpDown = new UpDown(m_ageField, 0, 100, m_editGroup);
    m_ageUpDown->setObjectName(QStringLiteral("UpDown1"));
}

QLineEdit *RecordsWindow::addField(const QString &objectName)
{
    auto *field = new QLineEdit(m_editGroup);
    field->setObjectName(objectName);
    m_fields << field;
    return field;
}

QComboBox *RecordsWindow::addListBox(const QString &objectName)
{
    auto *box = new QComboBox(m_editGroup);
    box->setObjectName(objectName);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->installEventFilter(this);
    box->lineEdit()->installEventFilter(this);
    // A name longer than the box shows from its start, and whole as the tooltip.
    connect(box, &QComboBox::editTextChanged, box, [box](const QString &text) {
        box->setToolTip(text);
        box->lineEdit()->setCursorPosition(0);
    });
    m_fields << box;
    m_listBoxes << box;
    return box;
}

void RecordsWindow::buildButtons()
{
    auto button = [this](const QString &objectName, const QString &text) {
        auto *b = new QPushButton(text, m_editGroup);
        b->setObjectName(objectName);
        b->setEnabled(false);
        return b;
    };
    m_newButton = button(QStringLiteral("Button1"), tr("新建"));
    m_newButton->setEnabled(true);
    m_addButton = button(QStringLiteral("Button2"), tr("确定"));
    m_modifyButton = button(m_layout.modifyButtonName, tr("修改"));
    m_deleteButton = button(m_layout.deleteButtonName, tr("删除"));
    m_saveButton = button(QStringLiteral("Button5"), tr("确认"));

    // In the order of the work: 新建 确定 修改 删除 确认, centred under the fields.
    const QList<QPushButton *> row{m_newButton, m_addButton, m_modifyButton, m_deleteButton, m_saveButton};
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
    connectGuarded(m_tree, &QTreeWidget::itemExpanded, this, &RecordsWindow::loadCollegeBranch);
    connectGuarded(m_newButton, &QPushButton::clicked, this, &RecordsWindow::startNewRecord);
    connectGuarded(m_addButton, &QPushButton::clicked, this, &RecordsWindow::addRecord);
    connectGuarded(m_modifyButton, &QPushButton::clicked, this, &RecordsWindow::startEditing);
    connectGuarded(m_deleteButton, &QPushButton::clicked, this, &RecordsWindow::deleteRecord);
    connectGuarded(m_saveButton, &QPushButton::clicked, this, &RecordsWindow::saveChanges);
    connectGuarded(m_modifyAction, &QAction::triggered, this, &RecordsWindow::startEditing);
    connectGuarded(m_deleteAction, &QAction::triggered, this, &RecordsWindow::deleteRecord);
    connectGuarded(m_collegeBox, &QComboBox::activated, this, &RecordsWindow::listUnitsOfCollege);
    connectGuarded(m_grid, &QTableView::clicked, this, &RecordsWindow::loadRecord);
}

// --- layout helpers for the windows ---

QLabel *RecordsWindow::placeField(QWidget *control, const QString &labelName, const QString &caption, int row,
                                  int column)
{
    const int fieldsWidth = m_layout.editGroup.width() - kFieldsLeft - 8;
    int x = kFieldsLeft;
    for (int c = 0; c < column; ++c)
        x += fieldsWidth * kColumnShares[c] / kAllShares;
    const int columnWidth = fieldsWidth * kColumnShares[column] / kAllShares;
    const int y = kFirstRowTop + row * kRowStep;
    auto *label = plainLabel(caption, m_editGroup);
    label->setObjectName(labelName);
    label->setGeometry(x, y + 2, kLabelWidth, 18);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const int controlWidth = columnWidth - kLabelWidth - 14;
    if (control == m_sexGroup) {
        control->setGeometry(x + kLabelWidth + 4, y - 6, controlWidth, 32);
        // Two columns, one item each.
        const int half = (controlWidth - 8) / 2;
        for (QAbstractButton *b : m_sexButtons->buttons())
            b->setGeometry(6 + m_sexButtons->id(b) * half, 6, half - 2, 18);
    } else
        control->setGeometry(x + kLabelWidth + 4, y, controlWidth, kControlHeight);
    if (control == m_ageField)
        m_ageUpDown->attach();
    return label;
}

void RecordsWindow::setTabOrderOfFields(const QList<QWidget *> &order)
{
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
}

void RecordsWindow::setDigitFilter(QLineEdit *field, const QString &message)
{
    m_digitMessages.insert(field, message);
    m_numberFields << field;
    field->installEventFilter(this);
}

void RecordsWindow::setRangeCheck(QLineEdit *field, const RangeRule &rule)
{
    m_ranges.insert(field, rule);
    field->installEventFilter(this);
    if (field == m_ageField)
        m_ageUpDown->setRange(rule.minimum, rule.maximum);
}

QString RecordsWindow::selectedSex() const
{
    const int button = m_sexButtons->checkedId();
    return button < 0 ? QString() : storedSex(button);
}

void RecordsWindow::showSex(const QString &stored)
{
    m_sexButtons->button(stored == storedSex(0) ? 0 : 1)->setChecked(true);
}

void RecordsWindow::showComboText(QComboBox *box, const QString &text)
{
    box->setCurrentIndex(box->findText(text));
    box->setEditText(text);  // the same text again puts the cursor at its end
    box->lineEdit()->setCursorPosition(0);
}

void RecordsWindow::appendItems(QComboBox *box, const QStringList &items)
{
    const QString text = box->currentText();
    box->addItems(items);
    showComboText(box, text);
    // The list opens wide enough for its longest name.
    QAbstractItemView *list = box->view();
    list->setMinimumWidth(list->sizeHintForColumn(0) + list->verticalScrollBar()->sizeHint().width());
}

bool RecordsWindow::readOnly() const
{
    const CurrentUser &u = currentUser();
    return u.isStudent() || u.isTeacher();
}

// --- creation ---

void RecordsWindow::finishCreation()
{
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->clear();
    fillStatusBar();
    setFieldsEnabled(false);
    runCreationSteps([this] {
        loadTree();
        showAllRecords();
        fillFixedLists();
    });
    // Applied even when a step above failed: a read-only user never gets a
    // usable edit group.
    if (readOnly()) {
        m_modifyAction->setEnabled(false);
        m_deleteAction->setEnabled(false);
        enterReadOnlyMode();
    }
    applyMenuSteps();
}

// The tree's colleges and the college list, in natural order. What stands
// under a college is read when the college is first expanded
// (loadCollegeBranch): opening the window reads a few index entries per
// college, not one per record, however large the college.
void RecordsWindow::loadTree()
{
    const records::RecordsStatements &statements = m_layout.statements;
    m_recordsQuery->setSql(connection().dialect().distinctLeadingValues(QString::fromUtf8(statements.collegeColumn),
                                                                        QString::fromUtf8(statements.table)));
    m_recordsQuery->open();
    QVector<QStringList> colleges;
    for (m_recordsQuery->first(); !m_recordsQuery->eof(); m_recordsQuery->next())
        colleges << QStringList{m_recordsQuery->field(0)};
    addTreePaths(nullptr, colleges);
    QStringList names;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        m_tree->topLevelItem(i)->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        names << m_tree->topLevelItem(i)->text(0);
    }
    appendItems(m_collegeBox, names);
}

// Reads the levels under a college the first time it is expanded (by the
// mouse, the keyboard or a double-click); later expansions show what was read.
void RecordsWindow::loadCollegeBranch(QTreeWidgetItem *college)
{
    if (college->parent() || college->childIndicatorPolicy() != QTreeWidgetItem::ShowIndicator)
        return;
    m_recordsQuery->setSql(QString::fromUtf8(m_layout.statements.pathsUnderCollege));
    records::bindCollege(*m_recordsQuery, college->text(0));
    m_recordsQuery->open();
    QVector<QStringList> paths;
    paths.reserve(m_recordsQuery->rowCount());
    for (m_recordsQuery->first(); !m_recordsQuery->eof(); m_recordsQuery->next()) {
        QStringList path;
        for (int level = 0; level < m_recordsQuery->columnCount(); ++level)
            path << m_recordsQuery->field(level);
        paths << path;
    }
    college->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    addTreePaths(college, paths);
}

// Adds the paths under the node (the top level for none), in natural order,
// each level's equal texts as one node.
void RecordsWindow::addTreePaths(QTreeWidgetItem *under, QVector<QStringList> paths)
{
    std::sort(paths.begin(), paths.end(), pathLess);
    const QIcon icon = style()->standardIcon(QStyle::SP_DirIcon);  // one picture for every level
    for (const QStringList &path : paths) {
        QTreeWidgetItem *parent = under;
        for (const QString &text : path) {
            QTreeWidgetItem *node = lastChild(m_tree, parent);
            if (!node || node->text(0) != text) {
                node = parent ? new QTreeWidgetItem(parent, {text}) : new QTreeWidgetItem(m_tree, {text});
                node->setIcon(0, icon);
            }
            parent = node;
        }
    }
}

void RecordsWindow::showAllRecords()
{
    m_gridModel->setSource(records::gridSource(m_layout.statements, {}, readOnly()));
}

// --- browsing ---

// Lists the records under the selected node: every level of its path names
// its column, so a node lists only what stands under it in the tree.
void RecordsWindow::onTreeItemChosen()
{
    QTreeWidgetItem *node = m_tree->selectedItems().value(0);
    if (!node)
        return;
    QStringList path;
    for (QTreeWidgetItem *n = node; n; n = n->parent())
        path.prepend(n->text(0));
    m_gridModel->setSource(records::gridSource(m_layout.statements, path, readOnly()));
    m_gridGroup->setTitle(filterCaption(path));
}

void RecordsWindow::loadRecord(const QModelIndex &index)
{
    setFieldsEnabled(false);
    const bool editable = !readOnly();
    m_newButton->setEnabled(editable);
    m_addButton->setEnabled(false);
    setRecordButtonsEnabled(editable);
    if (m_layout.cellClickEndsEditing)
        m_saveButton->setEnabled(false);
    fetchRecord(m_gridModel->index(index.row(), 0).data().toString());
    showFetchedRecord();
}

bool RecordsWindow::fetchRecord(const QString &number)
{
    m_recordQuery->setSql(records::recordByNumber(m_layout.statements, m_layout.accounts, readOnly()));
    records::bindNumber(*m_recordQuery, number);
    m_recordQuery->open();
    const bool found = m_recordQuery->rowCount() > 0;
    m_loadedRecord = found ? records::storedRow(*m_recordQuery) : records::StoredRow();
    m_loadedNumber = found ? m_recordQuery->field(0) : QString();  // the key is the first column
    return found;
}

void RecordsWindow::showFetchedRecord()
{
    showRecord(*m_recordQuery);
    m_passwordField->clear();  // a stored password never reaches the screen
}

void RecordsWindow::listUnitsOfCollege()
{
    m_unitBox->setEnabled(true);
    m_unitBox->clear();
    m_unitBox->clearEditText();
    const QString college =
        m_layout.trimCollegeForList ? m_collegeBox->currentText().trimmed() : m_collegeBox->currentText();
    m_recordQuery->setSql(QString::fromUtf8(m_layout.statements.unitsOfCollege));
    records::bindCollege(*m_recordQuery, college);
    m_recordQuery->open();
    QStringList units;
    for (m_recordQuery->first(); !m_recordQuery->eof(); m_recordQuery->next())
        units << m_recordQuery->field(0);
    appendItems(m_unitBox, naturallySorted(units));
}

// --- the edit group's states ---

void RecordsWindow::setFieldsEnabled(bool enabled)
{
    for (QWidget *field : std::as_const(m_fields))
        field->setEnabled(enabled);
}

void RecordsWindow::setRecordButtonsEnabled(bool enabled)
{
    m_modifyButton->setEnabled(enabled);
    m_deleteButton->setEnabled(enabled);
}

void RecordsWindow::startNewRecord()
{
    if (readOnly())
        return;
    m_unitBox->clear();
    for (QWidget *field : std::as_const(m_fields)) {
        if (auto *edit = qobject_cast<QLineEdit *>(field))
            edit->clear();
        else if (auto *box = qobject_cast<QComboBox *>(field))
            showComboText(box, QString());
    }
    setFieldsEnabled(true);
    m_unitBox->setEnabled(false);  // a college first
    m_newButton->setEnabled(false);
    m_addButton->setEnabled(true);
    setRecordButtonsEnabled(false);
    m_saveButton->setEnabled(false);
}

// With personal database accounts a record and its person's role change in
// one transaction; with shared ones the record's statement stands alone.
static std::optional<Transaction> personRoleTransaction()
{
    if (!connection().personalAccounts())
        return std::nullopt;
    return std::optional<Transaction>(std::in_place, connection().database());
}

void RecordsWindow::addRecord()
{
    if (readOnly() || !inputComplete(m_addChecks) || !askModally(this, tr("确认添加？")))
        return;
    // From the duplicate test to the end, a failure is the window's own report.
    try {
        if (numberTaken(m_numberField->text())) {
            tellModally(this, m_layout.duplicateNumber, tr("警告"), QMessageBox::Warning);
            return;
        }
        // With personal database accounts the typed password becomes the
        // new person's database password, and the column stays empty.
        const bool personal = connection().personalAccounts();
        const QString passwordHash = personal ? QStringLiteral("") : typedPasswordHash();
        if (!personal && !passwordColumnFits())
            return;
        {
            std::optional<Transaction> transaction = personRoleTransaction();
            insertRecord(passwordHash);
            if (transaction) {
                createPersonRole(personRoleName(m_layout.accounts, m_numberField->text().trimmed()),
                                 m_passwordField->text());
                transaction->commit();
            }
        }
        fetchRecord(m_numberField->text().trimmed());  // 修改 then 确认 starts from the stored record
        tellModally(this, m_layout.added, tr("提示"), QMessageBox::Information);
        refreshGridRow();
        m_newButton->setEnabled(true);
    } catch (const DbError &) {
        plainMessage(this, tr("查找过程出错!"));
    }
}

void RecordsWindow::startEditing()
{
    if (readOnly())
        return;
    setFieldsEnabled(true);
    m_numberField->setEnabled(false);  // the number is the key
    m_saveButton->setEnabled(true);
    setRecordButtonsEnabled(false);
}

void RecordsWindow::saveChanges()
{
    if (readOnly() || !inputComplete(m_saveChecks) || !askModally(this, tr("确认修改？")))
        return;
    // With personal database accounts a typed password is the person's
    // database password, set with the record in one transaction.
    const bool personal = connection().personalAccounts();
    const QString passwordHash = personal ? QString() : typedPasswordHash();
    if (!passwordHash.isEmpty() && !passwordColumnFits())
        return;  // nothing written, not even the other fields
    // A form that never loaded this record (修改 after 新建) holds nothing to
    // compare with: it is told as a record changed meanwhile.
    const QString number = m_numberField->text().trimmed();
    {
        std::optional<Transaction> transaction = personRoleTransaction();
        if (number.isEmpty() || number != m_loadedNumber || updateRecord(passwordHash) == 0) {
            transaction.reset();  // nothing written: no transaction stays open behind the message
            reportRecordChanged(number);
            return;
        }
        if (transaction) {
            if (!m_passwordField->text().isEmpty())
                setPersonPassword(personRoleName(m_layout.accounts, number), m_passwordField->text());
            transaction->commit();
        }
    }
    fetchRecord(number);  // the next 确认 compares with what this one stored
    tellModally(this, tr("修改成功!"), tr("提示"), QMessageBox::Information);
    refreshGridRow();
    m_saveButton->setEnabled(false);
}

// The record as it now stands replaces the form, which stays open for the
// change to be made again.
void RecordsWindow::reportRecordChanged(const QString &number)
{
    if (!number.isEmpty() && fetchRecord(number)) {
        showFetchedRecord();
        tellModally(this, tr("记录已被修改，请重新查询"), tr("提示"), QMessageBox::Warning);
    } else {
        tellModally(this, m_layout.notUpdated, tr("提示"), QMessageBox::Warning);
    }
    if (!number.isEmpty())
        m_gridModel->refreshRow(number);
}

void RecordsWindow::deleteRecord()
{
    const QString number = m_numberField->text().trimmed();
    if (readOnly() || number.isEmpty())  // no record loaded: nothing to delete
        return;
    if (refusedWhileLinked(number) || !askModally(this, m_layout.deleteQuestion))
        return;
    {
        // With personal database accounts the person's role goes with the record.
        std::optional<Transaction> transaction = personRoleTransaction();
        m_recordQuery->setSql(QString::fromUtf8(m_layout.statements.deleteRecord));
        records::bindNumber(*m_recordQuery, number);
        if (m_recordQuery->execute() == 0) {
            transaction.reset();
            // Named by a row written on another desk since the check, or gone.
            if (!refusedWhileLinked(number))
                tellModally(this, m_layout.notDeleted, tr("提示"), QMessageBox::Warning);
            refreshGridRow();
            return;
        }
        if (transaction) {
            dropPersonRole(personRoleName(m_layout.accounts, number));
            transaction->commit();
        }
    }
    tellModally(this, m_layout.deleted, tr("提示"), QMessageBox::Information);
    refreshGridRow();
}

// Enrolments, grades and teaching rows keep their person: a grade is never
// deleted by a records window, nor left behind for a new record of the same
// number to inherit.
bool RecordsWindow::refusedWhileLinked(const QString &number)
{
    m_recordQuery->setSql(QString::fromUtf8(m_layout.statements.linkedRows));
    records::bindNumber(*m_recordQuery, number);
    m_recordQuery->open();
    const int rows = m_recordQuery->field(0).toInt();
    m_recordQuery->close();
    if (rows == 0)
        return false;
    tellModally(this, m_layout.stillLinked.arg(rows), tr("提示"), QMessageBox::Warning);
    return true;
}

// --- checks ---

bool RecordsWindow::isEmptyField(QWidget *field) const
{
    if (field == m_sexGroup)
        return m_sexButtons->checkedId() < 0;
    if (auto *box = qobject_cast<QComboBox *>(field))
        return box->currentText().isEmpty();
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        return edit->text().isEmpty();
    return false;
}

// The first empty field shows its message and takes the focus. A text of
// blanks is not empty.
bool RecordsWindow::inputComplete(const QVector<Check> &checks)
{
    for (const Check &c : checks) {
        if (isEmptyField(c.field)) {
            plainMessage(this, c.message);
            c.field->setFocus();
            return false;
        }
    }
    return textsValid() && numbersValid() && typedPasswordValid();
}

// No field stores a control character or a direction override, whether typed
// or pasted.
bool RecordsWindow::textsValid()
{
    QWidget *field = firstFieldWithControlCharacter(QList<QWidget *>(m_fields.begin(), m_fields.end()));
    if (!field)
        return true;
    tellModally(this, controlCharacterRefusedText(), tr("提醒"), QMessageBox::Warning);
    field->setFocus();
    return false;
}

// The key filter keeps typed letters out of the number fields and the exit
// check warns; a pasted text, a full stop where a whole number belongs, or a
// number out of range that the user left as it was is refused here. A locked
// field (the key while changing a record) is not the user's input.
bool RecordsWindow::numbersValid()
{
    for (QLineEdit *field : std::as_const(m_numberFields)) {
        if (!field->isEnabled())
            continue;
        if (const std::optional<Refusal> refusal = numberRefusal(field)) {
            refuse(field, *refusal);
            return false;
        }
    }
    return true;
}

std::optional<RecordsWindow::Refusal> RecordsWindow::numberRefusal(QLineEdit *field) const
{
    static const QRegularExpression wholeNumber(QStringLiteral("^[0-9]+$"));
    static const QRegularExpression decimalNumber(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
    const QString text = field->text().trimmed();  // written trimmed
    if (text.isEmpty())
        return std::nullopt;
    const auto range = m_ranges.constFind(field);
    const bool fraction = range != m_ranges.constEnd() && range->fractionAllowed;
    if (!(fraction ? decimalNumber : wholeNumber).match(text).hasMatch())
        return Refusal{m_digitMessages.value(field), tr("提醒")};
    if (range == m_ranges.constEnd())
        return std::nullopt;
    bool converted = false;
    double value = text.toDouble(&converted);
    if (!converted)  // digits only: too many of them for any number
        value = std::numeric_limits<double>::infinity();
    if (value > range->maximum)
        return Refusal{range->above, tr("提示")};
    if (value < range->minimum)
        return Refusal{range->below, tr("提示")};
    return std::nullopt;
}

void RecordsWindow::refuse(QLineEdit *field, const Refusal &refusal)
{
    tellModally(this, refusal.message, refusal.title, QMessageBox::Warning);
    field->setFocus();
}

// A typed blank is dropped by the key filter; a pasted one is refused here,
// since the login could never take it.
bool RecordsWindow::typedPasswordValid()
{
    if (!m_passwordField->isEnabled() || !records::holdsBlank(m_passwordField->text()))
        return true;
    refuse(m_passwordField, {records::blankInPasswordText(), tr("提醒")});
    return false;
}

QString RecordsWindow::typedPasswordHash() const
{
    const QString typed = m_passwordField->text();
    return typed.isEmpty() ? QString() : passwords::hash(typed);
}

bool RecordsWindow::passwordColumnFits()
{
    if (passwords::columnHoldsHashes(m_layout.accounts))
        return true;
    tellModally(this, records::passwordColumnTooShortText(), tr("警告"),
                QMessageBox::Warning);
    return false;
}

bool RecordsWindow::numberTaken(const QString &number)
{
    m_recordQuery->setSql(records::recordByNumber(m_layout.statements, m_layout.accounts, readOnly()));
    records::bindNumber(*m_recordQuery, number);
    m_recordQuery->open();
    const bool taken = m_recordQuery->rowCount() > 0;
    if (taken)
        m_recordQuery->close();
    return taken;
}

// After a write, the grid reads the row of the record shown in the fields
// again, under the last filter: it changes, appears or goes in place, and the
// grid keeps its scroll position and selection.
void RecordsWindow::refreshGridRow()
{
    m_gridModel->refreshRow(m_numberField->text().trimmed());
}

// --- key filters, range checks and the tree's double-click ---

bool RecordsWindow::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (discardsKey(watched, static_cast<QKeyEvent *>(event)))
            return true;
        break;
    case QEvent::FocusOut: {
        // Leaving the field for another control of the window; a box or
        // another window taking the focus is not leaving it.
        // While one check sends the focus back, the field the focus passed
        // through is not checked: two fields out of range would otherwise
        // send it to and fro for ever. Nor when the focus goes to 确定 or
        // 确认: their own checks say the same once, and a box shown while
        // the button is being pressed would swallow the click.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        const QWidget *next = QApplication::focusWidget();
        const bool toCheckingButton = next && (next == m_addButton || next == m_saveButton);
        if (m_ranges.contains(watched) && !m_sendingFocusBack && !toCheckingButton
            && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            const QScopedValueRollback<bool> checking(m_sendingFocusBack, true);
            bool sentBack = false;
            guarded(this, [&] { sentBack = rangeCheckSendsBack(static_cast<QLineEdit *>(watched)); });
            if (sentBack)
                return true;
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (watched == m_tree->viewport())
            guarded(this, [this] { onTreeItemChosen(); });
        break;
    case QEvent::ToolTip:
        if (watched == m_grid->viewport() && showCellTip(static_cast<QHelpEvent *>(event)))
            return true;
        break;
    default:
        break;
    }
    return ChromeWindow::eventFilter(watched, event);
}

// True: the key is discarded.
bool RecordsWindow::discardsKey(QObject *watched, QKeyEvent *event)
{
    if (!typesCharacter(event))
        return false;
    if (m_digitMessages.contains(watched)) {
        if (digitFilterPasses(event->text()))
            return false;
        tellModally(this, m_digitMessages.value(watched), tr("提醒"), QMessageBox::Warning);
        return true;
    }
    if (watched == m_passwordField)
        return event->text().contains(QLatin1Char(' '));  // blanks are dropped without a word
    for (QComboBox *box : std::as_const(m_listBoxes))
        if (watched == box || watched == box->lineEdit())
            return true;  // values come from the lists only
    return false;
}

// The whole text of a cell that its column cuts short. False: the grid's
// own tooltip (the model's) applies.
bool RecordsWindow::showCellTip(QHelpEvent *event)
{
    const QModelIndex index = m_grid->indexAt(event->pos());
    if (index.data(Qt::ToolTipRole).isValid())
        return false;
    const QString text = index.data().toString();
    const QRect cell = m_grid->visualRect(index);
    const int margin = 2 * (m_grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_grid) + 1);
    if (index.isValid() && m_grid->fontMetrics().horizontalAdvance(text) + margin > cell.width())
        QToolTip::showText(event->globalPos(), text, m_grid->viewport(), cell);
    else
        QToolTip::hideText();
    return true;
}

bool RecordsWindow::rangeCheckSendsBack(QLineEdit *field)
{
    if (!field->isEnabled())
        return false;
    const std::optional<Refusal> refusal = numberRefusal(field);
    if (!refusal)
        return false;
    refuse(field, *refusal);
    return true;
}

}  // namespace varnelo
