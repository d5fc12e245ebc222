#pragma once
// Password hashing (Argon2id through libsodium). Stored values are Argon2id
// strings; a stored value that is not one (a database filled by older tools)
// is a legacy clear value, compared exactly.
#include <QString>

namespace varnelo::passwords {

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

// Time spent in verify() since the program started (benchmarks report the
// login without the hash's own cost).
qint64 verifyNanoseconds();

}  // namespace varnelo::passwords
