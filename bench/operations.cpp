/*
 * Builds the list of operations the benchmark times, each split into a preparation and a run. A
 * preparation typically sets the current user, opens a window and fills in its form; a run
 * typically does one user act and waits until its outcome is painted. The two meet in the Context,
 * which holds the opened windows, a path or note to pass on, and the failure of a run whose
 * outcome was not seen. The current user is one shared record, so it is set before a window is
 * made. finish() ends an operation: it deletes the windows and calls the undo left in the context.
 */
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
#include "support/driving.h"
#include "support/pages/loginpage.h"
#include "support/pages/recordspage.h"
#include "support/pages/rosterpage.h"
#include "support/pages/scorequerypage.h"
#include "support/pages/selectionpage.h"
#include "tools/generator.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTreeWidget>

namespace varnelo::bench {

namespace {

// Counts the paint events of a widget.
class PaintCounter : public QObject {
public:
    // Counting starts here, so a counter has to be made before the act whose paint is awaited; one
    // made afterwards could miss it.
    explicit PaintCounter(QWidget *widget) : m_widget(widget) { widget->installEventFilter(this); }
    ~PaintCounter() override
    {
        // The QPointer is null when the widget was deleted first, for instance by the act being
        // timed, and then there is no filter left to remove.
        if (m_widget)
            m_widget->removeEventFilter(this);
    }
    int paints = 0;

protected:
    // Returns false for every event, so the widget still gets its paints and the counter only
    // looks on.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget && event->type() == QEvent::Paint)
            ++paints;
        return false;
    }

private:
    QPointer<QWidget> m_widget;
};

// Processes events until the counter has seen a paint, at most two seconds.
void waitForPaint(const PaintCounter &counter)
{
    QElapsedTimer waited;
    waited.start();
    // Posted paints are delivered only while events are processed, hence the loop. The limit is
    // looked at between rounds, so a single long handler can run past the two seconds.
    while (counter.paints == 0 && waited.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Does what the user does and waits for the part of the window that shows
// its outcome to be painted: the time a user waits. A part missing, or never
// painted, fails the operation.
void actAndWaitForPaint(Context &ctx, QWidget *painted, const QString &part, const std::function<void()> &act)
{
    if (!painted) {
        ctx.failure = QStringLiteral("no %1").arg(part);
        return;
    }
    // In place before act(), so a paint that happens inside the act itself counts too, and the
    // wait then ends at once.
    PaintCounter counter(painted);
    act();
    waitForPaint(counter);
    if (counter.paints == 0)
        ctx.failure = QStringLiteral("%1 not painted").arg(part);
}
const QString EveryStudent = QStringLiteral("SELECT * FROM VOQ_Students");

// The row of an account: %1 is the role's table, %2 its account column.
const QString SelectAccountRow = QStringLiteral("SELECT * FROM %1 WHERE %2=:account");

void setUserFor(const admin::DemoAccount &account)
{
    // The record a login fills, read from the account's own row.
    const RoleTable &role = roleTable(account.role);
    CurrentUser &user = currentUser();
    // Reset first, so that no field of the previous operation's user survives where this role's
    // row does not set it.
    user = CurrentUser();
    user.role = account.role;
    user.roleName = QString::fromUtf8(role.display);
    user.permissions = QStringLiteral("11111111111111");
    Query row;
    // Table and column names cannot be bound as parameters, so they are put into the text from the
    // role table; the account is a value and is bound.
    row.setSql(SelectAccountRow.arg(QLatin1String(role.table), QLatin1String(role.number)));
    row.bind(QStringLiteral("account"), account.account);
    row.open();
    user.fillFrom(row);
}

template <class W> bool openAs(Context &ctx, const admin::DemoAccount &account)
{
    setUserFor(account);
    auto *w = new W();
    // Listed before it is shown, so finish() deletes the window even when it is never painted and
    // the operation is given up.
    ctx.windows << w;
    return showPainted(w);
}

// A grid's viewport: painted once its rows on screen are.
QWidget *gridView(QWidget *window, const char *name = "DBGrid1")
{
    auto *grid = window ? window->findChild<QTableView *>(QLatin1String(name)) : nullptr;
    // Null for a missing window or grid. actAndWaitForPaint() turns that into a failure naming the
    // part, while showPainted() falls back to the whole window.
    return grid ? grid->viewport() : nullptr;
}

// The first window of the run.
QWidget *firstWindow(const Context &ctx)
{
    // value(0) gives a null pointer for an empty list, where an index would be out of range.
    return ctx.windows.value(0);
}

// The shared shape of the four selection windows' 确定. The window comes as a function because it
// must be made anew in each preparation, after the student has become the current user.
Operation selectionConfirm(const QString &name, const Accounts &a, std::function<QWidget *()> create)
{
    return {name,
            [a, create](Context &ctx) {
                setUserFor(a.student);
                QWidget *w = create();
                ctx.windows << w;
                // Without its list button the window has nothing for the run to press, so the
                // preparation fails here instead of the run.
                return showPainted(w) && vt::SelectionPage{w}.listButton() != nullptr;
            },
            [](Context &ctx) {
                QWidget *w = firstWindow(ctx);
                actAndWaitForPaint(ctx, gridView(w), QStringLiteral("courses grid"),
                                   [w] { vt::SelectionPage{w}.pressOk(); });
            }};
}

// Another term of the roster's list than the one given.
QString otherTerm(const QString &term)
{
    // Given 2008/2009(2) it returns 2008/2009(1); for any other term, 2009/2010(1) for instance,
    // it returns 2008/2009(2). The result thus always differs from the argument.
    return term == QLatin1String("2008/2009(2)") ? QStringLiteral("2008/2009(1)") : QStringLiteral("2008/2009(2)");
}

// The course is found by name because that is what the caller reads from the offerings grid. The
// test on Sscore keeps a row that already has a grade.
const QString DeleteChosenRow = QStringLiteral(R"(DELETE FROM VOQ_Reports
WHERE Sno = :student AND Cno = (SELECT Cno FROM VOQ_Courses WHERE Cname = :courseName)
  AND Cyear = '2008/2009' AND Csemester = 1 AND Spassed = '1' AND Sscore IS NULL)");

// The student's ungraded row of the course in the public-elective window's
// first term goes (untimed), so that 选择 writes it again.
void removeChosenRow(const QString &student, const QString &courseName)
{
    Query remove;
    remove.setSql(DeleteChosenRow);
    remove.bind(QStringLiteral("student"), student);
    remove.bind(QStringLiteral("courseName"), courseName);
    remove.execute();
}

// The (teacher, term) with the most enrolment rows among the roster's
// terms, then that teacher's course with the most rows in the term.
const QString SelectHeaviestTeacherTerm = QStringLiteral(R"(SELECT Tno, Cyear, Csemester, COUNT(*) AS n
FROM VOQ_Reports
WHERE Tno IS NOT NULL AND Cyear IN ('2008/2009', '2009/2010')
GROUP BY Tno, Cyear, Csemester ORDER BY n DESC, Tno LIMIT 1)");
const QString SelectHeaviestCourse = QStringLiteral(R"(SELECT Cname, COUNT(*) AS n
FROM VOQ_Reports, VOQ_Courses
WHERE VOQ_Reports.Cno = VOQ_Courses.Cno AND Tno = :teacher AND Cyear = :year AND Csemester = :semester
GROUP BY Cname ORDER BY n DESC, Cname LIMIT 1)");

}  // namespace

// Two queries, the second depending on the first: the teacher and term with the most rows, then
// the course within them. With no matching enrolment the roster comes back as constructed, with
// nothing filled in. Ties are settled by teacher number and course name, which keeps the choice of
// course the same from run to run on the same data.
HeaviestRoster heaviestRoster()
{
    HeaviestRoster roster;
    Query q;
    q.setSql(SelectHeaviestTeacherTerm);
    q.open();
    if (q.rowCount() == 0)
        return roster;
    // The password stays empty: setUserFor() fills the user from the account's row and needs none.
    roster.teacher = admin::DemoAccount{Role::Teacher, q.field(QStringLiteral("Tno")), QString()};
    // Copied out before the statement gets its second text, as both are needed again as
    // parameters.
    const QString year = q.field(QStringLiteral("Cyear")), semester = q.field(QStringLiteral("Csemester"));
    // Joined in the form the roster's term list uses: year 2008/2009 and semester 1 give
    // 2008/2009(1).
    roster.term = year + QLatin1Char('(') + semester + QLatin1Char(')');
    q.setSql(SelectHeaviestCourse);
    q.bind(QStringLiteral("teacher"), roster.teacher.account);
    q.bind(QStringLiteral("year"), year);
    q.bindInt(QStringLiteral("semester"), semester);
    q.open();
    roster.course = q.field(QStringLiteral("Cname"));
    return roster;
}

// Leaves the window with term, course and class chosen but the roster not yet listed, so that a
// caller decides whether the listing is timed. With everyCourse the entry for all courses is taken
// in place of the heaviest one.
bool openHeaviestRoster(Context &ctx, const HeaviestRoster &roster, bool everyCourse)
{
    if (!openAs<RosterWindow>(ctx, roster.teacher))
        return false;
    const vt::RosterPage page{firstWindow(ctx)};
    page.chooseTerm(roster.term);
    const QString course = everyCourse ? QStringLiteral("—全部课程—") : roster.course;
    // Looked up only after the term is chosen, since the course list belongs to the term.
    // findText() gives -1 for a course not in the box, and the preparation then ends with a note.
    if (!page.courseBox() || page.courseBox()->findText(course) < 0) {
        ctx.note = QStringLiteral("course not listed");
        return false;
    }
    page.chooseCourse(course);
    page.chooseClass(QStringLiteral("—全部班级—"));
    return true;
}

void listRosterPainted(Context &ctx)
{
    QWidget *w = firstWindow(ctx);
    actAndWaitForPaint(ctx, gridView(w), QStringLiteral("roster"), [w] { vt::RosterPage{w}.listRoster(); });
}

// Shows the window and waits up to one second for the first paint of the part, or of the window
// itself when no part is given. False means the time ran out without one.
bool showPainted(QWidget *window, QWidget *part)
{
    // Set up before show(), so that the very first paint is counted.
    PaintCounter counter(part ? part : window);
    window->show();
    QElapsedTimer waited;
    waited.start();
    while (counter.paints == 0 && waited.elapsed() < 1000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    return counter.paints > 0;
}

// Sorts the generator's accounts by role. A later account of the same role replaces an earlier
// one, and a role without any keeps its default entry. The admin:: in the loop is needed: without
// it the name would mean this function.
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

// Ends an operation in a fixed order: windows first, then objects waiting for deletion, then a
// remaining login window, and last the undo, so that the data is put back when the operation's
// windows are gone.
void finish(Context &ctx)
{
    // A window that has already deleted itself leaves a null QPointer, and deleting null does
    // nothing.
    for (const QPointer<QWidget> &w : ctx.windows)
        delete w.data();
    ctx.windows.clear();
    // Objects given to deleteLater() wait for an event loop to take them; this delivers those
    // deletions now, for all receivers, so they do not fall into the next operation's time.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (LoginWindow::instance())
        delete LoginWindow::instance();
    // The undo is taken out of the context before it is called, so it runs once even if finish()
    // is called again with the same context.
    if (ctx.undo)
        std::exchange(ctx.undo, {})();
}

// The lambdas capture the accounts and the roster by value, because the returned list is used
// after these references may have gone.
QList<Operation> operations(const Accounts &a, const HeaviestRoster &r)
{
    QList<Operation> ops;

    ops << Operation{QStringLiteral("login (student)"),
                     [a](Context &ctx) {
                         auto *login = new LoginWindow;
                         ctx.windows << login;
                         showPainted(login);
                         vt::LoginPage{login}.fill(QString::fromUtf8(roleTable(a.student.role).item), a.student.account,
                                                   a.student.password);
                         return true;
                     },
                     [](Context &ctx) {
                         // The main frame the login opens, painted.
                         vt::click(vt::LoginPage{firstWindow(ctx)}.loginButton());
                         // The login hands no pointer back, so the main frame is searched for
                         // among the top-level widgets. Adding it to the context also has finish()
                         // delete it.
                         for (QWidget *w : QApplication::topLevelWidgets())
                             if (qobject_cast<MainFrame *>(w))
                                 ctx.windows << w;
                         // The login window is entry one, so fewer than two entries means that no
                         // main frame opened; otherwise the last entry is the frame.
                         if (ctx.windows.size() < 2 || !showPainted(ctx.windows.last()))
                             ctx.failure = QStringLiteral("main frame not painted");
                     }};

    ops << Operation{QStringLiteral("student records: open (tree+grid)"),
                     [a](Context &) {
                         // Only the user is set here: making the window is part of what is timed,
                         // so it belongs to the run.
                         setUserFor(a.manager);
                         return true;
                     },
                     [](Context &ctx) {
                         auto *w = new StudentRecordsWindow();
                         ctx.windows << w;
                         // Waits for the grid and not just the window, whose frame could be
                         // painted before any rows are.
                         if (!showPainted(w, gridView(w)))
                             ctx.failure = QStringLiteral("grid not painted");
                     }};

    // The first class of the first speciality of the first college.
    ops << Operation{QStringLiteral("student records: tree double-click"),
                     [a](Context &ctx) {
                         openAs<StudentRecordsWindow>(ctx, a.manager);
                         const vt::RecordsPage page{firstWindow(ctx)};
                         QTreeWidget *tree = page.tree();
                         if (tree && tree->topLevelItemCount() > 0)
                             tree->topLevelItem(0)->setExpanded(true);  // reads the college's branch
                         // The child count means something only after the expansion above has read
                         // the branch, so the test must stay below it.
                         if (!tree || tree->topLevelItemCount() == 0 || tree->topLevelItem(0)->childCount() == 0) {
                             ctx.note = QStringLiteral("no tree");
                             return false;
                         }
                         QTreeWidgetItem *speciality = tree->topLevelItem(0)->child(0);
                         speciality->setExpanded(true);
                         // A speciality without classes is double-clicked itself, so the operation
                         // still has a node to work on.
                         QTreeWidgetItem *klass = speciality->childCount() ? speciality->child(0) : speciality;
                         QStringList path;
                         // Climbs from the node to the root and puts each text in front, which
                         // gives the order college, speciality, class.
                         for (QTreeWidgetItem *item = klass; item; item = item->parent())
                             path.prepend(item->text(0));
                         tree->setCurrentItem(klass);
                         ctx.path = path;
                         return true;
                     },
                     [](Context &ctx) {
                         QWidget *w = firstWindow(ctx);
                         actAndWaitForPaint(ctx, gridView(w), QStringLiteral("grid"),
                                            [&] { vt::RecordsPage{w}.doubleClickNode(ctx.path); });
                     }};

    // Paging through the whole grid, top to bottom, on the window shown: each
    // step moves the scroll bar and paints the rows now in view (reading the
    // pages not read yet). The note gives the slowest step and the paints seen.
    ops << Operation{QStringLiteral("student records: scroll the grid"),
                     [a](Context &ctx) {
                         return openAs<StudentRecordsWindow>(ctx, a.manager)
                                && vt::RecordsPage{firstWindow(ctx)}.grid() != nullptr;
                     },
                     [](Context &ctx) {
                         QTableView *grid = vt::RecordsPage{firstWindow(ctx)}.grid();
                         QScrollBar *bar = grid->verticalScrollBar();
                         // This run does not go through actAndWaitForPaint(): it needs one paint
                         // for each step, not just a first one, and so keeps its own counter.
                         PaintCounter counter(grid->viewport());
                         const int steps = 100;
                         qint64 slowest = 0;
                         QElapsedTimer step;
                         // Both ends are included, so 100 steps make 101 positions, which is why
                         // steps + 1 is the number reported and required below.
                         for (int i = 0; i <= steps; ++i) {
                             step.start();
                             // Multiplying before dividing keeps the positions even: with a
                             // maximum of 250, step 1 goes to 2 and step 100 to 250, while 250 /
                             // 100 first would stop at 200. The maximum is read afresh each time,
                             // in case the range changes as pages are read.
                             bar->setValue(bar->maximum() * i / steps);
                             // repaint() paints at once, inside the step being timed. update()
                             // would only ask for a paint later, and several such requests could
                             // merge into one.
                             grid->viewport()->repaint();
                             slowest = qMax(slowest, step.nsecsElapsed());
                         }
                         ctx.slowestStepMs = slowest / 1e6;
                         ctx.note = QStringLiteral("slowest step %1 ms, %2 of %3 steps painted")
                                        .arg(slowest / 1e6, 0, 'f', 2)
                                        .arg(counter.paints)
                                        .arg(steps + 1);
                         // Fewer paints than positions means that some steps showed nothing, and
                         // their short times would make the result look better than it is.
                         if (counter.paints < steps + 1)
                             ctx.failure = QStringLiteral("%1 of %2 steps painted").arg(counter.paints).arg(steps + 1);
                     }};

    // 确认 on a changed record: the update and the grid's refresh.
    ops << Operation{QStringLiteral("student records: save one record"),
                     [a](Context &ctx) {
                         if (!openAs<StudentRecordsWindow>(ctx, a.manager))
                             return false;
                         const vt::RecordsPage page{firstWindow(ctx)};
                         QTableView *grid = page.grid();
                         // The click below goes to row 2, counted from 0, so the grid needs at
                         // least three rows.
                         if (!grid || grid->model()->rowCount() < 3) {
                             ctx.note = QStringLiteral("empty grid");
                             return false;
                         }
                         vt::clickCell(grid, 2, 1);
                         vt::click(page.modifyButton());
                         QLineEdit *name = page.nameField();
                         // The name alternates between the two values, so the save always has a
                         // changed record: 张三 becomes 李四, and any other name becomes 张三.
                         vt::paste(name, name->text() == QStringLiteral("张三") ? QStringLiteral("李四") : QStringLiteral("张三"));
                         return true;
                     },
                     [](Context &ctx) {
                         QWidget *w = firstWindow(ctx);
                         actAndWaitForPaint(ctx, gridView(w), QStringLiteral("grid row"),
                                            [w] { vt::click(vt::RecordsPage{w}.saveButton()); });
                     }};

    // The statement runner alone on the largest result the windows could ask
    // for (every student, every column, as text), beside the same statement
    // replayed.
    ops << Operation{QStringLiteral("statement runner: every student"),
                     [](Context &) { return true; },
                     [](Context &) {
                         // No window takes part and no paint is awaited. The query lives inside
                         // the run, so releasing its rows is timed as well.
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
                         if (!showPainted(w))
                             ctx.failure = QStringLiteral("window not painted");
                     }};

    // Each function is called only when its operation is prepared, so building this list opens no
    // window.
    ops << selectionConfirm(QStringLiteral("compulsory selection: 确定"), a, [] { return new CompulsorySelectionWindow(); });
    ops << selectionConfirm(QStringLiteral("limited elective: 确定"), a, [] { return new LimitedElectiveWindow(); });
    ops << selectionConfirm(QStringLiteral("public elective: 确定"), a, [] { return new PublicElectiveWindow(); });
    ops << selectionConfirm(QStringLiteral("physical education: 确定"), a, [] { return new PhysicalEducationWindow(); });

    // From another term back to the first: the course and class lists of
    // the heaviest teacher's term.
    ops << Operation{QStringLiteral("roster: term choice"),
                     [r](Context &ctx) {
                         if (!openAs<RosterWindow>(ctx, r.teacher))
                             return false;
                         // Leaves the window on a different term, so that the run's choice is a
                         // real change and the lists have to be filled again.
                         vt::RosterPage{firstWindow(ctx)}.chooseTerm(otherTerm(r.term));
                         return true;
                     },
                     [r](Context &ctx) {
                         const vt::RosterPage page{firstWindow(ctx)};
                         // The course box is the part watched here, because a term choice shows
                         // its outcome there and not in the grid.
                         actAndWaitForPaint(ctx, page.courseBox(), QStringLiteral("course box"),
                                            [&] { page.chooseTerm(r.term); });
                     }};

    // The heaviest teacher's heaviest course, every class: the roster's rows on screen.
    ops << Operation{QStringLiteral("roster: 确定 (heaviest course)"),
                     [r](Context &ctx) { return openHeaviestRoster(ctx, r); },
                     [](Context &ctx) { listRosterPainted(ctx); }};

    ops << Operation{QStringLiteral("score query: term"),
                     [a](Context &ctx) {
                         openAs<ScoreQueryWindow>(ctx, a.student);
                         const vt::ScoreQueryPage page{firstWindow(ctx)};
                         // Term and courses are chosen in the preparation, so the run times the
                         // listing alone.
                         page.chooseTerm(QStringLiteral("2008/2009(1)"));
                         page.chooseCourses(QStringLiteral("全部课程"));
                         return true;
                     },
                     [](Context &ctx) {
                         QWidget *w = firstWindow(ctx);
                         actAndWaitForPaint(ctx, gridView(w), QStringLiteral("grades grid"),
                                            [w] { vt::ScoreQueryPage{w}.listScores(); });
                     }};

    ops << Operation{QStringLiteral("score query: year"),
                     [a](Context &ctx) {
                         openAs<ScoreQueryWindow>(ctx, a.student);
                         const vt::ScoreQueryPage page{firstWindow(ctx)};
                         // Chooses a whole year where the operation before chooses one term; the
                         // listing that follows is the same call.
                         page.chooseYear(QStringLiteral("2008/2009"));
                         page.chooseCourses(QStringLiteral("全部课程"));
                         return true;
                     },
                     [](Context &ctx) {
                         QWidget *w = firstWindow(ctx);
                         actAndWaitForPaint(ctx, gridView(w), QStringLiteral("grades grid"),
                                            [w] { vt::ScoreQueryPage{w}.listScores(); });
                     }};

    // 选择 on a public elective: the insert, the student's listing again, painted.
    // The student's row of that course in the term goes before each run, so
    // that every run writes it anew.
    ops << Operation{QStringLiteral("public elective: 选择"),
                     [a](Context &ctx) {
                         setUserFor(a.student);
                         auto *w = new PublicElectiveWindow();
                         ctx.windows << w;
                         if (!showPainted(w))
                             return false;
                         const vt::SelectionPage page{w};
                         // The offerings have to be listed before a row can be read and clicked,
                         // and this listing is left out of the timed step.
                         page.pressOk();
                         QTableView *offerings = page.offerings();
                         if (!offerings || offerings->model()->rowCount() == 0) {
                             ctx.note = QStringLiteral("no offerings");
                             return false;
                         }
                         // The name comes from the first column of the row clicked next, so the
                         // row deleted is the one the run writes again.
                         removeChosenRow(a.student.account, offerings->model()->index(0, 0).data().toString());
                         vt::clickCell(offerings, 0, 0);
                         return true;
                     },
                     [](Context &ctx) {
                         QWidget *w = firstWindow(ctx);
                         // Checked before the act, so that a missing action is reported as such
                         // and not as a grid that was never painted.
                         if (!w->findChild<QAction *>(QStringLiteral("N9"))) {
                             ctx.failure = QStringLiteral("no 选择");
                             return;
                         }
                         actAndWaitForPaint(ctx, gridView(w), QStringLiteral("courses grid"),
                                            [w] { vt::SelectionPage{w}.choose(); });
                     },
                     false};

    // 录入 on the heaviest teacher's heaviest course: the grade write, the row
    // read again in the roster on screen, painted.
    ops << Operation{QStringLiteral("grade entry: 录入 (heaviest course)"),
                     [r](Context &ctx) {
                         if (!openHeaviestRoster(ctx, r))
                             return false;
                         const vt::RosterPage page{firstWindow(ctx)};
                         // Listed in the preparation, so the run times the grade write and the
                         // row's refresh without the full listing.
                         page.listRoster();
                         if (page.studentNumbers().isEmpty() || !page.scoreField()) {
                             ctx.note = QStringLiteral("empty roster");
                             return false;
                         }
                         // The student is chosen before the score is typed, so that the 88 is
                         // entered for that row.
                         page.clickStudent(page.studentNumbers().first());
                         vt::typeText(page.scoreField(), QStringLiteral("88"));
                         return true;
                     },
                     [](Context &ctx) {
                         QWidget *w = firstWindow(ctx);
                         actAndWaitForPaint(ctx, gridView(w), QStringLiteral("roster row"),
                                            [w] { vt::click(vt::RosterPage{w}.enterButton()); });
                     }};
    return ops;
}

}  // namespace varnelo::bench
