/*
 * Lays out the frame of the course selection windows and supplies the steps that derived windows
 * combine in their handlers. Signals from the term box, the button and the popups reach pure
 * virtual handlers, which can take the term, bind it with the student and course type, and open
 * the query behind a grid. The helpers bind m_term and not the box's text, so takeChosenTerm() has
 * to run before them. One query serves both the tests and the writes on enrolment rows, so a test
 * replaces whatever statement was set before it.
 */
#include "selection/selectionwindow.h"

#include "data/query.h"
#include "selection/statements.h"
#include "shell/currentuser.h"
#include "shell/gridexport.h"
#include "shell/guard.h"
#include "shell/messagebox.h"
#include "widgets/fonts.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>

namespace varnelo {

// The entries follow the column order of kCourseListing. QT_TRANSLATE_NOOP only marks a heading
// for translation and leaves the Chinese text as it is.
QList<GridColumn> courseListingColumns()
{
    return {{QT_TRANSLATE_NOOP("GridColumn", "课程名称"), 120}, {QT_TRANSLATE_NOOP("GridColumn", "课程类型"), 70},
            {QT_TRANSLATE_NOOP("GridColumn", "学时"), 50, true},      {QT_TRANSLATE_NOOP("GridColumn", "学分"), 50, true},
            {QT_TRANSLATE_NOOP("GridColumn", "授课教师"), 80},         {QT_TRANSLATE_NOOP("GridColumn", "教室"), 100}};
}

// Same order as the first nine columns of kOfferingsForSpeciality and kPublicElectiveOfferings.
// The Cno, Tno and Clno that follow there get no heading here, but offeringAt() reads them from
// the result.
QList<GridColumn> electiveOfferingColumns()
{
    return {{QT_TRANSLATE_NOOP("GridColumn", "课程名称"), 120}, {QT_TRANSLATE_NOOP("GridColumn", "课程类型"), 70},
            {QT_TRANSLATE_NOOP("GridColumn", "授课教师"), 80},         {QT_TRANSLATE_NOOP("GridColumn", "职称"), 60},
            {QT_TRANSLATE_NOOP("GridColumn", "学时"), 50, true},      {QT_TRANSLATE_NOOP("GridColumn", "学分"), 50, true},
            {QT_TRANSLATE_NOOP("GridColumn", "教室"), 100},           {QT_TRANSLATE_NOOP("GridColumn", "容纳人数"), 70, true},
            takenSeatsColumn()};
}

GridColumn takenSeatsColumn()
{
    return {QT_TRANSLATE_NOOP("GridColumn", "已选人数"), 70, true};
}

namespace {

constexpr int kBandHeight = 41;
constexpr int kStatusHeight = 20;
// Clears the band (41 pixels high) and the student line, which runs from 50 to 68.
constexpr int kGroupsTop = 72;

const GridLook kSelectionGridLook{22, false};

// A label of the window: its text is shown as it stands, never as markup.
QLabel *plainLabel(const QString &text, QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

// The course name (the first column) takes the grid's spare width; a text
// still too long shows whole as the cell's tooltip (as in every grid).
void fitNames(QTableView *grid)
{
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
}

}  // namespace

// Leaves the student label empty, m_term unset and both grids without a statement; showStudent(),
// takeChosenTerm() and showListing() are for the derived window to call.
SelectionWindow::SelectionWindow(const SelectionLayout &layout, QWidget *parent)
    : ChromeWindow(layout.kind, parent),
      m_student(currentUser().student()),
      m_courseType(layout.courseType),
      m_listingSql(layout.listingSql)
{
    setObjectName(layout.objectName);
    setWindowTitle(layout.caption);
    const QSize client = layout.clientSize;
    // clientSize starts below the menu bar while resize() sets the whole window, so the menu bar's
    // height is added in this branch.
    if (layout.resizable)
        resize(client.width(), client.height() + menuBar()->sizeHint().height());
    else
        setClientSize(client.width(), client.height());

    // Created before the groups are built, because resultGrid() is handed the query pointer of its
    // grid.
    m_enrolmentQuery = new Query(this, QStringLiteral("ADOQuery1"));
    m_listingQuery = new Query(this, QStringLiteral("ADOQuery4"));
    m_offeringsQuery = new Query(this, QStringLiteral("ADOQuery5"));

    auto *area = new QWidget(this);
    area->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(area);
    buildHeader(area, layout);

    // The two group boxes share the height between the student line and the status bar.
    const int width = client.width() - 16;
    // With a client height of 500, 500 - 20 - 72 - 8 - 6 leaves 394: the boxes cover 72 to 269 and
    // 275 to 472, with 8 pixels left above the status bar at 480. An odd remainder gives its extra
    // pixel to the lower box.
    const int free = client.height() - kStatusHeight - kGroupsTop - 8 - 6;
    const int upper = free / 2;
    buildCourses(area, layout, QRect(8, kGroupsTop, width, upper));
    buildOfferings(area, layout, QRect(8, kGroupsTop + upper + 6, width, free - upper));
}

void SelectionWindow::buildHeader(QWidget *client, const SelectionLayout &layout)
{
    m_band = new QFrame(client);
    m_band->setObjectName(QStringLiteral("Shape1"));
    m_band->setGeometry(0, 0, layout.clientSize.width(), kBandHeight);
    m_band->setStyleSheet(QStringLiteral("QFrame#Shape1 { background: rgb(175,207,250); border: 1px solid rgb(255,251,240); }"));

    QLabel *title = plainLabel(layout.title, client, "LinkLabel1");
    title->setFont(pixelFont(QStringLiteral("宋体"), 19, true));
    title->setStyleSheet(QStringLiteral("color: maroon;"));
    title->setGeometry(20, 10, 240, 22);

    plainLabel(tr("学生："), client, "Label1")->setGeometry(16, 50, 40, 18);
    m_studentLabel = plainLabel(QString(), client, "Label2");
    m_studentLabel->setGeometry(56, 50, 320, 18);
}

void SelectionWindow::buildCourses(QWidget *client, const SelectionLayout &layout, const QRect &box)
{
    auto *group = new QGroupBox(client);
    group->setObjectName(QStringLiteral("GroupBox1"));
    group->setGeometry(box);

    QLabel *coursesCaption = plainLabel(layout.coursesCaption, group, "Label5");
    coursesCaption->setGeometry(12, 16, 260, 18);

    // Placed from the right edge inwards: in a box 600 wide the button starts at 515, the term box
    // at 387 and its caption at 301, ending 2 pixels before the list.
    const int buttonX = box.width() - 10 - 75;
    const int termBoxX = buttonX - 8 - 120;
    QLabel *termCaption = plainLabel(tr("请选择学期："), group, "Label3");
    termCaption->setGeometry(termBoxX - 86, 16, 84, 18);

    // A list without an editor: no key, paste, drop or input method puts a
    // text into it, so the term it shows is the one the window uses. Every
    // choice, by mouse or by keyboard (arrows, Alt+Down and Enter, typing
    // the start of a term), is reported by activated.
    m_termBox = new QComboBox(group);
    m_termBox->setObjectName(QStringLiteral("ComboBox1"));
    m_termBox->setGeometry(termBoxX, 13, 120, 24);
    m_termBox->setEditable(false);
    m_termBox->addItems(standardTerms());
    // Preselects a term without running onTermChosen(), since activated reports only the user's
    // choices. If the list lacks this term, findText() gives -1 and the box shows no term.
    m_termBox->setCurrentIndex(m_termBox->findText(QStringLiteral("2008/2009(1)")));
    termCaption->setBuddy(m_termBox);  // names the list for assistive technology
    connectGuarded(m_termBox, &QComboBox::activated, this, &SelectionWindow::onTermChosen);

    m_listButton = new QPushButton(tr("确定"), group);
    m_listButton->setObjectName(QStringLiteral("Button1"));
    m_listButton->setGeometry(buttonX, 12, 75, 26);
    connectGuarded(m_listButton, &QPushButton::clicked, this, &SelectionWindow::listCourses);

    m_coursesGrid = resultGrid(group, QStringLiteral("DBGrid1"), m_listingQuery, QString(), layout.courses,
                               QRect(10, 44, box.width() - 20, box.height() - 54), kSelectionGridLook);
    m_coursesGrid->setAccessibleName(coursesCaption->text());
    // No method of this class enables the grid again; that is left to the derived window.
    m_coursesGrid->setEnabled(false);
    fitNames(m_coursesGrid);
    addPopup(m_coursesGrid, QStringLiteral("PopupMenu1"), QStringLiteral("N7"), tr("删除"),
             QStringLiteral("N8"), &SelectionWindow::deleteListedCourse);
}

void SelectionWindow::buildOfferings(QWidget *client, const SelectionLayout &layout, const QRect &box)
{
    auto *group = new QGroupBox(tr("可选教师/教室"), client);
    group->setObjectName(QStringLiteral("GroupBox2"));
    group->setGeometry(box);
    m_offeringsGrid = resultGrid(group, QStringLiteral("DBGrid2"), m_offeringsQuery, QString(), layout.offerings,
                                 QRect(10, 22, box.width() - 20, box.height() - 32), kSelectionGridLook);
    m_offeringsGrid->setAccessibleName(group->title());
    fitNames(m_offeringsGrid);
    addPopup(m_offeringsGrid, QStringLiteral("PopupMenu2"), QStringLiteral("N9"), tr("选择"),
             QStringLiteral("N10"), &SelectionWindow::chooseOffering);
}

// The handler is a pointer to a virtual member, so calling it through this runs the derived
// window's override.
void SelectionWindow::addPopup(QTableView *grid, const QString &menuName, const QString &commandName,
                               const QString &command, const QString &cancelName, void (SelectionWindow::*handler)())
{
    auto *menu = new QMenu(this);
    menu->setObjectName(menuName);
    QAction *act = menu->addAction(command);
    act->setObjectName(commandName);
    // Both popup commands (删除, 选择) write.
    connectGuarded(act, &QAction::triggered, this, [this, handler] {
        if (writerIsStudent())
            (this->*handler)();
    });
    QAction *cancel = menu->addAction(tr("取消"));
    cancel->setObjectName(cancelName);  // no action
    addExportCommands(grid, menu);
    setRowMenu(grid, menu);
}

void SelectionWindow::resizeEvent(QResizeEvent *event)
{
    ChromeWindow::resizeEvent(event);
    // Both are null until the constructor has made them, so a resize event that comes earlier is
    // passed over.
    if (m_band && centralWidget())
        m_band->resize(centralWidget()->width(), kBandHeight);  // the band keeps the full width
}

// Only the display is trimmed; bindStudent() binds the number as m_student holds it.
void SelectionWindow::showStudent()
{
    m_studentLabel->setText(m_student.name.trimmed() + QStringLiteral(" [") + m_student.number.trimmed()
                            + QStringLiteral("]"));
}

QString SelectionWindow::termText() const
{
    return m_termBox->currentText();
}

// Changes m_term alone. The queries keep the term bound to them earlier, so a listing on show has
// to go through showListing() to follow the new term; refreshGrids() would run it with the old
// one.
void SelectionWindow::takeChosenTerm()
{
    m_term = splitTerm(termText());
}

void SelectionWindow::bindCourseType(Query &query) const
{
    query.bind(QStringLiteral("courseType"), m_courseType);
}

void SelectionWindow::showListing()
{
    // The statement is used without withDatabaseExpressions(), so a layout's listingSql must hold
    // no braced names.
    m_listingQuery->setSql(m_listingSql);
    selection::bindStudent(*m_listingQuery, m_student);
    selection::bindTerm(*m_listingQuery, m_term);
    bindCourseType(*m_listingQuery);
    m_listingQuery->open();
}

// The statement itself serves as the flag, so this stays true for a listing without a single
// course.
bool SelectionWindow::listingShown() const
{
    return !m_listingQuery->sql().isEmpty();
}

bool SelectionWindow::offeringsShown() const
{
    return !m_offeringsQuery->sql().isEmpty();
}

// With its statement gone, the query is skipped by reopen(), so a later refreshGrids() does not
// bring the old offerings back.
void SelectionWindow::emptyOfferings()
{
    m_offeringsQuery->clear();
    m_offeringsQuery->close();
}

void SelectionWindow::reopen(Query *query)
{
    query->close();
    if (!query->sql().isEmpty())
        query->open();
}

// The offerings are read again too, because a choice or a removal changes their count of taken
// seats.
void SelectionWindow::refreshGrids()
{
    reopen(m_listingQuery);
    reopen(m_offeringsQuery);
}

int SelectionWindow::actedRow(QTableView *grid)
{
    const int rows = grid->model()->rowCount();
    if (rows == 0)
        return -1;
    const QModelIndex current = grid->currentIndex();
    // The bound covers a current row left over from a longer result: row 5 of a grid that now has
    // 3 rows falls back to row 0.
    return current.isValid() && current.row() < rows ? current.row() : 0;
}

QString SelectionWindow::valueAt(const Query *query, int row, const QString &column)
{
    return query->textAt(row, query->columnIndex(column)).trimmed();
}

// The values fill Offering by position, so their order has to follow its members. They are looked
// up by the result's column names, which an offerings statement therefore has to keep.
SelectionWindow::Offering SelectionWindow::offeringAt(int row) const
{
    return {valueAt(m_offeringsQuery, row, QStringLiteral("Cno")), valueAt(m_offeringsQuery, row, QStringLiteral("Tno")),
            valueAt(m_offeringsQuery, row, QStringLiteral("授课教师")),
            valueAt(m_offeringsQuery, row, QStringLiteral("Clno")),
            valueAt(m_offeringsQuery, row, QStringLiteral("教室"))};
}

// Asks for the registration period of m_term at each call. A term closed outright gets a text
// without dates; otherwise the refusal names the period's start and end.
bool SelectionWindow::refuseClosedRegistration()
{
    const selection::Registration registration = selection::registrationOf(m_term);
    if (registration.open)
        return false;
    showRefusal(registration.closed ? tr("该学期选课已关闭，现在不能选课！")
                                    : tr("该学期选课时间为 %1 至 %2，现在不能选课！").arg(registration.opens, registration.closes));
    return true;
}

bool SelectionWindow::refuseFullOffering(const Offering &offering)
{
    const std::optional<int> capacity = selection::capacityOfFullOffering(offering, m_term);
    // Tests whether a capacity was returned, not its value, so a full classroom with a capacity of
    // 0 is refused as well.
    if (!capacity)
        return false;
    showRefusal(tr("该教学班已满（容纳人数 %1），请选择其他教师或教室！").arg(*capacity));
    return true;
}

// Asks for the current user at the moment of the write, whereas m_student stays as it was when the
// window was created.
bool SelectionWindow::writerIsStudent()
{
    if (currentUser().isStudent())
        return true;
    showRefusal(tr("只有学生用户才能选课，未做任何修改！"));
    return false;
}

void SelectionWindow::showRefusal(const QString &text)
{
    notify(this, text, tr("提示"), QMessageBox::Information, BoxModality::System);
}

bool SelectionWindow::confirmDeletion(const QString &question)
{
    return askYesNo(this, question, tr("提示"), QMessageBox::Information, BoxModality::System);
}

QString SelectionWindow::alreadyChosenText()
{
    return tr("对不起，您已经选择该课程，要重新选择，请删除原记录！");
}

QString SelectionWindow::gradedChangeText()
{
    return tr("该课程已有成绩，不能更改选择！");
}

QString SelectionWindow::gradedDeletionText()
{
    return tr("该课程已有成绩，不能退选！");
}

// The caller must have set the statement and bound its parameters. Without a row all three flags
// are false. A compulsory row still lacking a teacher and score gives exists alone, and a score of
// 0 counts as graded because its text is not empty.
SelectionWindow::Enrolment SelectionWindow::readEnrolment()
{
    m_enrolmentQuery->open();
    if (m_enrolmentQuery->rowCount() == 0)
        return {};
    return {true, !m_enrolmentQuery->field(QStringLiteral("Tno")).isEmpty(),
            !m_enrolmentQuery->field(QStringLiteral("Sscore")).isEmpty()};
}

// The statement finds the course number through a subquery on the name, so it relies on a name
// standing for one course.
SelectionWindow::Enrolment SelectionWindow::enrolmentNamed(const QString &courseName)
{
    m_enrolmentQuery->setSql(selection::kEnrolmentOfCourseNamed);
    selection::bindStudent(*m_enrolmentQuery, m_student);
    m_enrolmentQuery->bind(QStringLiteral("courseName"), courseName);
    selection::bindTerm(*m_enrolmentQuery, m_term);
    return readEnrolment();
}

SelectionWindow::Enrolment SelectionWindow::enrolmentOf(const QString &course)
{
    m_enrolmentQuery->setSql(selection::kEnrolmentOfCourse);
    selection::bindStudent(*m_enrolmentQuery, m_student);
    m_enrolmentQuery->bind(QStringLiteral("course"), course);
    selection::bindTerm(*m_enrolmentQuery, m_term);
    return readEnrolment();
}

void SelectionWindow::changeListedCourse(const QString &question, const QString &sql)
{
    const int row = actedRow(m_coursesGrid);
    if (row < 0)
        return;
    // The listing statements select no Cno, so the course is identified by its name from here on.
    const QString courseName = valueAt(m_listingQuery, row, QStringLiteral("课程名称"));
    // Runs once before the question and again if the write changes no row. The registration period
    // comes first, so a graded course in a closed term gets only the registration refusal.
    const auto refused = [&] {
        if (refuseClosedRegistration())
            return true;
        if (!enrolmentNamed(courseName).graded)
            return false;
        showRefusal(gradedDeletionText());
        return true;
    };
    if (refused() || !confirmDeletion(question))
        return;
    // Set only after the tests, because enrolmentNamed() has put its own statement into this
    // query.
    m_enrolmentQuery->setSql(selection::withDatabaseExpressions(sql));
    selection::bindStudent(*m_enrolmentQuery, m_student);
    m_enrolmentQuery->bind(QStringLiteral("courseName"), courseName);
    selection::bindTerm(*m_enrolmentQuery, m_term);
    // No row changed means the statement's own condition held it back, for instance because a
    // score was entered while the question was open; the tests then find and show the reason. If
    // neither rule applies, as when the row is already gone, no box appears and the refreshed
    // grids show the present state.
    if (m_enrolmentQuery->execute() == 0)
        refused();
    refreshGrids();
}

}  // namespace varnelo
