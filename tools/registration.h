#pragma once
// varnelo-admin registration: the registration periods of the terms, held by
// the database so that every desk agrees. Outside its term's period the
// selection windows refuse 选择 and 删除 (listing stays open); the database
// server's clock decides. A term without a period is always open.
#include "data/databasesettings.h"
#include "tools/options.h"

#include <QStringList>

namespace varnelo::admin {

// The command's argument (TERM) and options:
//   (none)                          lists every term's period
//   TERM --from TIME --until TIME   sets the term's period (TIME "YYYY-MM-DD HH:MM", local time)
//   TERM --closed                   closes the term
// TERM is written as the windows show a term, e.g. 2008/2009(1). The lines
// to print. Throws UsageError on a malformed command line (before
// connecting), CannotConnect, DbError (a database without the table: run
// upgrade first).
QStringList registrationPeriods(const DatabaseSettings &settings, const QStringList &arguments,
                                const PeriodOptions &period);

}  // namespace varnelo::admin
