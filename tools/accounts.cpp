/*
 * Gives the people in the student, teacher and manager tables PostgreSQL login roles of their own
 * and keeps those roles in step with the tables. makePersonalAccounts does this in one
 * transaction: the access rules, a snapshot of the server's roles, a pass over the people that
 * creates or regroups roles, the removal of leftover roles, and the file of new passwords just
 * before the commit. Other functions tell whether a database or a person has such accounts, and
 * report the server's delay after a failed login.
 */
#include "tools/accounts.h"

#include "data/connection.h"
#include "data/dberror.h"
#include "data/passwords.h"
#include "data/personalaccounts.h"
#include "data/query.h"
#include "data/schema.h"
#include "data/tableexport.h"
#include "data/transaction.h"
#include "data/command.h"
#include "tools/demodata.h"
#include "tools/serverroles.h"
#include "tools/statements.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <sodium.h>

#include <optional>
#include <utility>

namespace varnelo::admin {

namespace {

// Ties a Role to its group role and to the name column of its table; the table's other columns
// come from roleTable().
struct Group {
    Role role;
    const char *name;  // the group role
    const char *nameColumn;
};

constexpr Group kGroups[] = {
    {Role::Student, "varnelo_students", "Sname"},
    {Role::Teacher, "varnelo_teachers", "Tname"},
    {Role::Manager, "varnelo_managers", "Mname"},
};

// A Role without a row in kGroups gets the student group, so a new Role needs its row here first.
const Group &groupOf(Role role)
{
    for (const Group &g : kGroups)
        if (g.role == role)
            return g;
    return kGroups[0];
}

// PostgreSQL's longest name, in bytes.
constexpr int kLongestRoleName = 63;

}  // namespace

// No row for the setting gives nullopt, which loginDelayReport takes as the module not being
// loaded; a loaded module that does not wait gives 0. The two need different advice, so keep them
// apart.
std::optional<int> serverLoginDelayMs()
{
    Query setting;
    setting.setSql(kAuthDelaySetting);
    setting.open();
    if (setting.rowCount() == 0)
        return std::nullopt;
    return setting.field(QStringLiteral("setting")).toInt();
}

// Three cases: 500 reports the wait, 0 advises a new value and a reload, nullopt advises loading
// the module, which takes a restart.
QString loginDelayReport(std::optional<int> delayMs)
{
    if (delayMs && *delayMs > 0)
        return QStringLiteral("The server waits %1 ms after each failed login (its auth_delay module is on).").arg(*delayMs);
    const QString wait = QStringLiteral("auth_delay.milliseconds = '%1'").arg(kAdvisedLoginDelayMs);
    if (delayMs)
        return QStringLiteral("The server's auth_delay module is loaded but waits 0 ms after a failed login: set %1 in "
                              "postgresql.conf and reload the server (pg_ctl reload).")
            .arg(wait);
    return QStringLiteral("The server does not slow down the guessing of the people's passwords: its auth_delay module is "
                          "not loaded. As the server's administrator add these lines to postgresql.conf "
                          "(shared_preload_libraries beside any library already listed there) and restart the server: "
                          "shared_preload_libraries = 'auth_delay' and %1.")
        .arg(wait);
}

// Twelve characters drawn evenly from 55, about 69 bits. The alphabet leaves out i, l, o, I, O, 0
// and 1, which are easily misread on paper; sizeof counts the closing NUL, hence the - 1.
QString randomPassword()
{
    static const char alphabet[] = "abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString password;
    for (int i = 0; i < 12; ++i)
        password += QLatin1Char(alphabet[randombytes_uniform(sizeof alphabet - 1)]);
    return password;
}

namespace {

void run(const QString &sql)
{
    Query statement;
    statement.setSql(sql);
    statement.execute();
}

// The demo passwords by role and account, when the database holds the demo
// data (every listed demo account still has its demo password); empty
// otherwise. Demo students and teachers not listed share the password of
// the one listed.
struct DemoPasswords {
    // Both arrays are indexed by the Role's integer value, so the three roles must stay 0 to 2.
    QHash<QString, QString> byAccount[3];
    QString shared[3];
    // The person's demo password, if their stored hash is still of it (a
    // person added since, or whose password was changed, gets none).
    QString of(Role role, const QString &account, const QString &stored) const
    {
        const int r = static_cast<int>(role);
        // An unlisted student or teacher falls back to the shared password, an unlisted manager to
        // none. The hash check below then decides, and an empty password never reaches it.
        const QString demo = byAccount[r].value(account, role == Role::Manager ? QString() : shared[r]);
        return !demo.isEmpty() && passwords::verify(demo, stored) ? demo : QString();
    }
};

std::optional<DemoPasswords> demoPasswords()
{
    DemoPasswords demo;
    for (const DemoAccount &a : demoAccounts()) {
        const RoleTable &table = roleTable(a.role);
        Query stored;
        stored.setSql(kStoredPasswordOf.arg(QLatin1String(table.password), QLatin1String(table.table), QLatin1String(table.number)));
        stored.bind(QStringLiteral("account"), a.account);
        stored.open();
        // One missing account or changed password is enough to treat the whole database as real,
        // and then every new role gets a random password.
        if (stored.rowCount() != 1 || !passwords::verify(a.password, stored.text(0)))
            return std::nullopt;
        const int r = static_cast<int>(a.role);
        demo.byAccount[r].insert(a.account, a.password);
        if (demo.shared[r].isEmpty())
            demo.shared[r] = a.password;
    }
    return demo;
}

// The administrators' writes on the records their permission string opens
// (全体学生管理, 全体教师管理).
void grantManagerWrites()
{
    Query permissions;
    permissions.setSql(kManagerPermissions);
    permissions.open();
    const QString power = permissions.field(0);
    auto allows = [&](Command command) {
        const int p = position(command);
        // Positions count from 1: position 3 reads index 2. A string too short to reach the
        // position grants nothing; any character but 0 grants.
        return p <= power.size() && power.at(p - 1) != QLatin1Char('0');
    };
    if (allows(Command::AllStudents))
        run(kGrantRecordWrites.arg(QStringLiteral("VOQ_Students")));
    if (allows(Command::AllTeachers))
        run(kGrantRecordWrites.arg(QStringLiteral("VOQ_Teachers")));
}

// Hands over all its rows in one batch; the exchange leaves the list empty, so the next call
// returns no rows.
class Rows : public RowSource {
public:
    explicit Rows(QVector<QStringList> rows) : m_rows(std::move(rows)) {}
    int expectedRows() const override { return m_rows.size(); }
    QVector<QStringList> nextRows() override { return std::exchange(m_rows, {}); }

private:
    QVector<QStringList> m_rows;
};

}  // namespace

// Each row must hold its values in the order of the titles below. Any outcome but Written throws,
// which keeps makePersonalAccounts from reaching its commit.
void writePasswordsFile(const QString &path, QVector<QStringList> rows)
{
    QVector<ExportColumn> columns;
    for (const char *title : {"role", "account", "name", "initial password"})
        columns.append({QLatin1String(title), false, QString()});
    Rows source(std::move(rows));
    const ExportOutcome outcome = exportTable(path, ExportFormat::Csv, columns, source);
    if (outcome.status != ExportOutcome::Written)
        throw DbError(QStringLiteral("cannot write %1: %2; nothing changed").arg(path, outcome.error));
}

// Needs an open transaction: SET LOCAL lasts until its end and has no effect outside one.
void applyAccessRules()
{
    run(QStringLiteral("SET LOCAL client_min_messages = warning"));  // no notice of a policy not there yet
    setUpServerRoles();  // the desk, whose policies access.sql makes
    for (const QString &statement : statementsOf(QStringLiteral(":/db/postgres/access.sql")))
        run(statement);
    grantManagerWrites();
}

AccountsSummary makePersonalAccounts(const QString &passwordsFile)
{
    if (connection().settings().driver != Driver::Postgres)
        throw DbError(QStringLiteral("personal accounts need a PostgreSQL database"));
    AccountsSummary summary;
    Transaction transaction(connection().database());
    applyAccessRules();

    // The roles there are, and the group of each.
    QHash<QString, QString> groupOfRole;
    Query roles;
    roles.setSql(kServerRoles);
    roles.open();
    for (roles.first(); !roles.eof(); roles.next())
        groupOfRole.insert(roles.text(0), roles.text(1));

    // Read once before the loop; without demo data each role created below gets a random password.
    const std::optional<DemoPasswords> demo = demoPasswords();
    QSet<QString> wanted;
    QVector<QStringList> handedOut;
    for (const Group &group : kGroups) {
        const RoleTable &table = roleTable(group.role);
        const QString groupName = QString::fromLatin1(group.name);
        const QString roleWord = QString::fromLatin1(table.code).toLower();  // student, teacher, manager
        Query people;
        people.setSql(kPeopleOfRole.arg(QLatin1String(table.table), QLatin1String(table.number),
                                                   QLatin1String(group.nameColumn), QLatin1String(table.password)));
        people.open();
        for (people.first(); !people.eof(); people.next()) {
            const QString account = people.text(0);
            const QString roleName = personRoleName(group.role, account);
            // Counted in UTF-8 bytes, not characters: a name of 22 Chinese characters takes 66
            // bytes and is skipped. PostgreSQL would cut it to 63, and two people could end up
            // with the same role name.
            if (roleName.toUtf8().size() > kLongestRoleName) {
                summary.skipped << QStringLiteral("%1 %2: the account is too long for a role name")
                                       .arg(roleWord, account);
                continue;
            }
            wanted.insert(roleName);
            const auto existing = groupOfRole.constFind(roleName);
            if (existing == groupOfRole.constEnd()) {
                const QString password = demo ? demo->of(group.role, account, people.text(2)) : QString();
                const QString initial = password.isEmpty() ? randomPassword() : password;
                run(kCreatePersonRole.arg(quotedRoleName(roleName), groupName,
                                                     passwordVerifierLiteral(roleName, initial)));
                // Only random passwords go into the file; an empty password here means that no
                // demo password applied.
                if (password.isEmpty())
                    handedOut << QStringList{roleWord, account, people.text(1), initial};
                ++summary.created;
            } else if (existing->isEmpty()) {
                // An empty group marks a role that belongs to something else on the server, so it
                // is neither changed nor dropped.
                summary.skipped << QStringLiteral("%1 %2: a role %3 exists that is not a Varnelo account; left alone")
                                       .arg(roleWord, account, roleName);
                wanted.remove(roleName);
            } else if (*existing != groupName) {
                // Only the membership moves; the role and its password stay, so nothing is handed
                // out.
                run(kRevokeGroup.arg(quotedRoleName(roleName), *existing));
                run(kGrantGroup.arg(quotedRoleName(roleName), groupName));
                ++summary.changed;
            }
        }
    }
    // Roles of people no longer in the tables.
    for (auto role = groupOfRole.constBegin(); role != groupOfRole.constEnd(); ++role) {
        // The snapshot predates this run's new roles, so they cannot be dropped here. What goes is
        // a role in a Varnelo group whose person was not met above.
        if (role->isEmpty() || wanted.contains(role.key()))
            continue;
        run(kDropPersonRole.arg(quotedRoleName(role.key())));
        ++summary.removed;
    }
    // Written before the commit: if the file fails, no role is left with a password nobody knows.
    if (!handedOut.isEmpty())
        writePasswordsFile(passwordsFile, handedOut);
    summary.handedOut = handedOut.size();
    try {
        transaction.commit();
    } catch (const DbError &) {
        // The roles were not made, so the passwords in the file would open nothing.
        if (!handedOut.isEmpty())
            QFile::remove(passwordsFile);
        throw;
    }
    return summary;
}

QString groupRoleName(Role role)
{
    return QLatin1String(groupOf(role).name);
}

// PostgreSQL roles belong to the whole server, so the group may exist because of another database.
// The second query therefore asks about the group's right to read in this one.
bool databaseHasPersonalAccounts()
{
    if (connection().settings().driver != Driver::Postgres)
        return false;
    Query group;
    group.setSql(kGroupRole);
    group.bind(QStringLiteral("group"), groupRoleName(Role::Student));
    group.open();
    if (group.rowCount() != 1)
        return false;
    group.setSql(kGroupReadsEnrolments);
    group.bind(QStringLiteral("group"), groupRoleName(Role::Student));
    group.open();
    return group.field(0) == QLatin1String("1");
}

// False also when the role exists but is in another group or in none. The added condition relies
// on kServerRoles naming its role table r and having no WHERE of its own.
bool hasPersonalRole(Role role, const QString &account)
{
    Query member;
    member.setSql(kServerRoles + QStringLiteral(" WHERE r.rolname = :role"));
    member.bind(QStringLiteral("role"), personRoleName(role, account));
    member.open();
    return member.rowCount() == 1 && member.text(1) == QLatin1String(groupOf(role).name);
}

}  // namespace varnelo::admin
