#pragma once
// The demo database: three colleges with three specialities each, about 200
// students in classes 1..3 of the years of entry 2006..2009, 30 teachers, two
// administrators, courses of the four kinds offered in every term of the
// term lists (2008/2009(1) .. 2010/2011(2)), and graded enrolments (with
// make-up records) for 2008/2009(1) and 2008/2009(2), with the score history of
// the first demo student's exam and make-up. Deterministic: every
// run makes the same rows, apart from the salts of the password hashes.
// Every account has a hash of its own (its own salt), made on every core at
// passwords::cost().
#include "data/roles.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace varnelo::admin {

struct DemoAccount {
    Role role;
    QString account;   // account number
    QString password;  // the demo password (stored only as its hash)
};

// The fixed demo accounts. Every other demo student and teacher shares the
// password of the student and teacher listed here.
QList<DemoAccount> demoAccounts();

// Makes the tables and loads the demo data, on the shared connection,
// in one transaction that first drops the tables named in `replacing` (see
// makeDatabase). Throws DbError.
void makeDemoDatabase(const QStringList &replacing = {});

}  // namespace varnelo::admin
