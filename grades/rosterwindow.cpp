#include "grades/rosterwindow.h"

#include "data/query.h"
#include "grades/classname.h"
#include "widgets/formcontrols.h"
#include "widgets/resultgrid.h"
#include "shell/currentuser.h"
#include "shell/guard.h"
#include "widgets/imagebutton.h"
#include "shell/messagebox.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

namespace varnelo {

using namespace grades;

namespace {

const QString kAllCourses = QStringLiteral("—全部课程—");
const QString kAllClasses = QStringLiteral("—全部班级—");

// The teacher's courses of a term (the semester as one-character text).
const QString kTeacherCourses = QStringLiteral(
    "SELECT distinct Cname FROM VOQ_Arrangecourses,VOQ_Courses  WHERE Tno=:a AND Ayear=:b AND Asemester=:c "
    "AND VOQ_Arrangecourses.Cno=VOQ_Courses.Cno");

// The classes enrolled with the teacher in a term; one course adds " AND Cname=:d".
const QString kClassesHead = QStringLiteral(
    "SELECT distinct Sspeciality,Syear,Sclass FROM VOQ_Reports,VOQ_Students,VOQ_Courses  WHERE Tno=:a AND "
    "Cyear=:b AND Csemester=:c ");
const QString kClassesJoin = QStringLiteral(
    " AND VOQ_Reports.Sno=VOQ_Students.Sno AND VOQ_Reports.Cno=VOQ_Courses.Cno ");

const QString kRoster = QStringLiteral(
    "SELECT Cname 课程名称,Sname 姓名,VOQ_Reports.Sno 学号,  Scollege 学院,Sspeciality 专业,Syear 年级,"
    "Sclass 班级,Sscore 成绩,Ssex,Spassed,VOQ_Reports.Cno  FROM VOQ_Reports,VOQ_Students,VOQ_Courses  WHERE "
    "Tno=:a AND Cyear=:b AND Csemester=:c  AND VOQ_Reports.Cno=VOQ_Courses.Cno  AND "
    "VOQ_Reports.Sno=VOQ_Students.Sno");

// One enrolment row: student, course, term, make-up flag as listed, and the
// teacher's own number.
const QString kGradeUpdate = QStringLiteral(
    "UPDATE VOQ_Reports SET Sscore=:a ,Spassed=:b WHERE  Sno=:c AND Cno=:d AND Cyear=:e AND Csemester=:f "
    "AND Spassed=:g AND Tno=:h");

void warnSystemModal(QWidget *parent, const QString &text, const QString &title)
{
    showMessage(parent, {text, title, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::NoButton, true});
}

bool isScoreKey(QChar c)
{
    return c == QLatin1Char('\b') || c == QLatin1Char('.') || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

QLineEdit *edit(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setGeometry(geometry);
    e->setEnabled(false);
    return e;
}

QLabel *redLabel(QWidget *parent, const QString &name, const QString &text, const QRect &geometry)
{
    QLabel *l = fixedLabel(parent, name, text, geometry);
    l->setStyleSheet(QStringLiteral("color: red;"));
    return l;
}

}  // namespace

RosterWindow::RosterWindow(QWidget *parent) : ChromeWindow(WindowKind::Roster, parent)
{
    setObjectName(QStringLiteral("Form13"));
    setWindowTitle(QStringLiteral("学生选课查询"));
    setFont(pixelFont(QStringLiteral("Tahoma"), 11));
    setClientSize(729, 517);
    setCentralWidget(new QWidget(this));
    ADOQuery1 = new Query(this, QStringLiteral("ADOQuery1"));
    ADOQuery2 = new Query(this, QStringLiteral("ADOQuery2"));
    buildChoicePanel();
    buildRoster();
    buildEditGroup();
    connectHandlers();
    FormCreate();
}

void RosterWindow::buildChoicePanel()
{
    auto *panel = new QGroupBox(centralWidget());
    panel->setObjectName(QStringLiteral("GroupBox1"));
    panel->setGeometry(4, 2, 188, 490);
    panel->setFont(pixelFont(QStringLiteral("宋体"), 13));

    fixedLabel(panel, QStringLiteral("Label16"), QStringLiteral("教师："), QRect(10, 14, 44, 20));
    Label19 = fixedLabel(panel, QStringLiteral("Label19"), QString(), QRect(54, 12, 128, 22));
    Label19->setFont(pixelFont(QStringLiteral("宋体"), 13, true));
    Label19->setStyleSheet(QStringLiteral("color: maroon;"));

    QStringList terms = standardTerms().mid(0, 4);
    terms << QString();  // the fifth, empty entry
    fixedLabel(panel, QStringLiteral("Label1"), QStringLiteral("查询学期："), QRect(10, 44, 90, 20));
    ComboBox1 = choiceList(panel, QStringLiteral("ComboBox1"), terms, QRect(10, 64, 168, 22));
    ComboBox1->setCurrentIndex(0);
    fixedLabel(panel, QStringLiteral("Label2"), QStringLiteral("查询课程："), QRect(10, 94, 90, 20));
    ComboBox2 = choiceList(panel, QStringLiteral("ComboBox2"), {}, QRect(10, 114, 168, 22));
    fixedLabel(panel, QStringLiteral("Label3"), QStringLiteral("查询班级："), QRect(10, 144, 90, 20));
    ComboBox3 = choiceList(panel, QStringLiteral("ComboBox3"), {}, QRect(10, 164, 168, 22));

    const ImageButtonLooks looks = createLooks(this, QStringLiteral("Image4"), QStringLiteral("Image5"),
                                               QStringLiteral("Image6"));
    confirm = new ImageButton(panel, QPoint(30, 196), QStringLiteral("Image7"), QStringLiteral("Label20"),
                              QStringLiteral("确定"), looks);
    confirm->box()->setObjectName(QStringLiteral("groupBoxBtn"));
    buildStatistics(panel);
}

void RosterWindow::buildStatistics(QWidget *panel)
{
    QLabel *bar = fixedLabel(panel, QStringLiteral("Label4"), QString(), QRect(6, 242, 176, 4));
    bar->setStyleSheet(QStringLiteral("background-color: rgb(155, 255, 255);"));
    QLabel *heading = fixedLabel(panel, QStringLiteral("Label5"), QStringLiteral("选课统计"), QRect(10, 252, 120, 22));
    heading->setFont(pixelFont(QStringLiteral("宋体"), 15));
    heading->setStyleSheet(QStringLiteral("color: maroon;"));
    fixedLabel(panel, QStringLiteral("Label7"), QStringLiteral("课程名称："), QRect(10, 280, 78, 20));
    Label10 = redLabel(panel, QStringLiteral("Label10"), QStringLiteral("全部课程"), QRect(88, 280, 94, 20));
    Label17 = redLabel(panel, QStringLiteral("Label17"), QStringLiteral("全部"), QRect(10, 304, 62, 20));
    fixedLabel(panel, QStringLiteral("Label6"), QStringLiteral("选课人数："), QRect(72, 304, 72, 20));
    Label9 = redLabel(panel, QStringLiteral("Label9"), QStringLiteral("0人"), QRect(144, 304, 40, 20));
    fixedLabel(panel, QStringLiteral("Label8"), QStringLiteral("全部班级统计："), QRect(10, 330, 120, 20));
    ListBox1 = new QListWidget(panel);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(10, 352, 168, 128);
}

void RosterWindow::buildRoster()
{
    DBGrid1 = resultGrid(centralWidget(), QStringLiteral("DBGrid1"), ADOQuery1, QStringLiteral("DataSource1"),
                         {{QStringLiteral("课程名称"), 90},
                          {QStringLiteral("姓名"), 50},
                          {QStringLiteral("学号"), 93, true},
                          {QStringLiteral("学院"), 83},
                          {QStringLiteral("专业"), 83},
                          {QStringLiteral("年级"), 45, true},
                          {QStringLiteral("班级"), 35, true},
                          {QStringLiteral("成绩"), 30, true}},
                         QRect(196, 8, 529, 300));
    DBGrid1->setFont(pixelFont(QStringLiteral("宋体"), 14));
    DBGrid1->horizontalHeader()->setFont(pixelFont(QStringLiteral("Tahoma"), 11));
}

void RosterWindow::buildEditGroup()
{
    auto *group = new QGroupBox(QStringLiteral("信息浏览/成绩录入"), centralWidget());
    group->setObjectName(QStringLiteral("GroupBox2"));
    group->setGeometry(196, 314, 529, 178);
    group->setFont(pixelFont(QStringLiteral("宋体"), 13));

    fixedLabel(group, QStringLiteral("Label11"), QStringLiteral("学号："), QRect(14, 28, 44, 20));
    Edit1 = edit(group, QStringLiteral("Edit1"), QRect(58, 26, 160, 22));
    fixedLabel(group, QStringLiteral("Label12"), QStringLiteral("姓名："), QRect(262, 28, 44, 20));
    Edit2 = edit(group, QStringLiteral("Edit2"), QRect(306, 26, 160, 22));
    fixedLabel(group, QStringLiteral("Label13"), QStringLiteral("性别："), QRect(14, 64, 44, 20));
    RadioGroup1 = new RadioGroup(group, QStringLiteral("RadioGroup1"), {QStringLiteral("男"), QStringLiteral("女")}, 2,
                                 QRect(58, 56, 160, 32));
    RadioGroup1->setEnabled(false);
    fixedLabel(group, QStringLiteral("Label14"), QStringLiteral("课程："), QRect(262, 64, 44, 20));
    Edit3 = edit(group, QStringLiteral("Edit3"), QRect(306, 62, 160, 22));
    fixedLabel(group, QStringLiteral("Label18"), QStringLiteral("是否是补考"), QRect(14, 106, 80, 20));
    RadioGroup2 = new RadioGroup(group, QStringLiteral("RadioGroup2"), {QStringLiteral("是"), QStringLiteral("否")}, 2,
                                 QRect(94, 98, 124, 32));
    fixedLabel(group, QStringLiteral("Label15"), QStringLiteral("成绩："), QRect(262, 106, 44, 20));
    Edit4 = edit(group, QStringLiteral("Edit4"), QRect(306, 104, 160, 22));
    Edit4->installEventFilter(this);
    Button1 = new QPushButton(QStringLiteral("录入"), group);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(214, 140, 90, 30);
    Button1->setFont(pixelFont(QStringLiteral("宋体"), 15));
    Button1->setEnabled(false);
}

void RosterWindow::connectHandlers()
{
    connect(ComboBox1, &QComboBox::activated, this, [this] { guarded(this, [this] { ComboBox1Select(); }); });
    connect(ComboBox2, &QComboBox::activated, this, [this] { guarded(this, [this] { ComboBox2Select(); }); });
    connect(ComboBox3, &QComboBox::activated, this, [this] { guarded(this, [this] { ComboBox3Select(); }); });
    connect(confirm, &ImageButton::clicked, this, [this] { guarded(this, [this] { Label20Click(); }); });
    connect(DBGrid1, &QTableView::clicked, this,
            [this](const QModelIndex &index) { guarded(this, [this, index] { DBGrid1CellClick(index); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { guarded(this, [this] { Button1Click(); }); });
}

void RosterWindow::FormCreate()
{
    fillStatusBar();
    runCreationSteps([this] {
        myid = currentUser().id;
        myname = currentUser().name;
        Label19->setText(myname);
        ComboBox1Select();
        // So that 确定 at once lists every student of the teacher in that term.
        ComboBox2->setCurrentIndex(0);
        ComboBox3->setCurrentIndex(0);
    });
    applyMenuSteps();
}

void RosterWindow::ComboBox1Select()
{
    const QString text = ComboBox1->currentText();
    if (text.size() != 12)
        return;  // the empty entry: everything keeps the previous term
    const Term term = splitTerm(text);
    myyear = term.year;
    mysemester = term.semester;

    ADOQuery2->setSql(kTeacherCourses);
    ADOQuery2->bind(QStringLiteral("a"), myid);
    ADOQuery2->bind(QStringLiteral("b"), myyear);
    ADOQuery2->bind(QStringLiteral("c"), mysemester);
    ADOQuery2->open();
    QStringList courses;
    for (ADOQuery2->first(); !ADOQuery2->eof(); ADOQuery2->next())
        courses << ADOQuery2->field(QStringLiteral("Cname"));
    ComboBox2->clear();
    ComboBox2->addItem(kAllCourses);
    ComboBox2->addItems(courses);
    clearChoice(ComboBox2);

    // Course by course: a class taking two of the teacher's courses is listed for each.
    startClassList();
    for (const QString &course : courses) {
        openClassesOf(course);
        appendClassEntries();
    }
    clearChoice(ComboBox3);
}

void RosterWindow::ComboBox2Select()
{
    mycourse = ComboBox2->currentText().trimmed();
    if (mycourse != kAllCourses)
        openClassesOf(mycourse);
    else
        openClassesOfAllCourses();
    startClassList();
    appendClassEntries();
    clearChoice(ComboBox3);
}

void RosterWindow::ComboBox3Select()
{
    if (ComboBox3->currentText() == kAllClasses)
        return;
    // Each entry carries its own class, whichever list it came from.
    const QStringList entry = ComboBox3->currentData().toStringList();
    myspeciality = entry.value(0);
    Stuyear = entry.value(1);
    myclass = entry.value(2);
}

void RosterWindow::openClassesOf(const QString &course)
{
    ADOQuery2->setSql(kClassesHead + QStringLiteral("AND Cname=:d") + kClassesJoin);
    ADOQuery2->bind(QStringLiteral("a"), myid);
    ADOQuery2->bind(QStringLiteral("b"), myyear);
    ADOQuery2->bind(QStringLiteral("c"), mysemester);
    ADOQuery2->bind(QStringLiteral("d"), course);
    ADOQuery2->open();
}

void RosterWindow::openClassesOfAllCourses()
{
    ADOQuery2->setSql(kClassesHead + kClassesJoin);
    ADOQuery2->bind(QStringLiteral("a"), myid);
    ADOQuery2->bind(QStringLiteral("b"), myyear);
    ADOQuery2->bind(QStringLiteral("c"), mysemester);
    ADOQuery2->open();
}

void RosterWindow::startClassList()
{
    ComboBox3->clear();
    ComboBox3->addItem(kAllClasses);
}

void RosterWindow::appendClassEntries()
{
    for (ADOQuery2->first(); !ADOQuery2->eof(); ADOQuery2->next()) {
        const ClassEntry entry{ADOQuery2->field(QStringLiteral("Sspeciality")), ADOQuery2->field(QStringLiteral("Syear")),
                               ADOQuery2->field(QStringLiteral("Sclass"))};
        ComboBox3->addItem(entry.name(), QStringList{entry.speciality, entry.year, entry.klass});
    }
}

void RosterWindow::Label20Click()
{
    if (ComboBox2->currentText().isEmpty() || ComboBox3->currentText().isEmpty()) {
        inform(this, QStringLiteral("请选择查询条件后继续！"));
        return;
    }
    const bool oneCourse = ComboBox2->currentText() != kAllCourses;
    const bool oneClass = ComboBox3->currentText() != kAllClasses;
    ADOQuery1->close();
    ADOQuery1->clear();
    ADOQuery1->addLine(kRoster);
    if (oneCourse)
        ADOQuery1->addLine(QStringLiteral(" AND Cname=:d"));
    if (oneClass)
        ADOQuery1->addLine(QStringLiteral(" AND Sspeciality=:e AND Syear=:f AND Sclass=:g"));
    ADOQuery1->bind(QStringLiteral("a"), myid);
    ADOQuery1->bind(QStringLiteral("b"), myyear);
    ADOQuery1->bindInt(QStringLiteral("c"), mysemester);
    if (oneCourse)
        ADOQuery1->bind(QStringLiteral("d"), mycourse);
    if (oneClass) {
        ADOQuery1->bind(QStringLiteral("e"), myspeciality);
        ADOQuery1->bind(QStringLiteral("f"), Stuyear);
        ADOQuery1->bind(QStringLiteral("g"), myclass);
    }
    ADOQuery1->open();
    listedTerm = Term{myyear, mysemester};
    showStatistics(oneClass);
    if (ADOQuery1->rowCount() > 0)
        DBGrid1->selectRow(0);
    Button1->setEnabled(false);
}

void RosterWindow::showStatistics(bool oneClass)
{
    Label17->setText(oneClass ? myclass + QStringLiteral("班") : QStringLiteral("全部"));
    Label9->setText(QString::number(ADOQuery1->rowCount()) + QStringLiteral("人"));
    ListBox1->clear();
    for (int i = 1; i < ComboBox3->count(); ++i)
        ListBox1->addItem(ComboBox3->itemText(i));
    Label10->setText(ComboBox2->currentText() == kAllCourses ? QStringLiteral("全部课程") : ComboBox2->currentText());
}

void RosterWindow::DBGrid1CellClick(const QModelIndex &index)
{
    if (!index.isValid() || index.row() >= ADOQuery1->rowCount())
        return;  // no student row under the click: nothing to load
    ADOQuery1->setPosition(index.row());
    const QString spassed = ADOQuery1->field(QStringLiteral("Spassed"));
    const int flag = toInt(spassed);
    loaded = LoadedRow{ADOQuery1->field(QStringLiteral("学号")), ADOQuery1->field(QStringLiteral("Cno")), spassed,
                       listedTerm};

    Edit1->setText(loaded.sno);
    Edit2->setText(ADOQuery1->field(QStringLiteral("姓名")));
    RadioGroup1->setItemIndex(ADOQuery1->field(QStringLiteral("Ssex")) == QStringLiteral("男") ? 0 : 1);
    RadioGroup2->setItemIndex(flag);
    Edit3->setText(ADOQuery1->field(QStringLiteral("课程名称")));
    const QString score = ADOQuery1->field(QStringLiteral("成绩"));  // "" while not graded
    Edit4->setText(score);
    Button1->setText(score.isEmpty() ? QStringLiteral("录入") : QStringLiteral("修改"));
    Edit4->setEnabled(true);
    Button1->setEnabled(true);
}

bool RosterWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != Edit4)
        return ChromeWindow::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress)
        return Edit4KeyPress(static_cast<QKeyEvent *>(event));
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Another window taking the focus is not leaving the field; and a press
        // on 录入/修改 runs the same range check there.
        const bool windowChange = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
        const bool toButton = reason == Qt::MouseFocusReason && QApplication::focusWidget() == Button1;
        if (!windowChange && !toButton)
            guarded(this, [this] { Edit4Exit(); });
    }
    return false;
}

bool RosterWindow::Edit4KeyPress(QKeyEvent *event)
{
    const QString text = event->text();
    const int key = event->key();
    if (text.isEmpty() || key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Delete)
        return false;  // moving about, not typing
    if (isScoreKey(text.at(0)))
        return false;
    warnSystemModal(this, QStringLiteral("成绩必须为数字！"), QStringLiteral("提醒"));
    return true;
}

void RosterWindow::Edit4Exit()
{
    if (Edit4->text().isEmpty())
        return;
    scoreInRange(toDouble(Edit4->text()));
}

// Warns and puts the focus back into the score field when out of 0..100.
bool RosterWindow::scoreInRange(double score)
{
    QString warning;
    if (score > 100)
        warning = QStringLiteral("成绩大于100分，请核实！");
    else if (score < 0)
        warning = QStringLiteral("成绩小于0分，请核实！");
    if (warning.isEmpty())
        return true;
    warnSystemModal(this, warning, QStringLiteral("提示"));
    Edit4->setFocus();
    return false;
}

void RosterWindow::Button1Click()
{
    // Only a teacher grades, whatever the permission string opened: the rows
    // are found by account number, and a student's or administrator's number
    // may equal a teacher's.
    if (!currentUser().isTeacher())
        return;
    if (Edit4->text().isEmpty()) {
        inform(this, QStringLiteral("请输入学生成绩！"));
        return;
    }
    if (!scoreInRange(toDouble(Edit4->text())))
        return;
    const QString flag = QString::number(RadioGroup2->itemIndex());
    ADOQuery2->setSql(kGradeUpdate);
    ADOQuery2->bindDouble(QStringLiteral("a"), Edit4->text());
    ADOQuery2->bind(QStringLiteral("b"), flag);
    ADOQuery2->bind(QStringLiteral("c"), loaded.sno);
    ADOQuery2->bind(QStringLiteral("d"), loaded.cno);
    ADOQuery2->bind(QStringLiteral("e"), loaded.term.year);
    ADOQuery2->bindInt(QStringLiteral("f"), loaded.term.semester);
    ADOQuery2->bind(QStringLiteral("g"), loaded.spassed);
    ADOQuery2->bind(QStringLiteral("h"), myid);
    if (ADOQuery2->execute() > 0) {
        loaded.spassed = flag;  // the row now carries the flag just written
        inform(this, QStringLiteral("学生成绩录入成功！"));
    } else {
        // Changed or removed since it was listed: nothing was written.
        warn(this, QStringLiteral("学生成绩录入失败，该记录已被修改，请重新查询！"));
    }
    reopenRoster();
}

// Runs the roster's statement again with the same parameters.
void RosterWindow::reopenRoster()
{
    ADOQuery1->close();
    ADOQuery1->open();
    if (ADOQuery1->rowCount() > 0)
        DBGrid1->selectRow(0);
}

}  // namespace varnelo
