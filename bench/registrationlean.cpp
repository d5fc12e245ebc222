// The registration-day work of bench/registration.h in the fewest statements:
// libpq directly, every statement prepared once per session and run by name
// (one round trip), each user action in as few statements as SQL allows for
// the same reads and writes: the log-in's limits, reads and state update in
// one statement (the desk's count cleared in a second), 选择 in its
// transaction with both locks in one statement and the insert with the
// reasons it may refuse, the roster's first page with its count, the grade
// and the row as the grid shows it in one (the session told who writes when
// the teacher changes; the database writes the history row).
#include "bench/registration.h"

#include "data/dberror.h"

#include <QByteArray>
#include <QSysInfo>
#include <libpq-fe.h>
#include <vector>

namespace varnelo::bench {

namespace {

struct LeanStatement {
    const char *name;
    const char *text;
};

// The log-in: both levels of the login limits reserved (the desk's attempt,
// then the account's check, as data/loginthrottle counts them; a check held
// at the account does not undo the desk's count here), the role's state and
// the account row, in one statement; after the check the desk's count goes.
const LeanStatement kLogIn{"log_in", R"(WITH now_ms AS (
    SELECT CAST(EXTRACT(EPOCH FROM CURRENT_TIMESTAMP) * 1000 AS BIGINT) AS ms),
desk AS (
    INSERT INTO VOQ_LoginFailures AS f (Lrole, Laccount, Lhost, Lfailures, Llast)
    SELECT 'Student', $1, $2, 1, ms FROM now_ms
    ON CONFLICT (Lrole, Laccount, Lhost) DO UPDATE SET Lfailures = f.Lfailures + 1, Llast = EXCLUDED.Llast
    WHERE f.Lfailures < 5 OR EXCLUDED.Llast - f.Llast >= CASE f.Lfailures WHEN 5 THEN 1000 WHEN 6 THEN 2000
                                WHEN 7 THEN 4000 WHEN 8 THEN 8000 WHEN 9 THEN 16000 ELSE 30000 END
    RETURNING 1),
account AS (
    INSERT INTO VOQ_LoginChecks AS c (Lrole, Laccount, Lsince, Lchecks)
    SELECT 'Student', $1, ms, 1 FROM now_ms, desk
    ON CONFLICT (Lrole, Laccount) DO UPDATE SET
      Lsince = CASE WHEN EXCLUDED.Lsince - c.Lsince >= 60000 THEN EXCLUDED.Lsince ELSE c.Lsince END,
      Lchecks = CASE WHEN EXCLUDED.Lsince - c.Lsince >= 60000 THEN 1 ELSE c.Lchecks + 1 END
    WHERE EXCLUDED.Lsince - c.Lsince >= 60000 OR c.Lchecks < 15
    RETURNING 1),
state AS (
    UPDATE VOQ_Users SET Userstate = '1' WHERE Usertype = 'Student' AND Userstate <> '1')
SELECT Sno, Sname, Scollege, Sspeciality, Syear, Sclass, Ssex, Sage, Spassword,
       (SELECT Userpower FROM VOQ_Users WHERE Usertype = 'Student') AS Userpower,
       (SELECT COUNT(*) FROM account) AS reserved
FROM VOQ_Students WHERE Sno = $1)"};

const LeanStatement kClearDesk{"clear_desk", R"(DELETE FROM VOQ_LoginFailures
WHERE Lrole = 'Student' AND Laccount = $1 AND Lhost = $2)"};

const LeanStatement kOfferings{"offerings", R"(SELECT Cname, Ctype, Tname, Ttitle, Ccredit*16 AS hours, Ccredit,
       COALESCE(CLbuild,'')||COALESCE(CLflag,'')||COALESCE(CLnum,'') AS room, CLcontainer,
       (SELECT COUNT(*) FROM VOQ_Reports s
        WHERE s.Cno = a.Cno AND s.Tno = a.Tno AND s.Clno = a.Clno AND s.Cyear = $1 AND s.Csemester = $2::int
          AND s.Spassed = '1') AS taken,
       a.Cno, a.Tno, a.Clno
FROM VOQ_Arrangecourses a JOIN VOQ_Courses c ON c.Cno = a.Cno JOIN VOQ_Teachers t ON t.Tno = a.Tno
     JOIN VOQ_Classrooms r ON r.Clno = a.Clno
WHERE Ctype = '公选课')"};

const LeanStatement kListing{"listing", R"(SELECT Cname, Ctype, Ccredit*16 AS hours, Ccredit, Tname, Clname
FROM VOQ_Reports r JOIN VOQ_Courses c ON c.Cno = r.Cno
WHERE Sno = $1 AND Cyear = $2 AND Csemester = $3::int AND Ctype = '公选课' AND Spassed = '1')"};

// A choice's transaction: BEGIN, both locks (the student's, then the
// offering's) in one statement, the insert that holds every rule with the
// reasons it may refuse (the term's registration, the student's row of the
// course, the offering full), COMMIT. The reasons are read in the insert's
// own snapshot, which the locks make current.
const LeanStatement kBegin{"begin", "BEGIN"};
const LeanStatement kCommit{"commit", "COMMIT"};
const LeanStatement kLocks{"locks", R"(SELECT pg_advisory_xact_lock(hashtextextended($1, 0)),
       pg_advisory_xact_lock(hashtextextended($2, 0)))"};
const LeanStatement kChoose{"choose", R"(WITH rules AS (
    SELECT NOT EXISTS (SELECT 1 FROM VOQ_RegistrationPeriods
                       WHERE Ryear = $13 AND Rsemester = $8::int
                         AND (Ropens IS NULL OR CAST(EXTRACT(EPOCH FROM CURRENT_TIMESTAMP) * 1000 AS BIGINT) < Ropens
                              OR CAST(EXTRACT(EPOCH FROM CURRENT_TIMESTAMP) * 1000 AS BIGINT) >= Rcloses)) AS is_open,
           (SELECT Sscore FROM VOQ_Reports
            WHERE Sno = $9 AND Cno = $10 AND Cyear = $13 AND Csemester = $8::int AND Spassed = '1') AS score,
           EXISTS (SELECT 1 FROM VOQ_Reports
                   WHERE Sno = $9 AND Cno = $10 AND Cyear = $13 AND Csemester = $8::int AND Spassed = '1') AS chosen,
           EXISTS (SELECT 1 FROM VOQ_Classrooms, VOQ_Settings
                   WHERE VOQ_Classrooms.Clno = $12 AND VOQ_Settings.Name = 'seats' AND VOQ_Settings.Value = 'enforce'
                     AND CLcontainer <= (SELECT COUNT(*) FROM VOQ_Reports s
                                         WHERE s.Cno = $10 AND s.Tno = $11 AND s.Clno = $12 AND s.Cyear = $13
                                           AND s.Csemester = $8::int AND s.Spassed = '1')) AS is_full),
added AS (
    INSERT INTO VOQ_Reports (Sno, Cno, Tno, Tname, Clno, Clname, Cyear, Csemester, Spassed)
    SELECT $1, $2, $3, $4, $5, $6, $7, $8::int, '1' FROM rules WHERE is_open AND NOT chosen AND NOT is_full
    RETURNING 1)
SELECT (SELECT COUNT(*) FROM added) AS added, is_open, score, chosen, is_full FROM rules)"};

const LeanStatement kCourses{"courses", R"(SELECT DISTINCT Cname
FROM VOQ_Arrangecourses a JOIN VOQ_Courses c ON c.Cno = a.Cno
WHERE Tno = $1 AND Ayear = $2 AND Asemester = $3::int)"};

const LeanStatement kClasses{"classes", R"(SELECT DISTINCT Cname, Sspeciality, Syear, Sclass
FROM VOQ_Reports r JOIN VOQ_Students s ON s.Sno = r.Sno JOIN VOQ_Courses c ON c.Cno = r.Cno
WHERE Tno = $1 AND Cyear = $2 AND Csemester = $3::int)"};

const LeanStatement kRosterPage{"roster", R"(SELECT r.Cno, r.Sno, Spassed, Cname, Sname, Scollege, Sspeciality, Syear,
       Sclass, Sscore, Ssex, COUNT(*) OVER () AS listed
FROM VOQ_Reports r JOIN VOQ_Students s ON s.Sno = r.Sno JOIN VOQ_Courses c ON c.Cno = r.Cno
WHERE Tno = $1 AND Cyear = $2 AND Csemester = $3::int
ORDER BY r.Cno, r.Sno, Spassed LIMIT 128)"};

// Who writes, told to the session as the client tells it (set_config) when
// the teacher changes: the database's trigger names them in the history row.
const LeanStatement kWriter{"writer", R"(SELECT set_config('varnelo.role', 'Teacher', false),
       set_config('varnelo.account', $1, false), set_config('varnelo.host', $2, false))"};

// The grade (the trigger adds its history row) and the row as the grid shows
// it, in one statement.
const LeanStatement kGrade{"grade", R"(WITH graded AS (
    UPDATE VOQ_Reports SET Sscore = $7::double precision, Spassed = $5
    WHERE Sno = $1 AND Cno = $2 AND Cyear = $3 AND Csemester = $4::int AND Spassed = $5 AND Tno = $6
    RETURNING Cno, Sno, Spassed, Sscore)
SELECT graded.Cno, graded.Sno, graded.Spassed, Cname, Sname, Scollege, Sspeciality, Syear, Sclass, graded.Sscore, Ssex
FROM graded JOIN VOQ_Students s ON s.Sno = graded.Sno JOIN VOQ_Courses c ON c.Cno = graded.Cno)"};

const LeanStatement *const kAll[] = {&kLogIn,   &kClearDesk, &kOfferings, &kListing,    &kBegin,  &kCommit, &kLocks,
                                     &kChoose,  &kCourses,   &kClasses,   &kRosterPage, &kWriter, &kGrade};

class Result {
public:
    explicit Result(PGresult *result) : m_result(result) {}
    ~Result() { PQclear(m_result); }
    Result(const Result &) = delete;
    Result &operator=(const Result &) = delete;
    int rows() const { return PQntuples(m_result); }
    QString text(int row, int column) const { return QString::fromUtf8(PQgetvalue(m_result, row, column)); }

private:
    PGresult *m_result;
};

class LeanDesk : public Desk {
public:
    explicit LeanDesk(const QString &conninfo) : m_conninfo(conninfo.toUtf8()) {}
    ~LeanDesk() override { PQfinish(m_conn); }

    void connect() override
    {
        m_conn = PQconnectdb(m_conninfo.constData());
        if (PQstatus(m_conn) != CONNECTION_OK)
            throw DbError(QString::fromUtf8(PQerrorMessage(m_conn)));
        for (const LeanStatement *statement : kAll) {
            PGresult *prepared = PQprepare(m_conn, statement->name, statement->text, 0, nullptr);
            const bool ok = PQresultStatus(prepared) == PGRES_COMMAND_OK;
            const QString message = QString::fromUtf8(PQresultErrorMessage(prepared));
            PQclear(prepared);
            if (!ok)
                throw DbError(QStringLiteral("%1: %2").arg(QLatin1String(statement->name), message));
        }
        m_host = QSysInfo::machineHostName().toUtf8();
    }

    void startRound(const RegistrationData::Student &student, const RegistrationData::Offering &offering,
                    const QString &teacher) override
    {
        m_student = student.number.toUtf8();
        m_offering = offering;
        m_teacher = teacher.toUtf8();
    }

    void run(DeskAction action) override
    {
        switch (action) {
        case DeskAction::Login:
            exec(kLogIn, {m_student, m_host});
            exec(kClearDesk, {m_student, m_host});
            break;
        case DeskAction::Listing:
            exec(kOfferings, {m_year, m_semester});
            exec(kListing, {m_student, m_year, m_semester});
            break;
        case DeskAction::Choice: {
            const QByteArray course = m_offering.course.toUtf8(), teacher = m_offering.teacher.toUtf8(),
                             room = m_offering.room.toUtf8();
            exec(kBegin, {});
            exec(kLocks, {"student|" + m_student + '|' + m_year + '|' + m_semester,
                          "offering|" + course + '|' + teacher + '|' + room + '|' + m_year + '|' + m_semester});
            Result chosen(execRaw(kChoose, {m_student, course, teacher, m_offering.teacherName.toUtf8(), room,
                                            m_offering.roomLabel.toUtf8(), m_year, m_semester, m_student, course,
                                            teacher, room, m_year}));
            exec(kCommit, {});
            if (chosen.rows() == 1 && chosen.text(0, 0) == QLatin1String("1"))
                added.append({QString::fromUtf8(m_student), m_offering.course});
            else if (chosen.rows() == 1 && chosen.text(0, 4) == QLatin1String("t"))
                ++refusedFull;
            exec(kListing, {m_student, m_year, m_semester});
            exec(kOfferings, {m_year, m_semester});
            break;
        }
        case DeskAction::Roster: {
            exec(kCourses, {m_teacher, m_year, m_semester});
            exec(kClasses, {m_teacher, m_year, m_semester});
            Result page(execRaw(kRosterPage, {m_teacher, m_year, m_semester}));
            m_listed.clear();
            if (page.rows() > 0)
                m_listed = {page.text(0, 0).toUtf8(), page.text(0, 1).toUtf8(), page.text(0, 2).toUtf8()};
            break;
        }
        case DeskAction::GradeEntry:
            if (m_listed.size() != 3)
                break;
            if (m_writer != m_teacher) {
                exec(kWriter, {m_teacher, m_host});
                m_writer = m_teacher;
            }
            exec(kGrade, {m_listed[1], m_listed[0], m_year, m_semester, m_listed[2], m_teacher,
                          QByteArray::number(60 + m_grades++ % 40)});
            break;
        }
    }

private:
    PGresult *execRaw(const LeanStatement &statement, const std::vector<QByteArray> &values)
    {
        std::vector<const char *> params;
        for (const QByteArray &value : values)
            params.push_back(value.constData());
        PGresult *result = PQexecPrepared(m_conn, statement.name, int(params.size()), params.data(), nullptr, nullptr, 0);
        const ExecStatusType status = PQresultStatus(result);
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            const QString message = QString::fromUtf8(PQresultErrorMessage(result));
            PQclear(result);
            throw DbError(QStringLiteral("%1: %2").arg(QLatin1String(statement.name), message));
        }
        return result;
    }

    void exec(const LeanStatement &statement, const std::vector<QByteArray> &values)
    {
        Result done(execRaw(statement, values));
    }

    QByteArray m_conninfo;
    PGconn *m_conn = nullptr;
    QByteArray m_student, m_teacher, m_host;
    QByteArray m_writer;  // the teacher the session was told of
    QByteArray m_year = kRegistrationYear, m_semester = kRegistrationSemester;
    RegistrationData::Offering m_offering;
    std::vector<QByteArray> m_listed;  // course, student, flag of the roster's first row
    int m_grades = 0;
};

}  // namespace

Desk *leanDesk(const QString &conninfo)
{
    return new LeanDesk(conninfo);
}

}  // namespace varnelo::bench
