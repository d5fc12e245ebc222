#pragma once
// What is wrong with an SQLite database file, found when the connection
// opens it, so that no statement fails later for a reason the user is not
// told: the file cannot be written (nobody could log in, the login writes
// the role's state), its folder refuses the journal files SQLite writes
// beside it, it is damaged (PRAGMA quick_check), or its schema holds a
// trigger, view or table this version does not ship (a file made elsewhere
// could run its own triggers inside the program's statements).
#include <QSqlDatabase>
#include <QString>

namespace varnelo {

// The message for the open database at path, or "" when it can be used.
QString sqliteFileProblem(const QSqlDatabase &db, const QString &path);

QString readOnlyFileNotice(const QString &path);
QString readOnlyFolderNotice(const QString &folder);
QString damagedFileNotice(const QString &firstProblem);
// type: "trigger", "view" or "table".
QString foreignObjectNotice(const QString &type, const QString &name);

}  // namespace varnelo
