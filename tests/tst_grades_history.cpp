// Grade history: every grade the roster writes leaves a row in
// VOQ_ScoreHistory in the same transaction (old and new score, record kind,
// who, when by the server's clock, which desk); a history that cannot be
// written leaves the grade unchanged and is reported; two desks grading the
// same row leave two rows that follow each other; 成绩修改记录 lists a row's
// changes newest first; nobody changes or removes a history row.
#include "data/connection.h"
#include "data/dialect.h"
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
                       const QString &desk = QSysInfo::machineHostName())
    {
        return QStringList{sno, "C01", kYear, "1", flag, oldScore, newScore, "Teacher", "1001", desk}.join(u'|');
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
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        enter(kA, QStringLiteral("85"));
        enter(kA, QStringLiteral("90.5"));
        enter(kA, QStringLiteral("91"), true);
        QCOMPARE(boxes->texts(), QStringList(3, QStringLiteral("学生成绩录入成功！")));
        QCOMPARE(history(), (QStringList{row(kA, "1", "", "85"), row(kA, "1", "85", "90.5"), row(kA, "0", "90.5", "91")}));
        QCOMPARE(stored(kA), QStringLiteral("91|0"));
        for (const QString &when : db->rows(QStringLiteral("SELECT Hwhen FROM VOQ_ScoreHistory")))
            QVERIFY2(qAbs(when.toLongLong() - before) < 10 * 60 * 1000, qPrintable(when));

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
        log.before(QStringLiteral("^UPDATE VOQ_Reports SET Spassed = Spassed"), [&] { desk2Graded = deskTwoGrades(70); });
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

private:
    // Desk 2 runs the client's own write of a grade (lock, history, grade) on
    // its connection, as the roster on another desk would.
    bool deskTwoGrades(double score)
    {
        QSqlDatabase desk = QSqlDatabase::database(QStringLiteral("desk2"), false);
        const QMap<QString, QVariant> values{
            {QStringLiteral("student"), kB},        {QStringLiteral("courseNumber"), QStringLiteral("C01")},
            {QStringLiteral("year"), kYear},        {QStringLiteral("semester"), 1},
            {QStringLiteral("listedPassed"), "1"},  {QStringLiteral("teacher"), QStringLiteral("1001")},
            {QStringLiteral("passed"), "1"},        {QStringLiteral("score"), score},
            {QStringLiteral("role"), "Teacher"},    {QStringLiteral("account"), QStringLiteral("1001")},
            {QStringLiteral("host"), "desk-2"}};
        if (!desk.transaction())
            return false;
        for (const QString &sql : {grades::kLockEnrolment,
                                   grades::kScoreHistoryEntry.arg(connection().dialect().epochMilliseconds()),
                                   grades::kGradeUpdate}) {
            QSqlQuery statement(desk);
            statement.prepare(sql);
            for (auto it = values.begin(); it != values.end(); ++it)
                if (sql.contains(QRegularExpression(QStringLiteral(":%1\\b").arg(it.key()))))
                    statement.bindValue(QLatin1Char(':') + it.key(), it.value());
            if (!statement.exec() || statement.numRowsAffected() != 1) {
                qWarning("desk 2: %s", qPrintable(statement.lastError().text()));
                desk.rollback();
                return false;
            }
        }
        return desk.commit();
    }
};

QTEST_MAIN(TestGradesHistory)
#include "tst_grades_history.moc"
