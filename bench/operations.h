#pragma once
// The operations the benchmark times, each driving a real window offscreen
// as a user would, through the tests' pages of the windows
// (tests/support/pages): the controls found by their names, real clicks
// and keys.
#include "tools/demodata.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace varnelo::bench {

struct Accounts {
    admin::DemoAccount student, teacher, manager;
};
// The heaviest roster of the college: the teacher with the most enrolment
// rows in one of the roster's terms, on that teacher's course with the most.
struct HeaviestRoster {
    admin::DemoAccount teacher;
    QString term;    // "2008/2009(1)"
    QString course;  // its name
};
HeaviestRoster heaviestRoster();
// The accounts the benchmark logs in with on a generated college of that many students.
Accounts benchAccounts(int students);

struct Context {
    QList<QPointer<QWidget>> windows;  // closed after the run
    QStringList path;                  // the tree node an operation clicks
    QString note;
    double slowestStepMs = 0;  // an operation of many painted steps: its slowest
    QString failure;  // what the user would not have seen ("" when all was painted)
    std::function<void()> undo;  // after the run, untimed: what restores the database
};

// Opens the heaviest teacher's roster on the heaviest term with every course
// and class chosen (or the heaviest course), ready for 确定.
bool openHeaviestRoster(Context &ctx, const HeaviestRoster &roster, bool everyCourse = false);
// Presses the roster's 确定 and waits for its rows to be painted.
void listRosterPainted(Context &ctx);

// Shows the window and returns once it has been painted (offscreen too), or
// after a second: work left over from the set-up is not timed with the
// operation. When a part of it is named, waits for that part's paint.
bool showPainted(QWidget *window, QWidget *part = nullptr);

struct Operation {
    QString name;
    std::function<bool(Context &)> prepare;  // untimed set-up; false: not available
    std::function<void(Context &)> run;      // the timed part
    bool replayable = true;
};

QList<Operation> operations(const Accounts &accounts, const HeaviestRoster &roster);
void finish(Context &ctx);  // closes the windows of the run, then runs its undo

}  // namespace varnelo::bench
