#include "bench/operations.h"

#include "grades/rosterwindow.h"
#include "grades/scorequerywindow.h"
#include "records/studentrecordswindow.h"
#include "selection/physicaleducationwindow.h"
#include "selection/compulsoryselectionwindow.h"
#include "selection/limitedelectivewindow.h"
#include "selection/publicelectivewindow.h"
#include "data/query.h"
#include "data/roles.h"
#include "shell/currentuser.h"
#include "shell/loginwindow.h"
#include "shell/mainframe.h"
#include "shell/navigation.h"
#include "tools/generator.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTreeWidget>

namespace varnelo::bench {

namespace {

// Counts the paint events of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *widget) : m_widget(widget) { widget->installEventFilter(this); }
    ~PaintCounter() override
    {
        if (m_widget)
            m_widget->removeEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget && event->type() == QEvent::Paint)
            ++paints;
        return false;
    }

private:
    QPointer<QWidget> m_widget;
};

template <class T> T *child(QWidget *w, const char *name)
{
    return w ? w->findChild<T *>(QLatin1String(name)) : nullptr;
}

void clickAt(QWidget *target, const QPoint &pos, Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent press(QEvent::MouseButtonPress, pos, target->mapToGlobal(pos), button, button, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, target->mapToGlobal(pos), button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

void clickWidget(QWidget *w)
{
    if (w)
        clickAt(w, w->rect().center());
}

void choose(QComboBox *combo, const QString &text)
{
    if (!combo)
        return;
    const int i = combo->findText(text);
    if (i < 0)
        return;
    combo->setCurrentIndex(i);
    emit combo->activated(i);
}

const QString EveryStudent = QStringLiteral("SELECT * FROM VOQ_Students");

// The row of an account: %1 is the role's table, %2 its account column.
const QString SelectAccountRow = QStringLiteral("SELECT * FROM %1 WHERE %2=:account");

void setUserFor(const admin::DemoAccount &account)
{
    // The record a login fills, read from the account's own row.
    const RoleTable &role = roleTable(account.role);
    CurrentUser &user = currentUser();
    user = CurrentUser();
    user.role = account.role;
    user.roleName = QString::fromUtf8(role.display);
    user.permissions = QStringLiteral("11111111111111");
    Query row;
    row.setSql(SelectAccountRow.arg(QLatin1String(role.table), QLatin1String(role.number)));
    row.bind(QStringLiteral("account"), account.account);
    row.open();
    user.fillFrom(row);
}

template <class W> bool openAs(Context &ctx, const admin::DemoAccount &account)
{
    setUserFor(account);
    auto *w = new W();
    ctx.windows << w;
    return showPainted(w);
}

// The records grid's viewport: painted once the first screen of rows is.
QWidget *recordsGrid(QWidget *window)
{
    auto *grid = child<QTableView>(window, "DBGrid1");
    return grid ? grid->viewport() : nullptr;
}

Operation selectionConfirm(const QString &name, const Accounts &a, std::function<QWidget *()> create)
{
    return {name,
            [a, create](Context &ctx) {
                setUserFor(a.student);
                QWidget *w = create();
                ctx.windows << w;
                return showPainted(w) && child<QPushButton>(w, "Button1") != nullptr;
            },
            [](Context &ctx) { clickWidget(child<QPushButton>(ctx.windows.value(0), "Button1")); }};
}

}  // namespace

bool showPainted(QWidget *window, QWidget *part)
{
    PaintCounter counter(part ? part : window);
    window->show();
    QElapsedTimer waited;
    waited.start();
    while (counter.paints == 0 && waited.elapsed() < 1000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    return counter.paints > 0;
}

Accounts benchAccounts(int students)
{
    Accounts accounts;
    for (const admin::DemoAccount &account : admin::benchAccounts(students)) {
        switch (account.role) {
        case Role::Student: accounts.student = account; break;
        case Role::Teacher: accounts.teacher = account; break;
        case Role::Manager: accounts.manager = account; break;
        }
    }
    return accounts;
}

void finish(Context &ctx)
{
    for (const QPointer<QWidget> &w : ctx.windows)
        delete w.data();
    ctx.windows.clear();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (LoginWindow::instance())
        delete LoginWindow::instance();
    if (ctx.undo)
        std::exchange(ctx.undo, {})();
}

QList<Operation> operations(const Accounts &a)
{
    QList<Operation> ops;

    ops << Operation{QStringLiteral("login (student)"),
                     [a](Context &ctx) {
                         auto *login = new LoginWindow;
                         ctx.windows << login;
                         showPainted(login);
                         choose(child<QComboBox>(login, "logtype"), QString::fromUtf8(roleTable(a.student.role).item));
                         child<QLineEdit>(login, "logname")->setText(a.student.account);
                         child<QLineEdit>(login, "logpassword")->setText(a.student.password);
                         return true;
                     },
                     [](Context &ctx) {
                         clickWidget(child<QPushButton>(ctx.windows.value(0), "btnlogin"));
                         for (QWidget *w : QApplication::topLevelWidgets())
                             if (qobject_cast<MainFrame *>(w))
                                 ctx.windows << w;
                     }};

    ops << Operation{QStringLiteral("student records: open (tree+grid)"),
                     [a](Context &) {
                         setUserFor(a.manager);
                         return true;
                     },
                     [](Context &ctx) {
                         auto *w = new StudentRecordsWindow();
                         ctx.windows << w;
                         if (!showPainted(w, recordsGrid(w)))
                             ctx.note = QStringLiteral("grid not painted");
                     }};

    ops << Operation{QStringLiteral("student records: tree double-click"),
                     [a](Context &ctx) {
                         openAs<StudentRecordsWindow>(ctx, a.manager);
                         auto *tree = child<QTreeWidget>(ctx.windows.value(0), "TreeView1");
                         if (tree && tree->topLevelItemCount() > 0)
                             tree->topLevelItem(0)->setExpanded(true);  // reads the college's branch
                         if (!tree || tree->topLevelItemCount() == 0 || tree->topLevelItem(0)->childCount() == 0) {
                             ctx.note = QStringLiteral("no tree");
                             return false;
                         }
                         QTreeWidgetItem *speciality = tree->topLevelItem(0)->child(0);
                         speciality->setExpanded(true);
                         QTreeWidgetItem *klass = speciality->childCount() ? speciality->child(0) : speciality;
                         tree->setCurrentItem(klass);
                         return true;
                     },
                     [](Context &ctx) {
                         auto *tree = child<QTreeWidget>(ctx.windows.value(0), "TreeView1");
                         const QPoint pos = tree->visualItemRect(tree->currentItem()).center();
                         QMouseEvent dbl(QEvent::MouseButtonDblClick, pos, tree->viewport()->mapToGlobal(pos),
                                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                         QApplication::sendEvent(tree->viewport(), &dbl);
                     }};

    // Paging through the whole grid, top to bottom, on the window shown: each
    // step moves the scroll bar and paints the rows now in view (reading the
    // pages not read yet). The note gives the slowest step and the paints seen.
    ops << Operation{QStringLiteral("student records: scroll the grid"),
                     [a](Context &ctx) {
                         return openAs<StudentRecordsWindow>(ctx, a.manager)
                                && child<QTableView>(ctx.windows.value(0), "DBGrid1") != nullptr;
                     },
                     [](Context &ctx) {
                         auto *grid = child<QTableView>(ctx.windows.value(0), "DBGrid1");
                         QScrollBar *bar = grid->verticalScrollBar();
                         PaintCounter counter(grid->viewport());
                         const int steps = 100;
                         qint64 slowest = 0;
                         QElapsedTimer step;
                         for (int i = 0; i <= steps; ++i) {
                             step.start();
                             bar->setValue(bar->maximum() * i / steps);
                             grid->viewport()->repaint();
                             slowest = qMax(slowest, step.nsecsElapsed());
                         }
                         ctx.note = QStringLiteral("slowest step %1 ms, %2 of %3 steps painted")
                                        .arg(slowest / 1e6, 0, 'f', 2)
                                        .arg(counter.paints)
                                        .arg(steps + 1);
                     }};

    // 确认 on a changed record: the update and the grid's refresh.
    ops << Operation{QStringLiteral("student records: save one record"),
                     [a](Context &ctx) {
                         if (!openAs<StudentRecordsWindow>(ctx, a.manager))
                             return false;
                         QWidget *w = ctx.windows.value(0);
                         auto *grid = child<QTableView>(w, "DBGrid1");
                         if (!grid || grid->model()->rowCount() == 0) {
                             ctx.note = QStringLiteral("empty grid");
                             return false;
                         }
                         clickAt(grid->viewport(), grid->visualRect(grid->model()->index(2, 1)).center());
                         clickWidget(child<QPushButton>(w, "Button3"));  // 修改
                         auto *name = child<QLineEdit>(w, "Edit1");
                         name->setText(name->text() == QStringLiteral("张三") ? QStringLiteral("李四")
                                                                               : QStringLiteral("张三"));
                         return true;
                     },
                     [](Context &ctx) { clickWidget(child<QPushButton>(ctx.windows.value(0), "Button5")); }};

    // The statement runner alone on the largest result the windows could ask
    // for (every student, every column, as text), beside the same statement
    // replayed.
    ops << Operation{QStringLiteral("statement runner: every student"),
                     [](Context &) { return true; },
                     [](Context &) {
                         Query everyone;
                         everyone.setSql(EveryStudent);
                         everyone.open();
                     }};

    ops << Operation{QStringLiteral("compulsory selection: open"),
                     [a](Context &) {
                         setUserFor(a.student);
                         return true;
                     },
                     [](Context &ctx) {
                         auto *w = new CompulsorySelectionWindow();
                         ctx.windows << w;
                         showPainted(w);
                     }};

    ops << selectionConfirm(QStringLiteral("compulsory selection: 确定"), a, [] { return new CompulsorySelectionWindow(); });
    ops << selectionConfirm(QStringLiteral("limited elective: 确定"), a, [] { return new LimitedElectiveWindow(); });
    ops << selectionConfirm(QStringLiteral("public elective: 确定"), a, [] { return new PublicElectiveWindow(); });
    ops << selectionConfirm(QStringLiteral("physical education: 确定"), a, [] { return new PhysicalEducationWindow(); });

    // From another term back to the first, the one the benchmark teacher
    // teaches in.
    ops << Operation{QStringLiteral("roster: term choice"),
                     [a](Context &ctx) {
                         if (!openAs<RosterWindow>(ctx, a.teacher))
                             return false;
                         choose(child<QComboBox>(ctx.windows.value(0), "ComboBox1"), QStringLiteral("2008/2009(2)"));
                         return true;
                     },
                     [](Context &ctx) { choose(child<QComboBox>(ctx.windows.value(0), "ComboBox1"), QStringLiteral("2008/2009(1)")); }};

    ops << Operation{QStringLiteral("roster: 确定"),
                     [a](Context &ctx) { return openAs<RosterWindow>(ctx, a.teacher); },
                     [](Context &ctx) { clickWidget(child<QLabel>(ctx.windows.value(0), "Label20")); }};

    ops << Operation{QStringLiteral("score query: term"),
                     [a](Context &ctx) {
                         openAs<ScoreQueryWindow>(ctx, a.student);
                         choose(child<QComboBox>(ctx.windows.value(0), "ComboBox1"), QStringLiteral("2008/2009(1)"));
                         choose(child<QComboBox>(ctx.windows.value(0), "ComboBox3"), QStringLiteral("全部课程"));
                         return true;
                     },
                     [](Context &ctx) { clickWidget(child<QLabel>(ctx.windows.value(0), "Label20")); }};

    ops << Operation{QStringLiteral("score query: year"),
                     [a](Context &ctx) {
                         openAs<ScoreQueryWindow>(ctx, a.student);
                         QWidget *w = ctx.windows.value(0);
                         if (auto *r = child<QRadioButton>(w, "RadioButton2"))
                             r->click();
                         choose(child<QComboBox>(w, "ComboBox2"), QStringLiteral("2008/2009"));
                         choose(child<QComboBox>(w, "ComboBox3"), QStringLiteral("全部课程"));
                         return true;
                     },
                     [](Context &ctx) { clickWidget(child<QLabel>(ctx.windows.value(0), "Label20")); }};

    ops << Operation{QStringLiteral("grade entry: 录入"),
                     [a](Context &ctx) {
                         openAs<RosterWindow>(ctx, a.teacher);
                         QWidget *w = ctx.windows.value(0);
                         clickWidget(child<QLabel>(w, "Label20"));
                         auto *grid = child<QTableView>(w, "DBGrid1");
                         if (!grid || grid->model()->rowCount() == 0) {
                             ctx.note = QStringLiteral("empty roster");
                             return false;
                         }
                         const QRect cell = grid->visualRect(grid->model()->index(0, 0));
                         clickAt(grid->viewport(), cell.center());
                         auto *score = child<QLineEdit>(w, "Edit4");
                         if (!score)
                             return false;
                         score->setText(QStringLiteral("88"));
                         return true;
                     },
                     [](Context &ctx) { clickWidget(child<QPushButton>(ctx.windows.value(0), "Button1")); }};
    return ops;
}

}  // namespace varnelo::bench
