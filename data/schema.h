#pragma once
// The schema of a database: its tables, and creating them (varnelo-admin and
// the test fixture only: the client itself never creates tables, it only
// checks that those of this version are there).
#include "data/databasesettings.h"

#include <QStringList>

namespace varnelo {

// The tables of the schema, children first (the order in which they can be
// dropped): the eight of the data, then VOQ_LoginFailures and
// VOQ_LoginChecks, the login's count of attempts per desk and of password
// checks per account, VOQ_ScoreHistory, every write of a score, and the
// site's seat limits and registration periods (VOQ_Settings,
// VOQ_RegistrationPeriods).
const QStringList &tableNames();
// The tables this version adds to the eight of the data (VOQ_LoginFailures,
// VOQ_LoginChecks, VOQ_ScoreHistory): a database made by older tools lacks
// them until
// `varnelo-admin upgrade` adds them.
const QStringList &addedTables();
// Those of the tables that the open database holds (letter case and a schema
// prefix aside), in the order given. Throws DbError.
QStringList presentTables(const QStringList &tables);
// Throws DbError naming the tables of addedTables() that the database lacks
// and `varnelo-admin upgrade`: the login and grade entry need them.
void requireAddedTables();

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
