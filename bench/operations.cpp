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
    w->show();
    ctx.windows << w;
    return true;
}

Operation selectionConfirm(const QString &name, const Accounts &a, std::function<QWidget *()> create)
{
    return {name,
            [a, create](Context &ctx) {
                setUserFor(a.student);
                QWidget *w = create();
                w->show();
                ctx.windows << w;
                return child<QPushButton>(w, "Button1") != nullptr;
            },
            [](Context &ctx) { clickWidget(child<QPushButton>(ctx.windows.value(0), "Button1")); }};
}

}  // namespace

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
}

QList<Operation> operations(const Accounts &a)
{
    QList<Operation> ops;

    ops << Operation{QStringLiteral("login (student)"),
                     [a](Context &ctx) {
                         auto *login = new LoginWindow;
                         login->show();
                         ctx.windows << login;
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
                         w->show();
                         ctx.windows << w;
                     }};

    ops << Operation{QStringLiteral("student records: tree double-click"),
                     [a](Context &ctx) {
                         openAs<StudentRecordsWindow>(ctx, a.manager);
                         auto *tree = child<QTreeWidget>(ctx.windows.value(0), "TreeView1");
                         if (!tree || tree->topLevelItemCount() == 0 || tree->topLevelItem(0)->childCount() == 0) {
                             ctx.note = QStringLiteral("no tree");
                             return false;
                         }
                         QTreeWidgetItem *speciality = tree->topLevelItem(0)->child(0);
                         QTreeWidgetItem *klass = speciality->childCount() ? speciality->child(0) : speciality;
                         tree->expandAll();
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

    // Paging through the whole grid: rows come from memory, no statement runs.
    ops << Operation{QStringLiteral("student records: scroll the grid"),
                     [a](Context &ctx) {
                         openAs<StudentRecordsWindow>(ctx, a.manager);
                         return child<QTableView>(ctx.windows.value(0), "DBGrid1") != nullptr;
                     },
                     [](Context &ctx) {
                         auto *grid = child<QTableView>(ctx.windows.value(0), "DBGrid1");
                         QScrollBar *bar = grid->verticalScrollBar();
                         const int pages = 100;
                         for (int i = 0; i <= pages; ++i) {
                             bar->setValue(bar->maximum() * i / pages);
                             grid->viewport()->repaint();
                         }
                     }};

    ops << Operation{QStringLiteral("compulsory selection: open"),
                     [a](Context &) {
                         setUserFor(a.student);
                         return true;
                     },
                     [](Context &ctx) {
                         auto *w = new CompulsorySelectionWindow();
                         w->show();
                         ctx.windows << w;
                     }};

    ops << selectionConfirm(QStringLiteral("compulsory selection: 确定"), a, [] { return new CompulsorySelectionWindow(); });
    ops << selectionConfirm(QStringLiteral("limited elective: 确定"), a, [] { return new LimitedElectiveWindow(); });
    ops << selectionConfirm(QStringLiteral("public elective: 确定"), a, [] { return new PublicElectiveWindow(); });
    ops << selectionConfirm(QStringLiteral("physical education: 确定"), a, [] { return new PhysicalEducationWindow(); });

    ops << Operation{QStringLiteral("roster: term choice"),
                     [a](Context &ctx) { return openAs<RosterWindow>(ctx, a.teacher); },
                     [](Context &ctx) { choose(child<QComboBox>(ctx.windows.value(0), "ComboBox1"), QStringLiteral("2008/2009(2)")); }};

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
