// The database guards its own rules: values no window writes (a score of
// 500, semester 7, a make-up flag "9", sex "X", an age of -5) and rows that
// refer to no student, teacher, course or classroom are refused by the
// database itself, whichever program writes them, and no row changes; the
// values the windows do write, at the edges of their ranges and empty where
// they allow it, are stored. The database is made as the README has a site
// make it (varnelo-admin demo) and written through the client's connection.
#include "data/connection.h"
#include "data/query.h"
#include "support/reliability.h"

using namespace varnelo;

namespace {

// A student of the demo database with graded enrolments, and a teacher with
// offerings and enrolled students.
const char *const kStudent = "2006010101";
const char *const kTeacher = "1001";

}  // namespace

class TestIntegrity : public QObject {
    Q_OBJECT

    std::unique_ptr<vt::DbFixture> db;

    static void addStatementColumn() { QTest::addColumn<QString>("statement"); }
    static void row(const char *name, const QString &statement) { QTest::newRow(name) << statement; }
    // Puts the two demo keys into a statement; the quotes are already in the text, so "Sno =
    // '%student'" becomes "Sno = '2006010101'". Read as UTF-8 because some statements hold Chinese
    // names.
    static QString withKeys(const char *sql)
    {
        return QString::fromUtf8(sql).replace(QLatin1String("%student"), QLatin1String(kStudent))
            .replace(QLatin1String("%teacher"), QLatin1String(kTeacher));
    }

private slots:
    void initTestCase()
    {
        if (!vt::initTestProcess())
            return;  // skipped: no server
        db = std::make_unique<vt::DbFixture>();
        db->makeDemo();
    }
    void cleanupTestCase() { db.reset(); }

    // Each statement has to reach at least one row: an UPDATE or DELETE that matches nothing
    // succeeds, and the test would report it as stored. This is why the keys must belong to a
    // student with enrolments and a teacher with offerings.
    void refusedByTheDatabase_data()
    {
        addStatementColumn();
        row("score 500", withKeys("UPDATE VOQ_Reports SET Sscore = 500 WHERE Sno = '%student'"));
        row("score below 0", withKeys("UPDATE VOQ_Reports SET Sscore = -0.5 WHERE Sno = '%student'"));
        row("semester 7 of an enrolment", withKeys("UPDATE VOQ_Reports SET Csemester = 7 WHERE Sno = '%student'"));
        row("semester 0 of an offering", withKeys("UPDATE VOQ_Arrangecourses SET Asemester = 0 WHERE Tno = '%teacher'"));
        row("make-up flag 9", withKeys("UPDATE VOQ_Reports SET Spassed = '9' WHERE Sno = '%student'"));
        row("student's sex X", withKeys("UPDATE VOQ_Students SET Ssex = 'X' WHERE Sno = '%student'"));
        row("teacher's sex empty", withKeys("UPDATE VOQ_Teachers SET Tsex = '' WHERE Tno = '%teacher'"));
        row("student's age -5", withKeys("UPDATE VOQ_Students SET Sage = -5 WHERE Sno = '%student'"));
        // One past the upper edge: storedAtTheEdges has 60 accepted. The other age rows work the
        // same way, 14 against 15 for students, 23 and 81 against 24 and 80 for teachers.
        row("student's age 61", withKeys("UPDATE VOQ_Students SET Sage = 61 WHERE Sno = '%student'"));
        row("teacher's age 23", withKeys("UPDATE VOQ_Teachers SET Tage = 23 WHERE Tno = '%teacher'"));
        row("teacher's age 81", withKeys("UPDATE VOQ_Teachers SET Tage = 81 WHERE Tno = '%teacher'"));
        row("new student aged 14", QStringLiteral("INSERT INTO VOQ_Students VALUES "
                                                  "('2009990101','新生','计算机学院','软件工程','2009','1','女',14,'x')"));
        // The number exists, but among the teachers, so a check that it is known somewhere would
        // not do. The course number is selected from a real course, which leaves the student as
        // the only broken reference.
        row("enrolment of a teacher's number",
            withKeys("INSERT INTO VOQ_Reports (Sno, Cno, Cyear, Csemester, Spassed) "
                     "SELECT '%teacher', Cno, '2010/2011', 1, '1' FROM VOQ_Courses WHERE Cname = '篮球'"));
        row("enrolment in no course", withKeys("INSERT INTO VOQ_Reports (Sno, Cno, Cyear, Csemester, Spassed) "
                                               "VALUES ('%student', 'NO-SUCH', '2010/2011', 1, '1')"));
        row("teacher who is none chosen", withKeys("UPDATE VOQ_Reports SET Tno = '9999' WHERE Sno = '%student'"));
        row("classroom that is none chosen", withKeys("UPDATE VOQ_Reports SET Clno = 'Z999' WHERE Sno = '%student'"));
        row("offering of no course", withKeys("INSERT INTO VOQ_Arrangecourses VALUES "
                                              "('NO-SUCH','%teacher',NULL,'计算机学院','软件工程','2010/2011',1)"));
        row("offering in no classroom", withKeys("UPDATE VOQ_Arrangecourses SET Clno = 'Z999' WHERE Tno = '%teacher'"));
        // Expects a refusal, not a cascade: if the enrolments went along with the student, the
        // statement would succeed and the test fail.
        row("student with enrolments deleted", withKeys("DELETE FROM VOQ_Students WHERE Sno = '%student'"));
        row("teacher with offerings deleted", withKeys("DELETE FROM VOQ_Teachers WHERE Tno = '%teacher'"));
        row("course renumbered under its offerings",
            QStringLiteral("UPDATE VOQ_Courses SET Cno = 'RENUMBERED' WHERE Cname = '篮球'"));
    }
    void refusedByTheDatabase()
    {
        QFETCH(QString, statement);
        const rel::Snapshot before = rel::snapshot(*db);
        Query write;
        write.setSql(statement);
        // Only a DbError counts as a refusal. The snapshots are compared after that, row by row
        // over every table, so a statement that failed halfway and left some rows changed is
        // caught too.
        bool refused = false;
        try {
            write.execute();
        } catch (const DbError &) {
            refused = true;
        }
        QVERIFY2(refused, "the database stored it");
        QCOMPARE(rel::changes(before, rel::snapshot(*db)), QStringList());
    }

    // Written in a transaction that is rolled back, so that every case starts
    // from the demo database.
    void storedAtTheEdges_data()
    {
        addStatementColumn();
        row("score 0", withKeys("UPDATE VOQ_Reports SET Sscore = 0 WHERE Sno = '%student'"));
        row("score 100", withKeys("UPDATE VOQ_Reports SET Sscore = 100 WHERE Sno = '%student'"));
        row("score not entered yet", withKeys("UPDATE VOQ_Reports SET Sscore = NULL WHERE Sno = '%student'"));
        row("make-up record", withKeys("UPDATE VOQ_Reports SET Spassed = '0' WHERE Sno = '%student' AND Sscore >= 60"));
        // One statement tries both edges: the CASE gives the chosen student 15 and all other
        // students 60.
        row("student's ages 15 and 60",
            withKeys("UPDATE VOQ_Students SET Sage = CASE WHEN Sno = '%student' THEN 15 ELSE 60 END"));
        row("teacher's ages 24 and 80",
            withKeys("UPDATE VOQ_Teachers SET Tage = CASE WHEN Tno = '%teacher' THEN 24 ELSE 80 END"));
        row("compulsory course with no teacher chosen yet",
            withKeys("UPDATE VOQ_Reports SET Tno = NULL, Tname = NULL, Clno = NULL, Clname = NULL WHERE Sno = '%student'"));
        // Limited to students no enrolment refers to, the counterpart of the refused "student with
        // enrolments deleted".
        row("student without enrolments deleted",
            QStringLiteral("DELETE FROM VOQ_Students WHERE Sno NOT IN (SELECT Sno FROM VOQ_Reports)"));
    }
    void storedAtTheEdges()
    {
        QFETCH(QString, statement);
        // The transaction is opened on the shared connection, the one the statement is written
        // through; on another connection the rollback would not undo it.
        QSqlDatabase database = connection().database();
        QVERIFY(database.transaction());
        Query write;
        write.setSql(statement);
        // Kept for later instead of being checked in the catch block: a failing QVERIFY returns at
        // once, and the transaction would stay open for the next rows.
        QString error;
        try {
            write.execute();
        } catch (const DbError &e) {
            error = e.message();
        }
        // Rolled back after success and failure alike. On PostgreSQL a refused statement also
        // leaves the transaction aborted, and further statements are rejected until it ends.
        QVERIFY(database.rollback());
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
};

QTEST_MAIN(TestIntegrity)
#include "tst_reliability_integrity.moc"
