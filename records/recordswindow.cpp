#include "records/recordswindow.h"

#include "data/connection.h"
#include "data/dberror.h"
#include "data/pagedmodel.h"
#include "data/passwords.h"
#include "data/personalaccounts.h"
#include "data/query.h"
#include "data/recordimport.h"
#include "data/roles.h"
#include "data/transaction.h"
#include "records/collegetree.h"
#include "records/passwordrules.h"
#include "shell/currentuser.h"
#include "shell/gridexport.h"
#include "shell/gridimport.h"
#include "shell/guard.h"
#include "shell/messagebox.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTableView>
#include <optional>

namespace varnelo {

RecordsWindow::RecordsWindow(const RecordsLayout &layout, QWidget *parent)
    : ChromeWindow(layout.kind, parent), m_layout(layout)
{
    setObjectName(layout.objectName);
    setWindowTitle(layout.caption);
    setClientSize(layout.clientSize.width(), layout.clientSize.height());

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client);

    m_recordQuery = new Query(this, QStringLiteral("ADOQuery2"));
    buildBrowser();
    m_form = new RecordForm(layout.editCaption, layout.description, layout.editGroup, client);
    buildButtons();
    connectHandlers();
}

void RecordsWindow::buildBrowser()
{
    QWidget *client = centralWidget();
    m_tree = new CollegeTree(m_layout.statements, client);
    m_tree->setGeometry(2, 4, 177, 336);
    m_tree->setAccessibleName(tr("学院目录"));

    m_gridGroup = new QGroupBox(m_layout.gridCaption, client);
    m_gridGroup->setObjectName(QStringLiteral("GroupBox1"));
    m_gridGroup->setGeometry(m_layout.gridGroup);

    m_gridModel = pagedModel(m_layout.gridColumns, this, QStringLiteral("DataSource1"));
    // A page that cannot be read while the grid paints is reported afterwards.
    connect(m_gridModel, &PagedModel::readFailed, this, [this](const QString &text) { showErrorReport(this, text); });
    m_grid = resultGrid(m_gridGroup, QStringLiteral("DBGrid1"), m_gridModel, m_layout.gridColumns,
                        QRect(6, 18, m_layout.gridGroup.width() - 12, m_layout.gridGroup.height() - 24));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setAccessibleName(m_layout.gridCaption);
    m_grid->horizontalHeader()->setSectionsClickable(false);
    // The names take the width the other columns leave, so that the last
    // column stays in view when the vertical scroll bar shows; a name cut
    // short has its whole text as the cell's tooltip.
    for (int c = 0; c < m_layout.gridColumns.size(); ++c)
        if (m_layout.stretchedColumns.contains(m_layout.gridColumns[c].title))
            m_grid->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Stretch);

    m_recordMenu = new QMenu(this);
    m_recordMenu->setObjectName(QStringLiteral("PopupMenu1"));
    m_modifyAction = m_recordMenu->addAction(tr("修改"));
    m_modifyAction->setObjectName(QStringLiteral("N14"));
    m_deleteAction = m_recordMenu->addAction(tr("删除"));
    m_deleteAction->setObjectName(QStringLiteral("N21"));
    m_recordMenu->addSeparator();
    m_importAction = m_recordMenu->addAction(tr("从 Excel/CSV 导入…"));
    m_importAction->setObjectName(QStringLiteral("ImportRecords"));
    addExportCommands(m_grid, m_recordMenu);
    // The popup's 修改 and 删除 act on the record in the form: the row it is
    // opened on is loaded first (below the rows, the record already loaded).
    setRowMenu(m_grid, m_recordMenu, [this](const QModelIndex &row) {
        return !row.isValid() || guarded(this, [&] { loadRecord(row); });
    });

    auto *rule = new QLabel(client);
    rule->setObjectName(QStringLiteral("Label1"));
    rule->setTextFormat(Qt::PlainText);
    rule->setGeometry(0, m_layout.editGroup.top() - 4, m_layout.clientSize.width(), 1);
    rule->setStyleSheet(QStringLiteral("background-color: navy;"));
}

void RecordsWindow::buildButtons()
{
    auto button = [this](const QString &objectName, const QString &text) {
        auto *b = new QPushButton(text, m_form);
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
    // In the order of the work.
    m_form->placeButtons({m_newButton, m_addButton, m_modifyButton, m_deleteButton, m_saveButton});
    m_form->setCheckingButtons({m_addButton, m_saveButton});
}

void RecordsWindow::connectHandlers()
{
    connectGuarded(m_tree, &CollegeTree::pathChosen, this, &RecordsWindow::showRecordsUnder);
    connectGuarded(m_newButton, &QPushButton::clicked, this, &RecordsWindow::startNewRecord);
    connectGuarded(m_addButton, &QPushButton::clicked, this, &RecordsWindow::addRecord);
    connectGuarded(m_modifyButton, &QPushButton::clicked, this, &RecordsWindow::startEditing);
    connectGuarded(m_deleteButton, &QPushButton::clicked, this, &RecordsWindow::deleteRecord);
    connectGuarded(m_saveButton, &QPushButton::clicked, this, &RecordsWindow::saveChanges);
    connectGuarded(m_modifyAction, &QAction::triggered, this, &RecordsWindow::startEditing);
    connectGuarded(m_deleteAction, &QAction::triggered, this, &RecordsWindow::deleteRecord);
    connectGuarded(m_importAction, &QAction::triggered, this, &RecordsWindow::importRecords);
    connectGuarded(m_form->collegeBox(), &QComboBox::activated, this, &RecordsWindow::listUnitsOfCollege);
    connectGuarded(m_grid, &QTableView::clicked, this, &RecordsWindow::loadRecord);
}

void RecordsWindow::setTabOrderOfControls(const QList<QWidget *> &editGroup)
{
    const QList<QWidget *> browser{m_grid, m_tree};
    const QList<QWidget *> order = m_layout.browserFirst ? browser + editGroup : editGroup + browser;
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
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
    fillStatusBar();
    m_form->setFieldsEnabled(false);
    runCreationSteps([this] {
        m_tree->loadColleges();
        RecordForm::appendItems(m_form->collegeBox(), m_tree->colleges());
        showAllRecords();
        fillFixedLists();
    });
    // Applied even when a step above failed: a read-only user never gets a
    // usable edit group.
    if (readOnly()) {
        m_modifyAction->setEnabled(false);
        m_deleteAction->setEnabled(false);
        m_importAction->setEnabled(false);
        enterReadOnlyMode();
    }
    applyMenuSteps();
}

void RecordsWindow::showAllRecords()
{
    m_gridModel->setSource(records::gridSource(m_layout.statements, {}, readOnly()));
}

// --- browsing ---

// Every level of the node's path names its column, so a node lists only what
// stands under it in the tree.
void RecordsWindow::showRecordsUnder(const QStringList &path)
{
    m_gridModel->setSource(records::gridSource(m_layout.statements, path, readOnly()));
    m_gridGroup->setTitle(filterCaption(path));
}

void RecordsWindow::loadRecord(const QModelIndex &index)
{
    m_form->setFieldsEnabled(false);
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
    m_form->passwordField()->clear();  // a stored password never reaches the screen
}

void RecordsWindow::listUnitsOfCollege()
{
    QComboBox *units = m_form->unitBox();
    units->setEnabled(true);
    units->clear();
    units->clearEditText();
    const QString shown = m_form->collegeBox()->currentText();
    const QString college = m_layout.trimCollegeForList ? shown.trimmed() : shown;
    m_recordQuery->setSql(m_layout.statements.unitsOfCollege);
    records::bindCollege(*m_recordQuery, college);
    m_recordQuery->open();
    QStringList names;
    for (m_recordQuery->first(); !m_recordQuery->eof(); m_recordQuery->next())
        names << m_recordQuery->field(0);
    RecordForm::appendItems(units, naturallySorted(names));
}

// --- the edit group's states ---

void RecordsWindow::setRecordButtonsEnabled(bool enabled)
{
    m_modifyButton->setEnabled(enabled);
    m_deleteButton->setEnabled(enabled);
}

void RecordsWindow::startNewRecord()
{
    if (readOnly())
        return;
    m_form->clearFields();
    m_form->setFieldsEnabled(true);
    m_form->unitBox()->setEnabled(false);  // a college first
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
    if (readOnly() || !m_form->validate(m_addChecks)
        || !askYesNo(this, tr("确认添加？"), noticeTitle(), QMessageBox::Question, BoxModality::System))
        return;
    // From the duplicate test to the end, a failure is the window's own report.
    try {
        if (numberTaken(m_form->numberField()->text())) {
            notify(this, m_layout.duplicateNumber, tr("警告"), QMessageBox::Warning, BoxModality::System);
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
                createPersonRole(personRoleName(m_layout.accounts, m_form->numberField()->text().trimmed()),
                                 m_form->passwordField()->text());
                transaction->commit();
            }
        }
        fetchRecord(m_form->numberField()->text().trimmed());  // 修改 then 确认 starts from the stored record
        notify(this, m_layout.added, tr("提示"), QMessageBox::Information, BoxModality::System);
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
    m_form->setFieldsEnabled(true);
    m_form->numberField()->setEnabled(false);  // the number is the key
    m_saveButton->setEnabled(true);
    setRecordButtonsEnabled(false);
}

void RecordsWindow::saveChanges()
{
    if (readOnly() || !m_form->validate(m_saveChecks)
        || !askYesNo(this, tr("确认修改？"), noticeTitle(), QMessageBox::Question, BoxModality::System))
        return;
    // With personal database accounts a typed password is the person's
    // database password, set with the record in one transaction.
    const bool personal = connection().personalAccounts();
    const QString passwordHash = personal ? QString() : typedPasswordHash();
    if (!passwordHash.isEmpty() && !passwordColumnFits())
        return;  // nothing written, not even the other fields
    // A form that never loaded this record (修改 after 新建) holds nothing to
    // compare with: it is told as a record changed meanwhile.
    const QString number = m_form->numberField()->text().trimmed();
    {
        std::optional<Transaction> transaction = personRoleTransaction();
        if (number.isEmpty() || number != m_loadedNumber || updateRecord(passwordHash) == 0) {
            transaction.reset();  // nothing written: no transaction stays open behind the message
            reportRecordChanged(number);
            return;
        }
        if (transaction) {
            if (!m_form->passwordField()->text().isEmpty())
                setPersonPassword(personRoleName(m_layout.accounts, number), m_form->passwordField()->text());
            transaction->commit();
        }
    }
    fetchRecord(number);  // the next 确认 compares with what this one stored
    notify(this, tr("修改成功!"), tr("提示"), QMessageBox::Information, BoxModality::System);
    refreshGridRow();
    m_saveButton->setEnabled(false);
}

// The record as it now stands replaces the form, which stays open for the
// change to be made again.
void RecordsWindow::reportRecordChanged(const QString &number)
{
    if (!number.isEmpty() && fetchRecord(number)) {
        showFetchedRecord();
        notify(this, tr("记录已被修改，请重新查询"), tr("提示"), QMessageBox::Warning, BoxModality::System);
    } else {
        notify(this, m_layout.notUpdated, tr("提示"), QMessageBox::Warning, BoxModality::System);
    }
    if (!number.isEmpty())
        m_gridModel->refreshRow({number});
}

void RecordsWindow::deleteRecord()
{
    const QString number = m_form->numberField()->text().trimmed();
    if (readOnly() || number.isEmpty())  // no record loaded: nothing to delete
        return;
    // The question names the person, as the form shows them.
    const QString question = m_layout.deleteQuestion.arg(number, m_form->nameField()->text().trimmed());
    if (refusedWhileLinked(number)
        || !askYesNo(this, question, noticeTitle(), QMessageBox::Question, BoxModality::System))
        return;
    {
        // With personal database accounts the person's role goes with the record.
        std::optional<Transaction> transaction = personRoleTransaction();
        m_recordQuery->setSql(m_layout.statements.deleteRecord);
        records::bindNumber(*m_recordQuery, number);
        if (m_recordQuery->execute() == 0) {
            transaction.reset();
            // Named by a row written on another desk since the check, or gone.
            if (!refusedWhileLinked(number))
                notify(this, m_layout.notDeleted, tr("提示"), QMessageBox::Warning, BoxModality::System);
            refreshGridRow();
            return;
        }
        if (transaction) {
            dropPersonRole(personRoleName(m_layout.accounts, number));
            transaction->commit();
        }
    }
    notify(this, m_layout.deleted, tr("提示"), QMessageBox::Information, BoxModality::System);
    refreshGridRow();
}

// Enrolments, grades and teaching rows keep their person: a grade is never
// deleted by a records window, nor left behind for a new record of the same
// number to inherit.
bool RecordsWindow::refusedWhileLinked(const QString &number)
{
    m_recordQuery->setSql(m_layout.statements.linkedRows);
    records::bindNumber(*m_recordQuery, number);
    m_recordQuery->open();
    const int rows = m_recordQuery->field(0).toInt();
    m_recordQuery->close();
    if (rows == 0)
        return false;
    notify(this, m_layout.stillLinked.arg(rows), tr("提示"), QMessageBox::Warning, BoxModality::System);
    return true;
}

QString RecordsWindow::typedPasswordHash() const
{
    const QString typed = m_form->passwordField()->text();
    return typed.isEmpty() ? QString() : passwords::hash(typed);
}

bool RecordsWindow::passwordColumnFits()
{
    if (passwords::columnHoldsHashes(m_layout.accounts))
        return true;
    notify(this, records::passwordColumnTooShortText(), tr("警告"), QMessageBox::Warning, BoxModality::System);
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

// --- import ---

namespace {

QString importCaption()
{
    return QCoreApplication::translate("RecordsWindow", "从 Excel/CSV 导入");
}

// The database password of a person the import adds with personal accounts:
// random and told to nobody, so the person cannot log in until an
// administrator gives them one (修改 with a password, or varnelo-admin passwd).
QString passwordNobodyKnows()
{
    QByteArray bytes(24, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return QString::fromLatin1(bytes.toBase64());
}

}  // namespace

void RecordsWindow::importRecords()
{
    if (readOnly())
        return;
    const QString file = chooseImportFile(this, importCaption());
    if (file.isEmpty())
        return;
    const std::optional<Sheet> sheet = readImportSheet(this, file, importCaption());
    if (!sheet)
        return;
    std::shared_ptr<RecordImport> import;
    try {
        import = std::make_shared<RecordImport>(m_layout.accounts, *sheet);
    } catch (const DbError &error) {
        tellImportRefused(this, error.message(), importCaption());
        return;
    }
    showImportPreview(import);
}

void RecordsWindow::showImportPreview(const std::shared_ptr<RecordImport> &import)
{
    QString summary = tr("新增 %1 人，修改 %2 人，未变 %3 人，未通过检查 %4 行。")
                          .arg(import->newCount())
                          .arg(import->changedCount())
                          .arg(import->unchangedCount())
                          .arg(import->refusedCount());
    if (!import->ignoredTitles().isEmpty())
        summary += QLatin1Char('\n') + tr("以下列不导入：%1").arg(import->ignoredTitles().join(tr("、")));
    if (import->refusedCount() > 0)
        summary += QLatin1Char('\n') + tr("有未通过检查的行（见下表），不能导入。请改正文件后重新导入。");
    else if (import->rowsToWrite() == 0)
        summary += QLatin1Char('\n') + tr("文件中的记录与数据库中的相同，没有要导入的内容。");
    auto *preview = new ImportPreview(this, importCaption(), summary);
    if (import->refusedCount() > 0) {
        QVector<QStringList> rows;
        for (const ImportRefusal &r : import->refusals())
            rows.append({QString::number(r.line), r.column, r.reason});
        preview->addTable(tr("未通过检查的行："), {tr("行"), tr("列"), tr("原因")}, rows);
    }
    preview->allowImport(import->refusedCount() == 0 && import->rowsToWrite() > 0);
    connectGuarded(preview, &ImportPreview::importChosen, this, [this, import] { writeImport(*import); });
    preview->show();
}

void RecordsWindow::writeImport(const RecordImport &import)
{
    if (readOnly())
        return;
    ImportProgress progress(this, import.rowsToWrite(), importCaption());
    RecordImport::Hooks hooks;
    hooks.progress = [&progress](int written) { return progress(written); };
    if (connection().personalAccounts())
        hooks.afterInsert = [this](const ImportedPerson &person) {
            createPersonRole(personRoleName(m_layout.accounts, person.number), passwordNobodyKnows());
        };
    RecordImport::Outcome outcome = RecordImport::Outcome::Cancelled;
    const QPointer<RecordsWindow> window(this);  // a logout elsewhere may close it meanwhile
    try {
        outcome = import.write(hooks);
    } catch (const DbError &error) {
        if (window)
            tellImportFailed(this, error.message(), importCaption());
        return;
    }
    if (!window)
        return;
    if (outcome == RecordImport::Outcome::Cancelled) {
        inform(this, tr("已取消导入，未导入任何记录。"), importCaption());
        return;
    }
    m_gridModel->setSource(m_gridModel->source());
    inform(this, tr("导入完成：新增 %1 人，修改 %2 人。").arg(import.newCount()).arg(import.changedCount()),
           importCaption());
}

// After a write, the grid reads the row of the record shown in the fields
// again, under the last filter: it changes, appears or goes in place, and the
// grid keeps its scroll position and selection.
void RecordsWindow::refreshGridRow()
{
    m_gridModel->refreshRow({m_form->numberField()->text().trimmed()});
}

}  // namespace varnelo
