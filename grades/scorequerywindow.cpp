#include "grades/scorequerywindow.h"

#include "data/query.h"
#include "data/term.h"
#include "grades/classname.h"
#include "widgets/formcontrols.h"
#include "widgets/resultgrid.h"
#include "grades/stripedgrid.h"
#include "shell/currentuser.h"
#include "shell/guard.h"
#include "widgets/imagebutton.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>

namespace varnelo {

using namespace grades;

namespace {

const QString kAllCourses = QStringLiteral("全部课程");

// The grades of one student in one academic year; the handlers add the rest.
const QString kGradesOfYear = QStringLiteral(
    "SELECT Cyear 实际学年, Csemester 学期, Cname 课程名称, Ctype 课程性质, Ccredit*16 学时, Ccredit 学分, "
    "Sscore 成绩 FROM VOQ_Reports , VOQ_Courses WHERE VOQ_Reports.Cno=VOQ_Courses.Cno AND Sno=:a AND Cyear=:b");

const QString kCoursesOfYear = QStringLiteral(
    "SELECT Cname FROM VOQ_Reports , VOQ_Courses WHERE VOQ_Reports.Cno=VOQ_Courses.Cno AND Sno=:a AND Cyear=:b");

QGroupBox *groupBox(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *g = new QGroupBox(parent);
    g->setObjectName(name);
    g->setGeometry(geometry);
    return g;
}

// A banner picture with a maroon caption lying on it.
void banner(QWidget *parent, const QString &pictureName, const QString &captionName, const QString &caption,
            const QRect &geometry, int captionPx)
{
    auto *picture = fixedLabel(parent, pictureName, QString(), geometry);
    picture->setPixmap(QPixmap(QStringLiteral(":/images/tab_banner.png")));
    picture->setScaledContents(true);
    auto *text = fixedLabel(parent, captionName, caption, geometry.adjusted(10, 0, 0, 0));
    text->setFont(pixelFont(QStringLiteral("宋体"), captionPx, true));
    text->setStyleSheet(QStringLiteral("color: maroon; background: transparent;"));
}

QLabel *maroonValue(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *l = fixedLabel(parent, name, QString(), geometry);
    l->setFont(pixelFont(QStringLiteral("Tahoma"), 16));
    l->setStyleSheet(QStringLiteral("color: maroon;"));
    return l;
}

// Draws a caption a little tighter when at its font it is wider than its picture.
void fitCaption(QLabel *caption)
{
    const int pictureWidth = 124;
    if (caption->width() <= pictureWidth)
        return;
    QFont f = caption->font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, -1);
    caption->setFont(f);
    caption->adjustSize();
    caption->move(2 + (pictureWidth - caption->width()) / 2, caption->y());
}

}  // namespace

ScoreQueryWindow::ScoreQueryWindow(QWidget *parent) : ChromeWindow(WindowKind::ScoreQuery, parent)
{
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("学生管理>>成绩查询系统"));
    setFont(pixelFont(QStringLiteral("Tahoma"), 11));
    setClientSize(710, 479);
    setCentralWidget(new QWidget(this));
    ADOQuery1 = new Query(this, QStringLiteral("ADOQuery1"));
    ADOQuery2 = new Query(this, QStringLiteral("ADOQuery2"));
    buildStudentColumn();
    buildGradeColumn();
    connectHandlers();
    FormCreate();
}

void ScoreQueryWindow::buildStudentColumn()
{
    QWidget *column = groupBox(centralWidget(), QStringLiteral("GroupBox5"), QRect(4, 2, 200, 452));
    buildStudentGroup(column);
    buildPeriodGroup(column);
    buildCourseGroup(column);
    buildQueryButtons(column);
    auto *note = fixedLabel(column, QStringLiteral("Label12"), QStringLiteral("注：如有疑问，请至教务处查询"),
                            QRect(10, 392, 180, 40));
    note->setFont(pixelFont(QStringLiteral("Tahoma"), 12));
    note->setStyleSheet(QStringLiteral("color: black;"));
    note->setWordWrap(true);
}

QWidget *ScoreQueryWindow::buildStudentGroup(QWidget *column)
{
    banner(column, QStringLiteral("Image1"), QStringLiteral("Label1"), QStringLiteral("学生基本信息"),
           QRect(4, 10, 192, 24), 13);
    QWidget *g = groupBox(column, QStringLiteral("GroupBox2"), QRect(4, 36, 192, 86));
    fixedLabel(g, QStringLiteral("Label4"), QStringLiteral("学号："), QRect(8, 10, 44, 20));
    fixedLabel(g, QStringLiteral("Label5"), QStringLiteral("姓名："), QRect(8, 36, 44, 20));
    fixedLabel(g, QStringLiteral("Label6"), QStringLiteral("班级："), QRect(8, 62, 44, 20));
    Label7 = maroonValue(g, QStringLiteral("Label7"), QRect(52, 8, 135, 22));
    Label8 = maroonValue(g, QStringLiteral("Label8"), QRect(52, 34, 135, 22));
    Label9 = maroonValue(g, QStringLiteral("Label9"), QRect(52, 60, 135, 22));  // fixed width
    return g;
}

QWidget *ScoreQueryWindow::buildPeriodGroup(QWidget *column)
{
    banner(column, QStringLiteral("Image2"), QStringLiteral("Label2"), QStringLiteral("选择学期学年"),
           QRect(4, 128, 192, 24), 13);
    QWidget *g = groupBox(column, QStringLiteral("GroupBox3"), QRect(4, 154, 192, 72));
    const QFont listFont = pixelFont(QStringLiteral("宋体"), 13);
    RadioButton1 = new QRadioButton(QStringLiteral("学期"), g);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setGeometry(8, 10, 56, 22);
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("学年"), g);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->setGeometry(8, 40, 56, 22);

    QStringList terms = standardTerms().mid(0, 4);
    terms << QString();  // the fifth, empty entry
    ComboBox1 = choiceList(g, QStringLiteral("ComboBox1"), terms, QRect(66, 10, 118, 22));
    ComboBox1->setFont(listFont);
    ComboBox2 = choiceList(g, QStringLiteral("ComboBox2"),
                           {QStringLiteral("2008/2009"), QStringLiteral("2009/2010"), QStringLiteral("2010/2011")},
                           QRect(66, 40, 118, 22));
    ComboBox2->setFont(listFont);
    ComboBox2->setEnabled(false);
    return g;
}

QWidget *ScoreQueryWindow::buildCourseGroup(QWidget *column)
{
    banner(column, QStringLiteral("Image3"), QStringLiteral("Label3"), QStringLiteral("选择课程信息"),
           QRect(4, 232, 192, 24), 13);
    QWidget *g = groupBox(column, QStringLiteral("GroupBox4"), QRect(4, 258, 192, 44));
    fixedLabel(g, QStringLiteral("Label10"), QStringLiteral("课程："), QRect(8, 12, 44, 20));
    ComboBox3 = choiceList(g, QStringLiteral("ComboBox3"), {}, QRect(56, 11, 128, 22));
    return g;
}

void ScoreQueryWindow::buildQueryButtons(QWidget *column)
{
    const ImageButtonLooks looks = createLooks(this, QStringLiteral("Image8"), QStringLiteral("Image5"),
                                               QStringLiteral("Image6"));
    normalQuery = new ImageButton(column, QPoint(36, 308), QStringLiteral("Image7"), QStringLiteral("Label20"),
                                  QStringLiteral("普通考试查询"), looks);
    normalQuery->box()->setObjectName(QStringLiteral("groupBoxBtn"));
    makeUpQuery = new ImageButton(column, QPoint(36, 350), QStringLiteral("Image4"), QStringLiteral("Label11"),
                                  QStringLiteral("补考/重修成绩查询"), looks);
    makeUpQuery->box()->setObjectName(QStringLiteral("GroupBox6"));
    fitCaption(makeUpQuery->caption());
}

void ScoreQueryWindow::buildGradeColumn()
{
    QWidget *column = groupBox(centralWidget(), QStringLiteral("GroupBox1"), QRect(208, 2, 498, 452));
    banner(column, QStringLiteral("Image9"), QStringLiteral("Label13"), QStringLiteral("学生成绩一览表"),
           QRect(4, 10, 490, 26), 16);
    DBGrid1 = resultGrid(column, QStringLiteral("DBGrid1"), ADOQuery1, QStringLiteral("DataSource1"),
                         {{QStringLiteral("实际学年"), 70, true},
                          {QStringLiteral("学期"), 35, true},
                          {QStringLiteral("课程名称"), 125},
                          {QStringLiteral("课程性质"), 70},
                          {QStringLiteral("学时"), 45, true},
                          {QStringLiteral("学分"), 40, true},
                          {QStringLiteral("成绩"), 55, true}},
                         QRect(4, 40, 490, 406));
    DBGrid1->horizontalHeader()->setFont(pixelFont(QStringLiteral("Tahoma"), 11));
    new StripedCellDelegate(DBGrid1);
}

void ScoreQueryWindow::connectHandlers()
{
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { RadioButton1Click(); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { RadioButton2Click(); });
    connect(ComboBox1, &QComboBox::activated, this, [this] { guarded(this, [this] { ComboBox1Select(); }); });
    connect(ComboBox2, &QComboBox::activated, this, [this] { guarded(this, [this] { ComboBox2Select(); }); });
    // Only the captions run the queries; the pictures just show the look.
    connect(normalQuery, &ImageButton::captionClicked, this, [this] { guarded(this, [this] { Label20Click(); }); });
    connect(makeUpQuery, &ImageButton::captionClicked, this, [this] { guarded(this, [this] { Label11Click(); }); });
}

void ScoreQueryWindow::FormCreate()
{
    runCreationSteps([this] {
        const CurrentUser &u = currentUser();
        myid = u.id;
        myname = u.name;
        myspeciality = u.speciality;
        myyear = u.yearOfEntry;
        myclass = u.classNumber;
        Label7->setText(myid);
        Label8->setText(myname);
        Label9->setText(studentClassName(myspeciality, myyear, myclass));
    });
    fillStatusBar();
    applyMenuSteps();
}

void ScoreQueryWindow::RadioButton1Click()
{
    ComboBox1->setEnabled(true);
    ComboBox2->setEnabled(false);
    clearChoice(ComboBox3);
}

void ScoreQueryWindow::RadioButton2Click()
{
    ComboBox1->setEnabled(false);
    ComboBox2->setEnabled(true);
    clearChoice(ComboBox3);
}

void ScoreQueryWindow::ComboBox1Select()
{
    clearChoice(ComboBox3);
    const Term term = splitTerm(ComboBox1->currentText());
    ADOQuery2->setSql(kCoursesOfYear + QStringLiteral(" AND Csemester=:c"));
    ADOQuery2->bind(QStringLiteral("a"), myid);
    ADOQuery2->bind(QStringLiteral("b"), term.year);
    ADOQuery2->bindInt(QStringLiteral("c"), term.semester);
    ADOQuery2->open();
    fillCourseList();
}

void ScoreQueryWindow::ComboBox2Select()
{
    clearChoice(ComboBox3);
    ADOQuery2->setSql(kCoursesOfYear);
    ADOQuery2->bind(QStringLiteral("a"), myid);
    ADOQuery2->bind(QStringLiteral("b"), ComboBox2->currentText());
    ADOQuery2->open();
    fillCourseList();
}

void ScoreQueryWindow::fillCourseList()
{
    ComboBox3->clear();
    ComboBox3->addItem(kAllCourses);
    for (ADOQuery2->first(); !ADOQuery2->eof(); ADOQuery2->next())
        ComboBox3->addItem(ADOQuery2->field(QStringLiteral("Cname")));
    clearChoice(ComboBox3);
}

bool ScoreQueryWindow::termMode() const
{
    return RadioButton1->isChecked();
}

bool ScoreQueryWindow::choiceComplete() const
{
    const QComboBox *period = termMode() ? ComboBox1 : ComboBox2;
    return !period->currentText().isEmpty() && !ComboBox3->currentText().isEmpty();
}

void ScoreQueryWindow::Label20Click()
{
    if (!choiceComplete())
        return;
    const QString course = ComboBox3->currentText().trimmed();
    const bool oneCourse = ComboBox3->currentText() != kAllCourses;
    if (termMode()) {
        const Term term = splitTerm(ComboBox1->currentText());
        ADOQuery1->setSql(kGradesOfYear + QStringLiteral(" AND Csemester=:c")
                          + (oneCourse ? QStringLiteral(" AND Cname=:d") : QString()));
        ADOQuery1->bind(QStringLiteral("a"), myid);
        ADOQuery1->bind(QStringLiteral("b"), term.year);
        ADOQuery1->bindInt(QStringLiteral("c"), term.semester);
        if (oneCourse)
            ADOQuery1->bind(QStringLiteral("d"), course);
    } else {
        // The year view lists normal records only, by semester.
        ADOQuery1->setSql(kGradesOfYear + (oneCourse ? QStringLiteral(" AND Cname=:c") : QString())
                          + QStringLiteral(" AND Spassed=:e ORDER BY Csemester"));
        ADOQuery1->bind(QStringLiteral("a"), myid);
        ADOQuery1->bind(QStringLiteral("b"), ComboBox2->currentText());
        if (oneCourse)
            ADOQuery1->bind(QStringLiteral("c"), course);
        ADOQuery1->bind(QStringLiteral("e"), QStringLiteral("1"));
    }
    ADOQuery1->open();
}

void ScoreQueryWindow::Label11Click()
{
    if (!choiceComplete())
        return;
    // The chosen course does not narrow the make-up view: it covers the whole period.
    if (termMode()) {
        const Term term = splitTerm(ComboBox1->currentText());
        ADOQuery1->setSql(kGradesOfYear + QStringLiteral(" AND Csemester=:c AND Spassed=:d"));
        ADOQuery1->bind(QStringLiteral("a"), myid);
        ADOQuery1->bind(QStringLiteral("b"), term.year);
        ADOQuery1->bindInt(QStringLiteral("c"), term.semester);
        ADOQuery1->bind(QStringLiteral("d"), QStringLiteral("0"));
    } else {
        ADOQuery1->setSql(kGradesOfYear + QStringLiteral(" AND Spassed=:c ORDER BY Csemester"));
        ADOQuery1->bind(QStringLiteral("a"), myid);
        ADOQuery1->bind(QStringLiteral("b"), ComboBox2->currentText().trimmed());
        ADOQuery1->bind(QStringLiteral("c"), QStringLiteral("0"));
    }
    ADOQuery1->open();
    narrowMenuForRole();
}

// After a make-up query the menu keeps only what the role's own work needs;
// nothing here enables a command.
void ScoreQueryWindow::narrowMenuForRole()
{
    const CurrentUser &u = currentUser();
    QList<Command> commands;
    if (u.isStudent())
        commands = {Command::TeacherAccount, Command::TeacherInformation, Command::Roster, Command::AllStudents};
    else if (u.isTeacher())
        commands = {Command::StudentAccount, Command::StudentInformation, Command::CourseSelection, Command::ScoreQuery,
                    Command::AllStudents};
    else if (u.isManager())
        commands = {Command::StudentAccount, Command::StudentInformation, Command::CourseSelection, Command::ScoreQuery,
                    Command::TeacherAccount, Command::TeacherInformation, Command::Roster};
    for (Command c : commands)
        command(c)->setEnabled(false);
}

}  // namespace varnelo
