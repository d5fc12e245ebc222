#pragma once
// varnelo-admin import students|teachers FILE: the people of a workbook or a
// CSV file (data/sheet, data/recordimport) checked by the records windows'
// rules and written in one transaction, or nothing written when any row is
// refused. Passwords are never read from the file: a new person gets none
// anyone can type (with personal database accounts a login role without a
// password), or, with a passwords file, a random one listed there as
// `accounts` lists its initial passwords.
#include "data/roles.h"

#include <QString>
#include <QStringList>

namespace varnelo::admin {

struct PeopleImportRequest {
    Role role = Role::Student;
    QString file;
    bool dryRun = false;     // check and count, write nothing
    QString passwordsFile;   // "": new people get no password
};

struct PeopleImportResult {
    bool written = false;  // the rows were written (none refused, no dry run)
    bool refused = false;  // rows were refused: nothing written
    QStringList lines;     // what standard output tells: the refusals, then the counts
};

// The role an import command names: "students" or "teachers". Throws UsageError.
Role importedRole(const QString &word);

// Runs the import on the shared connection. Throws DbError for a file that
// cannot be imported or a failed statement (nothing written).
PeopleImportResult importPeople(const PeopleImportRequest &request);

}  // namespace varnelo::admin
