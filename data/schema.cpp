#include "data/schema.h"

#include "data/connection.h"
#include "data/query.h"

#include <QFile>
#include <QRegularExpression>

namespace varnelo {

QStringList schemaStatements(Driver driver)
{
    QFile f(QStringLiteral(":/db/%1/schema.sql").arg(driverName(driver)));
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("schema for %1 missing").arg(driverName(driver)));
    const QString text = QString::fromUtf8(f.readAll());
    QStringList statements;
    for (const QString &chunk : text.split(QRegularExpression(QStringLiteral("\\n;\\s*(\\n|$)")))) {
        QStringList lines;
        for (const QString &line : chunk.split(QLatin1Char('\n')))
            if (!line.trimmed().startsWith(QLatin1String("--")))
                lines << line;
        const QString statement = lines.join(QLatin1Char('\n')).trimmed();
        if (!statement.isEmpty())
            statements << statement;
    }
    return statements;
}

void createSchema()
{
    Query q;
    for (const QString &statement : schemaStatements(Connection::instance().settings().driver)) {
        q.setSql(statement);
        q.execute();
    }
}

}  // namespace varnelo
