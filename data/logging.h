#pragma once
// The program's log categories, for every layer (Qt Core only). Messages go
// through Qt's message handler: standard error, as "category: message".
// Warnings are on by default; info and debug are switched on with
// QT_LOGGING_RULES (for example "varnelo.*.info=true" or "varnelo.*=true").
//
//   varnelo.db        the connection: opened, refused, lost, opened again;
//                     SQLite busy; an SQLite file refused (read-only, damaged)
//   varnelo.login     logins succeeded, refused and throttled, logouts,
//                     changes of password (role and account number)
//   varnelo.export    grid exports and PDF files written, cancelled, failed
//   varnelo.settings  settings files refused; the user's state file
//
// Never logged: a password (typed, stored or of the database), a hash, a
// statement or its values, a statement's error text (a server may quote a
// whole row in it).
#include <QLoggingCategory>

namespace varnelo {

Q_DECLARE_LOGGING_CATEGORY(databaseLog)
Q_DECLARE_LOGGING_CATEGORY(loginLog)
Q_DECLARE_LOGGING_CATEGORY(exportLog)
Q_DECLARE_LOGGING_CATEGORY(settingsLog)

// Whether a message comes from one of the categories above.
bool isProgramLogCategory(const char *category);

}  // namespace varnelo
