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
    return ok;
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
    if (column.rowCount() == 0)
        throw DbError(QStringLiteral("%1 has no column %2").arg(QLatin1String(table.table), QLatin1String(table.password)));
    const int length = declaredLength(column.field(QStringLiteral("declared_type")), column.field(QStringLiteral("max_length")));
    return length < 0 || length >= HashLength;
}

}  // namespace varnelo::passwords
