#include "data/passwords.h"

#include "data/connection.h"
#include "data/dberror.h"
#include "data/query.h"
#include "data/settings.h"

#include <QElapsedTimer>
#include <optional>
#include <sodium.h>

namespace varnelo::passwords {

static std::optional<Cost> &overrideCost()
{
    static std::optional<Cost> cost;
    return cost;
}

static void ensureSodium()
{
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw DbError(QStringLiteral("libsodium 初始化失败"));
}

Cost cost()
{
    if (overrideCost())
        return *overrideCost();
    static const Cost fromSettings = [] {
        const SettingsFiles settings = SettingsFiles::client();
        Cost configured{crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
        const qulonglong ops = settings.value(QStringLiteral("security/hash_ops")).toULongLong();
        const qulonglong kib = settings.value(QStringLiteral("security/hash_mem_kib")).toULongLong();
        if (ops >= crypto_pwhash_OPSLIMIT_MIN)
            configured.opsLimit = ops;
        if (kib * 1024 >= crypto_pwhash_MEMLIMIT_MIN)
            configured.memLimit = size_t(kib * 1024);
        return configured;
    }();
    return fromSettings;
}

void setCost(const Cost &cost)
{
    overrideCost() = cost;
}

bool isHash(const QString &stored)
{
    return stored.startsWith(QLatin1String(crypto_pwhash_argon2id_STRPREFIX));
}

QString hash(const QString &password)
{
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const Cost limits = cost();
    if (crypto_pwhash_str_alg(out, utf8.constData(), utf8.size(), limits.opsLimit, limits.memLimit,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw DbError(QStringLiteral("密码散列失败（内存不足）"));
    return QString::fromLatin1(out);
}

static qint64 s_verifyNanoseconds = 0;

qint64 verifyNanoseconds()
{
    return s_verifyNanoseconds;
}

bool verify(const QString &typed, const QString &stored)
{
    if (!isHash(stored))
        return !stored.isEmpty() && typed == stored;
    ensureSodium();
    const QByteArray utf8 = typed.toUtf8();
    const QByteArray str = stored.toLatin1();
    QElapsedTimer timer;
    timer.start();
    const bool ok = crypto_pwhash_str_verify(str.constData(), utf8.constData(), utf8.size()) == 0;
    s_verifyNanoseconds += timer.nsecsElapsed();
    return ok;
}

}  // namespace varnelo::passwords
