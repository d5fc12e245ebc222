// Desks choosing at the same instant. Each desk is a program of its own with
// its own connection, as at a site: this test program started again as a
// desk, which logs in a student, opens the selection window, lists and
// clicks an offering as the student does, says it is ready and, on the
// word, chooses 选择. On PostgreSQL the test holds every desk's write at
// its end until all of them have begun (a lock on the offering's teacher
// row, which each write's foreign-key check shares): their statements
// overlap on the server, the moment a rule not held by the server itself
// gives way. The rules hold: one course per student and term, one PE
// course per term, at most the classroom's capacity in an offering while
// seat limits are enforced; every desk that loses is told as the window's
// own test would tell it, never with a server's text.
#include "shell/navigation.h"
#include "support/childdesk.h"
#include "support/dbsuite.h"
#include "support/reliability.h"
#include "support/school.h"


using namespace varnelo;
using seed::Me;

namespace {

const QString kCollege = QStringLiteral("计算机学院");
const QString kSpeciality = QStringLiteral("软件工程");

// What a desk is asked to do, handed to it in its environment.
struct DeskOrder {
    WindowKind window;
    QString student, course, teacher;

    QStringList encoded() const { return {QString::number(int(window)), student, course, teacher}; }
    static DeskOrder decoded(const QStringList &parts)
    {
        return {WindowKind(parts.value(0).toInt()), parts.value(1), parts.value(2), parts.value(3)};
    }
};

// --- the desk (a child process) ---

using vt::say;

int failDesk(const QString &why)
{
    say(QStringLiteral("error\t") + why);
    return 1;
}

// The row of the grid whose column titled `title` holds the text, among
// those whose first column holds the course.
int rowOf(QTableView *grid, const QString &course, const QString &title, const QString &text)
{
    const int column = vt::headerTexts(grid).indexOf(title);
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        if (grid->model()->index(row, 0).data().toString() == course
            && grid->model()->index(row, column).data().toString() == text)
            return row;
    return -1;
}

int runDesk()
{
    int argc = 1;
    char name[] = "desk";
    char *argv[] = {name, nullptr};
    QApplication app(argc, argv);
    vt::connectChildDesk();
    const DeskOrder order = DeskOrder::decoded(vt::childDeskOrder());
    vt::setUser(QStringLiteral("Student"), order.student, order.student);
    vt::user().college = kCollege;
    vt::user().speciality = kSpeciality;
    vt::MessageScript boxes;

    const vt::SelectionPage ui{openWindow(order.window, true)};
    if (!ui.window())
        return failDesk(QStringLiteral("no window"));
    ui.pressOk();
    if (order.window == WindowKind::Compulsory) {
        const int course = vt::SelectionPage::rowOf(ui.courses(), 0, order.course);
        if (course < 0)
            return failDesk(QStringLiteral("%1 is not listed").arg(order.course));
        vt::clickCell(ui.courses(), course);
    }
    const int offering = rowOf(ui.offerings(), order.course, QStringLiteral("授课教师"), order.teacher);
    if (offering < 0)
        return failDesk(QStringLiteral("no offering %1 by %2").arg(order.course, order.teacher));
    vt::clickCell(ui.offerings(), offering);
    if (!boxes.shown().isEmpty())
        return failDesk(QStringLiteral("a box before the choice: ") + boxes.texts().join(QLatin1Char(' ')));

    vt::awaitTheWord();
    ui.choose();
    for (const MessageRequest &box : boxes.shown())
        say(QStringLiteral("box\t%1\t%2").arg(box.title, QString(box.text).replace(QLatin1Char('\n'), QStringLiteral("\\n"))));
    say(QStringLiteral("done"));
    return 0;
}

// --- the desks as the test sees them ---

// The desk has chosen and finished.
bool finish(vt::ChildDesk &desk)
{
    return !desk.readUntil(QStringLiteral("done")).isNull() && desk.waitForFinished();
}

// The boxes the choice showed, each "title|text".
QStringList boxesOf(const vt::ChildDesk &desk)
{
    QStringList out;
    for (const QString &line : desk.lines())
        if (line.startsWith(QLatin1String("box\t")))
            out << line.mid(4).replace(QLatin1Char('\t'), QLatin1Char('|'));
    return out;
}

// Whether every box is the refusal (titled 提示): the desk was told as the
// window's own test tells, and never saw a server's text.
bool onlyRefusal(const QStringList &boxes, const QString &refusal)
{
    return boxes == QStringList{QStringLiteral("提示|") + refusal};
}

}  // namespace

class TestRaces : public vt::DbSuite {
    Q_OBJECT

    // What a race gave: the boxes of each desk, or what went wrong.
    struct Race {
        QList<QStringList> boxes;
        QString problem;
    };

    // Starts the desks, waits until every one is ready, lets them all go at
    // once and waits until each has finished.
    Race race(const QList<DeskOrder> &orders)
    {
        std::vector<std::unique_ptr<vt::ChildDesk>> desks;
        for (const DeskOrder &order : orders)
            desks.push_back(std::make_unique<vt::ChildDesk>(*db, order.encoded()));
        for (const auto &desk : desks)
            if (!desk->ready())
                return {{}, QStringLiteral("a desk was not ready: ") + desk->output()};
        // PostgreSQL: every teacher's row locked, so that each write waits at
        // its end, in its foreign-key check, until every desk has begun.
        rel::Desk2 barrier(db->settings(), QStringLiteral("barrier"));
        const bool hold = vt::onPostgres();
        if (hold && !(barrier.exec(QStringLiteral("BEGIN"))
                      && barrier.exec(QStringLiteral("SELECT Tno FROM VOQ_Teachers FOR UPDATE"))))
            return {{}, QStringLiteral("barrier: ") + barrier.lastError()};
        for (const auto &desk : desks)
            desk->go();
        if (hold) {
            // Every desk waits: at the barrier, or for the lock that makes it
            // take its turn after another desk.
            rel::Desk2 watch(db->settings(), QStringLiteral("watch"));
            int waiting = 0;
            QElapsedTimer clock;
            clock.start();
            while (waiting < int(desks.size()) && clock.elapsed() < 20000) {
                QTest::qWait(20);
                watch.exec(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                                          "AND wait_event_type = 'Lock' AND pid <> pg_backend_pid()"));
                waiting = watch.value().toInt();
            }
            barrier.exec(QStringLiteral("COMMIT"));
            if (waiting < int(desks.size()))
                return {{}, QStringLiteral("only %1 of %2 desks reached the barrier").arg(waiting).arg(desks.size())};
        }
        Race result;
        for (const auto &desk : desks) {
            if (!finish(*desk))
                return {{}, QStringLiteral("a desk did not finish: ") + desk->output()};
            result.boxes << boxesOf(*desk);
        }
        return result;
    }

    // Students of the speciality (the desks'), or of another college.
    void addStudents(int count, const QString &college = kCollege)
    {
        for (int i = 1; i <= count; ++i)
            db->addStudent(student(i, college), QStringLiteral("学生%1").arg(i), college,
                           college == kCollege ? kSpeciality : QStringLiteral("英语"), QStringLiteral("2008"),
                           QStringLiteral("3"));
    }
    static QString student(int i, const QString &college = kCollege)
    {
        return QStringLiteral("2008%101%2").arg(college == kCollege ? QStringLiteral("03") : QStringLiteral("04"))
            .arg(i, 2, 10, QLatin1Char('0'));
    }

public:
    // Started as a desk, the program is the desk, and no test runs.
    static void initMain()
    {
        if (vt::isChildDesk())
            std::exit(runDesk());
    }

private slots:
    void initTestCase() { vt::initTestProcess(); }

    void init()
    {
        openDatabase();
        seed::school(*db);
        // The student's compulsory rows are there before the desks open the
        // window (which would otherwise make them at each desk at once).
        for (const char *course : {"C101", "C102", "C103"})
            vt::addEnrolment(*db, {Me, QString::fromLatin1(course), "2008/2009", 1});
    }

    void cleanup() { closeDatabase(); }

    // One student at two desks chooses at the same instant: two PE courses,
    // or one course twice (one offering, or two teachers). One choice is written; the
    // other desk is refused as the window's test refuses.
    void twoDesksOfOneStudentChooseAtOnce_data()
    {
        QTest::addColumn<WindowKind>("window");
        QTest::addColumn<QString>("firstCourse");
        QTest::addColumn<QString>("firstTeacher");
        QTest::addColumn<QString>("secondCourse");
        QTest::addColumn<QString>("secondTeacher");
        QTest::addColumn<QString>("courseType");
        QTest::addColumn<QString>("refusal");
        const QString pe = QStringLiteral("对不起，您已经选择一门体育课，要重新选择，请删除原体育课！");
        const QString chosen = QStringLiteral("对不起，您已经选择该课程，要重新选择，请删除原记录！");
        QTest::newRow("two PE courses") << WindowKind::PhysicalEducation << "篮球" << "刘洋" << "游泳" << "刘洋" << "体育课"
                                        << pe;
        QTest::newRow("one PE course") << WindowKind::PhysicalEducation << "篮球" << "刘洋" << "篮球" << "刘洋" << "体育课"
                                       << pe;
        QTest::newRow("limited course, two teachers") << WindowKind::Limited << "软件测试" << "李娜" << "软件测试" << "赵强"
                                                      << "限选课" << chosen;
        QTest::newRow("limited course, one offering") << WindowKind::Limited << "软件测试" << "李娜" << "软件测试" << "李娜"
                                                      << "限选课" << chosen;
        QTest::newRow("public course") << WindowKind::Public << "音乐欣赏" << "陈静" << "音乐欣赏" << "赵强" << "公选课"
                                       << chosen;
        QTest::newRow("compulsory course") << WindowKind::Compulsory << "高等数学" << "李娜" << "高等数学" << "赵强"
                                           << "必修课" << chosen;
    }

    void twoDesksOfOneStudentChooseAtOnce()
    {
        QFETCH(WindowKind, window);
        QFETCH(QString, firstCourse);
        QFETCH(QString, firstTeacher);
        QFETCH(QString, secondCourse);
        QFETCH(QString, secondTeacher);
        QFETCH(QString, courseType);
        QFETCH(QString, refusal);
        const Race result = race({{window, Me, firstCourse, firstTeacher}, {window, Me, secondCourse, secondTeacher}});
        QVERIFY2(result.problem.isEmpty(), qPrintable(result.problem));
        const QList<QStringList> &boxes = result.boxes;
        QCOMPARE(int(boxes.count(QStringList())), 1);
        const QStringList lost = boxes.first().isEmpty() ? boxes.last() : boxes.first();
        QVERIFY2(onlyRefusal(lost, refusal), qPrintable(lost.join(QLatin1Char('\n'))));
        // One chosen row of the kind in the term.
        QCOMPARE(db->count(QStringLiteral("SELECT COUNT(*) FROM VOQ_Reports, VOQ_Courses WHERE Sno=:a AND "
                                          "VOQ_Courses.Cno=VOQ_Reports.Cno AND Cyear='2008/2009' AND Csemester=1 AND "
                                          "Ctype=:b AND Spassed='1' AND Tno IS NOT NULL"),
                           {Me, courseType}),
                 1);
        if (window == WindowKind::Compulsory)  // the one row of the course, its teacher chosen
            QCOMPARE(db->count(QStringLiteral("SELECT COUNT(*) FROM VOQ_Reports WHERE Sno=:a AND Cno='C101'"), {Me}), 1);
    }

    // Seat limits enforced; many students at as many desks choose the last
    // seats of one offering at the same instant: exactly the classroom's
    // capacity is taken, every other desk is refused with the capacity.
    void manyDesksRaceForTheLastSeats_data()
    {
        QTest::addColumn<WindowKind>("window");
        QTest::addColumn<QString>("course");
        QTest::addColumn<QString>("cno");
        QTest::addColumn<QString>("teacher");
        QTest::addColumn<QString>("tno");
        QTest::addColumn<QString>("room");
        QTest::addColumn<int>("capacity");
        QTest::addColumn<int>("takenBefore");  // by students of another college, before the race
        QTest::addColumn<int>("desks");
        QTest::newRow("limited") << WindowKind::Limited << "人工智能" << "C202" << "赵强" << "1002" << "R3" << 4 << 1 << 8;
        QTest::newRow("compulsory") << WindowKind::Compulsory << "高等数学" << "C101" << "李娜" << "1001" << "R1" << 3 << 0 << 6;
        QTest::newRow("public") << WindowKind::Public << "电影艺术" << "C302" << "李娜" << "1001" << "R1" << 2 << 0 << 6;
    }

    void manyDesksRaceForTheLastSeats()
    {
        QFETCH(WindowKind, window);
        QFETCH(QString, course);
        QFETCH(QString, cno);
        QFETCH(QString, teacher);
        QFETCH(QString, tno);
        QFETCH(QString, room);
        QFETCH(int, capacity);
        QFETCH(int, takenBefore);
        QFETCH(int, desks);
        QVERIFY(seed::admin(*db, {QStringLiteral("seats"), QStringLiteral("enforce")}).startsWith(QLatin1String("Seat limits: enforce")));
        db->exec(QStringLiteral("UPDATE VOQ_Classrooms SET CLcontainer=:a WHERE Clno=:b"), {capacity, room});
        const QString elsewhere = QStringLiteral("外国语学院");
        addStudents(takenBefore, elsewhere);
        for (int i = 1; i <= takenBefore; ++i)
            vt::addEnrolment(*db, {student(i, elsewhere), cno, "2008/2009", 1, tno, teacher, room});
        addStudents(desks);
        QList<DeskOrder> orders;
        for (int i = 1; i <= desks; ++i)
            orders << DeskOrder{window, student(i), course, teacher};

        const Race result = race(orders);
        QVERIFY2(result.problem.isEmpty(), qPrintable(result.problem));
        const QList<QStringList> &boxes = result.boxes;
        const QString full = QStringLiteral("该教学班已满（容纳人数 %1），请选择其他教师或教室！").arg(capacity);
        QStringList wrong;
        for (const QStringList &desk : boxes)
            if (!desk.isEmpty() && !onlyRefusal(desk, full))
                wrong << desk.join(QLatin1Char(' '));
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
        QCOMPARE(int(boxes.count(QStringList())), capacity - takenBefore);
        QCOMPARE(db->count(QStringLiteral("SELECT COUNT(*) FROM VOQ_Reports WHERE Cno=:a AND Tno=:b AND Clno=:c AND "
                                          "Cyear='2008/2009' AND Csemester=1 AND Spassed='1'"),
                           {cno, tno, room}),
                 capacity);
    }
};

QTEST_MAIN(TestRaces)
#include "tst_selection_races.moc"
