// Reads on a hot standby: a college on a primary with a streaming standby
// (scripts/standby_pair.sh; varnelo-admin loads the demo college on the
// primary), a teacher's desk set up with both servers and standby_reads=on
// in its settings file. The teacher enters grades in the roster (on the
// primary) and reads them in the score statistics, the grade sheet and the
// roster's export, a student prints the transcript: those reads run on the
// standby, see the grades once replicated, and say when the standby is
// behind (its replay paused) and only then. With the key off every read runs
// on the primary; with the second connection refused or the standby down
// the windows read on the primary and still work.
#include "app/startup.h"
#include "data/connection.h"
#include "data/query.h"
#include "data/settingsfiles.h"
#include "data/standbyreads.h"
#include "grades/rosterwindow.h"
#include "grades/scorequerywindow.h"
#include "grades/scorestatisticswindow.h"
#include "shell/loginwindow.h"
#include "support/driving.h"
#include "support/fixture.h"
#include "support/pages/loginpage.h"
#include "support/files.h"
#include "support/pages/rosterpage.h"
#include "support/standbypair.h"

#include <QFile>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QPrintPreviewDialog>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

using namespace varnelo;

namespace {

const QString kTeacher = QStringLiteral("1001");
const QString kPassword = QStringLiteral("123456");  // every demo account's
const QRegularExpression kLagText(QStringLiteral("^备用服务器的数据落后约 (\\d+) 秒，最近的修改可能尚未显示。$"));

// The superuser's answer on one of the servers (a single value), or its error.
QString asSuperuser(int port, const QString &sql)
{
    const QString name = QStringLiteral("superuser%1").arg(port);
    QString answer;
    {
        QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name)
                                                       : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(QStringLiteral("127.0.0.1"));
        db.setPort(port);
        db.setDatabaseName(QStringLiteral("varnelo"));
        db.setUserName(QStringLiteral("postgres"));
        if (!db.isOpen() && !db.open())
            return db.lastError().text();
        QSqlQuery q(db);
        if (!q.exec(sql))
            answer = q.lastError().text();
        else if (q.next())
            answer = q.value(0).toString();
    }
    return answer;
}

}  // namespace

class TestStandbyReads : public QObject {
    Q_OBJECT

    vt::StandbyPair m_pair;
    QTemporaryDir m_home;
    std::unique_ptr<vt::MessageScript> boxes;
    std::unique_ptr<vt::RosterPage> roster;

    // The desk's settings file where the README puts it, both servers named
    // (the standby first), and the desk's client taking it as at start-up.
    void useDeskSettings(const QByteArray &standbyReads)
    {
        const QString folder = m_home.filePath(QStringLiteral("desk"));
        vt::writeSettingsFile(folder, m_pair.bothServersGroup() + QString::fromUtf8(standbyReads)
                                          + QStringLiteral("[security]\nhash_ops=1\nhash_mem_kib=8\n"));
        qputenv("XDG_CONFIG_HOME", folder.toUtf8());
        qunsetenv("XDG_CONFIG_DIRS");
        applyClientSettings(SettingsFiles::client());
    }

    // The teacher logs in and lists the roster of their first course.
    void listTeachersRoster()
    {
        boxes = std::make_unique<vt::MessageScript>();
        auto *login = new LoginWindow;
        login->show();
        vt::LoginPage{login}.logIn(QStringLiteral("教师"), kTeacher, kPassword);
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("登录成功!")});
        roster = std::make_unique<vt::RosterPage>(new RosterWindow);
        roster->window()->show();
        QVERIFY(roster->courseBox()->count() > 1);  // —全部课程— and the teacher's courses
        roster->chooseCourse(roster->courseBox()->itemText(1));
        roster->chooseClass(QStringLiteral("—全部班级—"));
        roster->listRoster();
        QVERIFY(roster->studentNumbers().size() >= 4);
    }

    // Enters the score in the roster's row; true when the desk said it was written.
    bool enterGrade(int row, const QString &score)
    {
        boxes->clear();
        vt::clickCell(roster->rosterGrid(), row, 1);
        vt::typeText(roster->scoreField(), score);
        vt::click(roster->enterButton());
        return boxes->texts() == QStringList{QStringLiteral("学生成绩录入成功！")};
    }

    // 成绩统计 from the roster's menu: the window it opens.
    ScoreStatisticsWindow *openStatistics()
    {
        vt::chooseContextCommand(roster->rosterGrid(), 0, QStringLiteral("StatisticsAction"));
        if (!vt::topLevel<ScoreStatisticsWindow>())
            qWarning("no statistics: %s", qPrintable(boxes->texts().join(QLatin1Char('/'))));
        auto *window = vt::topLevel<ScoreStatisticsWindow>();
        if (window && !QTest::qWaitForWindowExposed(window))
            return nullptr;
        return window;
    }
    // Every figure the window shows, normal and make-up records.
    static QStringList figuresShown(ScoreStatisticsWindow *window)
    {
        auto *table = window->findChild<QTableWidget *>(QStringLiteral("StatisticsTable"));
        QStringList figures;
        for (int row = 0; row < table->rowCount(); ++row)
            for (int column = 0; column < table->columnCount(); ++column)
                figures << (table->item(row, column) ? table->item(row, column)->text() : QString());
        return figures;
    }
    static int gradedShown(ScoreStatisticsWindow *window) { return figuresShown(window).value(2).toInt(); }
    // The lag notice the window shows ("" while hidden).
    static QString noticeShown(QWidget *window)
    {
        auto *notice = window->findChild<QLabel *>(QStringLiteral("StandbyLagNotice"));
        return notice && notice->isVisible() ? notice->text() : QString();
    }

    // 打印成绩单 from the roster's menu: the preview's document text and notice.
    QPair<QString, QString> printGradeSheet()
    {
        vt::chooseContextCommand(roster->rosterGrid(), -1, QStringLiteral("PrintGradeSheet"));
        QPrintPreviewDialog *preview = nullptr;
        if (!QTest::qWaitFor([&] { return (preview = vt::topLevel<QPrintPreviewDialog>()) != nullptr; }))
            return {};
        if (!QTest::qWaitForWindowExposed(preview))
            return {};
        const QPair<QString, QString> shown{preview->findChild<QTextDocument *>()->toPlainText(), noticeShown(preview)};
        preview->close();
        vt::settle();
        return shown;
    }

    // Where the reads a standby may answer run: "standby PORT" or "primary PORT".
    static QString readServer()
    {
        Query server;
        server.allowStandby();
        server.setSql(QStringLiteral("SELECT pg_is_in_recovery() AS standby, inet_server_port() AS port"));
        server.open();
        return (server.field(QStringLiteral("standby")) == QLatin1String("true") ? QStringLiteral("standby ")
                                                                                   : QStringLiteral("primary "))
               + server.field(QStringLiteral("port"));
    }
    QString standby() const { return QStringLiteral("standby %1").arg(m_pair.standbyPort()); }
    QString primary() const { return QStringLiteral("primary %1").arg(m_pair.primaryPort()); }

    // Waits until the standby has replayed all it received and its last
    // replayed transaction is older than the notice's threshold: a current,
    // idle standby.
    bool standbyIdleAndCurrent()
    {
        return QTest::qWaitFor(
            [&] {
                return asSuperuser(m_pair.standbyPort(),
                                   QStringLiteral("SELECT pg_last_wal_receive_lsn() = pg_last_wal_replay_lsn() "
                                                  "AND now() - pg_last_xact_replay_timestamp() > interval '%1 s'")
                                       .arg(StandbyReads::LagNoticeSeconds + 1))
                       == QLatin1String("true");
            },
            30000);
    }
    // Waits until the standby has replayed all it received.
    bool standbyCaughtUp()
    {
        return QTest::qWaitFor(
            [&] {
                return asSuperuser(m_pair.standbyPort(), QStringLiteral("SELECT pg_last_wal_receive_lsn() = pg_last_wal_replay_lsn()"))
                       == QLatin1String("true");
            },
            30000);
    }
    // Waits until the paused standby's last replayed transaction is older than the threshold.
    bool pausedLongEnough()
    {
        return QTest::qWaitFor(
            [&] {
                return asSuperuser(m_pair.standbyPort(), QStringLiteral("SELECT now() - pg_last_xact_replay_timestamp() > interval '%1 s'")
                                                      .arg(StandbyReads::LagNoticeSeconds + 1))
                       == QLatin1String("true");
            },
            30000);
    }

private slots:
    void initTestCase()
    {
        vt::initTestProcess();
        if (!vt::StandbyPair::serverProgramsThere())
            QSKIP("needs PostgreSQL 15's server programs");
        QVERIFY(m_home.isValid());
        QVERIFY2(m_pair.start(), qPrintable(m_pair.error()));
        QVERIFY2(m_pair.loadDemo(m_home.filePath(QStringLiteral("admin"))), qPrintable(m_pair.error()));
    }

    // A test that failed half-way leaves the servers as the next one needs them.
    void cleanup()
    {
        roster.reset();
        vt::closeAllWindows();
        boxes.reset();
        if (asSuperuser(m_pair.standbyPort(), QStringLiteral("SELECT pg_is_wal_replay_paused()")) == QLatin1String("true"))
            asSuperuser(m_pair.standbyPort(), QStringLiteral("SELECT pg_wal_replay_resume()"));
        asSuperuser(m_pair.primaryPort(), QStringLiteral("ALTER ROLE varnelo CONNECTION LIMIT -1"));
    }

    void cleanupTestCase()
    {
        vt::closeAllWindows();
        connection().close();
        for (const QString &name : QSqlDatabase::connectionNames())
            if (name.startsWith(QLatin1String("superuser")))
                QSqlDatabase::removeDatabase(name);
        m_pair.stop();
    }

    // Grades written on the primary show in the statistics and the grade
    // sheet read on the standby, and in the student's transcript; a current
    // standby, idle for a while, shows no notice.
    void readsRunOnTheStandbyAndSeeTheWrites()
    {
        useDeskSettings("standby_reads=on\n");
        listTeachersRoster();
        QVERIFY(standbyIdleAndCurrent());
        ScoreStatisticsWindow *statistics = openStatistics();
        QVERIFY(statistics);
        const QStringList before = figuresShown(statistics);
        QVERIFY2(gradedShown(statistics) >= 1, qPrintable(before.join(QLatin1Char(' '))));
        QCOMPARE(noticeShown(statistics), QString());
        QCOMPARE(readServer(), standby());
        Query main;  // the desk's own connection stays on the primary
        main.setSql(QStringLiteral("SELECT inet_server_port() AS port"));
        main.open();
        QCOMPARE(main.field(QStringLiteral("port")).toInt(), m_pair.primaryPort());
        statistics->close();

        const QString student = roster->studentNumbers().value(0);
        QVERIFY(enterGrade(0, QStringLiteral("83.5")));
        QVERIFY(standbyIdleAndCurrent());
        statistics = openStatistics();
        QVERIFY(statistics);
        QVERIFY(figuresShown(statistics) != before);
        QCOMPARE(noticeShown(statistics), QString());
        statistics->close();
        const auto [sheet, sheetNotice] = printGradeSheet();
        QVERIFY2(sheet.contains(QStringLiteral("83.5")), qPrintable(sheet));
        QCOMPARE(sheetNotice, QString());

        // The student's transcript, read on the standby, holds the grade.
        roster.reset();
        vt::closeAllWindows();
        auto *login = new LoginWindow;
        login->show();
        boxes->clear();
        vt::LoginPage{login}.logIn(QStringLiteral("学生"), student, kPassword);
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("登录成功!")});
        auto *scores = new ScoreQueryWindow;
        scores->show();
        QVERIFY(QTest::qWaitForWindowExposed(scores));
        vt::chooseContextCommand(scores->findChild<QTableView *>(QStringLiteral("DBGrid1")), -1,
                                 QStringLiteral("PrintTranscript"));
        QPrintPreviewDialog *preview = nullptr;
        QTRY_VERIFY((preview = vt::topLevel<QPrintPreviewDialog>()) != nullptr);
        const QString transcript = preview->findChild<QTextDocument *>()->toPlainText();
        QVERIFY2(transcript.contains(QStringLiteral("83.5")), qPrintable(transcript));
        QCOMPARE(noticeShown(preview), QString());
        QCOMPARE(readServer(), standby());
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("登录成功!")});
    }

    // While the standby's replay is paused, a grade written on the primary
    // is not in what the standby answers, and every window that read there
    // says how far behind it is; once replay goes on, the notice is gone and
    // the grade is there.
    void lagShownWhileReplayIsPaused()
    {
        useDeskSettings("standby_reads=on\n");
        listTeachersRoster();
        QVERIFY(standbyIdleAndCurrent());
        ScoreStatisticsWindow *statistics = openStatistics();
        QVERIFY(statistics);
        const QStringList before = figuresShown(statistics);
        statistics->close();

        QCOMPARE(asSuperuser(m_pair.standbyPort(), QStringLiteral("SELECT 'done' FROM pg_wal_replay_pause()")), QStringLiteral("done"));
        QVERIFY(enterGrade(1, QStringLiteral("66.5")));
        QVERIFY(pausedLongEnough());

        statistics = openStatistics();
        QVERIFY(statistics);
        const QRegularExpressionMatch lag = kLagText.match(noticeShown(statistics));
        QVERIFY2(lag.hasMatch(), qPrintable(noticeShown(statistics)));
        QVERIFY(lag.captured(1).toInt() > StandbyReads::LagNoticeSeconds);
        QCOMPARE(figuresShown(statistics), before);
        QCOMPARE(readServer(), standby());
        statistics->close();

        const auto [sheet, sheetNotice] = printGradeSheet();
        QVERIFY2(!sheet.isEmpty() && !sheet.contains(QStringLiteral("66.5")), qPrintable(sheet));
        QVERIFY2(kLagText.match(sheetNotice).hasMatch(), qPrintable(sheetNotice));

        // The roster's export reads its rows again on the standby: the
        // message after it says that they may be behind.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("名单.csv"));
        boxes->clear();
        vt::answerSaveDialog(file);
        vt::chooseContextText(roster->rosterGrid(), QStringLiteral("导出为 CSV…"));
        QTRY_VERIFY(QFile::exists(file));
        const QStringList lines = boxes->last().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].startsWith(QStringLiteral("已导出")), qPrintable(lines[0]));
        QVERIFY2(kLagText.match(lines[1]).hasMatch(), qPrintable(lines[1]));
        QFile csv(file);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        QVERIFY(!QString::fromUtf8(csv.readAll()).contains(QStringLiteral("66.5")));

        QCOMPARE(asSuperuser(m_pair.standbyPort(), QStringLiteral("SELECT 'done' FROM pg_wal_replay_resume()")), QStringLiteral("done"));
        QVERIFY(standbyIdleAndCurrent());
        statistics = openStatistics();
        QVERIFY(statistics);
        QCOMPARE(noticeShown(statistics), QString());
        QVERIFY(figuresShown(statistics) != before);
        statistics->close();
        const auto [caughtUp, caughtUpNotice] = printGradeSheet();
        QVERIFY2(caughtUp.contains(QStringLiteral("66.5")), qPrintable(caughtUp));
        QCOMPARE(caughtUpNotice, QString());
    }

    // With the key off the reads run on the desk's one connection, on the
    // primary: a grade is in the statistics at once, paused standby or not.
    void keyOffReadsOnThePrimary()
    {
        useDeskSettings("standby_reads=off\n");
        listTeachersRoster();
        ScoreStatisticsWindow *statistics = openStatistics();
        QVERIFY(statistics);
        const QStringList before = figuresShown(statistics);
        statistics->close();
        QCOMPARE(asSuperuser(m_pair.standbyPort(), QStringLiteral("SELECT 'done' FROM pg_wal_replay_pause()")), QStringLiteral("done"));
        QVERIFY(enterGrade(2, QStringLiteral("90.5")));
        QVERIFY(pausedLongEnough());

        statistics = openStatistics();
        QVERIFY(statistics);
        QVERIFY(figuresShown(statistics) != before);
        QCOMPARE(noticeShown(statistics), QString());
        QVERIFY(!QSqlDatabase::contains(QLatin1String(StandbyReads::SessionName)));
        QCOMPARE(readServer(), primary());
        const auto [sheet, sheetNotice] = printGradeSheet();
        QVERIFY2(sheet.contains(QStringLiteral("90.5")), qPrintable(sheet));
        QCOMPARE(sheetNotice, QString());
    }

    // A second connection the servers refuse (the role's connection limit
    // reached): the reads run on the desk's connection, which says so in
    // the log, and the window shows its figures.
    void refusedSecondConnectionFallsBackToTheMainOne()
    {
        useDeskSettings("standby_reads=on\n");
        listTeachersRoster();
        QCOMPARE(asSuperuser(m_pair.primaryPort(), QStringLiteral("ALTER ROLE varnelo CONNECTION LIMIT 0")), QString());
        QVERIFY(standbyCaughtUp());
        boxes->clear();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                               "^read connection not opened, reads run on the main connection: .*too many connections")));
        ScoreStatisticsWindow *statistics = openStatistics();
        QVERIFY(statistics);
        QVERIFY(gradedShown(statistics) >= 1);
        QCOMPARE(noticeShown(statistics), QString());
        QVERIFY(boxes->shown().isEmpty());
        QVERIFY(!QSqlDatabase::contains(QLatin1String(StandbyReads::SessionName)));
        QCOMPARE(readServer(), primary());
    }

    // The standby down: libpq finds no standby and the second connection
    // opens on the primary; the windows read there without a notice. (The
    // primary stops waiting for the standby's commits first, as the README
    // tells a site to.)
    void standbyDownReadsOnThePrimary()
    {
        QCOMPARE(asSuperuser(m_pair.primaryPort(), QStringLiteral("ALTER SYSTEM RESET synchronous_standby_names")), QString());
        QCOMPARE(asSuperuser(m_pair.primaryPort(), QStringLiteral("SELECT pg_reload_conf()")), QStringLiteral("true"));
        QSqlDatabase::removeDatabase(QStringLiteral("superuser%1").arg(m_pair.standbyPort()));
        m_pair.run(QStringLiteral("stop-standby"));

        useDeskSettings("standby_reads=on\n");
        listTeachersRoster();
        QVERIFY(enterGrade(3, QStringLiteral("58.5")));
        ScoreStatisticsWindow *statistics = openStatistics();
        QVERIFY(statistics);
        QVERIFY(gradedShown(statistics) >= 1);
        QCOMPARE(noticeShown(statistics), QString());
        QVERIFY(QSqlDatabase::contains(QLatin1String(StandbyReads::SessionName)));
        QCOMPARE(readServer(), primary());
        statistics->close();
        const auto [sheet, sheetNotice] = printGradeSheet();
        QVERIFY2(sheet.contains(QStringLiteral("58.5")), qPrintable(sheet));
        QCOMPARE(sheetNotice, QString());
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("学生成绩录入成功！")});
    }
};

QTEST_MAIN(TestStandbyReads)
#include "tst_reliability_standby_reads.moc"
