#pragma once
// Password hashing (Argon2id through libsodium). Stored values are Argon2id
// strings; a stored value that is not one (a database filled by older tools)
// is a legacy clear value, compared without the trailing blanks that a
// CHAR(n) column pads it with.
#include "data/roles.h"

#include <QString>

namespace varnelo::passwords {

// The longest text hash() returns (crypto_pwhash_STRBYTES less its NUL).
inline constexpr int HashLength = 127;

struct Cost {
    unsigned long long opsLimit;
    size_t memLimit;
};

// The cost of new hashes: libsodium's interactive limits unless the settings
// ([security] hash_ops, hash_mem_kib) or setCost() say otherwise.
Cost cost();
void setCost(const Cost &cost);

bool isHash(const QString &stored);
QString hash(const QString &password);  // throws DbError when out of memory
// True when the typed password matches the stored value (hash or legacy clear value).
bool verify(const QString &typed, const QString &stored);
// A legacy clear value as its user typed it: without trailing blanks.
QString clearValue(const QString &stored);

// Whether the role's password column can hold a hash: its declared type has
// no length, or one of HashLength or more. A database made by older tools
// (CHAR(10), VARCHAR(20)) cannot until `varnelo-admin upgrade` widens it;
// until then a clear value there stays as it is. Runs on the shared
// connection; throws DbError.
bool columnHoldsHashes(Role role);

// Time spent in verify() since the program started (benchmarks report the
// login without the hash's own cost).
qint64 verifyNanoseconds();

}  // namespace varnelo::passwords
