/*
 * Turns a sheet of students or teachers into database rows, or into a report of why nothing was
 * written. importPeople() reads the sheet, has RecordImport sort its rows into new, changed,
 * unchanged and refused, and returns early with report lines alone when a row is refused or the
 * run is dry. Otherwise NewPeople draws the passwords and hashes first, then takes part in
 * RecordImport::write() through hooks. Those hooks point back into the NewPeople object, which
 * therefore has to live until write() returns.
 */
#include "tools/import.h"

#include "data/connection.h"
#include "data/passwords.h"
#include "data/personalaccounts.h"
#include "data/query.h"
#include "data/recordimport.h"
#include "data/sheet.h"
#include "tools/accounts.h"
#include "tools/options.h"
#include "tools/statements.h"

#include <QFile>
#include <QHash>

namespace varnelo::admin {

namespace {

QString roleWord(Role role)
{
    return QString::fromLatin1(roleTable(role).code).toLower();  // student, teacher
}

QString counts(const RecordImport &import)
{
    return QStringLiteral("%1 new, %2 changed, %3 unchanged, %4 refused")
        .arg(import.newCount())
        .arg(import.changedCount())
        .arg(import.unchangedCount())
        .arg(import.refusedCount());
}

// Nothing is bound here: names must be quoted before they go into the text, as makeRole() does
// with quotedRoleName().
void run(const QString &sql)
{
    Query statement;
    statement.setSql(sql);
    statement.execute();
}

// What the import writes besides the records: the new people's passwords
// and, with personal accounts, their login roles.
class NewPeople {
public:
    NewPeople(const PeopleImportRequest &request, const RecordImport &import)
        : m_role(request.role), m_personal(databaseHasPersonalAccounts()), m_listed(!request.passwordsFile.isEmpty())
    {
        // Without a passwords file the maps stay empty, so passwordHashOf yields an empty string
        // and makeRole() creates roles without a password.
        if (!m_listed)
            return;
        const QVector<ImportedPerson> people = import.newPeople();
        QStringList clear;
        for (const ImportedPerson &person : people) {
            const QString password = randomPassword();
            m_passwords.insert(person.number, password);
            clear << password;
            m_rows << QStringList{roleWord(m_role), person.number, person.name, password};
        }
        // With personal accounts the column keeps no password: the role has it.
        if (!m_personal) {
            // The hashes are matched by position: hashes[2] belongs to people[2], because the loop
            // above filled the list in the order of people.
            const QVector<QString> hashes = passwords::hashEach(clear, passwords::cost());
            for (int i = 0; i < people.size(); ++i)
                m_hashes.insert(people[i].number, hashes[i]);
        }
    }

    RecordImport::Hooks hooks(const QString &passwordsFile)
    {
        RecordImport::Hooks hooks;
        hooks.passwordHashOf = [this](const QString &number) { return m_hashes.value(number); };
        if (m_personal)
            hooks.afterInsert = [this](const ImportedPerson &person) { makeRole(person); };
        if (m_listed)
            hooks.beforeCommit = [this, passwordsFile] {
                // The flag is set only after the file is written, so an exception from this call
                // leaves it false and importPeople() then removes nothing.
                writePasswordsFile(passwordsFile, m_rows);
                m_fileWritten = true;
            };
        return hooks;
    }
    // The passwords file was written: a commit that fails afterwards removes it.
    bool fileWritten() const { return m_fileWritten; }

private:
    void makeRole(const ImportedPerson &person)
    {
        // The bare name is kept because passwordVerifierLiteral() takes it unquoted, while the
        // statement needs the quoted form.
        const QString roleName = personRoleName(m_role, person.number);
        const QString group = quotedRoleName(groupRoleName(m_role));
        const auto password = m_passwords.constFind(person.number);
        if (password == m_passwords.constEnd())
            run(kCreatePersonRoleWithoutPassword.arg(quotedRoleName(roleName), group));
        else
            run(kCreatePersonRole.arg(quotedRoleName(roleName), group, passwordVerifierLiteral(roleName, *password)));
    }

    Role m_role;
    bool m_personal;
    bool m_listed;
    QHash<QString, QString> m_passwords;  // clear, only while they are listed
    QHash<QString, QString> m_hashes;
    QVector<QStringList> m_rows;
    bool m_fileWritten = false;
};

}  // namespace

// The match is exact: "student" or "Students" is refused like any other word, and administrators
// have no word here.
Role importedRole(const QString &word)
{
    if (word == QLatin1String("students"))
        return Role::Student;
    if (word == QLatin1String("teachers"))
        return Role::Teacher;
    throw UsageError(QStringLiteral("import: \"%1\" is neither students nor teachers").arg(word));
}

PeopleImportResult importPeople(const PeopleImportRequest &request)
{
    const Sheet sheet = readSheet(request.file);
    const RecordImport import(request.role, sheet);
    PeopleImportResult result;
    // The line number goes in by a call of its own; column and reason then go in together, so a %1
    // inside either is not replaced again.
    for (const ImportRefusal &refusal : import.refusals())
        result.lines << QStringLiteral("line %1, %2: %3").arg(refusal.line).arg(refusal.column, refusal.reason);
    if (!import.ignoredTitles().isEmpty())
        result.lines << QStringLiteral("Columns not imported: %1.").arg(import.ignoredTitles().join(QStringLiteral(", ")));
    // One refused row is enough to stop. This test comes before the dry-run one, so a dry run over
    // a bad sheet also reports refused = true.
    if (import.refusedCount() > 0) {
        result.refused = true;
        result.lines << QStringLiteral("Nothing imported from %1: %2.").arg(request.file, counts(import));
        return result;
    }
    if (request.dryRun) {
        result.lines << QStringLiteral("Checked %1 (nothing written): %2.").arg(request.file, counts(import));
        return result;
    }
    // Made outside the try block: this run has written no passwords file yet, so a failure here
    // leaves nothing to remove.
    NewPeople people(request, import);
    try {
        import.write(people.hooks(request.passwordsFile));
    } catch (const DbError &) {
        if (people.fileWritten())
            QFile::remove(request.passwordsFile);  // the passwords of people who are not there
        throw;
    }
    result.written = true;
    QString line = QStringLiteral("Imported %1 %2s from %3: %4.")
                       .arg(import.rowsToWrite())
                       .arg(roleWord(request.role), request.file, counts(import));
    if (!request.passwordsFile.isEmpty() && import.newCount() > 0)
        line += QStringLiteral(" Initial passwords of the %1 new people are in %2 (readable by you only): hand them out, then delete it.")
                    .arg(import.newCount())
                    .arg(request.passwordsFile);
    else if (import.newCount() > 0)
        line += QStringLiteral(" New people have no password yet: give them one with passwd (or import with --passwords-file).");
    result.lines << line;
    return result;
}

}  // namespace varnelo::admin
