/*
 * Runs the PostgreSQL roles script statement by statement, in the script's order, on the shared
 * connection; other drivers return at once.
 */
#include "tools/serverroles.h"

#include "data/connection.h"
#include "data/query.h"
#include "data/schema.h"

namespace varnelo::admin {

void setUpServerRoles()
{
    if (connection().settings().driver != Driver::Postgres)
        return;
    Query step;
    for (const QString &statement : statementsOf(QStringLiteral(":/db/postgres/roles.sql"))) {
        step.setSql(statement);
        step.execute();
    }
}

}  // namespace varnelo::admin
