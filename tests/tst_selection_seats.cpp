// Seat limits and registration periods in the selection windows, as a site
// sets them with varnelo-admin (seats, registration): the seats an offering
// has taken (已选人数) in every offerings grid, a full offering refused while
// seat limits are enforced and chosen while they are only displayed, a seat
// freed by clearing a choice, and 选择 and 删除 refused outside a term's
// registration period while listing stays open.
#include "shell/navigation.h"
#include "support/dbsuite.h"
#include "support/reliability.h"
#include "support/school.h"

using namespace varnelo;
using seed::Classmate;
using seed::Me;

namespace {

const QString kFull = QStringLiteral("该教学班已满（容纳人数 1），请选择其他教师或教室！");

QString closedPeriod(const QString &from, const QString &until)
{
    return QStringLiteral("该学期选课时间为 %1 至 %2，现在不能选课！").arg(from, until);
}

const QString kClosedTerm = QStringLiteral("该学期选课已关闭，现在不能选课！");

// The column of the grid with that title.
int columnTitled(QTableView *grid, const QString &title)
{
    return vt::headerTexts(grid).indexOf(title);
}

// The offerings grid's row of the course with the teacher (-1 when none).
int offeringRow(QTableView *grid, const QString &course, const QString &teacher)
{
    const int teacherColumn = columnTitled(grid, QStringLiteral("授课教师"));
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        if (grid->model()->index(row, 0).data().toString() == course
            && grid->model()->index(row, teacherColumn).data().toString() == teacher)
            return row;
    return -1;
}

// What the offerings grid shows as 已选人数 for the course with the teacher.
QString takenSeatsShown(QTableView *grid, const QString &course, const QString &teacher)
{
    const int row = offeringRow(grid, course, teacher);
    if (row < 0)
        return QStringLiteral("(no offering %1 by %2)").arg(course, teacher);
    return grid->model()->index(row, columnTitled(grid, QStringLiteral("已选人数"))).data().toString();
}

// A selection window of the current user, opened as the hub opens it.
vt::SelectionPage openSelection(WindowKind kind)
{
    return vt::SelectionPage{openWindow(kind, true)};
}

// Lists what the window offers for the course: 确定, and in the compulsory
// window a click on the course in the student's listing.
void listOfferingsOf(const vt::SelectionPage &ui, WindowKind kind, const QString &course)
{
    ui.pressOk();
    if (kind == WindowKind::Compulsory)
        vt::SelectionPage::clickRow(ui.courses(), course);
}

// 选择 as a user picks it: a click on the offering, then the command from the
// grid's context menu.
void chooseOffering(const vt::SelectionPage &ui, const QString &course, const QString &teacher)
{
    const int row = offeringRow(ui.offerings(), course, teacher);
    QVERIFY2(row >= 0, qPrintable(QStringLiteral("no offering %1 by %2").arg(course, teacher)));
    vt::clickCell(ui.offerings(), row);
    vt::chooseContextCommand(ui.offerings(), row, QStringLiteral("N9"));
}

// 删除 on the student's listing, the same way.
void deleteListed(const vt::SelectionPage &ui, const QString &course)
{
    const int row = vt::SelectionPage::rowOf(ui.courses(), 0, course);
    QVERIFY2(row >= 0, qPrintable(QStringLiteral("%1 is not listed").arg(course)));
    vt::clickCell(ui.courses(), row);
    vt::chooseContextCommand(ui.courses(), row, QStringLiteral("N7"));
}

// The student's regular row of the course in 2008/2009(1) as
// "Tno|Clno" ("" when there is none).
QString choiceOf(vt::DbFixture &db, const QString &student, const char *course)
{
    return db.scalar(QStringLiteral("SELECT COALESCE(Tno, '-') || '|' || COALESCE(Clno, '-') FROM VOQ_Reports "
                                    "WHERE Sno=:a AND Cno=:b AND Cyear='2008/2009' AND Csemester=1 AND Spassed='1'"),
                     {student, QString::fromLatin1(course)});
}

void loginAsClassmate()
{
    seed::loginAsMe();
    vt::user().id = Classmate;
    vt::user().name = QStringLiteral("李明");
}

}  // namespace

class TestSeats : public vt::DbSuite {
    Q_OBJECT

    // One offering of each kind of window that the classmate's row fills
    // when its classroom holds one (the compulsory one's, 三教C303, does).
    static void addFullOfferings()
    {
        QTest::addColumn<WindowKind>("kind");
        QTest::addColumn<QString>("course");
        QTest::addColumn<QString>("cno");
        QTest::addColumn<QString>("teacher");
        QTest::addColumn<QString>("room");
        QTest::addColumn<QString>("freeCourse");  // an offering of the window with seats left
        QTest::addColumn<QString>("freeCno");
        QTest::addColumn<QString>("freeTeacher");
        QTest::addColumn<QString>("freeChoice");  // its teacher and classroom, as choiceOf() gives them
        QTest::newRow("compulsory") << WindowKind::Compulsory << "大学英语" << "C103" << "陈静" << "R3"
                                    << "高等数学" << "C101" << "李娜" << "1001|R1";
        QTest::newRow("limited") << WindowKind::Limited << "软件测试" << "C201" << "李娜" << "R1"
                                 << "人工智能" << "C202" << "赵强" << "1002|R3";
        QTest::newRow("public") << WindowKind::Public << "音乐欣赏" << "C301" << "陈静" << "R2"
                                << "电影艺术" << "C302" << "李娜" << "1001|R1";
    }

    void fillRoom(const QString &room)
    {
        db->exec(QStringLiteral("UPDATE VOQ_Classrooms SET CLcontainer=1 WHERE Clno=:a"), {room});
    }

private slots:
    void initTestCase() { vt::initTestProcess(); }

    void init()
    {
        openDatabase();
        seed::school(*db);
        seed::loginAsMe();
    }

    void cleanup()
    {
        closeDatabase();
    }

    // 已选人数 counts the regular rows of the offering (course, teacher,
    // classroom) in the window's term: not a make-up row, not a compulsory
    // row still without a teacher (the student's own, made at opening), not
    // another term's. The public offerings are of every term: their count is
    // the window's term's, the term 选择 records in, and follows a term choice.
    void offeringsShowTheSeatsTakenInTheTerm_data()
    {
        QTest::addColumn<WindowKind>("kind");
        QTest::addColumn<QString>("course");
        QTest::addColumn<QStringList>("teachers");
        QTest::addColumn<QStringList>("taken");
        QTest::newRow("compulsory") << WindowKind::Compulsory << "高等数学" << QStringList{"李娜", "赵强"}
                                    << QStringList{"0", "1"};
        QTest::newRow("limited") << WindowKind::Limited << "软件测试" << QStringList{"李娜", "赵强"} << QStringList{"1", "0"};
        QTest::newRow("public") << WindowKind::Public << "音乐欣赏" << QStringList{"陈静", "赵强"} << QStringList{"1", "0"};
        QTest::newRow("physical") << WindowKind::PhysicalEducation << "篮球" << QStringList{"刘洋"} << QStringList{"1"};
    }

    void offeringsShowTheSeatsTakenInTheTerm()
    {
        QFETCH(WindowKind, kind);
        QFETCH(QString, course);
        QFETCH(QStringList, teachers);
        QFETCH(QStringList, taken);
        // Rows that take no seat of these offerings.
        vt::addEnrolment(*db, {seed::Linguist, "C101", "2008/2009", 1, "1001", "李娜", "R1", "一教A101", 55, "0"});
        vt::addEnrolment(*db, {seed::Linguist, "C201", "2008/2009", 2, "1002", "赵强", "R2", "二教B202"});
        const vt::SelectionPage ui = openSelection(kind);
        listOfferingsOf(ui, kind, course);
        QStringList shown;
        for (const QString &teacher : teachers)
            shown << takenSeatsShown(ui.offerings(), course, teacher);
        QCOMPARE(shown, taken);
        if (kind == WindowKind::Public) {
            ui.chooseTerm(QStringLiteral("2008/2009(2)"));
            QCOMPARE(takenSeatsShown(ui.offerings(), course, teachers.first()), QStringLiteral("0"));
        }
        QVERIFY(boxes->shown().isEmpty());
    }

    // Seat limits only displayed (the default): a full offering is chosen as
    // any other, and its count goes past the capacity.
    void fullOfferingIsChosenWhileSeatsAreOnlyDisplayed_data() { addFullOfferings(); }
    void fullOfferingIsChosenWhileSeatsAreOnlyDisplayed()
    {
        QFETCH(WindowKind, kind);
        QFETCH(QString, course);
        QFETCH(QString, cno);
        QFETCH(QString, teacher);
        QFETCH(QString, room);
        fillRoom(room);
        QCOMPARE(seed::admin(*db, {QStringLiteral("seats")}).trimmed(),
                 QStringLiteral("Seat limits: display (the windows show the seats taken; nothing is limited)."));
        const vt::SelectionPage ui = openSelection(kind);
        listOfferingsOf(ui, kind, course);
        QCOMPARE(takenSeatsShown(ui.offerings(), course, teacher), QStringLiteral("1"));
        chooseOffering(ui, course, teacher);
        QVERIFY2(boxes->shown().isEmpty(), qPrintable(boxes->texts().join(QLatin1Char('\n'))));
        QCOMPARE(choiceOf(*db, Me, cno.toLatin1().constData()).section(QLatin1Char('|'), 1), room);
        if (kind == WindowKind::Compulsory)
            vt::SelectionPage::clickRow(ui.courses(), course);
        QCOMPARE(takenSeatsShown(ui.offerings(), course, teacher), QStringLiteral("2"));
    }

    // Seat limits enforced: 选择 on a full offering is refused with the
    // capacity and writes nothing; an offering with seats left is chosen.
    void fullOfferingIsRefusedWhileSeatsAreEnforced_data() { addFullOfferings(); }
    void fullOfferingIsRefusedWhileSeatsAreEnforced()
    {
        QFETCH(WindowKind, kind);
        QFETCH(QString, course);
        QFETCH(QString, teacher);
        QFETCH(QString, room);
        QFETCH(QString, freeCourse);
        QFETCH(QString, freeCno);
        QFETCH(QString, freeTeacher);
        QFETCH(QString, freeChoice);
        fillRoom(room);
        QVERIFY(seed::admin(*db, {QStringLiteral("seats"), QStringLiteral("enforce")}).startsWith(QLatin1String("Seat limits: enforce")));
        const vt::SelectionPage ui = openSelection(kind);
        listOfferingsOf(ui, kind, course);
        const QStringList before = seed::rowsOf(*db, Me);
        chooseOffering(ui, course, teacher);
        QCOMPARE(boxes->texts(), QStringList{kFull});
        QCOMPARE(boxes->shown().first().title, QStringLiteral("提示"));
        QCOMPARE(boxes->shown().first().icon, QMessageBox::Information);
        QCOMPARE(takenSeatsShown(ui.offerings(), course, teacher), QStringLiteral("1"));
        QCOMPARE(seed::rowsOf(*db, Me), before);

        boxes->clear();
        listOfferingsOf(ui, kind, freeCourse);
        chooseOffering(ui, freeCourse, freeTeacher);
        QVERIFY2(boxes->shown().isEmpty(), qPrintable(boxes->texts().join(QLatin1Char('\n'))));
        QCOMPARE(choiceOf(*db, Me, freeCno.toLatin1().constData()), freeChoice);
    }

    // Physical education has no classroom, so no capacity: a PE course is
    // chosen whatever the seat limits.
    void physicalEducationHasNoSeatLimit()
    {
        QVERIFY(!seed::admin(*db, {QStringLiteral("seats"), QStringLiteral("enforce")}).isEmpty());
        const vt::SelectionPage ui = openSelection(WindowKind::PhysicalEducation);
        ui.pressOk();
        chooseOffering(ui, QStringLiteral("篮球"), QStringLiteral("刘洋"));
        QVERIFY2(boxes->shown().isEmpty(), qPrintable(boxes->texts().join(QLatin1Char('\n'))));
        QCOMPARE(takenSeatsShown(ui.offerings(), QStringLiteral("篮球"), QStringLiteral("刘洋")), QStringLiteral("2"));
    }

    // The classmate holds the only seat of 大学英语 in 三教C303; the student is
    // refused until the classmate clears that choice (删除 in the compulsory
    // window), which frees the seat.
    void clearingAChoiceFreesItsSeat()
    {
        QVERIFY(!seed::admin(*db, {QStringLiteral("seats"), QStringLiteral("enforce")}).isEmpty());
        const QString course = QStringLiteral("大学英语");
        const QString teacher = QStringLiteral("陈静");
        const vt::SelectionPage mine = openSelection(WindowKind::Compulsory);
        listOfferingsOf(mine, WindowKind::Compulsory, course);
        chooseOffering(mine, course, teacher);
        QCOMPARE(boxes->texts(), QStringList{kFull});
        vt::closeAllWindows();

        loginAsClassmate();
        boxes->clear();
        const vt::SelectionPage theirs = openSelection(WindowKind::Compulsory);
        theirs.pressOk();
        deleteListed(theirs, course);
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("确定删除记录，重新选择 ?")});
        QCOMPARE(choiceOf(*db, Classmate, "C103"), QStringLiteral("-|-"));
        vt::closeAllWindows();

        seed::loginAsMe();
        boxes->clear();
        const vt::SelectionPage again = openSelection(WindowKind::Compulsory);
        listOfferingsOf(again, WindowKind::Compulsory, course);
        QCOMPARE(takenSeatsShown(again.offerings(), course, teacher), QStringLiteral("0"));
        chooseOffering(again, course, teacher);
        QVERIFY2(boxes->shown().isEmpty(), qPrintable(boxes->texts().join(QLatin1Char('\n'))));
        QCOMPARE(choiceOf(*db, Me, "C103"), QStringLiteral("2001|R3"));
    }

    // Outside the term's registration period 选择 and 删除 are refused with
    // the period (no question is asked first) and nothing changes; 确定 lists
    // as always.
    void outsideTheRegistrationPeriodNothingIsChosenOrDropped_data()
    {
        QTest::addColumn<WindowKind>("kind");
        QTest::addColumn<QString>("chosen");  // the student's course with a teacher
        QTest::addColumn<QString>("course");  // and an offering to choose
        QTest::addColumn<QString>("teacher");
        QTest::newRow("compulsory") << WindowKind::Compulsory << "高等数学" << "数据结构" << "赵强";
        QTest::newRow("limited") << WindowKind::Limited << "软件测试" << "人工智能" << "赵强";
        QTest::newRow("public") << WindowKind::Public << "音乐欣赏" << "电影艺术" << "李娜";
        QTest::newRow("physical") << WindowKind::PhysicalEducation << "篮球" << "游泳" << "刘洋";
    }

    void outsideTheRegistrationPeriodNothingIsChosenOrDropped()
    {
        QFETCH(WindowKind, kind);
        QFETCH(QString, chosen);
        QFETCH(QString, course);
        QFETCH(QString, teacher);
        vt::addEnrolment(*db, {Me, "C101", "2008/2009", 1, "1001", "李娜", "R1", "一教A101"});
        vt::addEnrolment(*db, {Me, "C201", "2008/2009", 1, "1001", "李娜", "R1", "一教A101"});
        vt::addEnrolment(*db, {Me, "C301", "2008/2009", 1, "2001", "陈静", "R2", "二教B202"});
        vt::addEnrolment(*db, {Me, "C401", "2008/2009", 1, "3001", "刘洋"});
        QCOMPARE(seed::admin(*db, {QStringLiteral("registration"), QStringLiteral("2008/2009(1)"), QStringLiteral("--from"),
                                   QStringLiteral("2001-09-01 08:00"), QStringLiteral("--until"), QStringLiteral("2001-09-10 18:00")})
                     .trimmed(),
                 QStringLiteral("Registration for 2008/2009(1): 2001-09-01 08:00 to 2001-09-10 18:00"));
        const QString refusal = closedPeriod(QStringLiteral("2001-09-01 08:00"), QStringLiteral("2001-09-10 18:00"));
        const vt::SelectionPage ui = openSelection(kind);
        const QStringList before = seed::rowsOf(*db, Me);

        ui.pressOk();
        QVERIFY(ui.courseNames().contains(chosen));
        QVERIFY(ui.offerings()->model()->rowCount() > 0 || kind == WindowKind::Compulsory);
        if (kind == WindowKind::Compulsory)
            vt::SelectionPage::clickRow(ui.courses(), course);
        chooseOffering(ui, course, teacher);
        QCOMPARE(boxes->texts(), QStringList{refusal});
        boxes->clear();
        deleteListed(ui, chosen);
        QCOMPARE(boxes->texts(), QStringList{refusal});
        QCOMPARE(seed::rowsOf(*db, Me), before);
        QVERIFY(ui.courseNames().contains(chosen));
    }

    // A closed term refuses with its own message; a term without a period is
    // open; inside its period a term's choices are made.
    void closedTermsAndOpenTerms()
    {
        QVERIFY(!seed::admin(*db, {QStringLiteral("registration"), QStringLiteral("2008/2009(1)"), QStringLiteral("--closed")})
                     .isEmpty());
        const vt::SelectionPage ui = openSelection(WindowKind::Limited);
        ui.pressOk();
        chooseOffering(ui, QStringLiteral("软件测试"), QStringLiteral("李娜"));
        QCOMPARE(boxes->texts(), QStringList{kClosedTerm});
        QCOMPARE(choiceOf(*db, Me, "C201"), QString());

        boxes->clear();
        ui.chooseTerm(QStringLiteral("2008/2009(2)"));
        ui.pressOk();
        chooseOffering(ui, QStringLiteral("软件测试"), QStringLiteral("李娜"));
        QVERIFY2(boxes->shown().isEmpty(), qPrintable(boxes->texts().join(QLatin1Char('\n'))));
        QCOMPARE(ui.courseNames(), QStringList{QStringLiteral("软件测试")});

        QVERIFY(!seed::admin(*db, {QStringLiteral("registration"), QStringLiteral("2008/2009(1)"), QStringLiteral("--from"),
                                   QStringLiteral("2001-09-01 08:00"), QStringLiteral("--until"), QStringLiteral("2999-09-10 18:00")})
                     .isEmpty());
        ui.chooseTerm(QStringLiteral("2008/2009(1)"));
        ui.pressOk();
        chooseOffering(ui, QStringLiteral("软件测试"), QStringLiteral("李娜"));
        QVERIFY2(boxes->shown().isEmpty(), qPrintable(boxes->texts().join(QLatin1Char('\n'))));
        QCOMPARE(choiceOf(*db, Me, "C201"), QStringLiteral("1001|R1"));
    }

    // The term is closed at another desk (the office's varnelo-admin) after
    // the window's tests and before its write: the write's own condition
    // refuses it, and the student is told as by the tests.
    void termClosedBetweenTheTestsAndTheWrite()
    {
        const vt::SelectionPage ui = openSelection(WindowKind::Limited);
        ui.pressOk();
        rel::StatementLog log;
        QString closed;
        log.before(QStringLiteral("^insert into VOQ_Reports"), [&] {
            closed = seed::admin(*db, {QStringLiteral("registration"), QStringLiteral("2008/2009(1)"), QStringLiteral("--closed")});
        });
        chooseOffering(ui, QStringLiteral("软件测试"), QStringLiteral("李娜"));
        QVERIFY(log.hooksFired());
        QVERIFY(!closed.isEmpty());
        QCOMPARE(boxes->texts(), QStringList{kClosedTerm});
        QCOMPARE(choiceOf(*db, Me, "C201"), QString());
    }
};

QTEST_MAIN(TestSeats)
#include "tst_selection_seats.moc"
