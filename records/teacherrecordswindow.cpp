#include "records/teacherrecordswindow.h"

#include "data/query.h"
#include "data/resultmodel.h"
#include "widgets/updown.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace varnelo {

static RecordsLayout teacherLayout()
{
    RecordsLayout l;
    l.kind = WindowKind::TeacherRecords;
    l.objectName = QStringLiteral("Form4");
    l.caption = QStringLiteral("教师管理");
    l.clientSize = QSize(751, 574);
    l.gridGroup = QRect(184, 0, 563, 344);
    l.editGroup = QRect(6, 353, 736, 194);
    l.gridCaption = QStringLiteral("教师信息浏览");
    l.editCaption = QStringLiteral("教师基本信息");
    l.description = QStringLiteral("    此版块提供对教师信息的综合维护、修改。用户可在此完成相关操作^=^");
    l.table = QStringLiteral("VOQ_Teachers");
    l.keyColumn = QStringLiteral("Tno");
    l.treeColumns = {QStringLiteral("Tcollege"), QStringLiteral("Tdept")};
    l.gridSelect = QStringLiteral("SELECT Tno 工号,Tname 姓名,Tsex 性别,Tage  年龄,Tcollege 学院,Tdept 办公室,"
                                  "Ttitle 称谓,Twages 工资 FROM VOQ_Teachers");
    l.gridColumns = {{QStringLiteral("工号"), 80},       {QStringLiteral("姓名"), 50},
                     {QStringLiteral("性别"), 35},       {QStringLiteral("年龄"), 35, true},
                     {QStringLiteral("学院"), 75},       {QStringLiteral("办公室"), 125},
                     {QStringLiteral("称谓"), 65},       {QStringLiteral("工资"), 60, true}};
    l.modifyButton = 4;
    l.trimCollegeForList = true;
    l.cellClickEndsEditing = true;
    l.duplicateNumber = QStringLiteral("工号不允许重复，请检查……");
    l.added = QStringLiteral("添加教师成功!");
    l.deleteQuestion = QStringLiteral("确认删除该教师所有信息？");
    l.deleted = QStringLiteral("删除教师信息成功！");
    l.notUpdated = QStringLiteral("该教师已不存在，未修改任何信息！");
    l.notDeleted = QStringLiteral("该教师已不存在，未删除任何信息！");
    return l;
}

TeacherRecordsWindow::TeacherRecordsWindow(QWidget *parent) : RecordsWindow(teacherLayout(), parent)
{
    appendItems(ComboBox3, {QStringLiteral("助教"), QStringLiteral("讲师"), QStringLiteral("副教授"),
                            QStringLiteral("教授")});
    placeFields();
    // The number's messages speak of 学号 in this window too.
    setDigitFilter(Edit2, QStringLiteral("学号必须为数字！"));
    setDigitFilter(Edit3, QStringLiteral("年龄必须为数字！"));
    setDigitFilter(Edit4, QStringLiteral("工资必须为数字！"));
    setRangeCheck(Edit3, {24, 80, QStringLiteral("年龄大于80岁，请检查！"), QStringLiteral("年龄小于24岁，请检查！")});
    setRangeCheck(Edit4, {2000, 100000, QStringLiteral("工资大于100000，请检查！"),
                          QStringLiteral("工资小于2000，请检查！")});

    addChecks = {{Edit1, QStringLiteral("姓名不能为空！")},       {Edit2, QStringLiteral("学号不能为空！")},
                 {RadioGroup1, QStringLiteral("性别不能为空！")},   {Edit3, QStringLiteral("年龄不能为空！")},
                 {ComboBox1, QStringLiteral("学院不能为空！")},     {ComboBox2, QStringLiteral("办公室不能为空！")},
                 {ComboBox3, QStringLiteral("职称不能为空！")},     {Edit5, QStringLiteral("密码不能为空！")}};
    // On 确认 an empty password keeps the stored one.
    confirmChecks = {{Edit1, QStringLiteral("姓名不能为空！")},     {Edit2, QStringLiteral("学号不能为空！")},
                     {RadioGroup1, QStringLiteral("性别不能为空！")}, {Edit3, QStringLiteral("年龄不能为空！")},
                     {ComboBox1, QStringLiteral("学院不能为空！")},   {ComboBox2, QStringLiteral("办公室不能为空！")},
                     {ComboBox3, QStringLiteral("职称不能为空！")}};
    FormCreate();
}

void TeacherRecordsWindow::placeFields()
{
    placeField(Edit1, QStringLiteral("Label3"), QStringLiteral("姓名："), 0, 0);
    placeField(Edit2, QStringLiteral("Label4"), QStringLiteral("工号："), 1, 0);
    placeField(RadioGroup1, QStringLiteral("Label5"), QStringLiteral("性别："), 2, 0);
    placeField(Edit3, QStringLiteral("Label6"), QStringLiteral("年龄："), 0, 1);
    Label7 = placeField(Edit4, QStringLiteral("Label7"), QStringLiteral("月工资："), 1, 1);
    placeField(ComboBox3, QStringLiteral("Label9"), QStringLiteral("职称："), 2, 1);
    placeField(ComboBox1, QStringLiteral("Label10"), QStringLiteral("学院："), 0, 2);
    placeField(ComboBox2, QStringLiteral("Label12"), QStringLiteral("办公室："), 1, 2);
    Label11 = placeField(Edit5, QStringLiteral("Label11"), QStringLiteral("密码："), 2, 2);
    setTabOrderOfFields({Edit1, Edit2, Edit3, Edit4, ComboBox1, ComboBox2, Edit5, Button1, Button2, UpDown1, Button3,
                         Button4, Button5, RadioGroup1, ComboBox3});
}

// The edit group stays usable for reading; no button works and the wage and
// password fields are not shown. Nor does the grid show the wage column: it
// would show every teacher's wage beside the hidden field.
void TeacherRecordsWindow::enterReadOnlyMode()
{
    for (QPushButton *b : {Button1, Button2, Button3, Button4, Button5})
        b->setEnabled(false);
    for (QWidget *w : std::initializer_list<QWidget *>{Label7, Edit4, Label11, Edit5})
        w->hide();
    QStringList shown;
    for (int c = 0; c < DataSource1->columnCount(); ++c)
        if (const QString title = DataSource1->headerData(c, Qt::Horizontal).toString(); title != QStringLiteral("工资"))
            shown << title;
    DataSource1->setColumns(shown);
}

QString TeacherRecordsWindow::filterCaption(const QStringList &path) const
{
    if (path.size() == 1)
        return path[0].trimmed();
    return path[0].trimmed() + QStringLiteral(" >> ") + path[1].trimmed();
}

void TeacherRecordsWindow::showRecord(const Query &row)
{
    Edit1->setText(row.field(QStringLiteral("Tname")));
    Edit2->setText(row.field(QStringLiteral("Tno")));
    showSex(row.field(QStringLiteral("Tsex")));
    Edit3->setText(row.field(QStringLiteral("Tage")));
    Edit4->setText(row.field(QStringLiteral("Twages")));
    showComboText(ComboBox1, row.field(QStringLiteral("Tcollege")));
    showComboText(ComboBox2, row.field(QStringLiteral("Tdept")));
    showComboText(ComboBox3, row.field(QStringLiteral("Ttitle")));
}

void TeacherRecordsWindow::fillPrivateFields()
{
    Tname = Edit1->text().trimmed();
    Tno = Edit2->text().trimmed();
    Tsex = selectedSex();
    Tage = Edit3->text().trimmed();
    Tcollege = ComboBox1->currentText().trimmed();
    Tdept = ComboBox2->currentText().trimmed();
    Ttitle = ComboBox3->currentText();
    Twages = Edit4->text().trimmed();
    Tpassword = typedPasswordHash();
}

// Positional: the columns of VOQ_Teachers stand in this order.
void TeacherRecordsWindow::insertRecord()
{
    fillPrivateFields();
    ADOQuery2->setSql(QStringLiteral("insert into VOQ_Teachers values(:a,:b,:c,:d,:e,:f,:g,:h,:i)"));
    ADOQuery2->bind(QStringLiteral("a"), Tno);
    ADOQuery2->bind(QStringLiteral("b"), Tname);
    ADOQuery2->bind(QStringLiteral("c"), Tsex);
    ADOQuery2->bindInt(QStringLiteral("d"), Tage);
    ADOQuery2->bind(QStringLiteral("e"), Tcollege);
    ADOQuery2->bind(QStringLiteral("f"), Tdept);
    ADOQuery2->bind(QStringLiteral("g"), Ttitle);
    ADOQuery2->bindDouble(QStringLiteral("h"), Twages);
    ADOQuery2->bind(QStringLiteral("i"), Tpassword);
    ADOQuery2->execute();
}

int TeacherRecordsWindow::updateRecord()
{
    fillPrivateFields();
    const QString setPassword = Tpassword.isEmpty() ? QString() : QStringLiteral(",Tpassword=:h");
    ADOQuery2->setSql(QStringLiteral("UPDATE VOQ_Teachers SET Tname=:a,Tsex=:b,Tage=:c,Tcollege=:d,Tdept=:e,"
                                     "Ttitle=:f,Twages=:g%1 WHERE Tno=:num")
                          .arg(setPassword));
    ADOQuery2->bind(QStringLiteral("a"), Tname);
    ADOQuery2->bind(QStringLiteral("b"), Tsex);
    ADOQuery2->bindInt(QStringLiteral("c"), Tage);
    ADOQuery2->bind(QStringLiteral("d"), Tcollege);
    ADOQuery2->bind(QStringLiteral("e"), Tdept);
    ADOQuery2->bind(QStringLiteral("f"), Ttitle);
    ADOQuery2->bindDouble(QStringLiteral("g"), Twages);
    if (!Tpassword.isEmpty())
        ADOQuery2->bind(QStringLiteral("h"), Tpassword);
    ADOQuery2->bind(QStringLiteral("num"), Tno);
    return ADOQuery2->execute();
}

}  // namespace varnelo
