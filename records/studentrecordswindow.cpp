#include "records/studentrecordswindow.h"

#include "data/query.h"
#include "widgets/updown.h"
#include "shell/guard.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace varnelo {

static RecordsLayout studentLayout()
{
    RecordsLayout l;
    l.kind = WindowKind::StudentRecords;
    l.objectName = QStringLiteral("Form5");
    l.caption = QStringLiteral("学生管理");
    l.clientSize = QSize(719, 570);
    l.gridGroup = QRect(184, 0, 533, 341);
    l.editGroup = QRect(6, 350, 708, 194);
    l.gridCaption = QStringLiteral("学生信息浏览");
    l.editCaption = QStringLiteral(" 学生基本信息");
    l.description = QStringLiteral("    此版块提供对学生信息的综合维护、修改。用户可在此完成相关操作^=^");
    l.table = QStringLiteral("VOQ_Students");
    l.keyColumn = QStringLiteral("Sno");
    l.treeColumns = {QStringLiteral("Scollege"), QStringLiteral("Sspeciality"), QStringLiteral("Sclass")};
    l.gridSelect = QStringLiteral("SELECT Sno 学号,Sname 姓名, Ssex 性别,Scollege 学院, Sspeciality 专业,"
                                  "Syear 年份,Sclass 班级,Sage 年龄 FROM VOQ_Students");
    l.gridColumns = {{QStringLiteral("学号"), 100}, {QStringLiteral("姓名"), 57},
                     {QStringLiteral("性别"), 40},  {QStringLiteral("学院"), 85},
                     {QStringLiteral("专业"), 85},  {QStringLiteral("年份"), 50, true},
                     {QStringLiteral("班级"), 30, true}, {QStringLiteral("年龄"), 43, true}};
    l.modifyButton = 3;
    l.trimCollegeForList = false;
    l.cellClickEndsEditing = false;
    l.duplicateNumber = QStringLiteral("学号不允许重复，请检查……");
    l.added = QStringLiteral("添加学生成功!");
    l.deleteQuestion = QStringLiteral("确认删除该学生所有信息？");
    l.deleted = QStringLiteral("删除成功！");
    l.notUpdated = QStringLiteral("该学生已不存在，未修改任何信息！");
    l.notDeleted = QStringLiteral("该学生已不存在，未删除任何信息！");
    return l;
}

StudentRecordsWindow::StudentRecordsWindow(QWidget *parent) : RecordsWindow(studentLayout(), parent)
{
    placeFields();
    setDigitFilter(Edit2, QStringLiteral("学号必须为数字！"));
    setDigitFilter(Edit3, QStringLiteral("年龄必须为数字！"));
    setDigitFilter(Edit4, QStringLiteral("班级号必须为数字！"));
    setRangeCheck(Edit3, {15, 60, QStringLiteral("年龄大于60岁，请检查！"), QStringLiteral("年龄小于15岁，请检查！")});
    setRangeCheck(Edit4, {1, 15, QStringLiteral("班级号大于15，请检查！"), QStringLiteral("班级号小于1，请检查！")});
    // Choosing a year reloads the speciality list as choosing a college does.
    connect(ComboBox3, &QComboBox::activated, this, [this] { guarded(this, [this] { ComboBox1Select(); }); });

    addChecks = {{Edit1, QStringLiteral("姓名不能为空！")},     {Edit2, QStringLiteral("学号不能为空！")},
                 {RadioGroup1, QStringLiteral("性别不能为空！")}, {Edit3, QStringLiteral("年龄不能为空！")},
                 {Edit4, QStringLiteral("班级不能为空！")},     {ComboBox1, QStringLiteral("学院不能为空！")},
                 {ComboBox2, QStringLiteral("专业不能为空！")}, {Edit5, QStringLiteral("密码不能为空！")}};
    // On 确认 an empty password keeps the stored one, and the number is the key.
    confirmChecks = {{Edit1, QStringLiteral("姓名不能为空！")},     {RadioGroup1, QStringLiteral("性别不能为空！")},
                     {Edit3, QStringLiteral("年龄不能为空！")},     {Edit4, QStringLiteral("班级不能为空！")},
                     {ComboBox1, QStringLiteral("学院不能为空！")}, {ComboBox2, QStringLiteral("专业不能为空！")}};
    FormCreate();
}

void StudentRecordsWindow::placeFields()
{
    placeField(Edit1, QStringLiteral("Label3"), QStringLiteral("姓名："), 0, 0);
    placeField(Edit2, QStringLiteral("Label4"), QStringLiteral("学号："), 1, 0);
    placeField(RadioGroup1, QStringLiteral("Label5"), QStringLiteral("性别："), 2, 0);
    placeField(Edit3, QStringLiteral("Label6"), QStringLiteral("年龄："), 0, 1);
    placeField(ComboBox3, QStringLiteral("Label7"), QStringLiteral("入学时间"), 1, 1);
    placeField(Edit4, QStringLiteral("Label9"), QStringLiteral("班级号"), 2, 1);
    placeField(ComboBox1, QStringLiteral("Label10"), QStringLiteral("学院："), 0, 2);
    placeField(ComboBox2, QStringLiteral("Label11"), QStringLiteral("专业："), 1, 2);
    placeField(Edit5, QStringLiteral("Label12"), QStringLiteral("密码："), 2, 2);
    setTabOrderOfFields({Edit1, Edit2, Edit3, Edit4, ComboBox1, ComboBox2, Edit5, UpDown1, Button3, Button5,
                         RadioGroup1, ComboBox3, Button1, Button2, Button4});
}

void StudentRecordsWindow::fillFixedLists()
{
    QStringList years;
    for (int year = 2002; year <= 2050; ++year)
        years << QString::number(year);
    appendItems(ComboBox3, years);
}

void StudentRecordsWindow::enterReadOnlyMode()
{
    GroupBox2->setEnabled(false);
}

QString StudentRecordsWindow::filterCaption(const QStringList &path) const
{
    switch (path.size()) {
    case 1: return path[0].trimmed();
    case 2: return path[1].trimmed();
    default: return path[1].trimmed() + QStringLiteral(" >> ") + path[2].trimmed() + QStringLiteral("班");
    }
}

void StudentRecordsWindow::showRecord(const Query &row)
{
    Edit1->setText(row.field(QStringLiteral("Sname")));
    Edit2->setText(row.field(QStringLiteral("Sno")));
    showSex(row.field(QStringLiteral("Ssex")));
    Edit3->setText(row.field(QStringLiteral("Sage")));
    Edit4->setText(row.field(QStringLiteral("Sclass")));
    showComboText(ComboBox1, row.field(QStringLiteral("Scollege")));
    showComboText(ComboBox2, row.field(QStringLiteral("Sspeciality")));
    showComboText(ComboBox3, row.field(QStringLiteral("Syear")));
}

void StudentRecordsWindow::fillPrivateFields()
{
    sname = Edit1->text().trimmed();
    sno = Edit2->text().trimmed();
    ssex = selectedSex();
    sage = Edit3->text().trimmed();
    scollege = ComboBox1->currentText().trimmed();
    sspeciality = ComboBox2->currentText().trimmed();
    syear = ComboBox3->currentText();
    sclass = Edit4->text().trimmed();
    spassword = typedPasswordHash();
}

// Positional: the columns of VOQ_Students stand in this order.
void StudentRecordsWindow::insertRecord()
{
    fillPrivateFields();
    ADOQuery2->setSql(QStringLiteral("insert into VOQ_Students values(:a,:b,:c,:d,:e,:f,:g,:h,:i)"));
    ADOQuery2->bind(QStringLiteral("a"), sno);
    ADOQuery2->bind(QStringLiteral("b"), sname);
    ADOQuery2->bind(QStringLiteral("c"), scollege);
    ADOQuery2->bind(QStringLiteral("d"), sspeciality);
    ADOQuery2->bind(QStringLiteral("e"), syear);
    ADOQuery2->bind(QStringLiteral("f"), sclass);
    ADOQuery2->bind(QStringLiteral("g"), ssex);
    ADOQuery2->bindInt(QStringLiteral("h"), sage);
    ADOQuery2->bind(QStringLiteral("i"), spassword);
    ADOQuery2->execute();
}

int StudentRecordsWindow::updateRecord()
{
    fillPrivateFields();
    const QString setPassword = spassword.isEmpty() ? QString() : QStringLiteral(",Spassword=:h");
    ADOQuery2->setSql(QStringLiteral("UPDATE VOQ_Students SET Sname=:a,Scollege=:b,Sspeciality=:c,Syear=:d,"
                                     "sclass=:e,Ssex=:f,Sage=:g%1 WHERE Sno=:num")
                          .arg(setPassword));
    ADOQuery2->bind(QStringLiteral("a"), sname);
    ADOQuery2->bind(QStringLiteral("b"), scollege);
    ADOQuery2->bind(QStringLiteral("c"), sspeciality);
    ADOQuery2->bind(QStringLiteral("d"), syear);
    ADOQuery2->bind(QStringLiteral("e"), sclass);
    ADOQuery2->bind(QStringLiteral("f"), ssex);
    ADOQuery2->bindInt(QStringLiteral("g"), sage);
    if (!spassword.isEmpty())
        ADOQuery2->bind(QStringLiteral("h"), spassword);
    ADOQuery2->bind(QStringLiteral("num"), sno);
    return ADOQuery2->execute();
}

}  // namespace varnelo
