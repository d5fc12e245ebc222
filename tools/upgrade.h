#pragma once
// Moving a database made by older tools to the current form: password
// columns too narrow for a hash (CHAR(10), VARCHAR(20)) are widened, and every
// password stored in clear is replaced by its hash. Nothing else changes.
#include <array>

namespace varnelo::admin {

struct UpgradeSummary {
    int widenedColumns = 0;
    // Clear-text passwords replaced by their hashes, per role (student, teacher, administrator).
    std::array<int, 3> converted{};
    // Empty stored values: they log nobody in, and stay so.
    int leftEmpty = 0;
    // VOQ_LoginFailures was missing and has been made.
    bool addedLoginFailures = false;

    int convertedTotal() const { return converted[0] + converted[1] + converted[2]; }
};

// Upgrades the database of the shared connection in one transaction: all of
// it or, on an error, none of it. Running it again changes nothing. Throws DbError.
UpgradeSummary upgradeDatabase();

}  // namespace varnelo::admin
