#include "grades/rosterwindow.h"

#include "data/connection.h"
#include "data/dberror.h"
#include "data/dialect.h"
#include "data/gridrows.h"
#include "data/pagedmodel.h"
#include "data/query.h"
#include "data/standbyreads.h"
#include "grades/classname.h"
#include "grades/gradewriter.h"
#include "grades/rostercommands.h"
#include "grades/rosterimport.h"
#include "grades/scorerule.h"
#include "grades/statements.h"
#include "reports/printpreview.h"
#include "shell/currentuser.h"
#include "shell/gridexport.h"
#include "shell/gridimport.h"
#include "shell/guard.h"
#include "shell/messagebox.h"
#include "widgets/formcontrols.h"
#include "widgets/imagebutton.h"
#include "widgets/numberkeys.h"
#include "widgets/resultgrid.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTextDocument>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <memory>
#include <optional>
#include <QCoreApplication>

namespace varnelo {

namespace {

// The first items of the course and class boxes.
QString allCoursesItem()
{
    return QCoreApplication::translate("RosterWindow", "—全部课程—");
}
QString allClassesItem()
{
    return QCoreApplication::translate("RosterWindow", "—全部班级—");
}
const int kCourseColumn = 0;  // 课程名称 in the roster

// A line edit at a fixed place that starts disabled.
QLineEdit *disabledField(QWidget *parent, const QString &name, const QRect &geometry)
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

RosterWindow::RosterWindow(QWidget *parent)
    : ChromeWindow(WindowKind::Roster, parent),
      m_scoreRule(grades::scoreRule())
{
    setObjectName(QStringLiteral("Form13"));
    setWindowTitle(tr("学生选课查询"));
    setFont(pixelFont(QStringLiteral("Tahoma"), 11));
    setClientSize(729, 517);
    setCentralWidget(new QWidget(this));
    m_listsQuery = new Query(this, QStringLiteral("ADOQuery2"));
    m_recordCheck = new Query(this);
    buildChoicePanel();
    buildRoster();
    buildEditGroup();
    addMenuCommands();
    connectHandlers();
    finishCreation();
}

void RosterWindow::buildChoicePanel()
{
    auto *panel = new QGroupBox(centralWidget());
    panel->setObjectName(QStringLiteral("GroupBox1"));
    panel->setGeometry(4, 2, 188, 490);
    panel->setFont(pixelFont(QStringLiteral("宋体"), 13));

    fixedLabel(panel, QStringLiteral("Label16"), tr("教师："), QRect(10, 14, 44, 20));
    m_teacherLabel = fixedLabel(panel, QStringLiteral("Label19"), QString(), QRect(54, 12, 128, 22));
    m_teacherLabel->setFont(pixelFont(QStringLiteral("宋体"), 13, true));
    m_teacherLabel->setStyleSheet(QStringLiteral("color: maroon;"));

    QStringList terms = standardTerms().mid(0, 4);
    terms << QString();  // the fifth, empty entry
    // Each caption names the list under it for assistive technology.
    QLabel *termCaption = fixedLabel(panel, QStringLiteral("Label1"), tr("查询学期："), QRect(10, 44, 90, 20));
    m_termBox = choiceList(panel, QStringLiteral("ComboBox1"), terms, QRect(10, 64, 168, 22));
    m_termBox->setCurrentIndex(0);
    termCaption->setBuddy(m_termBox);
    QLabel *courseCaption = fixedLabel(panel, QStringLiteral("Label2"), tr("查询课程："), QRect(10, 94, 90, 20));
    m_courseBox = choiceList(panel, QStringLiteral("ComboBox2"), {}, QRect(10, 114, 168, 22));
    courseCaption->setBuddy(m_courseBox);
    QLabel *classCaption = fixedLabel(panel, QStringLiteral("Label3"), tr("查询班级："), QRect(10, 144, 90, 20));
    m_classBox = choiceList(panel, QStringLiteral("ComboBox3"), {}, QRect(10, 164, 168, 22));
    classCaption->setBuddy(m_classBox);

    const ImageButtonLooks looks = createLooks(this, QStringLiteral("Image4"), QStringLiteral("Image5"),
                                               QStringLiteral("Image6"));
    m_listButton = new ImageButton(panel, QPoint(30, 196), QStringLiteral("Image7"), QStringLiteral("Label20"),
                                   tr("确定"), looks);
    m_listButton->setObjectName(QStringLiteral("groupBoxBtn"));
    buildStatistics(panel);
}

void RosterWindow::buildStatistics(QWidget *panel)
{
    QLabel *bar = fixedLabel(panel, QStringLiteral("Label4"), QString(), QRect(6, 242, 176, 4));
    bar->setStyleSheet(QStringLiteral("background-color: rgb(155, 255, 255);"));
    QLabel *heading = fixedLabel(panel, QStringLiteral("Label5"), tr("选课统计"), QRect(10, 252, 120, 22));
    heading->setFont(pixelFont(QStringLiteral("宋体"), 15));
    heading->setStyleSheet(QStringLiteral("color: maroon;"));
    // The listed course has two lines of its own under its caption, so that
    // a long course name is read whole.
    fixedLabel(panel, QStringLiteral("Label7"), tr("课程名称："), QRect(10, 278, 78, 20));
    m_listedCourseLabel = redLabel(panel, QStringLiteral("Label10"), tr("全部课程"), QRect(10, 298, 172, 40));
    m_listedCourseLabel->setWordWrap(true);
    m_listedCourseLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_listedClassLabel = redLabel(panel, QStringLiteral("Label17"), tr("全部"), QRect(10, 340, 62, 20));
    fixedLabel(panel, QStringLiteral("Label6"), tr("选课人数："), QRect(72, 340, 72, 20));
    m_countLabel = redLabel(panel, QStringLiteral("Label9"), tr("%1人").arg(0), QRect(144, 340, 40, 20));
    const QLabel *classesCaption =
        fixedLabel(panel, QStringLiteral("Label8"), tr("全部班级统计："), QRect(10, 364, 120, 20));
    m_classesList = new QListWidget(panel);
    m_classesList->setObjectName(QStringLiteral("ListBox1"));
    m_classesList->setAccessibleName(classesCaption->text());
    m_classesList->setGeometry(10, 384, 168, 96);
    // A course of many classes lists hundreds: laid out a batch at a time,
    // the first rows show without waiting for the rest.
    m_classesList->setLayoutMode(QListView::Batched);
}

void RosterWindow::buildRoster()
{
    // 成绩 and 备注 (补考 on a make-up or retake record) stay in view with or
    // without a scroll bar: the course names take the width the other columns
    // leave, and a text cut short shows whole in its tooltip.
    const QList<GridColumn> columns{{QT_TRANSLATE_NOOP("GridColumn", "课程名称"), 90}, {QT_TRANSLATE_NOOP("GridColumn", "姓名"), 50},
                                    {QT_TRANSLATE_NOOP("GridColumn", "学号"), 84, true},   {QT_TRANSLATE_NOOP("GridColumn", "学院"), 56},
                                    {QT_TRANSLATE_NOOP("GridColumn", "专业"), 64},         {QT_TRANSLATE_NOOP("GridColumn", "年级"), 40, true},
                                    {QT_TRANSLATE_NOOP("GridColumn", "班级"), 32, true},   {QT_TRANSLATE_NOOP("GridColumn", "成绩"), 38, true},
                                    {QT_TRANSLATE_NOOP("GridColumn", "备注"), 36, true}};
    m_rosterModel = pagedModel(columns, this, QStringLiteral("DataSource1"));
    m_rosterModel->setReaderName(QStringLiteral("ADOQuery1"));
    connect(m_rosterModel, &PagedModel::readFailed, this, [this](const QString &text) { showErrorReport(this, text); });
    m_rosterGrid = resultGrid(centralWidget(), QStringLiteral("DBGrid1"), m_rosterModel, columns, QRect(196, 8, 529, 300));
    m_rosterGrid->setAccessibleName(tr("学生名单"));
    m_rosterGrid->setFont(pixelFont(QStringLiteral("宋体"), 14));
    m_rosterGrid->horizontalHeader()->setFont(pixelFont(QStringLiteral("Tahoma"), 11));
    m_rosterGrid->horizontalHeader()->setSectionResizeMode(kCourseColumn, QHeaderView::Stretch);
}

// The grid's context menu: 成绩统计 and 成绩修改记录 (grades/rostercommands),
// the import of grades, then the export commands and 打印成绩单….
void RosterWindow::addMenuCommands()
{
    m_commands = new grades::RosterCommands(
        this, m_rosterGrid, [this] { return listedScope(); }, [this](int row) { return enrolmentAt(row); },
        [this](const QModelIndex &row) { return guarded(this, [&] { loadStudent(row); }); });
    m_commands->menu()->addSeparator();
    QAction *importing = m_commands->menu()->addAction(tr("从 Excel/CSV 导入成绩…"));
    importing->setObjectName(QStringLiteral("ImportGrades"));
    connectGuarded(importing, &QAction::triggered, this, &RosterWindow::importGrades);
    QMenu *menu = addExportCommands(m_rosterGrid, m_commands->menu());
    QAction *print = menu->addAction(tr("打印成绩单…"));
    print->setObjectName(QStringLiteral("PrintGradeSheet"));
    connectGuarded(print, &QAction::triggered, this, &RosterWindow::printGradeSheet);
}

void RosterWindow::buildEditGroup()
{
    auto *group = new QGroupBox(tr("信息浏览/成绩录入"), centralWidget());
    group->setObjectName(QStringLiteral("GroupBox2"));
    group->setGeometry(196, 314, 529, 178);
    group->setFont(pixelFont(QStringLiteral("宋体"), 13));

    QLabel *numberCaption = fixedLabel(group, QStringLiteral("Label11"), tr("学号："), QRect(14, 28, 44, 20));
    m_numberField = disabledField(group, QStringLiteral("Edit1"), QRect(58, 26, 160, 22));
    QLabel *nameCaption = fixedLabel(group, QStringLiteral("Label12"), tr("姓名："), QRect(262, 28, 52, 20));
    m_nameField = disabledField(group, QStringLiteral("Edit2"), QRect(314, 26, 160, 22));
    QLabel *sexCaption = fixedLabel(group, QStringLiteral("Label13"), tr("性别："), QRect(14, 64, 44, 20));
    m_sexGroup = new RadioGroup(group, QStringLiteral("RadioGroup1"), {tr("男"), tr("女")}, 2,
                                QRect(58, 56, 160, 32));
    m_sexGroup->setEnabled(false);
    QLabel *courseFieldCaption = fixedLabel(group, QStringLiteral("Label14"), tr("课程："), QRect(262, 64, 52, 20));
    m_courseField = disabledField(group, QStringLiteral("Edit3"), QRect(314, 62, 160, 22));
    QLabel *makeUpCaption = fixedLabel(group, QStringLiteral("Label18"), tr("是否是补考"), QRect(14, 106, 80, 20));
    m_makeUpGroup = new RadioGroup(group, QStringLiteral("RadioGroup2"), {tr("是"), tr("否")}, 2,
                                   QRect(94, 98, 124, 32));
    QLabel *scoreCaption = fixedLabel(group, QStringLiteral("Label15"), tr("成绩："), QRect(262, 106, 52, 20));
    m_scoreField = disabledField(group, QStringLiteral("Edit4"), QRect(314, 104, 160, 22));
    m_scoreField->installEventFilter(this);
    m_enterButton = new QPushButton(tr("录入"), group);
    m_enterButton->setObjectName(QStringLiteral("Button1"));
    m_enterButton->setGeometry(214, 140, 90, 30);
    m_enterButton->setFont(pixelFont(QStringLiteral("宋体"), 15));
    m_enterButton->setEnabled(false);

    // Each caption names its field for assistive technology.
    numberCaption->setBuddy(m_numberField);
    nameCaption->setBuddy(m_nameField);
    sexCaption->setBuddy(m_sexGroup);
    courseFieldCaption->setBuddy(m_courseField);
    makeUpCaption->setBuddy(m_makeUpGroup);
    scoreCaption->setBuddy(m_scoreField);
}

void RosterWindow::connectHandlers()
{
    connectGuarded(m_termBox, &QComboBox::activated, this, &RosterWindow::onTermChosen);
    connectGuarded(m_courseBox, &QComboBox::activated, this, &RosterWindow::onCourseChosen);
    connectGuarded(m_classBox, &QComboBox::activated, this, &RosterWindow::onClassChosen);
    connectGuarded(m_listButton, &ImageButton::clicked, this, &RosterWindow::listRoster);
    connectGuarded(m_rosterGrid, &QTableView::clicked, this, &RosterWindow::loadStudent);
    connectGuarded(m_enterButton, &QPushButton::clicked, this, &RosterWindow::enterGrade);
}

void RosterWindow::finishCreation()
{
    fillStatusBar();
    runCreationSteps([this] {
        m_teacher = currentUser().id;
        showFitted(m_teacherLabel, currentUser().name, 11);
        onTermChosen();
        // So that 确定 at once lists every student of the teacher in that term.
        m_courseBox->setCurrentIndex(0);
        m_classBox->setCurrentIndex(0);
    });
    applyMenuSteps();
}

void RosterWindow::onTermChosen()
{
    const QString text = m_termBox->currentText();
    if (text.size() != 12)
        return;  // the empty entry: everything keeps the previous term
    m_term = splitTerm(text);

    m_listsQuery->setSql(grades::kTeacherCoursesOfTerm);
    grades::bindTeacher(*m_listsQuery, m_teacher);
    grades::bindTermAsText(*m_listsQuery, m_term);
    m_listsQuery->open();
    QStringList courses;
    for (m_listsQuery->first(); !m_listsQuery->eof(); m_listsQuery->next())
        courses << m_listsQuery->field(QStringLiteral("Cname"));
    m_courseBox->clear();
    m_courseBox->addItem(allCoursesItem());
    m_courseBox->addItems(courses);
    clearChoice(m_courseBox);

    readClassesOfTerm();
    // Course by course: a class taking two of the teacher's courses is listed for each.
    startClassList();
    for (const QString &course : std::as_const(courses))
        appendClassEntries(classesOf(course));
    clearChoice(m_classBox);
}

// The class list of the course chosen, from the classes of the term read
// with it: no statement.
void RosterWindow::onCourseChosen()
{
    m_course = m_courseBox->currentText().trimmed();
    startClassList();
    appendClassEntries(m_course != allCoursesItem() ? classesOf(m_course) : classesOfAllCourses());
    clearChoice(m_classBox);
}

void RosterWindow::onClassChosen()
{
    if (m_classBox->currentText() == allClassesItem())
        return;
    // Each entry carries its own class, whichever list it came from.
    const QStringList entry = m_classBox->currentData().toStringList();
    m_class = grades::ClassEntry{entry.value(0), entry.value(1), entry.value(2)};
}

// The class statement compares the semester as its digit text.
void RosterWindow::readClassesOfTerm()
{
    m_listsQuery->setSql(grades::kTeacherClassesByCourseOfTerm);
    grades::bindTeacher(*m_listsQuery, m_teacher);
    grades::bindTermAsText(*m_listsQuery, m_term);
    m_listsQuery->open();
    m_termClasses.clear();
    for (m_listsQuery->first(); !m_listsQuery->eof(); m_listsQuery->next())
        m_termClasses.append({m_listsQuery->field(QStringLiteral("Cname")),
                              grades::ClassEntry{m_listsQuery->field(QStringLiteral("Sspeciality")),
                                                 m_listsQuery->field(QStringLiteral("Syear")),
                                                 m_listsQuery->field(QStringLiteral("Sclass"))}});
}

QList<grades::ClassEntry> RosterWindow::classesOf(const QString &course) const
{
    QList<grades::ClassEntry> classes;
    for (const auto &[name, entry] : m_termClasses)
        if (name == course)
            classes << entry;
    return classes;
}

// Each class once, whichever of the teacher's courses it takes.
QList<grades::ClassEntry> RosterWindow::classesOfAllCourses() const
{
    QList<grades::ClassEntry> classes;
    QSet<QStringList> seen;
    for (const auto &[name, entry] : m_termClasses) {
        const QStringList id{entry.speciality, entry.yearOfEntry, entry.classNumber};
        if (!seen.contains(id)) {
            seen.insert(id);
            classes << entry;
        }
    }
    return classes;
}

void RosterWindow::startClassList()
{
    m_classBox->clear();
    m_classBox->addItem(allClassesItem());
}

void RosterWindow::appendClassEntries(const QList<grades::ClassEntry> &classes)
{
    for (const grades::ClassEntry &entry : classes)
        m_classBox->addItem(entry.name(), QStringList{entry.speciality, entry.yearOfEntry, entry.classNumber});
}

void RosterWindow::listRoster()
{
    if (m_courseBox->currentText().isEmpty() || m_classBox->currentText().isEmpty()) {
        inform(this, tr("请选择查询条件后继续！"));
        return;
    }
    const bool oneCourse = m_courseBox->currentText() != allCoursesItem();
    const bool oneClass = m_classBox->currentText() != allClassesItem();
    const PagedSource source = grades::rosterSource(m_teacher, m_term, oneCourse ? m_course : QString(),
                                                    oneClass ? std::optional<grades::ClassEntry>(m_class) : std::nullopt);
    m_rosterModel->setSource(source);
    m_listedTerm = m_term;
    m_listedChoice = GradeSheetChoice{m_teacher, currentUser().name, m_term, oneCourse ? m_course : QString(),
                                      oneClass ? m_class.speciality : QString(), oneClass ? m_class.yearOfEntry : QString(),
                                      oneClass ? m_class.classNumber : QString()};
    m_listedCourse = oneCourse ? m_course : QString();
    m_listedClass = oneClass ? std::optional<grades::ClassEntry>(m_class) : std::nullopt;
    showStatistics(oneClass);
    if (m_rosterModel->rowCount() > 0)
        m_rosterGrid->selectRow(0);
    m_enterButton->setEnabled(false);
}

void RosterWindow::showStatistics(bool oneClass)
{
    showFitted(m_listedClassLabel, oneClass ? tr("%1班").arg(m_class.classNumber) : tr("全部"));
    showCount();
    m_classesList->clear();
    for (int i = 1; i < m_classBox->count(); ++i)
        m_classesList->addItem(m_classBox->itemText(i));
    const QString course = m_courseBox->currentText();
    showFitted(m_listedCourseLabel, course == allCoursesItem() ? tr("全部课程") : course);
}

// A cell of the roster's row by its result column, trimmed.
QString RosterWindow::rosterField(int row, const char *column) const
{
    return m_rosterModel->text(row, QString::fromUtf8(column)).trimmed();
}

void RosterWindow::showCount()
{
    m_countLabel->setText(tr("%1人").arg(m_rosterModel->rowCount()));
}

void RosterWindow::loadStudent(const QModelIndex &index)
{
    if (!index.isValid() || index.row() >= m_rosterModel->rowCount())
        return;  // no student row under the click: nothing to load
    const int row = index.row();
    const auto field = [this, row](const char *column) { return rosterField(row, column); };
    const QString passed = field("Spassed");
    const int flag = toInt(passed);
    m_loaded = Enrolment{field("学号"), field("Cno"), passed, m_listedTerm,
                         grades::rosterRowKey(field("Cno"), field("学号"), passed)};

    m_numberField->setText(m_loaded.student);
    m_nameField->setText(field("姓名"));
    m_sexGroup->setItemIndex(field("Ssex") == QStringLiteral("男") ? 0 : 1);
    m_makeUpGroup->setItemIndex(flag);
    m_courseField->setText(field("课程名称"));
    m_courseField->setCursorPosition(0);
    m_courseField->setToolTip(plainToolTip(m_courseField->text()));
    const QString score = field("成绩");  // "" while not graded
    m_scoreField->setText(score);
    m_enterButton->setText(score.isEmpty() ? tr("录入") : tr("修改"));
    m_scoreField->setEnabled(true);
    m_enterButton->setEnabled(true);
}

bool RosterWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_scoreField)
        return ChromeWindow::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress)
        return refuseScoreKey(static_cast<QKeyEvent *>(event));
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Another window taking the focus is not leaving the field; and a press
        // on 录入/修改 runs the same range check there.
        const bool windowChange = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
        const bool toButton = reason == Qt::MouseFocusReason && QApplication::focusWidget() == m_enterButton;
        if (!windowChange && !toButton)
            guarded(this, [this] { onScoreFieldLeft(); });
    }
    return false;
}

bool RosterWindow::refuseScoreKey(QKeyEvent *event)
{
    if (!refusesNumberKey(event))
        return false;
    const NumberRule::Refusal refusal = m_scoreRule.keyRefusal();
    notify(this, refusal.message, refusal.title, QMessageBox::Warning, BoxModality::System);
    return true;
}

void RosterWindow::onScoreFieldLeft()
{
    if (m_scoreField->text().isEmpty())
        return;
    scoreAccepted(m_scoreField->text());
}

// Warns and puts the focus back into the score field unless the text is a
// decimal number from 0 to 100.
bool RosterWindow::scoreAccepted(const QString &typed)
{
    const std::optional<NumberRule::Refusal> refusal = m_scoreRule.refusal(typed);
    if (!refusal)
        return true;
    notify(this, refusal->message, refusal->title, QMessageBox::Warning, BoxModality::System);
    m_scoreField->setFocus();
    return false;
}

void RosterWindow::enterGrade()
{
    // Only a teacher grades, whatever the permission string opened: the rows
    // are found by account number, and a student's or administrator's number
    // may equal a teacher's.
    if (!currentUser().isTeacher())
        return;
    if (m_scoreField->text().isEmpty()) {
        inform(this, tr("请输入学生成绩！"));
        return;
    }
    if (!scoreAccepted(m_scoreField->text()))
        return;
    const QString flag = QString::number(m_makeUpGroup->itemIndex());
    if (flag != m_loaded.passed && otherRecordHolds(flag)) {
        // The flag is part of the row's key: the course would be there twice
        // with that flag in the term. Nothing is written.
        warn(this, flag == grades::kMakeUpRecord
                       ? tr("该学生本学期的这门课程已有一条补考记录，不能再将这条记录标为补考！")
                       : tr("该学生本学期的这门课程已有一条正常考试记录，不能再将这条记录标为非补考！"));
        return;
    }
    const grades::GradeWrite write{m_loaded.student, m_loaded.courseNumber, m_loaded.term, m_loaded.passed,
                                   m_teacher, flag, m_scoreField->text()};
    const RowKey listedKey = m_loaded.rowKey;
    if (grades::writeGrade(write, grades::currentWriter())) {
        m_loaded.passed = flag;  // the row now carries the flag just written
        m_loaded.rowKey = grades::rosterRowKey(m_loaded.courseNumber, m_loaded.student, flag);
        inform(this, tr("学生成绩录入成功！"));
    } else {
        // Changed or removed since it was listed: nothing was written.
        warn(this, tr("学生成绩录入失败，该记录已被修改，请重新查询！"));
    }
    refreshLoadedRow(listedKey);
}

// Whether the loaded student has another record of the loaded course in its
// term carrying the given make-up flag.
bool RosterWindow::otherRecordHolds(const QString &flag)
{
    m_recordCheck->setSql(grades::kRecordOfKind);
    grades::bindStudent(*m_recordCheck, m_loaded.student);
    m_recordCheck->bind(QStringLiteral("courseNumber"), m_loaded.courseNumber);
    grades::bindTerm(*m_recordCheck, m_loaded.term);
    grades::bindRecordKind(*m_recordCheck, flag);
    m_recordCheck->open();
    return m_recordCheck->rowCount() > 0;
}

// The course, class and term of the roster on screen, of the teacher's own
// rows; no course when every course is listed.
grades::StatisticsScope RosterWindow::listedScope() const
{
    return grades::StatisticsScope{m_listedCourse, m_listedTerm, m_teacher, m_listedClass};
}

// The enrolment shown in a row of the roster (none off the rows).
std::optional<grades::EnrolmentKey> RosterWindow::enrolmentAt(int row) const
{
    if (row < 0 || row >= m_rosterModel->rowCount())
        return std::nullopt;
    return grades::EnrolmentKey{rosterField(row, "学号"), rosterField(row, "Cno"), m_listedTerm,
                                rosterField(row, "姓名"), rosterField(row, "课程名称")};
}

// Reads the graded row again by its key as listed (the enrolment row's own
// key: an index lookup), not the whole roster; a
// row whose make-up flag changed (its key with it), or another desk's
// changes meanwhile, have the rows on screen read again. The row the edit
// group shows stays the grid's current row, scrolled into view; when the
// roster no longer holds it the cursor goes to the first row.
void RosterWindow::refreshLoadedRow(const RowKey &listedKey)
{
    m_rosterModel->refreshRow(listedKey);
    showCount();
    if (m_rosterModel->rowCount() == 0)
        return;
    const int row = m_rosterModel->rowOf(m_loaded.rowKey).value_or(0);
    m_rosterGrid->selectRow(row);
    m_rosterGrid->scrollTo(m_rosterModel->index(row, 0));
}

// The grade sheets of what the roster lists, in a print preview.
void RosterWindow::printGradeSheet()
{
    if (!m_listedChoice) {
        inform(this, tr("请先查询学生名单，再打印成绩单！"));
        return;
    }
    std::unique_ptr<QTextDocument> sheets = gradeSheetDocument(*m_listedChoice);
    openPrintPreview(this, std::move(sheets), tr("学生成绩单"), standbyReads().lagSeconds());
}

// --- the import of the listed course's grades ---

namespace {

QString gradeImportCaption()
{
    return QCoreApplication::translate("RosterWindow", "从 Excel/CSV 导入成绩");
}

}  // namespace

void RosterWindow::importGrades()
{
    if (!currentUser().isTeacher())
        return;  // only a teacher grades (enterGrade)
    if (!m_listedChoice || m_listedCourse.isEmpty()) {
        inform(this, tr("请先选择一门课程，点击“确定”列出学生后再导入成绩！"));
        return;
    }
    const QString file = chooseImportFile(this, gradeImportCaption());
    if (file.isEmpty())
        return;
    const std::optional<Sheet> sheet = readImportSheet(this, file, gradeImportCaption());
    if (!sheet)
        return;
    std::shared_ptr<grades::RosterImport> import;
    try {
        import = std::make_shared<grades::RosterImport>(*sheet, listedGrades(), m_listedCourse);
    } catch (const DbError &error) {
        tellImportRefused(this, error.message(), gradeImportCaption());
        return;
    }
    QString summary = tr("修改 %1 名学生的成绩，未变 %2 行，未通过检查 %3 行。")
                          .arg(import->changes().size())
                          .arg(import->unchangedCount())
                          .arg(import->refusedCount());
    if (!import->ignoredTitles().isEmpty())
        summary += QLatin1Char('\n') + tr("以下列不导入：%1").arg(import->ignoredTitles().join(tr("、")));
    auto *preview = new ImportPreview(this, gradeImportCaption(), summary);
    if (import->refusedCount() > 0) {
        QVector<QStringList> rows;
        for (const ImportRefusal &r : import->refusals())
            rows.append({QString::number(r.line), r.column, r.reason});
        preview->addTable(tr("未通过检查的行（不能导入，请改正文件后重新导入）："), {tr("行"), tr("列"), tr("原因")}, rows);
    } else if (!import->changes().isEmpty()) {
        QVector<QStringList> rows;
        for (const grades::GradeChange &c : import->changes())
            rows.append({c.row.student, c.row.name, c.row.passed == grades::kMakeUpRecord ? tr("补考") : QString(),
                         c.row.score, c.score});
        preview->addTable(tr("将修改的成绩："), {tr("学号"), tr("姓名"), tr("备注"), tr("原成绩"), tr("新成绩")}, rows);
    }
    preview->allowImport(import->refusedCount() == 0 && !import->changes().isEmpty());
    connectGuarded(preview, &ImportPreview::importChosen, this, [this, import] { writeGrades(*import); });
    preview->show();
}

// Every row the roster on screen lists (not only those read for the screen).
QVector<grades::ListedGrade> RosterWindow::listedGrades() const
{
    PagedSourceRows rows(m_rosterModel->source(),
                         {QStringLiteral("学号"), QStringLiteral("姓名"), QStringLiteral("Cno"), QStringLiteral("Spassed"),
                          QStringLiteral("成绩")},
                         m_rosterModel->rowCount());
    QVector<grades::ListedGrade> listed;
    for (QVector<QStringList> batch = rows.nextRows(); !batch.isEmpty(); batch = rows.nextRows())
        for (const QStringList &r : std::as_const(batch))
            listed.append({r.value(0).trimmed(), r.value(1).trimmed(), r.value(2).trimmed(), r.value(3).trimmed(),
                           r.value(4).trimmed()});
    return listed;
}

void RosterWindow::writeGrades(const grades::RosterImport &import)
{
    if (!currentUser().isTeacher())
        return;
    ImportProgress progress(this, int(import.changes().size()), gradeImportCaption());
    const QPointer<RosterWindow> window(this);  // a logout elsewhere may close it meanwhile
    grades::RosterImport::Outcome outcome = grades::RosterImport::Outcome::Cancelled;
    try {
        outcome = import.write(m_listedTerm, m_teacher, grades::currentWriter(),
                               [&progress](int written) { return progress(written); });
    } catch (const DbError &error) {
        if (window)
            tellImportFailed(this, error.message(), gradeImportCaption());
        return;
    }
    if (!window)
        return;
    if (outcome == grades::RosterImport::Outcome::Cancelled) {
        inform(this, tr("已取消导入，未导入任何成绩。"), gradeImportCaption());
        return;
    }
    m_rosterModel->setSource(m_rosterModel->source());
    showCount();
    m_enterButton->setEnabled(false);  // the edit group may show a score changed since
    inform(this, tr("已导入 %1 名学生的成绩。").arg(import.changes().size()), gradeImportCaption());
}

}  // namespace varnelo
