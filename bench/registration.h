#pragma once
// The registration-day load (PostgreSQL): N desks at once, each a thread with
// a connection of its own, each repeating a round of five user actions: a
// student's log-in, the public-elective listing (the window's 确定) and 选择,
// then a teacher's roster (opening the window and 确定) and 录入. The client's
// side runs the client's own statements through the data layer (Query, the
// paged model, the grade write); the lean side does the same work in the
// fewest statements libpq can send (bench/registrationlean.cpp), one round
// trip each. Each level prints one line:
//
//   registration: desks=N client_tps=X lean_tps=Y ratio=X/Y p50_ms=A p99_ms=B
//                 lean_p99_ms=C round_trips_per_statement=R seats=S [replication=P]
//
// tps: user actions a second over all desks; p50/p99: of one action, client
// side; R: the server's executions (pg_stat_statements) over the statements
// the client sent, transactions' BEGIN and COMMIT included. seats: display
// (the seats taken shown, nothing limited) or enforce (the site's seat limits
// in force, set as varnelo-admin seats sets them, with a few crowded
// offerings that fill during the level: their refusals are the windows'
// normal outcome and counted). replication: how the server replicates, when
// the run was asked to say so (checked on the server).
#include "data/databasesettings.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace varnelo::bench {

// What the desks work on, read once before the levels run.
struct RegistrationData {
    struct Student {
        QString number, college, speciality;
    };
    struct Offering {
        QString course, teacher, teacherName, room, roomLabel;
        int taken = 0;  // seats taken in the term before the run
    };
    QList<Student> students;
    QList<Offering> offerings;  // the public electives of every term, as the window lists them
    QStringList teachers;       // teachers of the term, those with the most enrolments first
};

// The one user action a desk times.
enum class DeskAction { Login, Listing, Choice, Roster, GradeEntry };

// One desk's work, the client's way or the lean way. Made and used on the
// desk's own thread.
class Desk {
public:
    virtual ~Desk() = default;
    virtual void connect() = 0;
    virtual void run(DeskAction action) = 0;
    // Starts the round of a student and a teacher (no statement).
    virtual void startRound(const RegistrationData::Student &student, const RegistrationData::Offering &offering,
                            const QString &teacher) = 0;
    // The rows its choices added, as (student, course), for the clean-up.
    QList<QPair<QString, QString>> added;
    qint64 statements = 0;   // sent by the client's side: statements run, transactions' BEGIN and COMMIT
    qint64 refusedFull = 0;  // choices refused because the offering was full
};

// The site's seat limits a level runs under (varnelo-admin seats).
enum class SeatLimits { Display, Enforce };

struct RegistrationOptions {
    DatabaseSettings database;  // PostgreSQL
    QString conninfo;           // the same for libpq
    QList<int> desks{10, 50, 200};
    double seconds = 10;  // per level and side
    int runs = 1;         // levels measured this many times; medians printed
    // Each level runs under each of these, in turn within a run.
    QList<SeatLimits> seats{SeatLimits::Display};
    // "sync": the server has a synchronous standby; "none": no standby. The
    // server is asked before the levels run; "" says nothing of it.
    QString replication;
};

Desk *clientDesk(const DatabaseSettings &settings);
Desk *leanDesk(const QString &conninfo);

// Reads the data, runs every level and prints its lines. False (and a
// message) when the database is not a generated PostgreSQL college.
bool runRegistration(const RegistrationOptions &options, QTextStream &out);

// The term the windows open on, where the desks work.
inline const char *const kRegistrationYear = "2008/2009";
inline const char *const kRegistrationSemester = "1";

}  // namespace varnelo::bench
