#include "records/teacherrecordswindow.h"

#include "data/query.h"
#include "data/recordrules.h"
#include "data/pagedmodel.h"
#include "widgets/updown.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace varnelo {

RecordsLayout TeacherRecordsWindow::layout()
{
    RecordsLayout l;
    l.kind = WindowKind::TeacherRecords;
    l.accounts = Role::Teacher;
    l.objectName = QStringLiteral("Form4");
    l.caption = tr("教师管理");
    l.clientSize = QSize(751, 574);
    l.gridGroup = QRect(184, 0, 563, 344);
    l.editGroup = QRect(6, 353, 736, 194);
    l.gridCaption = tr("教师信息浏览");
    l.editCaption = tr("教师基本信息");
    l.description = tr("    此版块提供对教师信息的综合维护、修改。用户可在此完成相关操作^=^");
    l.statements = records::teacherStatements();
    // Four-digit numbers leave room for four-character names.
    l.gridColumns = {{QT_TRANSLATE_NOOP("GridColumn", "工号"), 70},       {QT_TRANSLATE_NOOP("GridColumn", "姓名"), 60},
                     {QT_TRANSLATE_NOOP("GridColumn", "性别"), 35},       {QT_TRANSLATE_NOOP("GridColumn", "年龄"), 35, true},
                     {QT_TRANSLATE_NOOP("GridColumn", "学院"), 75},       {QT_TRANSLATE_NOOP("GridColumn", "办公室"), 125},
                     {QT_TRANSLATE_NOOP("GridColumn", "称谓"), 65},       {QT_TRANSLATE_NOOP("GridColumn", "工资"), 60, true}};
    l.stretchedColumns = {QStringLiteral("学院"), QStringLiteral("办公室")};
    l.modifyButtonName = QStringLiteral("Button4");
    l.deleteButtonName = QStringLiteral("Button3");
    l.trimCollegeForList = true;
    l.cellClickEndsEditing = true;
    l.browserFirst = false;
    l.duplicateNumber = tr("工号不允许重复，请检查……");
    l.added = tr("添加教师成功!");
    l.deleteQuestion = tr("确认删除该教师（%1 %2）所有信息？");
    l.deleted = tr("删除教师信息成功！");
    l.notUpdated = tr("该教师已不存在，未修改任何信息！");
    l.notDeleted = tr("该教师已不存在，未删除任何信息！");
    l.stillLinked = tr("该教师尚有%1条授课安排或学生选课记录，成绩不随教师信息删除，未删除任何信息！");
    return l;
}

TeacherRecordsWindow::TeacherRecordsWindow(QWidget *parent) : RecordsWindow(layout(), parent)
{
    RecordForm &f = *m_form;
    m_wageField = f.addField(QStringLiteral("Edit4"));
    m_titleBox = f.addListBox(QStringLiteral("ComboBox3"));
    RecordForm::appendItems(m_titleBox, recordrules::teacherTitles());
    placeFields();
    using recordrules::Field;
    const auto rule = [](Field field) { return *recordrules::numberRule(Role::Teacher, field); };
    f.setNumberRule(f.numberField(), rule(Field::Number));
    f.setNumberRule(f.ageField(), rule(Field::Age));
    f.setNumberRule(m_wageField, rule(Field::Wage));

    const auto empty = [](Field field) { return recordrules::emptyText(Role::Teacher, field); };
    m_addChecks = {{f.nameField(), empty(Field::Name)},    {f.numberField(), empty(Field::Number)},
                   {f.sexGroup(), empty(Field::Sex)},      {f.ageField(), empty(Field::Age)},
                   {f.collegeBox(), empty(Field::College)}, {f.unitBox(), empty(Field::Unit)},
                   {m_titleBox, empty(Field::Title)},      {f.passwordField(), tr("密码不能为空！")}};
    // On 确认 an empty password keeps the stored one; the wage, written as a
    // number, may not stay empty.
    m_saveChecks = {{f.nameField(), empty(Field::Name)},    {f.numberField(), empty(Field::Number)},
                    {f.sexGroup(), empty(Field::Sex)},      {f.ageField(), empty(Field::Age)},
                    {f.collegeBox(), empty(Field::College)}, {f.unitBox(), empty(Field::Unit)},
                    {m_titleBox, empty(Field::Title)},      {m_wageField, empty(Field::Wage)}};
    finishCreation();
}

void TeacherRecordsWindow::placeFields()
{
    RecordForm &f = *m_form;
    f.placeField(f.nameField(), QStringLiteral("Label3"), tr("姓名："), 0, 0);
    f.placeField(f.numberField(), QStringLiteral("Label4"), tr("工号："), 1, 0);
    f.placeField(f.sexGroup(), QStringLiteral("Label5"), tr("性别："), 2, 0);
    f.placeField(f.ageField(), QStringLiteral("Label6"), tr("年龄："), 0, 1);
    m_wageLabel = f.placeField(m_wageField, QStringLiteral("Label7"), tr("月工资："), 1, 1);
    f.placeField(m_titleBox, QStringLiteral("Label9"), tr("职称："), 2, 1);
    f.placeField(f.collegeBox(), QStringLiteral("Label10"), tr("学院："), 0, 2);
    f.placeField(f.unitBox(), QStringLiteral("Label12"), tr("办公室："), 1, 2);
    m_passwordLabel = f.placeField(f.passwordField(), QStringLiteral("Label11"), tr("密码："), 2, 2);
    setTabOrderOfControls({f.nameField(), f.numberField(), f.ageField(), m_wageField, f.collegeBox(), f.unitBox(),
                           f.passwordField(), m_newButton, m_addButton, f.ageUpDown(), m_deleteButton, m_modifyButton,
                           m_saveButton, f.sexGroup(), m_titleBox});
}

// The edit group stays usable for reading; no button works and the wage and
// password fields are not shown. Nor does the grid show the wage column: it
// would show every teacher's wage beside the hidden field.
void TeacherRecordsWindow::enterReadOnlyMode()
{
    for (QPushButton *b : {m_newButton, m_addButton, m_modifyButton, m_deleteButton, m_saveButton})
        b->setEnabled(false);
    for (QWidget *w :
         std::initializer_list<QWidget *>{m_wageLabel, m_wageField, m_passwordLabel, m_form->passwordField()})
        w->hide();
    QStringList shown;
    for (int c = 0; c < m_gridModel->columnCount(); ++c)
        if (const QString title = m_gridModel->alias(c); title != QStringLiteral("工资"))
            shown << title;
    m_gridModel->setColumns(shown);
}

// Keeps the college in the caption, unlike the student window: {A, B} gives "A >> B", and {A}
// gives "A". Entries after the second are ignored. The path needs at least one entry, since
// path[0] is read in both cases.
QString TeacherRecordsWindow::filterCaption(const QStringList &path) const
{
    if (path.size() == 1)
        return path[0].trimmed();
    return path[0].trimmed() + QStringLiteral(" >> ") + path[1].trimmed();
}

void TeacherRecordsWindow::showRecord(const Query &record)
{
    RecordForm &f = *m_form;
    f.nameField()->setText(record.field(QStringLiteral("Tname")));
    f.numberField()->setText(record.field(QStringLiteral("Tno")));
    f.showSex(record.field(QStringLiteral("Tsex")));
    f.ageField()->setText(record.field(QStringLiteral("Tage")));
    m_wageField->setText(record.field(QStringLiteral("Twages")));
    RecordForm::showComboText(f.collegeBox(), record.field(QStringLiteral("Tcollege")));
    RecordForm::showComboText(f.unitBox(), record.field(QStringLiteral("Tdept")));
    RecordForm::showComboText(m_titleBox, record.field(QStringLiteral("Ttitle")));
}

records::TeacherRecord TeacherRecordsWindow::typedRecord(const QString &passwordHash) const
{
    const RecordForm &f = *m_form;
    records::TeacherRecord r;
    r.number = f.numberField()->text().trimmed();
    r.name = f.nameField()->text().trimmed();
    r.sex = f.selectedSex();
    r.age = f.ageField()->text().trimmed();
    r.passwordHash = passwordHash;
    r.college = f.collegeBox()->currentText().trimmed();
    r.office = f.unitBox()->currentText().trimmed();
    r.title = m_titleBox->currentText();
    r.wage = m_wageField->text().trimmed();
    return r;
}

void TeacherRecordsWindow::insertRecord(const QString &passwordHash)
{
    const records::TeacherRecord record = typedRecord(passwordHash);
    m_recordQuery->setSql(records::kInsertTeacher);
    records::bindTeacherRecord(*m_recordQuery, record);
    records::bindPassword(*m_recordQuery, record.passwordHash);
    m_recordQuery->execute();
}

int TeacherRecordsWindow::updateRecord(const QString &passwordHash)
{
    const records::TeacherRecord record = typedRecord(passwordHash);
    const bool newPassword = !record.passwordHash.isEmpty();
    m_recordQuery->setSql(
        newPassword ? records::kUpdateTeacherAndPassword : records::kUpdateTeacher);
    records::bindTeacherRecord(*m_recordQuery, record);
    if (newPassword)
        records::bindPassword(*m_recordQuery, record.passwordHash);
    records::bindLoadedTeacher(*m_recordQuery, loadedRecord(), newPassword);
    return m_recordQuery->execute();
}

}  // namespace varnelo
