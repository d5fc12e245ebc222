/*
 * Turns passwords into Argon2id strings and checks typed passwords against stored values, which
 * may be such strings or clear texts. New hashes take their limits from one process-wide cost,
 * handed over by setCost() or else read from the settings, while verification takes them from the
 * stored string itself. isHash() decides which comparison verify() makes. The last part reads a
 * column's declared length from the database to tell whether a hash fits into it.
 */
#include "data/passwords.h"

#include "data/connection.h"
#include "data/dberror.h"
#include "data/query.h"
#include "data/settingsfiles.h"

#include <QElapsedTimer>
#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <optional>
#include <sodium.h>
#include <thread>
#include <vector>
#include <QCoreApplication>

namespace varnelo::passwords {

static std::optional<Cost> &handedCost()
{
    static std::optional<Cost> cost;
    return cost;
}

// sodium_init() returns 0 the first time, 1 when it was already done and -1 on failure. The static
// keeps the result, so later calls only test it and a failure throws on every call.
static void ensureSodium()
{
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw DbError(QCoreApplication::translate("Database", "libsodium 初始化失败"));
}

Cost cost()
{
    if (handedCost())
        return *handedCost();
    return costFrom(SettingsFiles({}));
}

Cost costFrom(const SettingsFiles &settings)
{
    // An absent or unreadable number converts to 0, which std::max below lifts to libsodium's
    // limit. The memory is given in KiB and needed in bytes: 131072 becomes 134217728.
    const qulonglong ops = settings.value(QStringLiteral("security/hash_ops")).toULongLong();
    const qulonglong kib = settings.value(QStringLiteral("security/hash_mem_kib")).toULongLong();
    return Cost{std::max<unsigned long long>(ops, crypto_pwhash_OPSLIMIT_INTERACTIVE),
                std::max<size_t>(size_t(kib) * 1024, crypto_pwhash_MEMLIMIT_INTERACTIVE)};
}

void setCost(const Cost &cost)
{
    handedCost() = cost;
}

bool isHash(const QString &stored)
{
    return stored.startsWith(QLatin1String("$argon2"));
}

QString hash(const QString &password, const Cost &limits)
{
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, utf8.constData(), utf8.size(), limits.opsLimit, limits.memLimit,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw DbError(QCoreApplication::translate("Database", "密码散列失败（内存不足）"));
    return QString::fromLatin1(out);
}

QVector<QString> hashEach(const QStringList &clear, const Cost &limits)
{
    ensureSodium();
    QVector<QString> hashes(clear.size());
    // data() detaches the vector once, before the threads start. After that each worker writes
    // only the elements whose index it drew, so the results need no lock and keep the order of the
    // passwords.
    QString *out = hashes.data();
    std::atomic<qsizetype> next{0};
    std::mutex failureLock;
    std::exception_ptr failure;
    auto work = [&] {
        // The shared counter gives each index to one worker. After a failure that worker stops
        // while the others go on; the first exception is kept for the caller, because one that
        // left a thread's function would end the program.
        for (qsizetype i = next++; i < clear.size(); i = next++) {
            try {
                out[i] = hash(clear.at(i), limits);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(failureLock);
                if (!failure)
                    failure = std::current_exception();
                return;
            }
        }
    };
    // hardware_concurrency() may return 0. The calling thread works too: 8 cores and 3 passwords
    // start 2 helpers, an empty list none.
    const qsizetype cores = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> helpers;
    for (qsizetype i = 1; i < std::min(cores, clear.size()); ++i)
        helpers.emplace_back(work);
    work();
    for (std::thread &helper : helpers)
        helper.join();
    if (failure)
        std::rethrow_exception(failure);
    return hashes;
}

static qint64 s_verifyNanoseconds = 0;
static qint64 s_verifyCount = 0;

qint64 verifyNanoseconds()
{
    return s_verifyNanoseconds;
}

qint64 verifyCount()
{
    return s_verifyCount;
}

QString clearValue(const QString &stored)
{
    qsizetype end = stored.size();
    while (end > 0 && stored.at(end - 1) == QLatin1Char(' '))
        --end;
    return stored.left(end);
}

bool verify(const QString &typed, const QString &stored)
{
    if (!isHash(stored)) {
        // The typed text is compared as it is, blanks included, and an empty stored value matches
        // nothing, not even empty input.
        const QString clear = clearValue(stored);
        return !clear.isEmpty() && typed == clear;
    }
    ensureSodium();
    const QByteArray utf8 = typed.toUtf8();
    const QByteArray str = stored.toLatin1();
    QElapsedTimer timer;
    timer.start();
    const bool ok = crypto_pwhash_str_verify(str.constData(), utf8.constData(), utf8.size()) == 0;
    s_verifyNanoseconds += timer.nsecsElapsed();
    ++s_verifyCount;
    return ok;
}

void verifyAgainstDummy(const QString &typed)
{
    // Made once per cost, of random bytes that no typed text matches.
    static Cost madeWith{0, 0};
    static QString dummy;
    const Cost current = cost();
    if (dummy.isEmpty() || madeWith.opsLimit != current.opsLimit || madeWith.memLimit != current.memLimit) {
        ensureSodium();
        unsigned char secret[32];
        randombytes_buf(secret, sizeof secret);
        dummy = hash(QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(secret), sizeof secret).toBase64()),
                     current);
        madeWith = current;
    }
    verify(typed, dummy);
}

bool needsRehash(const QString &stored)
{
    if (!stored.startsWith(QLatin1String(crypto_pwhash_argon2id_STRPREFIX)))
        return true;
    // The limits are compared for equality, so a hash made with higher limits than the current
    // cost is reported too.
    const Cost current = cost();
    return crypto_pwhash_str_needs_rehash(stored.toLatin1().constData(), current.opsLimit, current.memLimit) != 0;
}

// The declared length of a column: the catalog's maximum length where it
// gives one, else the "(n)" of the declared type (SQLite keeps the type as
// written); -1 for none (TEXT, or a server's MAX).
static int declaredLength(const QString &type, const QString &maximum)
{
    if (!maximum.isEmpty())
        return maximum.toInt();
    const qsizetype open = type.indexOf(QLatin1Char('('));
    const qsizetype close = type.indexOf(QLatin1Char(')'), open);
    if (open < 0 || close < 0)
        return -1;
    // "DECIMAL(10,2)" gives 10, the part before the comma; "VARCHAR(MAX)" fails the conversion and
    // gives -1.
    bool ok = false;
    const int length = type.mid(open + 1, close - open - 1).section(QLatin1Char(','), 0, 0).trimmed().toInt(&ok);
    return ok ? length : -1;
}

bool columnHoldsHashes(Role role)
{
    const RoleTable &table = roleTable(role);
    Query column;
    column.setSql(connection().dialect().columnTypeStatement());
    column.bind(QStringLiteral("table"), QLatin1String(table.table));
    column.bind(QStringLiteral("column"), QLatin1String(table.password));
    column.open();
    // Without this check a missing column would read as empty texts, get the length -1 and count
    // as wide enough.
    if (column.rowCount() == 0)
        throw DbError(QStringLiteral("%1 has no column %2").arg(QLatin1String(table.table), QLatin1String(table.password)));
    const int length = declaredLength(column.field(QStringLiteral("declared_type")), column.field(QStringLiteral("max_length")));
    return length < 0 || length >= HashLength;
}

}  // namespace varnelo::passwords
