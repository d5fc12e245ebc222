#pragma once
// Slows down the guessing of passwords, at two levels, both counted in the
// database and timed by the database server's clock (a restart of the
// client resets neither):
//
// - per account and desk (VOQ_LoginFailures): after FreeAttempts attempts in
//   a row that did not succeed, each further attempt from that desk must wait
//   1, 2, 4 ... seconds (at most MaxDelaySeconds) after the last one; a
//   success clears the desk's count. A guesser at one desk holds up only
//   that desk: the owner of the account at another desk still gets in.
// - per account from every desk together (VOQ_LoginChecks): at most
//   AccountChecksPerWindow passwords are checked in AccountWindowSeconds,
//   counted from the first check of the window; a success keeps its check.
//   One desk waiting as the first level makes it can check at most
//   OneDeskChecksPerWindow in a window, so it alone never fills it.
//
// An attempt is reserved before its password is checked: one statement per
// level counts it where the level allows it and tells whether it did, both
// in one write transaction, so desks trying at the same instant never check
// more passwords than allowed. Every statement throws DbError.
#include <QString>

namespace varnelo {

class LoginThrottle {
public:
    static constexpr int FreeAttempts = 5;
    static constexpr int MaxDelaySeconds = 30;
    static constexpr int AccountChecksPerWindow = 15;
    static constexpr int AccountWindowSeconds = 60;
    // The most one desk can check in a window: FreeAttempts at once, then
    // one after each wait of 1, 2, 4, 8 and 16 seconds (31 s in all); the
    // next one waits 30 s more.
    static constexpr int OneDeskChecksPerWindow = 10;

    // The wait after that many attempts in a row from one desk (0 below FreeAttempts).
    static int delayAfter(int failures);

    // This desk: its host name, as the history of scores records it
    // (Connection::writer().host).
    LoginThrottle();
    // The desk of that host name.
    explicit LoginThrottle(const QString &desk);
    const QString &desk() const { return m_desk; }

    enum class Hold { None, Desk, Account };
    struct Attempt {
        Hold heldBy = Hold::None;  // None: reserved, the password may be checked
        int failures = 0;          // held by the desk: its attempts in a row
        int checks = 0;            // held by the account: its checks in the window
        int secondsToWait = 0;     // held: until an attempt may be made again (at least 1)

        bool reserved() const { return heldBy == Hold::None; }
    };
    // Reserves the attempt at both levels, or at none and says which held it.
    Attempt reserve(const QString &roleCode, const QString &account) const;
    // After a success: the desk's count goes (the account's checks stay).
    void clear(const QString &roleCode, const QString &account) const;

private:
    QString m_desk;
};

}  // namespace varnelo
