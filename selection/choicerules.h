#pragma once
// The rules a site sets in the database for every desk (varnelo-admin seats
// and registration): the registration period of a term, read on the
// database server's clock, and the seats of an offering; and the
// transaction a choice is written in, which holds the selection rules
// against every other desk.
#include "data/student.h"
#include "data/term.h"
#include "data/transaction.h"

#include <QString>
#include <optional>

namespace varnelo {

class Query;

namespace selection {

// One offering as the offerings grids list it, values trimmed.
struct Offering {
    QString course;   // Cno
    QString teacher;  // Tno
    QString teacherName;
    QString room;     // Clno ("" without a classroom)
    QString roomLabel;
};

// A term's registration as the database holds it now.
struct Registration {
    bool open = true;     // no period, or the database's clock is inside it
    bool closed = false;  // closed outright (no period at all)
    QString opens, closes;  // the period's times, "YYYY-MM-DD HH:MM" in local time
};
Registration registrationOf(const Term &term);

// The classroom's capacity when the site enforces seat limits and the
// offering has no seat left in the term; nothing otherwise (and for an
// offering without a classroom).
std::optional<int> capacityOfFullOffering(const Offering &offering, const Term &term);

// The transaction of a choice. Every desk's choice for a student and term
// takes the student's lock first, then, for an offering with a classroom,
// the offering's (always in that order, so that no two desks wait for each
// other); the write that follows holds the rules in its own condition and
// sees every choice committed before the locks were granted. Two desks of
// one student choosing at the same instant are thus taken one after the
// other (one course per term, one PE course per term), and so are two
// students choosing the last seat. SQLite takes no lock: its write alone
// excludes every other writer. Throws DbError.
class ChoiceTransaction {
public:
    ChoiceTransaction(const Student &student, const Term &term);
    void lockSeatsOf(const Offering &offering);
    // Runs the write (prepared and bound) and commits: the rows it changed.
    int write(Query &statement);

private:
    void lock(const QString &name);

    Transaction m_transaction;
    const Term m_term;
};

}  // namespace selection
}  // namespace varnelo
