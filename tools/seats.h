#pragma once
// varnelo-admin seats: the site's seat limits, held by the database so that
// every desk agrees. "enforce": an offering (course, teacher, classroom,
// term) takes at most its classroom's CLcontainer regular enrolments chosen
// in the selection windows, and 选择 on a full one is refused; "display" (the
// default, as when nothing was ever set): the windows show the seats taken
// (已选人数) and limit nothing.
#include "data/databasesettings.h"

#include <QStringList>

namespace varnelo::admin {

// With no argument tells which is in force; with "enforce" or "display"
// sets it. The lines to print. Throws UsageError on other arguments (before
// connecting), CannotConnect, DbError (a database without the table: run
// upgrade first).
QStringList seatLimits(const DatabaseSettings &settings, const QStringList &arguments);

}  // namespace varnelo::admin
