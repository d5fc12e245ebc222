// Grade history: every change of a grade leaves a row in VOQ_ScoreHistory,
// written by the database in the statement of the change (old and new score,
// record kind, who, when by the server's clock, which desk), whether the
// roster or another program sends it; a history that cannot be written
// leaves the grade unchanged and is reported; two desks grading the same row
// leave two rows that follow each other; 成绩修改记录 lists a row's changes
// newest first; nobody changes or removes a history row.
#include "data/connection.h"
#include "data/sessionwriter.h"
#include "grades/rosterwindow.h"
#include "grades/scorehistorywindow.h"
#include "grades/statements.h"
#include "support/dbsuite.h"
#include "support/pages/rosterpage.h"
#include "support/reliability.h"
#include "support/seed.h"

#include <QDateTime>
#include <QSysInfo>
#include <QTableWidget>

using namespace varnelo;

namespace {

const QString kA = QStringLiteral("2009010101");  // not graded yet
const QString kB = QStringLiteral("2009010201");  // 82
const QString kYear = QStringLiteral("2008/2009");

}  // namespace

// The roster is driven through its page (support/pages/rosterpage.h).
class TestGradesHistory : public vt::DbSuite, vt::RosterPage {
    Q_OBJECT

    RosterWindow *form = nullptr;

    void openRoster()
    {
        vt::setUser(QStringLiteral("Teacher"), QStringLiteral("1001"), QStringLiteral("李娜"));
        form = new RosterWindow;
        attach(form);
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
        listRoster();  // 确定: every student of the term
    }
    // As a teacher grades: click the student's row, type the score, press 录入/修改.
    void enter(const QString &sno, const QString &score, bool makeUp = false)
    {
        clickStudent(sno);
        enterScore(score, makeUp);
    }
    QString stored(const QString &sno)
    {
        return db->rows(QStringLiteral("SELECT Sscore, Spassed FROM VOQ_Reports WHERE Sno=:a AND Cno='C01'"), {sno})
            .join(QLatin1Char(';'));
    }
    // The history rows in the order written: student|course|term|flag|old|new|role|account|desk.
    QStringList history()
    {
        return db->rows(QStringLiteral("SELECT Sno, Cno, Cyear, Csemester, Spassed, Hold, Hnew, Hrole, Haccount, Hhost "
                                       "FROM VOQ_ScoreHistory ORDER BY Hno"));
    }
    static QString row(const QString &sno, const QString &flag, const QString &oldScore, const QString &newScore,
                       const QString &desk = QSysInfo::machineHostName(), const QString &role = QStringLiteral("Teacher"),
                       const QString &account = QStringLiteral("1001"))
    {
        return QStringList{sno, "C01", kYear, "1", flag, oldScore, newScore, role, account, desk}.join(u'|');
    }
    // Every Hwhen is the server's clock of now (the test runs beside the server).
    void expectWrittenNow()
    {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        for (const QString &when : db->rows(QStringLiteral("SELECT Hwhen FROM VOQ_ScoreHistory")))
            QVERIFY2(qAbs(when.toLongLong() - now) < 10 * 60 * 1000, qPrintable(when));
    }

private slots:
    void initTestCase() { vt::initTestProcess(); }

    void init()
    {
        openDatabase();
        db->addUsers();
        db->addTeacher(QStringLiteral("1001"), QStringLiteral("李娜"), QStringLiteral("计算机学院"), QStringLiteral("软件教研室"));
        db->addStudent(kA, QStringLiteral("张伟"), QStringLiteral("计算机学院"), QStringLiteral("软件工程"),
                       QStringLiteral("2009"), QStringLiteral("1"));
        db->addStudent(kB, QStringLiteral("王丽"), QStringLiteral("计算机学院"), QStringLiteral("软件工程"),
                       QStringLiteral("2009"), QStringLiteral("2"));
        vt::addCourse(*db, {"C01", "数据结构", "必修课", 3});
        vt::addOffering(*db, {"C01", "1001", "", "计算机学院", "软件工程", kYear, 1});
        vt::addEnrolment(*db, {.student = kA, .course = "C01", .year = kYear, .semester = 1, .teacher = "1001"});
        vt::addEnrolment(*db, {.student = kB, .course = "C01", .year = kYear, .semester = 1, .teacher = "1001", .score = 82});
    }

    void cleanup()
    {
        form = nullptr;
        closeDatabase();
    }

    // Entering, changing and marking as a make-up each leave one row; an
    // empty score is refused before anything is written (no window clears a
    // score). The time is the server's, now.
    void everyGradeWriteIsRecorded()
    {
        openRoster();
        enter(kA, QStringLiteral("85"));
        enter(kA, QStringLiteral("90.5"));
        enter(kA, QStringLiteral("91"), true);
        QCOMPARE(boxes->texts(), QStringList(3, QStringLiteral("学生成绩录入成功！")));
        QCOMPARE(history(), (QStringList{row(kA, "1", "", "85"), row(kA, "1", "85", "90.5"), row(kA, "0", "90.5", "91")}));
        QCOMPARE(stored(kA), QStringLiteral("91|0"));
        expectWrittenNow();

        boxes->clear();
        vt::clickCell(rosterGrid(), rowOf(kA), 1);
        vt::typeText(scoreField(), QString());
        vt::click(enterButton());
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("请输入学生成绩！")});
        QCOMPARE(history().size(), 3);
        QCOMPARE(stored(kA), QStringLiteral("91|0"));
    }

    // 成绩修改记录 on a row lists its course's changes, newest first, as the
    // user reads them; a row never graded lists none.
    void historyWindowListsNewestFirst()
    {
        openRoster();
        enter(kA, QStringLiteral("85"));
        enter(kA, QStringLiteral("90"));
        enter(kA, QStringLiteral("91"), true);
        vt::chooseContextCommand(rosterGrid(), rowOf(kA), QStringLiteral("HistoryAction"));
        auto *window = vt::topLevel<ScoreHistoryWindow>();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("成绩修改记录"));
        QCOMPARE(window->findChild<QLabel *>(QStringLiteral("HistoryCaption"))->text(),
                 QStringLiteral("%1 张伟  数据结构  2008/2009(1)").arg(kA));
        auto *table = window->findChild<QTableWidget *>(QStringLiteral("HistoryTable"));
        QStringList shown;
        for (int r = 0; r < table->rowCount(); ++r) {
            QStringList cells;
            for (int c = 1; c < table->columnCount(); ++c)
                cells << table->item(r, c)->text();
            shown << cells.join(u'|');
            QVERIFY(QDateTime::fromString(table->item(r, 0)->text(), QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid());
        }
        const QString desk = QSysInfo::machineHostName();
        QCOMPARE(shown, (QStringList{"补考|90|91|教师 1001|" + desk, "正常考试|85|90|教师 1001|" + desk,
                                     "正常考试|（无）|85|教师 1001|" + desk}));
        window->close();

        vt::chooseContextCommand(rosterGrid(), rowOf(kB), QStringLiteral("HistoryAction"));
        QTRY_VERIFY(vt::topLevel<ScoreHistoryWindow>());
        QCOMPARE(vt::topLevel<ScoreHistoryWindow>()->findChild<QTableWidget *>(QStringLiteral("HistoryTable"))->rowCount(), 0);
        QVERIFY(boxes->texts().size() == 3);
    }

    // The history cannot be written: the grade is not written either, and
    // the general error report says why.
    void failedHistoryLeavesTheGrade_data()
    {
        QTest::addColumn<QStringList>("sqlite");
        QTest::addColumn<QStringList>("postgres");
        const QStringList drop{QStringLiteral("DROP TABLE VOQ_ScoreHistory")};
        QTest::newRow("table missing") << drop << drop;
        QTest::newRow("row refused")
            << QStringList{QStringLiteral("CREATE TRIGGER refuse_history BEFORE INSERT ON VOQ_ScoreHistory "
                                          "BEGIN SELECT RAISE(ABORT, 'history refused'); END")}
            << QStringList{QStringLiteral("CREATE OR REPLACE FUNCTION refuse_history() RETURNS trigger LANGUAGE plpgsql "
                                          "AS $$ BEGIN RAISE EXCEPTION 'history refused'; END $$"),
                           QStringLiteral("CREATE TRIGGER refuse_history BEFORE INSERT ON VOQ_ScoreHistory "
                                          "FOR EACH ROW EXECUTE FUNCTION refuse_history()")};
    }

    void failedHistoryLeavesTheGrade()
    {
        QFETCH(QStringList, sqlite);
        QFETCH(QStringList, postgres);
        for (const QString &statement : vt::onPostgres() ? postgres : sqlite)
            db->exec(statement);
        openRoster();
        enter(kB, QStringLiteral("95"));
        QCOMPARE(boxes->shown().size(), 1);
        QVERIFY(rel::isGeneralErrorReport(boxes->shown().first()));
        QVERIFY2(boxes->last().contains(QLatin1String("history refused"))
                     || boxes->last().contains(QLatin1String("scorehistory"), Qt::CaseInsensitive),
                 qPrintable(boxes->last()));
        QCOMPARE(stored(kB), QStringLiteral("82|1"));
        if (QTest::currentDataTag() == QLatin1String("row refused"))
            QCOMPARE(history(), QStringList());
        // The roster still offers the row: once the history can be written, the same button writes.
        QCOMPARE(vt::columnTexts(rosterGrid(), 7).value(rowOf(kB)), QStringLiteral("82"));
    }

    // A colleague at another desk grades the same row between this desk's
    // listing and its 修改: both writes are recorded, the second one's old
    // score being the first one's new score.
    void twoDesksLeaveTwoRows()
    {
        rel::Desk2 desk2(db->settings());
        openRoster();
        vt::clickCell(rosterGrid(), rowOf(kB), 1);
        vt::typeText(scoreField(), QStringLiteral("85"));
        rel::StatementLog log;
        bool desk2Graded = false;
        log.before(QStringLiteral("^UPDATE VOQ_Reports SET Sscore"), [&] { desk2Graded = deskTwoGrades(70); });
        vt::click(enterButton());
        QVERIFY(desk2Graded);
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("学生成绩录入成功！")});
        QCOMPARE(history(), (QStringList{row(kB, "1", "82", "70", QStringLiteral("desk-2")), row(kB, "1", "70", "85")}));
        QCOMPARE(stored(kB), QStringLiteral("85|1"));
    }

    // The client's statements never change or remove a history row, and the
    // database refuses such statements from anyone.
    void historyRowsStay()
    {
        openRoster();
        enter(kB, QStringLiteral("60"));
        for (const char *statement : {"UPDATE VOQ_ScoreHistory SET Hnew = 100", "DELETE FROM VOQ_ScoreHistory"}) {
            bool refused = false;
            try {
                db->exec(QLatin1String(statement));
            } catch (const DbError &) {
                refused = true;
            }
            QVERIFY2(refused, statement);
        }
        if (vt::onPostgres()) {
            bool refused = false;
            try {
                db->exec(QStringLiteral("TRUNCATE VOQ_ScoreHistory"));
            } catch (const DbError &) {
                refused = true;
            }
            QVERIFY(refused);
        }
        QCOMPARE(history(), QStringList{row(kB, "1", "82", "60")});
    }

    // A grade changed by a statement of another program (psql, a script):
    // on PostgreSQL the database writes the history row itself, naming the
    // database login, the client's address and the server's clock, since the
    // session named no writer; on SQLite a connection without the client's
    // varnelo_writer() cannot change a grade at all.
    void gradeChangedByAnotherProgram()
    {
        rel::Desk2 other(db->settings(), QStringLiteral("psql"));
        const bool changed = other.exec(QStringLiteral("UPDATE VOQ_Reports SET Sscore = 77 WHERE Sno = :a AND Cno = 'C01'"), {kB});
        if (vt::onPostgres()) {
            QVERIFY2(changed, qPrintable(other.lastError()));
            QCOMPARE(history(), QStringList{row(kB, "1", "82", "77", QStringLiteral("127.0.0.1"), QStringLiteral("Database"),
                                                db->settings().user)});
            expectWrittenNow();
        } else {
            QVERIFY(!changed);
            QVERIFY2(other.lastError().contains(QLatin1String("varnelo_writer")), qPrintable(other.lastError()));
            QCOMPARE(stored(kB), QStringLiteral("82|1"));
            QCOMPARE(history(), QStringList());
        }
    }

    // What the database records, whatever statement changes the rows: one
    // row per enrolment row whose score or flag changed, with the writer the
    // session was told (here the client's own connection); writes that
    // change neither leave none.
    void everyChangeAndOnlyAChangeIsRecorded_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QStringList>("recorded");  // student|flag|old|new
        QTest::newRow("a score") << "UPDATE VOQ_Reports SET Sscore = 64 WHERE Sno = '2009010201'"
                                 << QStringList{"2009010201|1|82|64"};
        QTest::newRow("the flag alone") << "UPDATE VOQ_Reports SET Spassed = '0' WHERE Sno = '2009010201'"
                                        << QStringList{"2009010201|0|82|82"};
        QTest::newRow("a score cleared") << "UPDATE VOQ_Reports SET Sscore = NULL WHERE Sno = '2009010201'"
                                         << QStringList{"2009010201|1|82|"};
        QTest::newRow("every row of the course") << "UPDATE VOQ_Reports SET Sscore = 60 WHERE Cno = 'C01'"
                                                 << QStringList{"2009010101|1||60", "2009010201|1|82|60"};
        QTest::newRow("the same score again") << "UPDATE VOQ_Reports SET Sscore = 82, Spassed = '1' WHERE Sno = '2009010201'"
                                              << QStringList();
        QTest::newRow("an ungraded row left ungraded") << "UPDATE VOQ_Reports SET Sscore = NULL WHERE Sno = '2009010101'"
                                                       << QStringList();
        QTest::newRow("the teacher's name") << "UPDATE VOQ_Reports SET Tname = '李娜' WHERE Cno = 'C01'" << QStringList();
    }
    void everyChangeAndOnlyAChangeIsRecorded()
    {
        QFETCH(QString, statement);
        QFETCH(QStringList, recorded);
        connection().setWriter(SessionWriter{QStringLiteral("Manager"), QStringLiteral("admin"), QStringLiteral("office-3")});
        db->exec(statement);
        QStringList expected;
        for (const QString &r : recorded)
            expected << row(r.section(u'|', 0, 0), r.section(u'|', 1, 1), r.section(u'|', 2, 2), r.section(u'|', 3, 3),
                            QStringLiteral("office-3"), QStringLiteral("Manager"), QStringLiteral("admin"));
        QCOMPARE(history(), expected);
        expectWrittenNow();
    }

private:
    // Desk 2 runs the client's own grade update on its connection, having
    // told its session who writes, as the roster on another desk would.
    bool deskTwoGrades(double score)
    {
        QSqlDatabase desk = QSqlDatabase::database(QStringLiteral("desk2"), false);
        tellSession(desk, SessionWriter{QStringLiteral("Teacher"), QStringLiteral("1001"), QStringLiteral("desk-2")});
        QSqlQuery update(desk);
        update.prepare(grades::kGradeUpdate);
        const QMap<QString, QVariant> values{
            {QStringLiteral("student"), kB},       {QStringLiteral("courseNumber"), QStringLiteral("C01")},
            {QStringLiteral("year"), kYear},       {QStringLiteral("semester"), 1},
            {QStringLiteral("listedPassed"), "1"}, {QStringLiteral("teacher"), QStringLiteral("1001")},
            {QStringLiteral("passed"), "1"},       {QStringLiteral("score"), score}};
        for (auto it = values.begin(); it != values.end(); ++it)
            update.bindValue(QLatin1Char(':') + it.key(), it.value());
        if (!update.exec() || update.numRowsAffected() != 1) {
            qWarning("desk 2: %s", qPrintable(update.lastError().text()));
            return false;
        }
        return true;
    }
};

QTEST_MAIN(TestGradesHistory)
#include "tst_grades_history.moc"
