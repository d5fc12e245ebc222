/*
 * Describes the teacher's home purely as data: layout() fills a HomeLayout and the constructor
 * passes it to the base, adding no menu action or behaviour of its own.
 */
#include "home/teacherhomewindow.h"

#include "home/statements.h"

namespace varnelo {

HomeLayout TeacherHomeWindow::layout()
{
    HomeLayout l{WindowKind::TeacherHome, QStringLiteral("Form12"), QSize(644, 445), 458, 444,
                 tr("该功能主要是让教师修改自己的密码，以保证密码的安全性。"),
                 home::kTeacherRecord, {}, {}};
    // The age row spells out its width, 113 instead of the default 185, because the suffix label's
    // name and text come after that parameter. Twages is selected by kTeacherRecord but has no row
    // here.
    l.rows = {
        {RecordRow::Text, tr("工号："), QStringLiteral("DBEdit1"), QStringLiteral("Tno")},
        {RecordRow::Text, tr("姓名："), QStringLiteral("DBEdit2"), QStringLiteral("Tname")},
        {RecordRow::Sex, tr("性别："), QStringLiteral("DBRadioGroup1"), QStringLiteral("Tsex")},
        {RecordRow::Text, tr("年龄："), QStringLiteral("DBEdit5"), QStringLiteral("Tage"), 113,
         QStringLiteral("Label13"), tr("岁")},
        {RecordRow::Choice, tr("学院："), QStringLiteral("DBComboBox1"), QStringLiteral("Tcollege")},
        {RecordRow::Text, tr("办公室："), QStringLiteral("DBEdit3"), QStringLiteral("Tdept")},
        {RecordRow::Text, tr("职称："), QStringLiteral("DBEdit4"), QStringLiteral("Ttitle")},
    };
    l.panel = {
        PanelButton::selecting(QStringLiteral("Image7"), QStringLiteral("Label20"), tr("用户管理"), 0),
        PanelButton::selecting(QStringLiteral("Image8"), QStringLiteral("Label8"), tr("信息浏览"), 1),
        PanelButton::selecting(QStringLiteral("Image9"), QStringLiteral("Label21"), tr("问题反馈"), 2),
        PanelButton::openingOver(QStringLiteral("Image10"), QStringLiteral("Label22"), tr("学生管理"),
                                 WindowKind::Roster),
    };
    return l;
}

// layout() is static, so it can run here before the base part of the object exists.
TeacherHomeWindow::TeacherHomeWindow(QWidget *parent) : HomeWindow(layout(), parent) {}

}  // namespace varnelo
