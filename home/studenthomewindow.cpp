/*
 * Supplies the student's data to the shared home window and adds one menu action. The static
 * layout() fills a HomeLayout, which the base constructor takes before the constructor body
 * extends a menu of the finished base. Triggering the action builds the logged-in user's
 * transcript and hands it to a print preview.
 */
#include "home/studenthomewindow.h"

#include "data/standbyreads.h"
#include "home/statements.h"
#include "reports/printpreview.h"
#include "reports/transcript.h"
#include "shell/currentuser.h"
#include "shell/guard.h"

#include <QAction>
#include <QMenu>
#include <QTextDocument>

namespace varnelo {

HomeLayout StudentHomeWindow::layout()
{
    HomeLayout l{WindowKind::StudentHome, QStringLiteral("Form1"), QSize(632, 439), 454, 436,
                 tr("该功能主要是让学生修改自己的密码，以保证密码的安全性。"),
                 home::kStudentRecord, {}, {}};
    // Each column named here must be one that kStudentRecord selects. Sage is selected too but has
    // no row, so the age is not shown.
    l.rows = {
        {RecordRow::Text, tr("学号："), QStringLiteral("DBEdit1"), QStringLiteral("Sno")},
        {RecordRow::Text, tr("姓名："), QStringLiteral("DBEdit2"), QStringLiteral("Sname")},
        {RecordRow::Sex, tr("性别："), QStringLiteral("DBRadioGroup1"), QStringLiteral("Ssex")},
        {RecordRow::Choice, tr("学院："), QStringLiteral("DBComboBox1"), QStringLiteral("Scollege")},
        {RecordRow::Text, tr("专业："), QStringLiteral("DBEdit3"), QStringLiteral("Sspeciality")},
        {RecordRow::Text, tr("入学时间："), QStringLiteral("DBEdit4"), QStringLiteral("Syear")},
        {RecordRow::Text, tr("班级号："), QStringLiteral("DBEdit5"), QStringLiteral("Sclass")},
    };
    l.panel = {
        PanelButton::selecting(QStringLiteral("Image7"), QStringLiteral("Label20"), tr("用户管理"), 0),
        PanelButton::selecting(QStringLiteral("Image9"), QStringLiteral("Label22"), tr("信息浏览"), 1),
        PanelButton::selecting(QStringLiteral("Image10"), QStringLiteral("Label23"), tr("问题反馈"), 2),
        PanelButton::leavingFor(QStringLiteral("Image8"), QStringLiteral("Label21"), tr("选课系统"),
                                WindowKind::Hub),
        PanelButton::leavingFor(QStringLiteral("Image11"), QStringLiteral("Label8"), tr("查询系统"),
                                WindowKind::ScoreQuery),
    };
    return l;
}

StudentHomeWindow::StudentHomeWindow(QWidget *parent) : HomeWindow(layout(), parent)
{
    QMenu *students = menu(1);
    students->addSeparator();
    QAction *print = students->addAction(tr("打印成绩单…"));
    print->setObjectName(QStringLiteral("PrintTranscript"));
    // Read once, at construction: the action does not follow a later change of the score query
    // command's state.
    print->setEnabled(command(Command::ScoreQuery)->isEnabled());
    connectGuarded(print, &QAction::triggered, this, &StudentHomeWindow::printTranscript);
}

void StudentHomeWindow::printTranscript()
{
    std::unique_ptr<QTextDocument> transcript = transcriptDocument(currentUser().id);
    // Ownership of the document is handed on here, so transcript must not be used after this call.
    // The lag is read only once the transcript has been built.
    openPrintPreview(this, std::move(transcript), tr("成绩单 ") + currentUser().id, standbyReads().lagSeconds());
}

}  // namespace varnelo
