#pragma once
// Moving a database made by older tools to the current form: password
// columns too narrow for a hash (CHAR(10), VARCHAR(20)) are widened, every
// password stored in clear is replaced by its hash, and the constraints of the
// current schema (CHECKs and foreign keys) that the database lacks are added,
// and so are its tables that came later (the failed logins per desk and the
// password checks per account, the score history,
// the site's seat limits and registration periods);
// the administrators' permission string that older tools wrote (no way to
// 修改密码) becomes the current one, a site's own string stays; the schema's
// triggers are made anew (among them the one that writes the history of every
// change of a grade); on PostgreSQL the tables go to their owner role and the
// desk role gets its rights (tools/serverroles), and a database with personal
// accounts gets their current rules (tools/accounts; the people's roles stay
// as they are). Nothing else changes.
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

namespace varnelo::admin {

// A stored value that a constraint to be added refuses.
struct ConstraintBreach {
    QString table;
    QStringList key;  // the row: "Sno=2006010101", ...
    QString column;
    QString value;       // as stored, as text
    QString constraint;  // its name in the schema
    QString rule;        // the CHECK's condition, or what a foreign key wants

    // One line: table, row, column, value, constraint and rule. Characters
    // that a terminal would act on are shown as \u{...}.
    QString describe() const;
};

struct UpgradeSummary {
    int widenedColumns = 0;
    // Clear-text passwords replaced by their hashes, per role (student, teacher, administrator).
    std::array<int, 3> converted{};
    // Empty stored values: they log nobody in, and stay so.
    int leftEmpty = 0;
    int addedConstraints = 0;
    // When not empty the upgrade changed nothing: every stored value that a
    // missing constraint would refuse.
    QVector<ConstraintBreach> breaches;
    // Tables the database lacked that have been made (VOQ_LoginFailures,
    // VOQ_LoginChecks, VOQ_ScoreHistory, VOQ_Settings, VOQ_RegistrationPeriods).
    QStringList addedTables;
    // VOQ_LoginFailures counted per account alone and was made again per
    // account and desk (its counts cleared).
    bool reshapedLoginFailures = false;
    // The administrators' permission string was the one older tools wrote
    // and is now the current one.
    bool managerPermissionsReplaced = false;
    // The schema's triggers, made anew.
    int triggers = 0;
    // The schema's functions, made anew, in the schema's order (PostgreSQL:
    // the triggers' and varnelo_taken_seats).
    QStringList functions;
    // Personal accounts' rules made anew (PostgreSQL, a database that has them).
    bool renewedAccessRules = false;

    int convertedTotal() const { return converted[0] + converted[1] + converted[2]; }
};

// Upgrades the database of the shared connection in one transaction: all of
// it or, on an error or a breach of a constraint to be added, none of it.
// Running it again changes nothing. Throws DbError.
UpgradeSummary upgradeDatabase();

}  // namespace varnelo::admin
