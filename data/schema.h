#pragma once
// Creating the schema of a database (varnelo-admin and the test fixture only:
// the client itself never creates tables).
#include "data/settings.h"

#include <QStringList>

namespace varnelo {

// The statements of db/<driver>/schema.sql, in order.
QStringList schemaStatements(Driver driver);
// Runs them on the data module's connection. Throws DbError.
void createSchema();

}  // namespace varnelo
