#include "selection/selectionwindow.h"

#include "data/query.h"
#include "data/resultmodel.h"
#include "data/term.h"
#include "shell/currentuser.h"
#include "shell/guard.h"
#include "shell/messagebox.h"
#include "widgets/fonts.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTableView>

namespace varnelo {

GridColumns courseListingColumns()
{
    return {{QStringLiteral("课程名称"), QStringLiteral("课程类型"), QStringLiteral("学时"), QStringLiteral("学分"),
             QStringLiteral("授课教师"), QStringLiteral("教室")},
            {QStringLiteral("学时"), QStringLiteral("学分")}};
}

GridColumns electiveOfferingColumns()
{
    return {{QStringLiteral("课程名称"), QStringLiteral("课程类型"), QStringLiteral("授课教师"), QStringLiteral("职称"),
             QStringLiteral("学时"), QStringLiteral("学分"), QStringLiteral("教室"), QStringLiteral("容纳人数")},
            {QStringLiteral("学时"), QStringLiteral("学分"), QStringLiteral("容纳人数")}};
}

namespace {

constexpr int kBandHeight = 41;
constexpr int kStatusHeight = 20;
constexpr int kGroupsTop = 72;

int columnWidth(const QString &title)
{
    static const QHash<QString, int> widths{
        {QStringLiteral("课程名称"), 120}, {QStringLiteral("课程类型"), 70}, {QStringLiteral("学时"), 50},
        {QStringLiteral("学分"), 50},      {QStringLiteral("授课教师"), 80}, {QStringLiteral("职称"), 60},
        {QStringLiteral("教室"), 100},     {QStringLiteral("容纳人数"), 70},
    };
    return widths.value(title, 90);
}

}  // namespace

const QString SelectionWindow::courseListingSql = QStringLiteral(
    "SELECT Cname 课程名称,Ctype 课程类型, Ccredit*16 学时,  Ccredit 学分 ,Tname 授课教师,Clname 教室 "
    "from VOQ_Reports, VOQ_Courses  where Sno=:a AND VOQ_Courses.Cno=VOQ_Reports.Cno AND Cyear=:b AND "
    "Csemester=:c  AND Ctype=:d");

SelectionWindow::SelectionWindow(const SelectionLayout &layout, QWidget *parent) : ChromeWindow(layout.kind, parent)
{
    setObjectName(layout.objectName);
    setWindowTitle(layout.caption);
    const QSize client = layout.clientSize;
    if (layout.resizable)
        resize(client.width(), client.height() + menuBar()->sizeHint().height());
    else
        setClientSize(client.width(), client.height());
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    ADOQuery1 = new Query(this, QStringLiteral("ADOQuery1"));
    ADOQuery4 = new Query(this, QStringLiteral("ADOQuery4"));
    ADOQuery5 = new Query(this, QStringLiteral("ADOQuery5"));

    auto *area = new QWidget(this);
    area->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(area);
    buildHeader(area, layout);

    // The two group boxes share the height between the student line and the status bar.
    const int width = client.width() - 16;
    const int free = client.height() - kStatusHeight - kGroupsTop - 8 - 6;
    const int upper = free / 2;
    buildCourses(area, layout, QRect(8, kGroupsTop, width, upper));
    buildOfferings(area, layout, QRect(8, kGroupsTop + upper + 6, width, free - upper));
}

void SelectionWindow::buildHeader(QWidget *client, const SelectionLayout &layout)
{
    Shape1 = new QFrame(client);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(0, 0, layout.clientSize.width(), kBandHeight);
    Shape1->setStyleSheet(QStringLiteral("QFrame#Shape1 { background: rgb(175,207,250); border: 1px solid rgb(255,251,240); }"));

    auto *title = new QLabel(layout.title, client);
    title->setObjectName(QStringLiteral("LinkLabel1"));
    title->setFont(pixelFont(QStringLiteral("宋体"), 19, true));
    title->setStyleSheet(QStringLiteral("color: maroon;"));
    title->setGeometry(20, 10, 240, 22);

    auto *student = new QLabel(QStringLiteral("学生："), client);
    student->setObjectName(QStringLiteral("Label1"));
    student->setGeometry(16, 50, 40, 18);
    Label2 = new QLabel(client);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(56, 50, 320, 18);
}

void SelectionWindow::buildCourses(QWidget *client, const SelectionLayout &layout, const QRect &box)
{
    auto *group = new QGroupBox(client);
    group->setObjectName(QStringLiteral("GroupBox1"));
    group->setGeometry(box);

    auto *caption = new QLabel(layout.coursesCaption, group);
    caption->setObjectName(QStringLiteral("Label5"));
    caption->setGeometry(12, 16, 260, 18);

    const int buttonX = box.width() - 10 - 75;
    const int comboX = buttonX - 8 - 120;
    auto *termCaption = new QLabel(QStringLiteral("请选择学期："), group);
    termCaption->setObjectName(QStringLiteral("Label3"));
    termCaption->setGeometry(comboX - 86, 16, 84, 18);

    ComboBox1 = new QComboBox(group);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(comboX, 13, 120, 24);
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->addItems(standardTerms());
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(QStringLiteral("2008/2009(1)"));
    // The term changes only by a choice from the list: the edit part neither
    // takes keys nor picks an item when it loses focus or gets Enter.
    QLineEdit *edit = ComboBox1->lineEdit();
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    disconnect(edit, SIGNAL(editingFinished()), ComboBox1, nullptr);
    disconnect(edit, SIGNAL(returnPressed()), ComboBox1, nullptr);
    ComboBox1->installEventFilter(this);
    edit->installEventFilter(this);
    connect(ComboBox1, &QComboBox::activated, this, [this] { guarded(this, [this] { ComboBox1Select(); }); });

    Button1 = new QPushButton(QStringLiteral("确定"), group);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(buttonX, 12, 75, 26);
    connect(Button1, &QPushButton::clicked, this, [this] { guarded(this, [this] { Button1Click(); }); });

    DBGrid1 = makeGrid(group, QStringLiteral("DBGrid1"), ADOQuery4, layout.courses);
    DBGrid1->setGeometry(10, 44, box.width() - 20, box.height() - 54);
    DBGrid1->setEnabled(false);
    PopupMenu1 = makePopup(DBGrid1, QStringLiteral("PopupMenu1"), QStringLiteral("N7"), QStringLiteral("删除"),
                           QStringLiteral("N8"), &SelectionWindow::N7Click);
}

void SelectionWindow::buildOfferings(QWidget *client, const SelectionLayout &layout, const QRect &box)
{
    auto *group = new QGroupBox(QStringLiteral("可选教师/教室"), client);
    group->setObjectName(QStringLiteral("GroupBox2"));
    group->setGeometry(box);
    DBGrid2 = makeGrid(group, QStringLiteral("DBGrid2"), ADOQuery5, layout.offerings);
    DBGrid2->setGeometry(10, 22, box.width() - 20, box.height() - 32);
    PopupMenu2 = makePopup(DBGrid2, QStringLiteral("PopupMenu2"), QStringLiteral("N9"), QStringLiteral("选择"),
                           QStringLiteral("N10"), &SelectionWindow::N9Click);
}

QTableView *SelectionWindow::makeGrid(QWidget *parent, const QString &name, Query *query, const GridColumns &columns)
{
    auto *model = new ResultModel(query, this);
    model->setColumns(columns.titles);
    for (const QString &title : columns.centred)
        model->setAlignment(title, Qt::AlignCenter);
    auto *grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(22);
    for (int c = 0; c < columns.titles.size(); ++c)
        grid->setColumnWidth(c, columnWidth(columns.titles[c]));
    return grid;
}

QMenu *SelectionWindow::makePopup(QTableView *grid, const QString &menuName, const QString &commandName,
                                  const QString &command, const QString &cancelName, void (SelectionWindow::*handler)())
{
    auto *menu = new QMenu(this);
    menu->setObjectName(menuName);
    QAction *act = menu->addAction(command);
    act->setObjectName(commandName);
    connect(act, &QAction::triggered, this, [this, handler] { guarded(this, [this, handler] { (this->*handler)(); }); });
    QAction *cancel = menu->addAction(QStringLiteral("取消"));
    cancel->setObjectName(cancelName);  // no action
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this,
            [grid, menu](const QPoint &pos) { menu->popup(grid->viewport()->mapToGlobal(pos)); });
    return menu;
}

void SelectionWindow::resizeEvent(QResizeEvent *event)
{
    ChromeWindow::resizeEvent(event);
    if (Shape1 && centralWidget())
        Shape1->resize(centralWidget()->width(), kBandHeight);  // the band keeps the full width
}

bool SelectionWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (ComboBox1 && (watched == ComboBox1 || watched == ComboBox1->lineEdit()) && event->type() == QEvent::KeyPress)
        return ComboBox1KeyPress(event);
    return ChromeWindow::eventFilter(watched, event);
}

// Nothing can be typed into the term box: its text comes only from the list.
bool SelectionWindow::ComboBox1KeyPress(QEvent *event)
{
    const auto *key = static_cast<QKeyEvent *>(event);
    return !key->text().isEmpty() || key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace;
}

void SelectionWindow::copyStudent()
{
    const CurrentUser &u = currentUser();
    myid = u.id;
    myname = u.name;
    mycollege = u.college;
    myspeciality = u.speciality;
}

void SelectionWindow::showStudent()
{
    Label2->setText(myname.trimmed() + QStringLiteral(" [") + myid.trimmed() + QStringLiteral("]"));
}

QString SelectionWindow::termText() const
{
    return ComboBox1->currentText();
}

void SelectionWindow::takeTerm()
{
    const Term term = splitTerm(termText());
    myyear = term.year;
    mysemester = term.semester;
}

void SelectionWindow::openListing(const QString &sql, const QString &courseType)
{
    ADOQuery4->setSql(sql);
    ADOQuery4->bind(QStringLiteral("a"), myid);
    ADOQuery4->bind(QStringLiteral("b"), myyear);
    ADOQuery4->bind(QStringLiteral("c"), mysemester);
    ADOQuery4->bind(QStringLiteral("d"), courseType);
    ADOQuery4->open();
}

bool SelectionWindow::listingShown() const
{
    return !ADOQuery4->sql().isEmpty();
}

void SelectionWindow::emptyOfferings()
{
    ADOQuery5->clear();
    ADOQuery5->close();
}

void SelectionWindow::reopen(Query *query)
{
    query->close();
    if (!query->sql().isEmpty())
        query->open();
}

void SelectionWindow::refreshGrids()
{
    reopen(ADOQuery4);
    reopen(ADOQuery5);
}

int SelectionWindow::actedRow(QTableView *grid)
{
    const int rows = grid->model()->rowCount();
    if (rows == 0)
        return -1;
    const QModelIndex current = grid->currentIndex();
    return current.isValid() && current.row() < rows ? current.row() : 0;
}

QString SelectionWindow::valueAt(const Query *query, int row, const QString &column)
{
    return query->textAt(row, query->columnIndex(column)).trimmed();
}

void SelectionWindow::showRefusal(const QString &text)
{
    showMessage(this, {text, QStringLiteral("提示"), QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok, true});
}

bool SelectionWindow::confirmDeletion(const QString &text)
{
    return showMessage(this, {text, QStringLiteral("提示"), QMessageBox::Information, QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No, true})
           == QMessageBox::Yes;
}

void SelectionWindow::changeListedCourse(const QString &question, const QString &sql)
{
    const int row = actedRow(DBGrid1);
    if (row < 0)
        return;
    if (!confirmDeletion(question))
        return;
    ADOQuery1->setSql(sql);
    ADOQuery1->bind(QStringLiteral("a"), myid);
    ADOQuery1->bind(QStringLiteral("b"), valueAt(ADOQuery4, row, QStringLiteral("课程名称")));
    ADOQuery1->bind(QStringLiteral("c"), myyear);
    ADOQuery1->bind(QStringLiteral("d"), mysemester);
    ADOQuery1->execute();
    refreshGrids();
}

}  // namespace varnelo
