/*
 * Lets a student choose a term or an academic year, then a course, and lists the matching grades
 * in a grid. Choosing a period fills the course list through one query object; the two query
 * buttons build a second statement, whose result the grid shows. The term radio button decides
 * throughout which period box is read, which SQL fragments are joined and which values are bound,
 * so these places must agree. The student's record is copied at creation and its number is bound
 * in each of these statements.
 */
#include "grades/scorequerywindow.h"

#include "data/query.h"
#include "data/standbyreads.h"
#include "data/term.h"
#include "grades/classname.h"
#include "grades/statements.h"
#include "grades/stripedgrid.h"
#include "reports/printpreview.h"
#include "reports/transcript.h"
#include "shell/currentuser.h"
#include "shell/gridexport.h"
#include "shell/guard.h"
#include "shell/messagebox.h"
#include "widgets/formcontrols.h"
#include "widgets/imagebutton.h"
#include "widgets/resultgrid.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTextDocument>
#include <QRadioButton>
#include <QTableView>
#include <QCoreApplication>

namespace varnelo {

namespace {

// The first item of the course box.
QString allCoursesItem()
{
    // listCourses adds this text and queryNormalGrades compares against it, so both must take it
    // from here.
    return QCoreApplication::translate("ScoreQueryWindow", "全部课程");
}
// Zero-based position in the column list of buildGradeColumn: 实际学年 is 0, 学期 is 1, 课程名称 is 2.
// Change it when columns are moved.
const int kCourseColumn = 2;  // 课程名称 in the grades grid

QGroupBox *groupBox(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *g = new QGroupBox(parent);
    g->setObjectName(name);
    g->setGeometry(geometry);
    return g;
}

// A banner picture with a maroon caption lying on it; returns the caption.
QLabel *banner(QWidget *parent, const QString &pictureName, const QString &captionName, const QString &caption,
            const QRect &geometry, int captionPx)
{
    // The picture is created before the caption because later siblings are stacked on top; in the
    // other order it would cover the text.
    auto *picture = fixedLabel(parent, pictureName, QString(), geometry);
    picture->setPixmap(QPixmap(QStringLiteral(":/images/tab_banner.png")));
    picture->setScaledContents(true);
    // Only the left edge moves: a banner at x 4 and 192 wide gets a caption at x 14 and 182 wide.
    auto *text = fixedLabel(parent, captionName, caption, geometry.adjusted(10, 0, 0, 0));
    text->setFont(pixelFont(QStringLiteral("宋体"), captionPx, true));
    text->setStyleSheet(QStringLiteral("color: maroon; background: transparent;"));
    return text;
}

// Starts empty; finishCreation fills in the text once the student's record has been copied.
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
    // A caption of up to 124 px keeps its font and place.
    const int pictureWidth = 124;
    if (caption->width() <= pictureWidth)
        return;
    QFont f = caption->font();
    // Takes one pixel off the space after each character, so a caption of ten characters becomes
    // about 10 px narrower.
    f.setLetterSpacing(QFont::AbsoluteSpacing, -1);
    caption->setFont(f);
    caption->adjustSize();
    // Centres the narrowed caption over the picture, which begins at x 2: at 120 px wide it goes
    // to 2 + (124 - 120) / 2 = 4. If it is still wider than 124 the offset turns negative, and the
    // excess is shared between both sides.
    caption->move(2 + (pictureWidth - caption->width()) / 2, caption->y());
}

}  // namespace

// The order matters: the grid is built on m_gradesQuery, so the queries come before the columns,
// and connectHandlers needs the finished widgets.
ScoreQueryWindow::ScoreQueryWindow(QWidget *parent) : ChromeWindow(WindowKind::ScoreQuery, parent)
{
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(tr("学生管理>>成绩查询系统"));
    setFont(pixelFont(QStringLiteral("Tahoma"), 11));
    setClientSize(710, 479);
    setCentralWidget(new QWidget(this));
    m_gradesQuery = new Query(this, QStringLiteral("ADOQuery1"));
    m_coursesQuery = new Query(this, QStringLiteral("ADOQuery2"));
    buildStudentColumn();
    buildGradeColumn();
    connectHandlers();
    finishCreation();
}

// The groups are placed at fixed positions inside this box, from top to bottom, so a change in one
// group's height means moving those below it.
void ScoreQueryWindow::buildStudentColumn()
{
    QWidget *column = groupBox(centralWidget(), QStringLiteral("GroupBox5"), QRect(4, 2, 200, 452));
    buildStudentGroup(column);
    buildPeriodGroup(column);
    buildCourseGroup(column);
    buildQueryButtons(column);
    auto *note = fixedLabel(column, QStringLiteral("Label12"), tr("注：如有疑问，请至教务处查询"),
                            QRect(10, 392, 180, 40));
    note->setFont(pixelFont(QStringLiteral("Tahoma"), 12));
    note->setStyleSheet(QStringLiteral("color: black;"));
    note->setWordWrap(true);
}

QWidget *ScoreQueryWindow::buildStudentGroup(QWidget *column)
{
    banner(column, QStringLiteral("Image1"), QStringLiteral("Label1"), tr("学生基本信息"),
           QRect(4, 10, 192, 24), 13);
    QWidget *g = groupBox(column, QStringLiteral("GroupBox2"), QRect(4, 36, 192, 86));
    fixedLabel(g, QStringLiteral("Label4"), tr("学号："), QRect(8, 10, 44, 20));
    fixedLabel(g, QStringLiteral("Label5"), tr("姓名："), QRect(8, 36, 44, 20));
    fixedLabel(g, QStringLiteral("Label6"), tr("班级："), QRect(8, 62, 44, 20));
    m_numberLabel = maroonValue(g, QStringLiteral("Label7"), QRect(52, 8, 135, 22));
    m_nameLabel = maroonValue(g, QStringLiteral("Label8"), QRect(52, 34, 135, 22));
    m_classLabel = maroonValue(g, QStringLiteral("Label9"), QRect(52, 60, 135, 22));  // fixed width; the text is fitted to it
    return g;
}

QWidget *ScoreQueryWindow::buildPeriodGroup(QWidget *column)
{
    banner(column, QStringLiteral("Image2"), QStringLiteral("Label2"), tr("选择学期学年"),
           QRect(4, 128, 192, 24), 13);
    QWidget *g = groupBox(column, QStringLiteral("GroupBox3"), QRect(4, 154, 192, 72));
    const QFont listFont = pixelFont(QStringLiteral("宋体"), 13);
    m_termRadio = new QRadioButton(tr("学期"), g);
    m_termRadio->setObjectName(QStringLiteral("RadioButton1"));
    m_termRadio->setGeometry(8, 10, 56, 22);
    // Term mode is the starting state and must match the boxes: the year list is disabled below,
    // while the term list stays enabled.
    m_termRadio->setChecked(true);
    m_yearRadio = new QRadioButton(tr("学年"), g);
    m_yearRadio->setObjectName(QStringLiteral("RadioButton2"));
    m_yearRadio->setGeometry(8, 40, 56, 22);

    // Takes at most the first four standard terms. The empty entry added after them is the one
    // onTermChosen answers with a request to choose a term.
    QStringList terms = standardTerms().mid(0, 4);
    terms << QString();  // the fifth, empty entry
    m_termBox = choiceList(g, QStringLiteral("ComboBox1"), terms, QRect(66, 10, 118, 22));
    m_termBox->setFont(listFont);
    m_yearBox = choiceList(g, QStringLiteral("ComboBox2"),
                           {QStringLiteral("2008/2009"), QStringLiteral("2009/2010"), QStringLiteral("2010/2011")},
                           QRect(66, 40, 118, 22));
    m_yearBox->setFont(listFont);
    m_yearBox->setEnabled(false);
    // Each list is named by the radio button beside it.
    m_termBox->setAccessibleName(m_termRadio->text());
    m_yearBox->setAccessibleName(m_yearRadio->text());
    return g;
}

QWidget *ScoreQueryWindow::buildCourseGroup(QWidget *column)
{
    banner(column, QStringLiteral("Image3"), QStringLiteral("Label3"), tr("选择课程信息"),
           QRect(4, 232, 192, 24), 13);
    QWidget *g = groupBox(column, QStringLiteral("GroupBox4"), QRect(4, 258, 192, 44));
    QLabel *caption = fixedLabel(g, QStringLiteral("Label10"), tr("课程："), QRect(8, 12, 44, 20));
    // Has no entries until a term or year is chosen; until then choiceComplete is false and the
    // query buttons do nothing.
    m_courseBox = choiceList(g, QStringLiteral("ComboBox3"), {}, QRect(56, 11, 128, 22));
    caption->setBuddy(m_courseBox);  // names the list for assistive technology
    return g;
}

void ScoreQueryWindow::buildQueryButtons(QWidget *column)
{
    // Both buttons share this one set of looks.
    const ImageButtonLooks looks = createLooks(this, QStringLiteral("Image8"), QStringLiteral("Image5"),
                                               QStringLiteral("Image6"));
    // Only the captions run the queries; the pictures just show the look.
    m_normalQueryButton = new ImageButton(column, QPoint(36, 308), QStringLiteral("Image7"), QStringLiteral("Label20"),
                                          tr("普通考试查询"), looks, ImageButton::ClickArea::CaptionOnly);
    m_normalQueryButton->setObjectName(QStringLiteral("groupBoxBtn"));
    m_makeUpQueryButton = new ImageButton(column, QPoint(36, 350), QStringLiteral("Image4"), QStringLiteral("Label11"),
                                          tr("补考/重修成绩查询"), looks, ImageButton::ClickArea::CaptionOnly);
    m_makeUpQueryButton->setObjectName(QStringLiteral("GroupBox6"));
    // Has to follow the button's construction, which creates the caption being measured.
    fitCaption(m_makeUpQueryButton->caption());
}

void ScoreQueryWindow::buildGradeColumn()
{
    QWidget *column = groupBox(centralWidget(), QStringLiteral("GroupBox1"), QRect(208, 2, 498, 452));
    const QLabel *title = banner(column, QStringLiteral("Image9"), QStringLiteral("Label13"), tr("学生成绩一览表"),
                                 QRect(4, 10, 490, 26), 16);
    // 备注 marks a make-up or retake record; the course names take the width
    // the other columns leave, with or without a scroll bar.
    m_gradesGrid = resultGrid(column, QStringLiteral("DBGrid1"), m_gradesQuery, QStringLiteral("DataSource1"),
                              {{QT_TRANSLATE_NOOP("GridColumn", "实际学年"), 70, true},
                               {QT_TRANSLATE_NOOP("GridColumn", "学期"), 35, true},
                               {QT_TRANSLATE_NOOP("GridColumn", "课程名称"), 125},
                               {QT_TRANSLATE_NOOP("GridColumn", "课程性质"), 52},
                               {QT_TRANSLATE_NOOP("GridColumn", "学时"), 40, true},
                               {QT_TRANSLATE_NOOP("GridColumn", "学分"), 36, true},
                               {QT_TRANSLATE_NOOP("GridColumn", "成绩"), 44, true},
                               {QT_TRANSLATE_NOOP("GridColumn", "备注"), 36, true}},
                              QRect(4, 40, 490, 406));
    m_gradesGrid->setAccessibleName(title->text());
    m_gradesGrid->horizontalHeader()->setFont(pixelFont(QStringLiteral("Tahoma"), 11));
    // Must come after the columns are set up, since it addresses a section by its index.
    m_gradesGrid->horizontalHeader()->setSectionResizeMode(kCourseColumn, QHeaderView::Stretch);
    new grades::StripedCellDelegate(m_gradesGrid);
    // The print command joins the menu that already holds the grid's export commands.
    QMenu *menu = addExportCommands(m_gradesGrid);
    QAction *print = menu->addAction(tr("打印成绩单…"));
    print->setObjectName(QStringLiteral("PrintTranscript"));
    connectGuarded(print, &QAction::triggered, this, &ScoreQueryWindow::printTranscript);
}

void ScoreQueryWindow::connectHandlers()
{
    // clicked is emitted for the user's action and not for setChecked, so setting a radio button
    // in code does not run these handlers.
    connect(m_termRadio, &QRadioButton::clicked, this, &ScoreQueryWindow::switchToTerms);
    connect(m_yearRadio, &QRadioButton::clicked, this, &ScoreQueryWindow::switchToYears);
    // activated is emitted when the user picks an entry, even the current one again, which reloads
    // the courses. Changes made in code do not emit it, so refilling a list cannot start a
    // handler.
    connectGuarded(m_termBox, &QComboBox::activated, this, &ScoreQueryWindow::onTermChosen);
    connectGuarded(m_yearBox, &QComboBox::activated, this, &ScoreQueryWindow::onYearChosen);
    connectGuarded(m_normalQueryButton, &ImageButton::clicked, this, &ScoreQueryWindow::queryNormalGrades);
    connectGuarded(m_makeUpQueryButton, &ImageButton::clicked, this, &ScoreQueryWindow::queryMakeUpGrades);
}

void ScoreQueryWindow::finishCreation()
{
    runCreationSteps([this] {
        // Copied before the labels are filled, since they read m_student; the queries and the
        // transcript use its number later.
        m_student = currentUser().student();
        // Shown whole: at a smaller size, down to the window's 11 px, where needed.
        showFitted(m_numberLabel, m_student.number, 11);
        showFitted(m_nameLabel, m_student.name, 11);
        showFitted(m_classLabel, grades::studentClassName(m_student), 11);
    });
    fillStatusBar();
    applyMenuSteps();
}

// The course choice is dropped along with the mode, because it was made for the other kind of
// period.
void ScoreQueryWindow::switchToTerms()
{
    m_termBox->setEnabled(true);
    m_yearBox->setEnabled(false);
    clearChoice(m_courseBox);
}

void ScoreQueryWindow::switchToYears()
{
    m_termBox->setEnabled(false);
    m_yearBox->setEnabled(true);
    clearChoice(m_courseBox);
}

// The empty entry of the term list names no term: the course list keeps its
// entries, and the student is asked for a term.
void ScoreQueryWindow::onTermChosen()
{
    // Done before the term is checked, so the early return below also leaves no course of the
    // former term chosen.
    clearChoice(m_courseBox);
    const Term term = splitTerm(m_termBox->currentText());
    if (term.semester.isEmpty()) {
        inform(this, tr("请选择学期！"));
        return;
    }
    // The term statement is the year statement narrowed by a semester condition. That is why
    // bindTerm is used here, while onYearChosen binds the year alone.
    m_coursesQuery->setSql(grades::kStudentCoursesOfYear + grades::kInSemester);
    grades::bindStudent(*m_coursesQuery, m_student.number);
    grades::bindTerm(*m_coursesQuery, term);
    listCourses();
}

void ScoreQueryWindow::onYearChosen()
{
    clearChoice(m_courseBox);
    m_coursesQuery->setSql(grades::kStudentCoursesOfYear);
    // The values are bound after setSql and before listCourses opens the query.
    grades::bindStudent(*m_coursesQuery, m_student.number);
    grades::bindYear(*m_coursesQuery, m_yearBox->currentText());
    listCourses();
}

// Runs the course statement as bound and offers its courses after 全部课程.
void ScoreQueryWindow::listCourses()
{
    m_coursesQuery->open();
    // Emptied only after the query has opened, so the old entries are replaced rather than added
    // to.
    m_courseBox->clear();
    m_courseBox->addItem(allCoursesItem());
    for (m_coursesQuery->first(); !m_coursesQuery->eof(); m_coursesQuery->next())
        m_courseBox->addItem(m_coursesQuery->field(QStringLiteral("Cname")));
    // Qt makes the first item added to an empty combo box the current one. Clearing the choice
    // last undoes this, so the student picks a course, or 全部课程, deliberately.
    clearChoice(m_courseBox);
}

// The two radio buttons share a parent and so exclude each other; when this is false, the year is
// chosen.
bool ScoreQueryWindow::termMode() const
{
    return m_termRadio->isChecked();
}

// Looks only at the period box of the current mode, so an entry left in the disabled box does not
// count. The empty term entry makes the choice incomplete.
bool ScoreQueryWindow::choiceComplete() const
{
    const QComboBox *period = termMode() ? m_termBox : m_yearBox;
    return !period->currentText().isEmpty() && !m_courseBox->currentText().isEmpty();
}

// In term mode the record kind is left empty, so make-up records are listed next to the normal
// ones. An incomplete choice returns without a message and leaves the grid as it was.
void ScoreQueryWindow::queryNormalGrades()
{
    if (!choiceComplete())
        return;
    // 全部课程 becomes an empty string, which openGrades takes as no course condition. The comparison
    // uses the untrimmed text, exactly as listCourses added it.
    const QString course = m_courseBox->currentText() != allCoursesItem() ? m_courseBox->currentText().trimmed() : QString();
    // The year view lists normal records only.
    openGrades(course, termMode() ? QString() : grades::kNormalRecord);
}

void ScoreQueryWindow::queryMakeUpGrades()
{
    if (!choiceComplete())
        return;
    // The chosen course does not narrow the make-up view: it covers the whole period.
    openGrades(QString(), grades::kMakeUpRecord);
    // Reached only after the query has been run; an incomplete choice leaves the menu untouched.
    narrowMenuForRole();
}

// The student's grades in the chosen term, or in the chosen year by semester;
// an empty course or record kind leaves that condition out.
void ScoreQueryWindow::openGrades(const QString &course, const QString &recordKind)
{
    // Fragments are appended in a fixed order, with the by-semester one after the conditions. A
    // year query for one course joins year, course, normal kind and by-semester; a term query for
    // all courses joins just year and semester.
    QString sql = grades::kStudentGradesOfYear;
    if (termMode())
        sql += grades::kInSemester;
    if (!course.isEmpty())
        sql += grades::kOfCourse;
    if (!recordKind.isEmpty())
        sql += grades::kOfRecordKind;
    if (!termMode())
        sql += grades::kBySemester;
    m_gradesQuery->setSql(sql);
    // Each binding below repeats the test that added its fragment, so the values match the
    // conditions present in the statement. A new condition needs both halves.
    grades::bindRecordKindMark(*m_gradesQuery);
    grades::bindStudent(*m_gradesQuery, m_student.number);
    bindChosenPeriod(*m_gradesQuery);
    if (!course.isEmpty())
        grades::bindCourse(*m_gradesQuery, course);
    if (!recordKind.isEmpty())
        grades::bindRecordKind(*m_gradesQuery, recordKind);
    m_gradesQuery->open();
}

// Branches on termMode just as openGrades does when it adds the semester condition; the two must
// not diverge.
void ScoreQueryWindow::bindChosenPeriod(Query &query) const
{
    if (termMode())
        grades::bindTerm(query, splitTerm(m_termBox->currentText()));
    else
        grades::bindYear(query, m_yearBox->currentText().trimmed());
}

// After a make-up query the menu keeps only what the role's own work needs;
// nothing here enables a command.
void ScoreQueryWindow::narrowMenuForRole()
{
    // The first matching role decides the list. A user with none of the three roles gets an empty
    // list, and no command is disabled.
    const CurrentUser &u = currentUser();
    QList<Command> commands;
    // The lists name the commands to switch off, not those to keep: a student loses the teacher
    // commands, the roster and the list of all students.
    if (u.isStudent())
        commands = {Command::TeacherAccount, Command::TeacherInformation, Command::Roster, Command::AllStudents};
    else if (u.isTeacher())
        commands = {Command::StudentAccount, Command::StudentInformation, Command::CourseSelection, Command::ScoreQuery,
                    Command::AllStudents};
    else if (u.isManager())
        commands = {Command::StudentAccount, Command::StudentInformation, Command::CourseSelection, Command::ScoreQuery,
                    Command::TeacherAccount, Command::TeacherInformation, Command::Roster};
    // Repeating this after another make-up query changes nothing, as the same commands are
    // disabled again.
    for (Command c : commands)
        command(c)->setEnabled(false);
}

void ScoreQueryWindow::printTranscript()
{
    // The transcript is asked for by student number alone; the period and course chosen in the
    // window are not passed on.
    std::unique_ptr<QTextDocument> transcript = transcriptDocument(m_student.number);
    // Ownership of the document moves to the preview, so transcript is empty after this call. The
    // lag of the standby reads is handed over with it.
    openPrintPreview(this, std::move(transcript), tr("成绩单 ") + m_student.number, standbyReads().lagSeconds());
}

}  // namespace varnelo
