#include "records/studentrecordswindow.h"

#include "data/query.h"
#include "data/recordrules.h"
#include "shell/guard.h"
#include "widgets/updown.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace varnelo {

RecordsLayout StudentRecordsWindow::layout()
{
    RecordsLayout l;
    l.kind = WindowKind::StudentRecords;
    l.accounts = Role::Student;
    l.objectName = QStringLiteral("Form5");
    l.caption = tr("学生管理");
    l.clientSize = QSize(719, 570);
    l.gridGroup = QRect(184, 0, 533, 341);
    l.editGroup = QRect(6, 350, 708, 194);
    l.gridCaption = tr("学生信息浏览");
    l.editCaption = tr(" 学生基本信息");
    l.description = tr("    此版块提供对学生信息的综合维护、修改。用户可在此完成相关操作^=^");
    l.statements = records::studentStatements();
    l.gridColumns = {{QT_TRANSLATE_NOOP("GridColumn", "学号"), 100}, {QT_TRANSLATE_NOOP("GridColumn", "姓名"), 57},
                     {QT_TRANSLATE_NOOP("GridColumn", "性别"), 40},  {QT_TRANSLATE_NOOP("GridColumn", "学院"), 85},
                     {QT_TRANSLATE_NOOP("GridColumn", "专业"), 85},  {QT_TRANSLATE_NOOP("GridColumn", "年份"), 50, true},
                     {QT_TRANSLATE_NOOP("GridColumn", "班级"), 30, true}, {QT_TRANSLATE_NOOP("GridColumn", "年龄"), 43, true}};
    l.stretchedColumns = {QStringLiteral("学院"), QStringLiteral("专业")};
    l.modifyButtonName = QStringLiteral("Button3");
    l.deleteButtonName = QStringLiteral("Button4");
    l.trimCollegeForList = false;
    l.cellClickEndsEditing = false;
    l.browserFirst = true;
    l.duplicateNumber = tr("学号不允许重复，请检查……");
    l.added = tr("添加学生成功!");
    l.deleteQuestion = tr("确认删除该学生（%1 %2）所有信息？");
    l.deleted = tr("删除成功！");
    l.notUpdated = tr("该学生已不存在，未修改任何信息！");
    l.notDeleted = tr("该学生已不存在，未删除任何信息！");
    l.stillLinked = tr("该学生尚有%1条选课或成绩记录，成绩不随学生信息删除，未删除任何信息！");
    return l;
}

StudentRecordsWindow::StudentRecordsWindow(QWidget *parent) : RecordsWindow(layout(), parent)
{
    RecordForm &f = *m_form;
    m_classField = f.addField(QStringLiteral("Edit4"));
    m_yearBox = f.addListBox(QStringLiteral("ComboBox3"));
    placeFields();
    using recordrules::Field;
    const auto rule = [](Field field) { return *recordrules::numberRule(Role::Student, field); };
    f.setNumberRule(f.numberField(), rule(Field::Number));
    f.setNumberRule(f.ageField(), rule(Field::Age));
    f.setNumberRule(m_classField, rule(Field::ClassNumber));
    // Choosing a year reloads the speciality list as choosing a college does.
    connectGuarded(m_yearBox, &QComboBox::activated, this, &StudentRecordsWindow::listUnitsOfCollege);

    const auto empty = [](Field field) { return recordrules::emptyText(Role::Student, field); };
    m_addChecks = {{f.nameField(), empty(Field::Name)},     {f.numberField(), empty(Field::Number)},
                   {f.sexGroup(), empty(Field::Sex)},       {f.ageField(), empty(Field::Age)},
                   {m_classField, empty(Field::ClassNumber)}, {f.collegeBox(), empty(Field::College)},
                   {f.unitBox(), empty(Field::Unit)},       {f.passwordField(), tr("密码不能为空！")}};
    // On 确认 an empty password keeps the stored one, and the number is the key.
    m_saveChecks = {{f.nameField(), empty(Field::Name)},      {f.sexGroup(), empty(Field::Sex)},
                    {f.ageField(), empty(Field::Age)},        {m_classField, empty(Field::ClassNumber)},
                    {f.collegeBox(), empty(Field::College)},  {f.unitBox(), empty(Field::Unit)}};
    finishCreation();
}

void StudentRecordsWindow::placeFields()
{
    RecordForm &f = *m_form;
    f.placeField(f.nameField(), QStringLiteral("Label3"), tr("姓名："), 0, 0);
    f.placeField(f.numberField(), QStringLiteral("Label4"), tr("学号："), 1, 0);
    f.placeField(f.sexGroup(), QStringLiteral("Label5"), tr("性别："), 2, 0);
    f.placeField(f.ageField(), QStringLiteral("Label6"), tr("年龄："), 0, 1);
    f.placeField(m_yearBox, QStringLiteral("Label7"), tr("入学时间"), 1, 1);
    f.placeField(m_classField, QStringLiteral("Label9"), tr("班级号"), 2, 1);
    f.placeField(f.collegeBox(), QStringLiteral("Label10"), tr("学院："), 0, 2);
    f.placeField(f.unitBox(), QStringLiteral("Label11"), tr("专业："), 1, 2);
    f.placeField(f.passwordField(), QStringLiteral("Label12"), tr("密码："), 2, 2);
    setTabOrderOfControls({f.nameField(), f.numberField(), f.ageField(), m_classField, f.collegeBox(), f.unitBox(),
                           f.passwordField(), f.ageUpDown(), m_modifyButton, m_saveButton, f.sexGroup(), m_yearBox,
                           m_newButton, m_addButton, m_deleteButton});
}

void StudentRecordsWindow::fillFixedLists()
{
    RecordForm::appendItems(m_yearBox, recordrules::entryYears());
}

void StudentRecordsWindow::enterReadOnlyMode()
{
    m_form->setEnabled(false);
}

// One entry is shown as it is, two show only the second, and a longer path shows the second and
// third: {A, B, 3} gives "B >> 3班". The default branch reads path[1] and path[2], so the path must
// not be empty.
QString StudentRecordsWindow::filterCaption(const QStringList &path) const
{
    switch (path.size()) {
    case 1: return path[0].trimmed();
    case 2: return path[1].trimmed();
    // Both texts go into one arg() call, which replaces the markers in a single pass; a percent
    // sign with a digit inside a name is therefore not taken for a marker.
    default: return tr("%1 >> %2班").arg(path[1].trimmed(), path[2].trimmed());
    }
}

void StudentRecordsWindow::showRecord(const Query &record)
{
    RecordForm &f = *m_form;
    f.nameField()->setText(record.field(QStringLiteral("Sname")));
    f.numberField()->setText(record.field(QStringLiteral("Sno")));
    f.showSex(record.field(QStringLiteral("Ssex")));
    f.ageField()->setText(record.field(QStringLiteral("Sage")));
    m_classField->setText(record.field(QStringLiteral("Sclass")));
    RecordForm::showComboText(f.collegeBox(), record.field(QStringLiteral("Scollege")));
    RecordForm::showComboText(f.unitBox(), record.field(QStringLiteral("Sspeciality")));
    RecordForm::showComboText(m_yearBox, record.field(QStringLiteral("Syear")));
}

records::StudentRecord StudentRecordsWindow::typedRecord(const QString &passwordHash) const
{
    const RecordForm &f = *m_form;
    records::StudentRecord r;
    r.student.number = f.numberField()->text().trimmed();
    r.student.name = f.nameField()->text().trimmed();
    r.student.college = f.collegeBox()->currentText().trimmed();
    r.student.speciality = f.unitBox()->currentText().trimmed();
    r.student.yearOfEntry = m_yearBox->currentText();
    r.student.classNumber = m_classField->text().trimmed();
    r.sex = f.selectedSex();
    r.age = f.ageField()->text().trimmed();
    r.passwordHash = passwordHash;
    return r;
}

void StudentRecordsWindow::insertRecord(const QString &passwordHash)
{
    const records::StudentRecord record = typedRecord(passwordHash);
    m_recordQuery->setSql(records::kInsertStudent);
    records::bindStudentRecord(*m_recordQuery, record);
    records::bindPassword(*m_recordQuery, record.passwordHash);
    m_recordQuery->execute();
}

int StudentRecordsWindow::updateRecord(const QString &passwordHash)
{
    const records::StudentRecord record = typedRecord(passwordHash);
    const bool newPassword = !record.passwordHash.isEmpty();
    m_recordQuery->setSql(
        newPassword ? records::kUpdateStudentAndPassword : records::kUpdateStudent);
    records::bindStudentRecord(*m_recordQuery, record);
    if (newPassword)
        records::bindPassword(*m_recordQuery, record.passwordHash);
    records::bindLoadedStudent(*m_recordQuery, loadedRecord(), newPassword);
    return m_recordQuery->execute();
}

}  // namespace varnelo
