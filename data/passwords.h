#pragma once
// Password hashing (Argon2id through libsodium). Stored values are Argon2
// strings; a stored value that is not one (a database filled by older tools)
// is a legacy clear value, compared without the trailing blanks that a
// CHAR(n) column pads it with.
#include "data/roles.h"
#include "data/settingsfiles.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace varnelo::passwords {

// The longest text hash() returns (crypto_pwhash_STRBYTES less its NUL).
inline constexpr int HashLength = 127;

struct Cost {
    unsigned long long opsLimit;
    size_t memLimit;
};

// The cost of new hashes: the one handed over by setCost() (the program's
// start, from the settings: costFrom(); tests: cheap hashes), else
// libsodium's interactive limits.
Cost cost();
void setCost(const Cost &cost);
// The cost that settings files give ([security] hash_ops, hash_mem_kib), each
// raised to libsodium's interactive limit where it is lower or absent.
Cost costFrom(const SettingsFiles &settings);

// Any Argon2 string ("$argon2i$", "$argon2id$"): never compared as text.
bool isHash(const QString &stored);
QString hash(const QString &password, const Cost &limits = cost());  // throws DbError when out of memory
// The hashes of the passwords, each with its own salt, made on every core.
// Throws DbError.
QVector<QString> hashEach(const QStringList &clear, const Cost &limits);
// True when the typed password matches the stored value (hash or legacy clear value).
bool verify(const QString &typed, const QString &stored);
// Verifies the typed password against a fixed hash of the current cost that
// nothing matches: a refusal without an account to check takes as long as
// one with a wrong password.
void verifyAgainstDummy(const QString &typed);
// True when a verified stored value should be replaced by a new hash: a
// clear value, an Argon2 string other than Argon2id, or one weaker than cost().
bool needsRehash(const QString &stored);
// A legacy clear value as its user typed it: without trailing blanks.
QString clearValue(const QString &stored);

// Whether the role's password column can hold a hash: its declared type has
// no length, or one of HashLength or more. A database made by older tools
// (CHAR(10), VARCHAR(20)) cannot until `varnelo-admin upgrade` widens it;
// until then a clear value there stays as it is. Runs on the shared
// connection; throws DbError.
bool columnHoldsHashes(Role role);

// Time spent in verifying hashes since the program started (benchmarks
// report the login without the hash's own cost), and how many were verified.
qint64 verifyNanoseconds();
qint64 verifyCount();

}  // namespace varnelo::passwords
