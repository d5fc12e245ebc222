#pragma once
// Slows down the guessing of passwords: after FreeAttempts failed logins of
// one role's account, each further attempt must wait 1, 2, 4 ... seconds (at
// most MaxDelaySeconds) after the last failure. The count lives in the
// database (VOQ_LoginFailures), so a restart of the client or another desk
// does not reset it; the waiting is measured on the database server's clock.
// A successful login clears it. Every statement throws DbError.
#include <QString>

namespace varnelo {

class LoginThrottle {
public:
    static constexpr int FreeAttempts = 5;
    static constexpr int MaxDelaySeconds = 30;

    // The wait after that many failures in a row (0 below FreeAttempts).
    static int delayAfter(int failures);

    struct Standing {
        int failures = 0;       // in a row, since the last success
        int secondsToWait = 0;  // before the next attempt may be checked (0: go ahead)
    };
    Standing standing(const QString &roleCode, const QString &account) const;
    void recordFailure(const QString &roleCode, const QString &account) const;
    void clear(const QString &roleCode, const QString &account) const;
};

}  // namespace varnelo
