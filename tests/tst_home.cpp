// Student and teacher home windows: caption, tab chosen by the opener, the
// user's own record read-only, the change-password entry (one dialog at a
// time), the feedback form, and the function panel.
#include "grades/rosterwindow.h"
#include "grades/scorequerywindow.h"
#include "home/studenthomewindow.h"
#include "home/teacherhomewindow.h"
#include "data/passwords.h"
#include "records/changepassworddialog.h"
#include "selection/selectionhubwindow.h"
#include "shell/loginwindow.h"
#include "shell/mainframe.h"
#include "shell/navigation.h"
#include "support/dbsuite.h"
#include "support/fixture.h"
#include "support/pages/changepasswordpage.h"
#include "support/pages/loginpage.h"
#include "widgets/linklabel.h"

#include <QAction>
#include <QComboBox>
#include <QEnterEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using namespace varnelo;

namespace {

// These two ids are both the logged-in users and the keys of the rows that init stores, so the
// homes find a record to show.
const QString kStudentId = QStringLiteral("2006010101");
const QString kTeacherId = QStringLiteral("1001");

// Logs in the role of the home and opens it (on the tab given) as the menu would.
HomeWindow *openHome(const QString &home, int tab = 0)
{
    // Any text other than "student" opens the teacher home. The user is set before the window
    // opens, since caption, status bar and record all depend on who is logged in.
    if (home == QLatin1String("student")) {
        vt::setUser(QStringLiteral("Student"), kStudentId, QStringLiteral("张伟"));
        return qobject_cast<HomeWindow *>(openWindow(WindowKind::StudentHome, true, tab));
    }
    vt::setUser(QStringLiteral("Teacher"), kTeacherId, QStringLiteral("李娜"));
    return qobject_cast<HomeWindow *>(openWindow(WindowKind::TeacherHome, true, tab));
}

// This lookup and those below go by object names that both homes share, which lets one test body
// run on either of them.
QTabWidget *tabs(QWidget *home) { return home->findChild<QTabWidget *>(QStringLiteral("PageControl1")); }
QPushButton *passwordButton(QWidget *home) { return home->findChild<QPushButton *>(QStringLiteral("BitBtn1")); }
LinkLabel *passwordLink(QWidget *home) { return home->findChild<LinkLabel *>(QStringLiteral("lbchangepw")); }
QLineEdit *feedbackTitleField(QWidget *home) { return home->findChild<QLineEdit *>(QStringLiteral("Edit7")); }
QPlainTextEdit *feedbackTextField(QWidget *home) { return home->findChild<QPlainTextEdit *>(QStringLiteral("Memo1")); }
QPushButton *sendButton(QWidget *home) { return home->findChild<QPushButton *>(QStringLiteral("Button1")); }
QPushButton *resetButton(QWidget *home) { return home->findChild<QPushButton *>(QStringLiteral("Button2")); }

// The one column "home" with a row per home, for tests that run alike on both.
void addBothHomes()
{
    // Declares the column as well as the rows, so a _data function that calls this needs nothing
    // more, and its test fetches "home".
    QTest::addColumn<QString>("home");
    QTest::newRow("student") << "student";
    QTest::newRow("teacher") << "teacher";
}

// What the user reads in a record control: the edit's or combo box's text, or
// the checked item of the radio group ("" when none).
QString shownValue(QWidget *control)
{
    // The control's own class decides how it is read. The radio group is neither an edit nor a
    // combo box, so it falls through to the search among its child buttons.
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        return edit->text();
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return combo->currentText();
    for (QRadioButton *radio : control->findChildren<QRadioButton *>())
        if (radio->isChecked())
            return radio->text();
    // Reached when no radio button is checked, a valid outcome that the test of unusual sex values
    // expects.
    return QString();
}

// The order here is the order of the expected lists: number, name, sex, college, and then major,
// entry year and class for a student, or department, title and age for a teacher.
const QStringList kRecordControls = {QStringLiteral("DBEdit1"),       QStringLiteral("DBEdit2"),
                                     QStringLiteral("DBRadioGroup1"), QStringLiteral("DBComboBox1"),
                                     QStringLiteral("DBEdit3"),       QStringLiteral("DBEdit4"),
                                     QStringLiteral("DBEdit5")};

// Reads the whole record in one list, so that a single comparison covers all seven controls and
// can be repeated after the test has tried to change them.
QStringList shownRecord(QWidget *home)
{
    QStringList values;
    for (const QString &name : kRecordControls) {
        QWidget *control = home->findChild<QWidget *>(name);
        // A control that cannot be found puts its own name into the list, for example "<missing
        // DBEdit3>". The comparison then fails and says which one, and it cannot be mistaken for
        // an empty field.
        values << (control ? shownValue(control) : QStringLiteral("<missing %1>").arg(name));
    }
    return values;
}

// Counts the dialogs among the top-level windows, which lets the tests tell one dialog from two
// and from none.
int openPasswordDialogs()
{
    return vt::topLevels<ChangePasswordDialog>().size();
}

}  // namespace

class TestHome : public vt::DbSuite {
    Q_OBJECT


private slots:
    void initTestCase() { vt::initTestProcess(); }

    // Each role gets two rows with different values. A home that showed the wrong row would differ
    // from the expected record in nearly every field and not just in the number.
    void init()
    {
        openDatabase();
        db->addUsers();
        db->addStudent(kStudentId, QStringLiteral("张伟"), QStringLiteral("计算机学院"), QStringLiteral("软件工程"),
                       QStringLiteral("2006"), QStringLiteral("3"), QStringLiteral("女"));
        db->addStudent(QStringLiteral("2006010102"), QStringLiteral("王芳"), QStringLiteral("外语学院"),
                       QStringLiteral("英语"), QStringLiteral("2007"), QStringLiteral("1"));
        db->addTeacher(kTeacherId, QStringLiteral("李娜"), QStringLiteral("计算机学院"), QStringLiteral("软件教研室"),
                       QStringLiteral("副教授"), 8000, QStringLiteral("男"), 45);
        db->addTeacher(QStringLiteral("1002"), QStringLiteral("赵敏"), QStringLiteral("外语学院"),
                       QStringLiteral("英语教研室"), QStringLiteral("讲师"), 5000, QStringLiteral("女"), 30);
    }

    void cleanup()
    {
        closeDatabase();
    }

    void captionSizeAndStatusBar_data()
    {
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("userPanel");
        QTest::newRow("student") << "student" << QStringLiteral("欢迎您登录—张伟") << 632
                                 << QStringLiteral("用户：2006010101(张伟)");
        QTest::newRow("teacher") << "teacher" << QStringLiteral("欢迎您登录—李娜") << 644
                                 << QStringLiteral("用户：1001(李娜)");
    }

    void captionSizeAndStatusBar()
    {
        QFETCH(QString, home);
        QFETCH(QString, caption);
        QFETCH(int, width);
        QFETCH(QString, userPanel);
        HomeWindow *w = openHome(home);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), caption);
        QCOMPARE(w->width(), width);
        // Equal minimum and maximum sizes mean that the user cannot resize the window.
        QCOMPARE(w->minimumSize(), w->maximumSize());
        QCOMPARE(w->statusPanel(0)->text(), userPanel);
        // The panel goes on with the current time, so only its fixed beginning can be compared.
        QVERIFY(w->statusPanel(2)->text().startsWith(QStringLiteral("当前时间：")));
        QVERIFY(boxes->shown().isEmpty());
        // The blanks around the captions are part of the tab texts and are compared as they stand.
        const QStringList tabCaptions{tabs(w)->tabText(0), tabs(w)->tabText(1), tabs(w)->tabText(2)};
        QCOMPARE(tabCaptions, (QStringList{QStringLiteral(" 用户管理  "), QStringLiteral(" 信息浏览 "), QStringLiteral(" 问题反馈 ")}));
        // The window's own menu steps: a child window never offers the log-in commands.
        QVERIFY(!w->command(Command::Login)->isEnabled());
        QVERIFY(!w->command(Command::Logout)->isEnabled());
        QVERIFY(w->command(Command::Exit)->isEnabled());
    }

    // The menu commands of the main frame open a new home on the tab they name, modally.
    void menuCommandChoosesTab_data()
    {
        QTest::addColumn<QString>("role");
        // The command is given by its number, which commandAt turns into the Command value for the
        // frame.
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("home");
        QTest::addColumn<int>("tab");
        QTest::newRow("学生管理 > 用户管理") << "Student" << 4 << "Form1" << 0;
        QTest::newRow("学生管理 > 信息浏览") << "Student" << 5 << "Form1" << 1;
        QTest::newRow("教师管理 > 用户管理") << "Teacher" << 8 << "Form12" << 0;
        QTest::newRow("教师管理 > 信息浏览") << "Teacher" << 9 << "Form12" << 1;
    }

    void menuCommandChoosesTab()
    {
        QFETCH(QString, role);
        QFETCH(int, command);
        QFETCH(QString, home);
        QFETCH(int, tab);
        // The id has to fit the role, because the home reads its record by it. The name is
        // arbitrary here, as this test does not look at the caption.
        vt::setUser(role, role == QLatin1String("Student") ? kStudentId : kTeacherId, QStringLiteral("某人"));
        auto *frame = new MainFrame;
        frame->show();
        // Triggering returns with the home open although it is modal, which is why the test can go
        // on to inspect it.
        frame->command(commandAt(command))->trigger();
        auto *w = vt::topLevel<HomeWindow>();
        QVERIFY(w);
        // Both homes are found through their common base class, so the object name is what tells
        // the student home, Form1, from the teacher home, Form12.
        QCOMPARE(w->objectName(), home);
        QCOMPARE(tabs(w)->currentIndex(), tab);
        QCOMPARE(w->windowModality(), Qt::ApplicationModal);
        QVERIFY(frame->isVisible());
    }

    // The menu rows above cover only tabs 0 and 1, so the third tab is checked through the opener
    // itself.
    void openerChoosesFeedbackTab()
    {
        HomeWindow *w = openHome(QStringLiteral("teacher"), 2);
        QCOMPARE(tabs(w)->currentIndex(), 2);
    }

    void recordTabShowsOwnRowReadOnly_data()
    {
        QTest::addColumn<QString>("home");
        QTest::addColumn<QStringList>("record");  // DBEdit1, DBEdit2, sex, college, DBEdit3, DBEdit4, DBEdit5
        QTest::newRow("student") << "student"
                                 << QStringList{kStudentId, QStringLiteral("张伟"), QStringLiteral("女"),
                                                QStringLiteral("计算机学院"), QStringLiteral("软件工程"),
                                                QStringLiteral("2006"), QStringLiteral("3")};
        QTest::newRow("teacher") << "teacher"
                                 << QStringList{kTeacherId, QStringLiteral("李娜"), QStringLiteral("男"),
                                                QStringLiteral("计算机学院"), QStringLiteral("软件教研室"),
                                                QStringLiteral("副教授"), QStringLiteral("45")};
    }

    void recordTabShowsOwnRowReadOnly()
    {
        QFETCH(QString, home);
        QFETCH(QStringList, record);
        HomeWindow *w = openHome(home, 1);
        QCOMPARE(tabs(w)->currentIndex(), 1);
        QCOMPARE(shownRecord(w), record);

        // A user who types into every field and clicks the other sex changes nothing.
        for (QLineEdit *edit : w->findChild<QGroupBox *>(QStringLiteral("GroupBox3"))->findChildren<QLineEdit *>()) {
            edit->setFocus();
            // Two characters in and one out: a field that accepted keys would end up with an "x"
            // too many, and one that let only the Backspace through would lose a character. Either
            // way the second comparison fails.
            QTest::keyClicks(edit, QStringLiteral("x9"));
            QTest::keyClick(edit, Qt::Key_Backspace);
        }
        // Clicks both buttons of the group, so the one that is not checked gets its click
        // whichever sex is stored.
        for (QRadioButton *radio : w->findChild<QWidget *>(QStringLiteral("DBRadioGroup1"))->findChildren<QRadioButton *>())
            vt::clickWidget(radio);
        QCOMPARE(shownRecord(w), record);
    }

    void teacherAgeIsFollowedByYears()
    {
        HomeWindow *w = openHome(QStringLiteral("teacher"), 1);
        auto *years = w->findChild<QLabel *>(QStringLiteral("Label13"));
        QVERIFY(years);
        QCOMPARE(years->text(), QStringLiteral("岁"));
        auto *age = w->findChild<QLineEdit *>(QStringLiteral("DBEdit5"));
        QCOMPARE(age->width(), 113);
        // The unit label must begin at or beyond the right edge of the age field, so that the two
        // do not overlap.
        QVERIFY(years->x() >= age->geometry().right());
    }

    void sexRadioGroupChecksOnlyItsTwoItems_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("男") << QStringLiteral("男") << QStringLiteral("男");
        QTest::newRow("女") << QStringLiteral("女") << QStringLiteral("女");
        // A stored text that is neither of the two captions leaves both buttons unchecked instead
        // of falling back to one of them.
        QTest::newRow("other") << QStringLiteral("M") << QString();
        QTest::newRow("empty") << QStringLiteral("") << QString();
    }

    void sexRadioGroupChecksOnlyItsTwoItems()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        // A database made before the schema checked the sex can hold any text.
        if (vt::onPostgres())
            db->exec(QStringLiteral("ALTER TABLE VOQ_Students DROP CONSTRAINT ck_students_sex"));
        else
            db->exec(QStringLiteral("PRAGMA ignore_check_constraints=ON"));
        // Must come after the constraint has been lifted, since a value such as "M" is just what
        // the sex check would refuse.
        db->exec(QStringLiteral("UPDATE VOQ_Students SET Ssex=:a WHERE Sno=:b"), {stored, kStudentId});
        HomeWindow *w = openHome(QStringLiteral("student"), 1);
        QCOMPARE(shownValue(w->findChild<QWidget *>(QStringLiteral("DBRadioGroup1"))), shown);
    }

    void missingRowLeavesRecordEmptySilently_data() { addBothHomes(); }

    void missingRowLeavesRecordEmptySilently()
    {
        QFETCH(QString, home);
        // Both tables are emptied whichever home is tested, so one body serves the two rows.
        db->exec(QStringLiteral("DELETE FROM VOQ_Students"));
        db->exec(QStringLiteral("DELETE FROM VOQ_Teachers"));
        HomeWindow *w = openHome(home, 1);
        QVERIFY(w->isVisible());
        // Seven empty texts, not "<missing ...>" entries: the controls are still there and merely
        // have nothing to show. A row that is not found counts as an empty record, not as an error
        // worth a message box.
        QCOMPARE(shownRecord(w), QStringList(kRecordControls.size(), QString()));
        QVERIFY(boxes->shown().isEmpty());
    }

    void failingStatementIsReportedAndWindowStillOpens()
    {
        // The order matters: the reports refer to the students, so the referring table has to go
        // before the one it refers to.
        db->exec(QStringLiteral("DROP TABLE VOQ_Reports"));  // its rows refer to the students
        db->exec(QStringLiteral("DROP TABLE VOQ_Students"));
        HomeWindow *w = openHome(QStringLiteral("student"), 1);
        QVERIFY(w && w->isVisible());
        // In contrast to a missing row, a statement that fails is reported, and only once.
        QCOMPARE(boxes->shown().size(), 1);
        QCOMPARE(boxes->shown().first().icon, QMessageBox::Critical);
        QCOMPARE(boxes->shown().first().title, QStringLiteral("Varnelo"));
        QCOMPARE(shownRecord(w), QStringList(kRecordControls.size(), QString()));
        // The menu steps still ran.
        QVERIFY(!w->command(Command::Login)->isEnabled());
        QCOMPARE(w->menu(3)->title(), QStringLiteral("公共查询"));
        // The record fields have to be read-only even though loading them failed; otherwise an
        // empty but editable form would be left.
        QVERIFY(w->findChild<QLineEdit *>(QStringLiteral("DBEdit1"))->isReadOnly());
    }

    void sendAlwaysFails_data()
    {
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("student, empty form") << "student" << QString() << QString();
        QTest::newRow("student, filled in") << "student" << QStringLiteral("course") << QStringLiteral("无法选课\n请帮忙");
        QTest::newRow("teacher, filled in") << "teacher" << QStringLiteral("grades") << QStringLiteral("录入失败");
    }

    void sendAlwaysFails()
    {
        QFETCH(QString, home);
        QFETCH(QString, title);
        QFETCH(QString, text);
        HomeWindow *w = openHome(home, 2);
        vt::typeText(feedbackTitleField(w), title);
        // Set directly and not typed, because one of the texts contains a line break.
        feedbackTextField(w)->setPlainText(text);
        vt::click(sendButton(w));
        // Every row expects the same single message, the empty form included: the fields are not
        // checked first and no different box appears for them.
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("抱歉，邮件发送失败！")});
        QCOMPARE(boxes->shown().first().title, QStringLiteral("提示"));
        QCOMPARE(boxes->shown().first().icon, QMessageBox::Information);
        // A failed sending keeps what was written, so the user does not have to enter it again.
        QCOMPARE(feedbackTitleField(w)->text(), title);
        QCOMPARE(feedbackTextField(w)->toPlainText(), text);
    }

    void resetEmptiesFormAndFocusesTitle_data() { addBothHomes(); }

    void resetEmptiesFormAndFocusesTitle()
    {
        QFETCH(QString, home);
        HomeWindow *w = openHome(home, 2);
        vt::typeText(feedbackTitleField(w), QStringLiteral("title"));
        // Moves the focus away from the title, so that finding it there at the end is the work of
        // the reset button.
        feedbackTextField(w)->setFocus();
        QTest::keyClicks(feedbackTextField(w), QStringLiteral("some text"));
        vt::click(resetButton(w));
        QVERIFY(feedbackTitleField(w)->text().isEmpty());
        QVERIFY(feedbackTextField(w)->toPlainText().isEmpty());
        QCOMPARE(w->focusWidget(), feedbackTitleField(w));
        QVERIFY(boxes->shown().isEmpty());
    }

    void passwordEntryOpensOneDialog_data()
    {
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("control");
        // The mouse button travels through the table as an int and is turned back into a
        // Qt::MouseButton for the click.
        QTest::addColumn<int>("button");
        QTest::newRow("student, picture button") << "student" << "BitBtn1" << int(Qt::LeftButton);
        QTest::newRow("student, label, left button") << "student" << "lbchangepw" << int(Qt::LeftButton);
        // The label reacts to the right button as well as to the left, and either must open the
        // dialog.
        QTest::newRow("student, label, right button") << "student" << "lbchangepw" << int(Qt::RightButton);
        QTest::newRow("teacher, picture button") << "teacher" << "BitBtn1" << int(Qt::LeftButton);
        QTest::newRow("teacher, label, right button") << "teacher" << "lbchangepw" << int(Qt::RightButton);
    }

    void passwordEntryOpensOneDialog()
    {
        QFETCH(QString, home);
        QFETCH(QString, control);
        QFETCH(int, button);
        HomeWindow *w = openHome(home, 0);
        auto *entry = w->findChild<QWidget *>(control);
        QVERIFY(entry);
        vt::clickWidget(entry, Qt::MouseButton(button));
        QCOMPARE(openPasswordDialogs(), 1);
        auto *dialog = vt::topLevel<ChangePasswordDialog>();
        QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
        // The dialog starts with the account of the logged-in user already filled in.
        QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("edname"))->text(), vt::user().id);

        // Both entries again while it is open: still the one dialog.
        vt::clickWidget(passwordButton(w));
        vt::clickWidget(passwordLink(w), Qt::RightButton);
        QCOMPARE(openPasswordDialogs(), 1);
        // The same pointer as before: the further clicks neither added a dialog nor replaced the
        // open one with a new one.
        QCOMPARE(vt::topLevel<ChangePasswordDialog>(), dialog);

        // Once it is closed (and gone) the entry opens a new one.
        QPointer<ChangePasswordDialog> closed(dialog);
        vt::click(dialog->findChild<QPushButton *>(QStringLiteral("Button2")));
        // Lets pending work run before the check, since closing the dialog need not delete it
        // within the click itself.
        vt::settle();
        QVERIFY(closed.isNull());
        QCOMPARE(openPasswordDialogs(), 0);
        // Goes through the same entry and mouse button as at the start, so a reference kept to the
        // deleted dialog would be noticed here.
        vt::clickWidget(entry, Qt::MouseButton(button));
        QCOMPARE(openPasswordDialogs(), 1);
        QVERIFY(boxes->shown().isEmpty());
    }

    void changePasswordLabelLooksLikeALink()
    {
        HomeWindow *w = openHome(QStringLiteral("teacher"), 0);
        LinkLabel *label = passwordLink(w);
        QCOMPARE(label->text(), QStringLiteral("修改密码"));
        QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
        // The events are made by hand and sent straight to the label, so the result does not
        // depend on where the real mouse pointer is.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(label, &enter);
        // Underline and red hold only while the pointer is over the label; the leave event below
        // has to take both back.
        QVERIFY(label->font().underline());
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::red));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(label, &leave);
        QVERIFY(!label->font().underline());
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));
        QCOMPARE(passwordButton(w)->toolTip(), QStringLiteral("修改密码"));
    }

    // The first three buttons of both panels select a tab; on the picture or on the caption.
    void panelButtonsSelectTabs_data()
    {
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("widget");
        QTest::addColumn<int>("tab");
        // The same object name can mean different buttons in the two homes: Image8 is 信息浏览 for the
        // teacher but 选课系统 for the student, so each row names the home together with the widget.
        QTest::newRow("student 问题反馈 picture") << "student" << "Image10" << 2;
        QTest::newRow("student 信息浏览 caption") << "student" << "Label22" << 1;
        QTest::newRow("student 用户管理 picture") << "student" << "Image7" << 0;
        QTest::newRow("teacher 信息浏览 picture") << "teacher" << "Image8" << 1;
        QTest::newRow("teacher 问题反馈 caption") << "teacher" << "Label21" << 2;
        QTest::newRow("teacher 用户管理 caption") << "teacher" << "Label20" << 0;
    }

    void panelButtonsSelectTabs()
    {
        QFETCH(QString, home);
        QFETCH(QString, widget);
        QFETCH(int, tab);
        // Opens on a tab other than the expected one, tab 1 when 0 is expected and tab 0
        // otherwise, so the click has to make the change.
        HomeWindow *w = openHome(home, tab == 0 ? 1 : 0);
        vt::clickWidget(w->findChild<QWidget *>(widget));
        QCOMPARE(tabs(w)->currentIndex(), tab);
        QVERIFY(w->isVisible());
    }

    void panelCaptionsInOrder_data()
    {
        QTest::addColumn<QString>("home");
        QTest::addColumn<QStringList>("captions");  // object name=text, top to bottom
        // The numbers in the names do not follow the order on the panel: Label22 and Label23 stand
        // above Label21. Only the position in the list says where a caption belongs.
        QTest::newRow("student") << "student"
                                 << QStringList{QStringLiteral("Label20=用户管理"), QStringLiteral("Label22=信息浏览"),
                                                QStringLiteral("Label23=问题反馈"), QStringLiteral("Label21=选课系统"),
                                                QStringLiteral("Label8=查询系统")};
        QTest::newRow("teacher") << "teacher"
                                 << QStringList{QStringLiteral("Label20=用户管理"), QStringLiteral("Label8=信息浏览"),
                                                QStringLiteral("Label21=问题反馈"), QStringLiteral("Label22=学生管理")};
    }

    void panelCaptionsInOrder()
    {
        QFETCH(QString, home);
        QFETCH(QStringList, captions);
        HomeWindow *w = openHome(home);
        auto *panel = w->findChild<QGroupBox *>(QStringLiteral("GroupBox1"));
        QCOMPARE(panel->title(), QStringLiteral("功能"));
        QCOMPARE(panel->size(), QSize(161, 397));
        // Below any position inside the panel, so the first caption passes even at y = 0.
        int lastY = -1;
        for (const QString &entry : captions) {
            // Splits an entry at the equals sign: "Label20=用户管理" gives the object name Label20
            // here and the text 用户管理 in the comparison below.
            const QString name = entry.section(QLatin1Char('='), 0, 0);
            auto *label = panel->findChild<QLabel *>(name);
            QVERIFY2(label, qPrintable(name));
            QCOMPARE(label->text(), entry.section(QLatin1Char('='), 1));
            // Taken relative to the panel and not to the label's direct parent, so captions that
            // sit in nested widgets can still be compared with each other.
            const int y = label->mapTo(panel, QPoint(0, 0)).y();
            QVERIFY(y > lastY);
            lastY = y;
        }
    }

    // 选课系统 and 查询系统 close the student home and open their window beside
    // the others: the main frame the home came from responds again.
    void studentPanelLeavesHome_data()
    {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("target");
        QTest::newRow("选课系统 picture") << "Image8" << "SelectionHubWindow";
        QTest::newRow("选课系统 caption") << "Label21" << "SelectionHubWindow";
        QTest::newRow("查询系统 picture") << "Image11" << "ScoreQueryWindow";
        QTest::newRow("查询系统 caption") << "Label8" << "ScoreQueryWindow";
    }

    void studentPanelLeavesHome()
    {
        QFETCH(QString, widget);
        QFETCH(QString, target);
        vt::setUser(QStringLiteral("Student"), kStudentId, QStringLiteral("张伟"));
        auto *frame = new MainFrame;
        frame->show();
        // The home is opened through the frame and not through openHome, because the test also
        // needs the window that the modal home was blocking.
        frame->command(Command::StudentAccount)->trigger();
        // Held in a QPointer because the click below is expected to destroy the home; a plain
        // pointer could not be tested afterwards.
        QPointer<StudentHomeWindow> home = vt::topLevel<StudentHomeWindow>();
        QVERIFY(home);
        QCOMPARE(QApplication::activeModalWidget(), home.data());
        vt::clickWidget(home->findChild<QWidget *>(widget));
        vt::settle();
        QVERIFY(home.isNull());
        // The two casts bring the results to one common type, as the two window classes give the
        // conditional expression no type of their own to agree on.
        QWidget *opened = target == QLatin1String("SelectionHubWindow") ? static_cast<QWidget *>(vt::topLevel<SelectionHubWindow>())
                                                            : static_cast<QWidget *>(vt::topLevel<ScoreQueryWindow>());
        QVERIFY(opened);
        QCOMPARE(opened->windowModality(), Qt::NonModal);
        // With the home gone and the new window not modal, nothing blocks the main frame any
        // longer.
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QVERIFY(frame->isVisible());
    }

    // An administrator of the database varnelo-admin ships changes their own
    // password: the login window, 教师管理 > 用户管理 in the main frame's menu,
    // the change-password button, the dialog; the new password is stored and
    // logs them in after a logout, the old one no longer does.
    void administratorChangesOwnPasswordThroughTheMenus()
    {
        // Puts the demo data in place first, since the administrator who logs in below has to
        // exist with the password the test types.
        db->makeDemo();
        auto *login = new LoginWindow;
        login->show();
        // Fills in the login window and returns the main frame, or null when the login was
        // refused. The same login window serves all three attempts, because it is hidden and not
        // destroyed in between.
        auto logIn = [login](const QString &password) {
            vt::chooseItem(login->findChild<QComboBox *>(QStringLiteral("logtype")), QStringLiteral("管理员"));
            vt::typeText(login->findChild<QLineEdit *>(QStringLiteral("logname")), QStringLiteral("admin"));
            vt::typeText(login->findChild<QLineEdit *>(QStringLiteral("logpassword")), password);
            vt::click(login->findChild<QPushButton *>(QStringLiteral("btnlogin")));
            return vt::topLevel<MainFrame>();
        };
        MainFrame *frame = logIn(QStringLiteral("admin123"));
        QVERIFY(frame);

        QMenu *teachers = frame->menu(2);  // 教师管理
        QAction *command = frame->command(Command::TeacherAccount);
        QVERIFY(teachers->actions().contains(command));
        QVERIFY(command->isEnabled());
        // Opens the menu and clicks the command at its place in it, so the path of a real user is
        // tested and not only the action's trigger.
        teachers->popup(frame->mapToGlobal(QPoint(0, 0)));
        QTest::mouseClick(teachers, Qt::LeftButton, {}, teachers->actionGeometry(command).center());
        // An administrator gets the teacher home from this command. As the topmost modal window it
        // is found without a search.
        auto *home = qobject_cast<TeacherHomeWindow *>(QApplication::activeModalWidget());
        QVERIFY(home);
        QCOMPARE(tabs(home)->currentIndex(), 0);
        vt::click(passwordButton(home));
        auto *dialog = qobject_cast<ChangePasswordDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        const vt::ChangePasswordPage passwordPage{dialog};
        QCOMPARE(passwordPage.accountField()->text(), QStringLiteral("admin"));
        passwordPage.fill(QStringLiteral("admin123"), QStringLiteral("n3w-Pass"), QStringLiteral("n3w-Pass"));
        // Clears what was recorded up to now, so the comparison below sees only the boxes that the
        // change itself brings up.
        boxes->clear();
        vt::click(passwordPage.changeButton());
        QCOMPARE(boxes->texts(), (QStringList{QStringLiteral("确认修改密码?"), QStringLiteral("密码修改成功！")}));
        const QString stored = db->scalar(QStringLiteral("SELECT Mpassword FROM VOQ_Managers WHERE Mno='admin'"));
        // The stored value is checked with passwords::verify against the new and the old password,
        // not compared as text with what was typed.
        QVERIFY(passwords::verify(QStringLiteral("n3w-Pass"), stored));
        QVERIFY(!passwords::verify(QStringLiteral("admin123"), stored));

        // Out through the frame (the question is answered yes), in again.
        QPointer<ChangePasswordDialog> openDialog = dialog;
        // The dialog may already be gone after the successful change, in which case the QPointer
        // is null and there is nothing to close.
        if (openDialog)
            openDialog->close();
        // Closed from the inside out, dialog, home and then frame, because each modal window
        // blocks those beneath it.
        home->close();
        frame->close();
        vt::settle();
        QVERIFY(!vt::topLevel<MainFrame>());
        QVERIFY(login->isVisible());
        // Forgets the question asked at logout, so the single box counted next is the one that
        // refuses the old password.
        boxes->clear();
        QVERIFY(!logIn(QStringLiteral("admin123")));
        QCOMPARE(boxes->shown().size(), 1);
        // This works although the attempt just before it failed: a refused login leaves the window
        // ready for another one.
        QVERIFY(logIn(QStringLiteral("n3w-Pass")));
        QVERIFY(currentUser().isManager());
        QCOMPARE(currentUser().id, QStringLiteral("admin"));
    }

    void teacherPanelOpensRosterOverHome_data()
    {
        QTest::addColumn<QString>("widget");
        QTest::newRow("picture") << "Image10";
        QTest::newRow("caption") << "Label22";
    }

    void teacherPanelOpensRosterOverHome()
    {
        QFETCH(QString, widget);
        HomeWindow *w = openHome(QStringLiteral("teacher"));
        vt::clickWidget(w->findChild<QWidget *>(widget));
        auto *roster = vt::topLevel<RosterWindow>();
        QVERIFY(roster);
        // Unlike the student panel, which closes its home, this one opens the roster as a modal
        // window above the home and leaves the home standing.
        QCOMPARE(roster->windowModality(), Qt::ApplicationModal);
        QVERIFY(w->isVisible());
        // Still a single teacher home: the roster was opened over the existing one and no second
        // home was made.
        QCOMPARE(vt::topLevels<TeacherHomeWindow>().size(), 1);
    }
};

QTEST_MAIN(TestHome)
#include "tst_home.moc"
