#include "bench/registration.h"
#include "bench/summary.h"

#include "data/connection.h"
#include "data/loginthrottle.h"
#include "data/pagedmodel.h"
#include "data/personalaccounts.h"
#include "data/query.h"
#include "data/roles.h"
#include "data/schema.h"
#include "grades/gradewriter.h"
#include "grades/statements.h"
#include "selection/choicerules.h"
#include "selection/statements.h"
#include "shell/statements.h"
#include "tools/seats.h"

#include <QElapsedTimer>
#include <QHash>
#include <QRandomGenerator>
#include <QSysInfo>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <libpq-fe.h>
#include <thread>

namespace varnelo::bench {

namespace {

// What the levels read before they run (not timed).
const QString SelectStudents = QStringLiteral("SELECT Sno, Scollege, Sspeciality FROM VOQ_Students ORDER BY Sno");
const QString SelectTeachersOfTerm = QStringLiteral(R"(SELECT Tno FROM VOQ_Reports
WHERE Cyear = :year AND Csemester = :semester AND Tno IS NOT NULL
GROUP BY Tno ORDER BY COUNT(*) DESC, Tno)");
// The rows the choices of a level added go again, so that every level and
// side starts from the same college.
const QString DeleteChosenRow = QStringLiteral(R"(DELETE FROM VOQ_Reports
WHERE Sno = :student AND Cno = :course AND Cyear = :year AND Csemester = :semester AND Spassed = '1'
  AND Sscore IS NULL)");
const QString ResetServerStatistics = QStringLiteral("SELECT pg_stat_statements_reset()");
const QString ServerExecutions = QStringLiteral(R"(SELECT COALESCE(SUM(calls), 0) FROM pg_stat_statements
WHERE dbid = (SELECT oid FROM pg_database WHERE datname = current_database())
  AND query NOT LIKE '%pg_stat_statements%')");

Term registrationTerm()
{
    return Term{QLatin1String(kRegistrationYear), QLatin1String(kRegistrationSemester)};
}

// The client's desk: the statements of the windows, run as the windows run
// them (the login window, the public-elective window, the roster), through
// the data layer on the thread's own connection.
class ClientDesk : public Desk {
public:
    explicit ClientDesk(const DatabaseSettings &settings) : m_settings(settings) {}

    void connect() override
    {
        m_connection = std::make_unique<ThreadConnection>(m_settings);
        connection().database();
    }

    void startRound(const RegistrationData::Student &student, const RegistrationData::Offering &offering,
                    const QString &teacher) override
    {
        m_student = Student{};
        m_student.number = student.number;
        m_student.college = student.college;
        m_student.speciality = student.speciality;
        m_offering = offering;
        m_teacher = teacher;
    }

    void run(DeskAction action) override
    {
        const qint64 before = connection().statementCount();
        switch (action) {
        case DeskAction::Login: logIn(); break;
        case DeskAction::Listing: listCourses(); break;
        case DeskAction::Choice: chooseOffering(); break;
        case DeskAction::Roster: listRoster(); break;
        case DeskAction::GradeEntry: enterGrade(); break;
        }
        statements += connection().statementCount() - before;
    }

private:
    // The login window's statements for a student (the password check is
    // the client's own CPU, left out on both sides).
    void logIn()
    {
        const QString role = roleCode(Role::Student);
        requireAddedTables();
        const LoginThrottle throttle;
        if (!throttle.reserve(role, m_student.number).reserved())
            throw DbError(QStringLiteral("the login of %1 was held by the throttle").arg(m_student.number));
        statements += 2;  // the reservation's transaction: BEGIN and COMMIT
        Query account;
        account.setSql(shell::accountStatement(Role::Student, true));
        account.bind(QStringLiteral("account"), m_student.number);
        account.bind(QStringLiteral("role"), role);
        account.open();
        if (shell::roleStateDiffers(account, shell::RoleState::LoggedIn)) {
            Query state;
            shell::setRoleState(state, role, shell::RoleState::LoggedIn);
        }
        throttle.clear(role, m_student.number);
    }

    // 确定 in the public-elective window: the offerings with the seats taken
    // in the window's term, the student's listing.
    void listCourses()
    {
        listOfferings();
        showListing();
    }

    void listOfferings()
    {
        m_offerings.setSql(selection::withDatabaseExpressions(selection::kPublicElectiveOfferings));
        selection::bindTerm(m_offerings, registrationTerm());
        m_offerings.open();
    }

    void showListing()
    {
        m_listing.setSql(selection::kCourseListing);
        selection::bindStudent(m_listing, m_student);
        selection::bindTerm(m_listing, registrationTerm());
        m_listing.bind(QStringLiteral("courseType"), QStringLiteral("公选课"));
        m_listing.open();
    }

    // 选择 as the public-elective window writes it: under the student's and the
    // offering's locks, the insert that holds every rule; when it wrote
    // nothing, the rules read in the window's order to tell why; then both
    // grids again (the seats taken change with every choice).
    void chooseOffering()
    {
        const Term term = registrationTerm();
        const selection::Offering offering{m_offering.course, m_offering.teacher, m_offering.teacherName, m_offering.room,
                                           m_offering.roomLabel};
        Query enrolment;
        int written = 0;
        {
            selection::ChoiceTransaction choice(m_student, term);
            choice.lockSeatsOf(offering);
            enrolment.setSql(selection::withDatabaseExpressions(selection::kEnrolInOffering));
            selection::bindStudent(enrolment, m_student);
            enrolment.bind(QStringLiteral("course"), offering.course);
            enrolment.bind(QStringLiteral("teacher"), offering.teacher);
            enrolment.bind(QStringLiteral("teacherName"), offering.teacherName);
            enrolment.bind(QStringLiteral("room"), offering.room);
            enrolment.bind(QStringLiteral("roomLabel"), offering.roomLabel);
            selection::bindTerm(enrolment, term);
            written = choice.write(enrolment);
        }
        statements += 2;  // the transaction's BEGIN and COMMIT
        if (written == 1) {
            added.append({m_student.number, m_offering.course});
        } else if (selection::registrationOf(term).open) {
            enrolment.setSql(selection::kEnrolmentOfCourse);
            selection::bindStudent(enrolment, m_student);
            enrolment.bind(QStringLiteral("course"), offering.course);
            selection::bindTerm(enrolment, term);
            enrolment.open();
            if (enrolment.rowCount() == 0 && selection::capacityOfFullOffering(offering, term))
                ++refusedFull;  // the window says 该教学班已满 and lists again
        }
        showListing();
        listOfferings();
    }

    // The roster window opening on the term (its course list and class
    // list), then 确定 for every course and class: the first page and count.
    void listRoster()
    {
        const Term term = registrationTerm();
        Query lists;
        lists.setSql(grades::kTeacherCoursesOfTerm);
        grades::bindTeacher(lists, m_teacher);
        grades::bindTermAsText(lists, term);
        lists.open();
        lists.setSql(grades::kTeacherClassesByCourseOfTerm);
        grades::bindTeacher(lists, m_teacher);
        grades::bindTermAsText(lists, term);
        lists.open();
        m_roster = std::make_unique<PagedModel>();
        m_roster->setSource(grades::rosterSource(m_teacher, term, QString(), std::nullopt));
    }

    // 录入 on the roster's first row: the grade write, the row read again.
    void enterGrade()
    {
        if (!m_roster || m_roster->rowCount() == 0)
            return;
        const auto cell = [this](const char *column) { return m_roster->text(0, QString::fromUtf8(column)).trimmed(); };
        const QString passed = cell("Spassed");
        const grades::GradeWrite write{cell("学号"), cell("Cno"), registrationTerm(), passed, m_teacher, passed,
                                       QString::number(60 + m_grades++ % 40)};
        const SessionWriter writer{roleCode(Role::Teacher), m_teacher, QSysInfo::machineHostName()};
        if (connection().writer() != writer)
            ++statements;  // the session told who writes (set_config), not a statement of Query's
        if (!grades::writeGrade(write, writer))
            throw DbError(QStringLiteral("the roster's first row of %1 was not graded").arg(m_teacher));
        m_roster->refreshRow(grades::rosterRowKey(write.courseNumber, write.student, passed));
    }

    DatabaseSettings m_settings;
    std::unique_ptr<ThreadConnection> m_connection;
    Student m_student;
    RegistrationData::Offering m_offering;
    QString m_teacher;
    Query m_offerings, m_listing;
    std::unique_ptr<PagedModel> m_roster;
    int m_grades = 0;
};

RegistrationData readRegistrationData()
{
    RegistrationData data;
    Query q;
    q.setSql(SelectStudents);
    q.open();
    for (q.first(); !q.eof(); q.next())
        data.students.append({q.field(QStringLiteral("Sno")), q.field(QStringLiteral("Scollege")),
                              q.field(QStringLiteral("Sspeciality"))});
    q.setSql(selection::withDatabaseExpressions(selection::kPublicElectiveOfferings));
    selection::bindTerm(q, registrationTerm());
    q.open();
    for (q.first(); !q.eof(); q.next())
        data.offerings.append({q.field(QStringLiteral("Cno")), q.field(QStringLiteral("Tno")),
                               q.field(QStringLiteral("授课教师")), q.field(QStringLiteral("Clno")),
                               q.field(QStringLiteral("教室")), q.field(QStringLiteral("已选人数")).toInt()});
    q.setSql(SelectTeachersOfTerm);
    q.bind(QStringLiteral("year"), QLatin1String(kRegistrationYear));
    q.bindInt(QStringLiteral("semester"), QLatin1String(kRegistrationSemester));
    q.open();
    for (q.first(); !q.eof(); q.next())
        data.teachers << q.field(QStringLiteral("Tno"));
    return data;
}

void removeChosenRows(const QList<QPair<QString, QString>> &added)
{
    Query remove;
    for (const auto &[student, course] : added) {
        remove.setSql(DeleteChosenRow);
        remove.bind(QStringLiteral("student"), student);
        remove.bind(QStringLiteral("course"), course);
        remove.bind(QStringLiteral("year"), QLatin1String(kRegistrationYear));
        remove.bindInt(QStringLiteral("semester"), QLatin1String(kRegistrationSemester));
        remove.execute();
    }
}

qint64 serverExecutions()
{
    Query executions;
    executions.setSql(ServerExecutions);
    executions.open();
    return executions.text(0).toLongLong();
}

// The seat limits of a level: set as varnelo-admin seats sets them. With the
// limits in force, the most chosen public offerings (the most seats taken in
// the term) are crowded: their classrooms hold only CrowdMargin more than the
// most seats an offering of the room has taken, so that they fill during the
// level and later choices of them are refused as the window refuses them.
// The classrooms get their capacity back with the limits.
constexpr int CrowdedOfferings = 20;
constexpr int CrowdMargin = 2;
const QString SelectCapacity = QStringLiteral("SELECT CLcontainer FROM VOQ_Classrooms WHERE Clno = :room");
const QString UpdateCapacity = QStringLiteral("UPDATE VOQ_Classrooms SET CLcontainer = :capacity WHERE Clno = :room");

class SeatLimitsOfLevel {
public:
    SeatLimitsOfLevel(const RegistrationOptions &options, const RegistrationData &data, SeatLimits limits)
        : m_options(options)
    {
        if (limits == SeatLimits::Display)
            return;
        setSeatLimits(QStringLiteral("enforce"));
        QList<RegistrationData::Offering> chosen = data.offerings;
        std::stable_sort(chosen.begin(), chosen.end(), [](const auto &a, const auto &b) { return a.taken > b.taken; });
        QHash<QString, int> capacityOf;  // room: its crowded capacity
        for (int i = 0; i < qMin(CrowdedOfferings, int(chosen.size())); ++i)
            capacityOf[chosen[i].room] = 0;
        for (const RegistrationData::Offering &offering : data.offerings)
            if (capacityOf.contains(offering.room))
                capacityOf[offering.room] = qMax(capacityOf[offering.room], offering.taken + CrowdMargin);
        Query capacity;
        for (auto room = capacityOf.cbegin(); room != capacityOf.cend(); ++room) {
            capacity.setSql(SelectCapacity);
            capacity.bind(QStringLiteral("room"), room.key());
            capacity.open();
            m_capacities.append({room.key(), capacity.field(QStringLiteral("CLcontainer"))});
            setCapacity(room.key(), QString::number(room.value()));
        }
    }
    ~SeatLimitsOfLevel()
    {
        if (m_capacities.isEmpty())
            return;
        try {
            for (const auto &[room, capacity] : m_capacities)
                setCapacity(room, capacity);
            setSeatLimits(QStringLiteral("display"));
        } catch (const DbError &error) {
            std::fprintf(stderr, "varnelo-bench: the seat limits were not set back: %s\n", qPrintable(error.message()));
        }
    }
    SeatLimitsOfLevel(const SeatLimitsOfLevel &) = delete;
    SeatLimitsOfLevel &operator=(const SeatLimitsOfLevel &) = delete;

private:
    void setSeatLimits(const QString &value) const
    {
        admin::seatLimits(m_options.database, {value});
    }
    static void setCapacity(const QString &room, const QString &capacity)
    {
        Query update;
        update.setSql(UpdateCapacity);
        update.bindInt(QStringLiteral("capacity"), capacity);
        update.bind(QStringLiteral("room"), room);
        update.execute();
    }

    const RegistrationOptions &m_options;
    QList<QPair<QString, QString>> m_capacities;  // room, capacity before the level
};

// Whether the server replicates as the run says: "sync", a standby whose
// state is sync; "none", no standby at all. Throws DbError when not.
void checkReplication(const QString &replication)
{
    if (replication.isEmpty())
        return;
    Query standbys;
    standbys.setSql(QStringLiteral("SELECT COUNT(*) AS standbys, COUNT(*) FILTER (WHERE sync_state = 'sync') AS sync "
                                   "FROM pg_stat_replication"));
    standbys.open();
    const int all = standbys.field(QStringLiteral("standbys")).toInt();
    const int sync = standbys.field(QStringLiteral("sync")).toInt();
    const bool holds = replication == QLatin1String("sync") ? sync > 0 : replication == QLatin1String("none") && all == 0;
    if (!holds)
        throw DbError(QStringLiteral("replication=%1 asked, the server has %2 standbys (%3 synchronous)")
                          .arg(replication)
                          .arg(all)
                          .arg(sync));
}

constexpr int kActions = 5;
const char *const kActionNames[kActions] = {"login", "listing", "choice", "roster", "grade_entry"};

struct LevelResult {
    double tps = 0, p50 = 0, p99 = 0;
    double actionMeanMs[kActions] = {};
    qint64 statements = 0;   // the desks' own count
    qint64 executions = 0;   // the server's count (when asked for)
    qint64 refusedFull = 0;  // choices refused as full, timed rounds
};

constexpr DeskAction kRound[] = {DeskAction::Login, DeskAction::Listing, DeskAction::Choice, DeskAction::Roster,
                                 DeskAction::GradeEntry};

// The round of a desk: its student, an offering and its teacher, different
// at every desk and round.
void startRound(Desk &desk, const RegistrationData &data, int deskNumber, int desks, int round)
{
    const qint64 turn = deskNumber + qint64(round) * desks;
    desk.startRound(data.students[turn % data.students.size()], data.offerings[(turn * 7919) % data.offerings.size()],
                    data.teachers[turn % data.teachers.size()]);
}

// Every desk connects and runs one untimed round; then all start together,
// repeat rounds until the time is up, and finish the round they are in.
// With countOnServer, the server's statistics are reset once the desks are
// ready and read when they are done.
LevelResult runLevel(const RegistrationData &data, int desks, double seconds,
                     const std::function<Desk *()> &makeDesk, bool countOnServer, QList<QPair<QString, QString>> &added)
{
    std::vector<std::vector<qint64>> latencies(desks);  // in the order of the rounds' actions
    std::vector<qint64> statements(desks, 0), refusedFull(desks, 0);
    std::vector<QList<QPair<QString, QString>>> chosen(desks);
    std::vector<QString> failures(desks);
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::atomic<qint64> deadline{0};
    QElapsedTimer clock;
    clock.start();
    std::vector<std::thread> threads;
    for (int d = 0; d < desks; ++d)
        threads.emplace_back([&, d] {
            try {
                // Made, used and closed on this thread (its connection is the thread's).
                const std::unique_ptr<Desk> made(makeDesk());
                Desk &desk = *made;
                desk.connect();
                startRound(desk, data, d, desks, 0);
                for (DeskAction action : kRound)
                    desk.run(action);
                desk.statements = 0;
                desk.refusedFull = 0;
                ++ready;
                while (!go)
                    std::this_thread::yield();
                QElapsedTimer action;
                for (int round = 1; clock.nsecsElapsed() < deadline; ++round) {
                    startRound(desk, data, d, desks, round);
                    for (DeskAction step : kRound) {
                        action.start();
                        desk.run(step);
                        latencies[d].push_back(action.nsecsElapsed());
                    }
                }
                statements[d] = desk.statements;
                refusedFull[d] = desk.refusedFull;
                chosen[d] = desk.added;
            } catch (const DbError &error) {
                failures[d] = error.message();
                ++ready;
            }
        });
    while (ready < desks)
        std::this_thread::yield();
    if (countOnServer) {
        Query reset;
        reset.setSql(ResetServerStatistics);
        reset.open();
    }
    const qint64 start = clock.nsecsElapsed();
    deadline = start + qint64(seconds * 1e9);
    go = true;
    for (std::thread &t : threads)
        t.join();
    const double elapsed = (clock.nsecsElapsed() - start) / 1e9;
    LevelResult result;
    if (countOnServer)
        result.executions = serverExecutions();
    for (const QString &failure : failures)
        if (!failure.isEmpty())
            throw DbError(QStringLiteral("a desk failed: %1").arg(failure));

    std::vector<qint64> all;
    qint64 actionTotal[kActions] = {}, actionCount[kActions] = {};
    for (int d = 0; d < desks; ++d) {
        for (size_t i = 0; i < latencies[d].size(); ++i) {
            actionTotal[i % kActions] += latencies[d][i];
            ++actionCount[i % kActions];
        }
        all.insert(all.end(), latencies[d].begin(), latencies[d].end());
        result.statements += statements[d];
        result.refusedFull += refusedFull[d];
        added += chosen[d];
    }
    std::sort(all.begin(), all.end());
    const auto at = [&all](double share) { return all.empty() ? 0.0 : all[size_t(share * (all.size() - 1))] / 1e6; };
    for (int a = 0; a < kActions; ++a)
        result.actionMeanMs[a] = actionCount[a] ? actionTotal[a] / 1e6 / actionCount[a] : 0;
    result.tps = all.size() / elapsed;
    result.p50 = at(0.50);
    result.p99 = at(0.99);
    return result;
}

// A libpq connection string with another login: the given one's keywords,
// user and password replaced.
QString withLogin(const QString &conninfo, const QString &user, const QString &password)
{
    char *error = nullptr;
    PQconninfoOption *options = PQconninfoParse(conninfo.toUtf8().constData(), &error);
    if (!options) {
        const QString message = QString::fromUtf8(error ? error : "cannot read the connection string");
        PQfreemem(error);
        throw DbError(message);
    }
    const auto quoted = [](QString value) {
        value.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
        return QLatin1Char('\'') + value + QLatin1Char('\'');
    };
    QStringList parts;
    for (PQconninfoOption *option = options; option->keyword; ++option) {
        const QByteArray keyword(option->keyword);
        if (keyword == "user" || keyword == "password" || !option->val)
            continue;
        parts << QString::fromUtf8(keyword) + QLatin1Char('=') + quoted(QString::fromUtf8(option->val));
    }
    PQconninfoFree(options);
    parts << QStringLiteral("user=") + quoted(user) << QStringLiteral("password=") + quoted(password);
    return parts.join(QLatin1Char(' '));
}

// The desks log in as the client's shared desks do on a database that
// varnelo-admin made: as the desk role, here with a password of this run's
// own, given to the role as a SCRAM verifier on the benchmark's connection.
struct DeskLogin {
    DatabaseSettings settings;
    QString conninfo;
};

DeskLogin deskLogin(const RegistrationOptions &options)
{
    const QString role = QStringLiteral("varnelo_desk");
    QString password;
    for (int i = 0; i < 24; ++i)
        password += QLatin1Char("abcdefghijklmnopqrstuvwxyz0123456789"[QRandomGenerator::system()->bounded(36)]);
    setRolePassword(role, password);
    DeskLogin login{options.database, withLogin(options.conninfo, role, password)};
    login.settings.user = role;
    login.settings.password = password;
    return login;
}

}  // namespace

Desk *clientDesk(const DatabaseSettings &settings)
{
    return new ClientDesk(settings);
}

// One level's runs under one seat limit, and its lines.
struct LevelRuns {
    QVector<double> clientTps, leanTps, p50, p99, leanP99, trips, clientRefused, leanRefused;
    QVector<double> clientAction[kActions], leanAction[kActions];

    void add(const LevelResult &client, const LevelResult &lean)
    {
        clientTps << client.tps;
        leanTps << lean.tps;
        p50 << client.p50;
        p99 << client.p99;
        leanP99 << lean.p99;
        for (int a = 0; a < kActions; ++a) {
            clientAction[a] << client.actionMeanMs[a];
            leanAction[a] << lean.actionMeanMs[a];
        }
        trips << (client.statements > 0 ? double(client.executions) / client.statements : 0);
        clientRefused << client.refusedFull;
        leanRefused << lean.refusedFull;
    }

    void print(QTextStream &out, int desks, SeatLimits seats, const QString &replication) const
    {
        const double c = median(clientTps), l = median(leanTps);
        out << QStringLiteral("registration: desks=%1 client_tps=%2 lean_tps=%3 ratio=%4 p50_ms=%5 p99_ms=%6 "
                              "lean_p99_ms=%7 round_trips_per_statement=%8 seats=%9")
                   .arg(desks)
                   .arg(c, 0, 'f', 0)
                   .arg(l, 0, 'f', 0)
                   .arg(l > 0 ? c / l : 0, 0, 'f', 2)
                   .arg(median(p50), 0, 'f', 2)
                   .arg(median(p99), 0, 'f', 2)
                   .arg(median(leanP99), 0, 'f', 2)
                   .arg(median(trips), 0, 'f', 2)
                   .arg(seats == SeatLimits::Enforce ? QLatin1String("enforce") : QLatin1String("display"));
        if (!replication.isEmpty())
            out << " replication=" << replication;
        out << "\n  mean ms by action (client/lean):";
        for (int a = 0; a < kActions; ++a)
            out << ' ' << kActionNames[a] << '=' << QString::number(median(clientAction[a]), 'f', 2) << '/'
                << QString::number(median(leanAction[a]), 'f', 2);
        if (seats == SeatLimits::Enforce)
            out << " refused_full=" << median(clientRefused) << '/' << median(leanRefused);
        out << '\n';
        out.flush();
    }
};

bool runRegistration(const RegistrationOptions &options, QTextStream &out)
{
    RegistrationData data;
    DeskLogin desk;
    try {
        data = readRegistrationData();
        serverExecutions();  // pg_stat_statements is there
        checkReplication(options.replication);
        desk = deskLogin(options);
    } catch (const DbError &error) {
        out << "registration: " << error.message()
            << " (a generated college on PostgreSQL with pg_stat_statements, see ./benchmark registration)\n";
        return false;
    }
    if (data.students.isEmpty() || data.offerings.isEmpty() || data.teachers.isEmpty()) {
        out << "registration: no generated college (varnelo-admin generate)\n";
        return false;
    }
    out << "registration: " << data.students.size() << " students, " << options.seconds
        << " s per level and side, medians of " << options.runs << " runs\n";
    out.flush();
    for (int desks : options.desks) {
        QVector<LevelRuns> runs(options.seats.size());
        for (int run = 0; run < options.runs; ++run) {
            // The seat limits take turns within a run, so that a slow spell of
            // the machine falls on each alike.
            for (int limits = 0; limits < options.seats.size(); ++limits) {
                const SeatLimitsOfLevel seats(options, data, options.seats[limits]);
                QList<QPair<QString, QString>> added;
                const LevelResult client = runLevel(data, desks, options.seconds,
                                                    [&] { return clientDesk(desk.settings); }, true, added);
                removeChosenRows(added);
                added.clear();
                const LevelResult lean = runLevel(data, desks, options.seconds,
                                                  [&] { return leanDesk(desk.conninfo); }, false, added);
                removeChosenRows(added);
                runs[limits].add(client, lean);
            }
        }
        for (int limits = 0; limits < options.seats.size(); ++limits)
            runs[limits].print(out, desks, options.seats[limits], options.replication);
    }
    return true;
}

}  // namespace varnelo::bench
