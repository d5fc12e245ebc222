#pragma once
// A database at a real college's scale for the benchmarks: N students (by
// default 60,000) in 20 colleges with 10 specialities each, about N/20
// teachers, 2,000 courses of the four kinds, offerings in every term of the
// windows' term lists (2008/2009(1) .. 2010/2011(2)) and about 25 enrolment
// rows per student with grades and make-up records. The same options give the
// same rows on every machine.
//
// Passwords: the accounts the benchmarks log in with (benchAccounts()) get a
// hash of their own. Every other generated account has no password (an empty
// value logs nobody in; `varnelo-admin passwd` gives one): a hash of its own
// for each of tens of thousands of accounts would take far longer than the
// whole load, and one hash shared by all would show who still holds it.
#include "tools/demodata.h"

#include <QList>
#include <QStringList>
#include <QtGlobal>

namespace varnelo::admin {

struct GeneratorOptions {
    int students = 60000;
    quint64 seed = 1;
};

struct GeneratorSummary {
    qint64 students = 0, teachers = 0, courses = 0, offerings = 0, enrolments = 0;
};

// The accounts of a generated database of that many students that the
// benchmarks use: a student with enrolments in every term, a teacher of that
// student's first compulsory course of 2008/2009(1), and an administrator.
QList<DemoAccount> benchAccounts(int students);

// Makes every table of the schema and fills them, on the shared connection, in one
// transaction that first drops the tables named in `replacing` (see
// makeDatabase). Throws DbError.
GeneratorSummary generateDatabase(const GeneratorOptions &options, const QStringList &replacing = {});

}  // namespace varnelo::admin
