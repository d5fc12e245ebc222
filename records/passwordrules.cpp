#include "records/passwordrules.h"

#include "data/connection.h"
#include "data/query.h"
#include "records/statements.h"

#include <QRegularExpression>
#include <algorithm>

namespace varnelo::records {

bool holdsBlank(const QString &password)
{
    return std::any_of(password.begin(), password.end(), [](QChar c) { return c.isSpace(); });
}

int declaredSize(const QString &reported)
{
    static const QRegularExpression size(QStringLiteral(R"(^\s*(-?\d+)\s*$|\(\s*(\d+)\s*\))"));
    const QRegularExpressionMatch m = size.match(reported);
    if (!m.hasMatch())
        return -1;
    const int n = (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)).toInt();
    return n > 0 ? n : -1;
}

bool holdsHash(int declaredSize, const QString &hash)
{
    return declaredSize < 0 || declaredSize >= hash.size();
}

bool passwordColumnHoldsHash(Query &query, Role role, const QString &hash)
{
    const RoleTable &columns = roleTable(role);
    query.setSql(QString::fromUtf8(passwordColumnSize(connection().dialect().driver())));
    bindPasswordColumn(query, QLatin1String(columns.table), QLatin1String(columns.password));
    query.open();
    const int size = query.rowCount() > 0 ? declaredSize(query.field(0)) : -1;
    query.close();
    return holdsHash(size, hash);
}

}  // namespace varnelo::records
