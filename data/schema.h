#pragma once
// Creating the schema of a database (varnelo-admin and the test fixture only:
// the client itself never creates tables).
#include "data/settings.h"

#include <QStringList>

namespace varnelo {

// The tables of the schema, children first (the order in which they can be
// dropped): the eight of the data, then VOQ_LoginFailures, the login's count
// of failed attempts, VOQ_ScoreHistory, every write of a score, and the
// site's seat limits and registration periods (VOQ_Settings,
// VOQ_RegistrationPeriods).
const QStringList &tableNames();

// The statements of an SQL file among the resources (":/db/..."), in order:
// each ends with a line holding only ";", and lines starting with "--" are
// comments. Throws DbError when the file is missing.
QStringList statementsOf(const QString &resource);
// Those of db/<driver>/schema.sql.
QStringList schemaStatements(Driver driver);
// Runs them on the shared connection: all of them, or only the tables or only
// the indexes (a bulk load fills the tables before their indexes are built).
// Throws DbError.
enum class SchemaPart { Everything, Tables, Indexes };
void createSchema(SchemaPart part = SchemaPart::Everything);

}  // namespace varnelo
