// The statement runner and the connection: values, errors, results.
// VARNELO_DB_SUITE
#include "data/connection.h"
#include "data/passwords.h"
#include "data/query.h"
#include "data/resultmodel.h"
#include "support/fixture.h"

#include <QTest>

using namespace varnelo;

class TestData : public QObject {
    Q_OBJECT
    std::unique_ptr<vt::DbFixture> db;

private slots:
    void initTestCase() { vt::initTestProcess(); }
    void init() { db = std::make_unique<vt::DbFixture>(); }
    void cleanup() { db.reset(); }

    void valuesReadAsText()
    {
        db->addStudent(QStringLiteral("1"), QStringLiteral("甲"), QStringLiteral("计算机学院"), QStringLiteral("软件工程"),
                       QStringLiteral("2008"), QStringLiteral("1"));
        for (const char *course : {"c1", "c2", "c3"})
            db->exec(QStringLiteral("INSERT INTO VOQ_Courses VALUES (:a,:b,'必修课',3)"),
                     {QString::fromLatin1(course), QStringLiteral("课程") + QString::fromLatin1(course)});
        db->exec(QStringLiteral("INSERT INTO VOQ_Reports (Sno,Cno,Cyear,Csemester,Sscore,Spassed) VALUES "
                                "('1','c1','2008/2009',1,NULL,'1'),('1','c2','2008/2009',1,85,'1'),"
                                "('1','c3','2008/2009',2,85.5,'1')"));
        Query q;
        q.setSql(QStringLiteral("SELECT Cno, Sscore, Csemester FROM VOQ_Reports ORDER BY Cno"));
        q.open();
        QCOMPARE(q.rowCount(), 3);
        QStringList scores;
        for (q.first(); !q.eof(); q.next())
            scores << q.text(QStringLiteral("sscore"));  // any letter case
        QCOMPARE(scores, (QStringList{QString(), QStringLiteral("85"), QStringLiteral("85.5")}));
        q.first();
        QCOMPARE(q.field(QStringLiteral("CSEMESTER")), QStringLiteral("1"));
        // The semester compares equal to its digit bound as text.
        q.setSql(QStringLiteral("SELECT Cno FROM VOQ_Reports WHERE Csemester=:a"));
        q.bind(QStringLiteral("a"), QStringLiteral("2"));
        q.open();
        QCOMPARE(q.field(QStringLiteral("Cno")), QStringLiteral("c3"));
    }

    void boundValuesAreTakenLiterally()
    {
        const QString hostile = QStringLiteral("O'Brien\"; DROP TABLE VOQ_Students; -- %_");
        db->addStudent(QStringLiteral("1"), hostile, QStringLiteral("学院"), QStringLiteral("专业"),
                       QStringLiteral("2008"), QStringLiteral("1"));
        QCOMPARE(db->scalar(QStringLiteral("SELECT Sname FROM VOQ_Students WHERE Sname=:a"), {hostile}), hostile);
        QCOMPARE(db->count(QStringLiteral("SELECT COUNT(*) FROM VOQ_Students")), 1);
    }

    void gridFollowsItsQuery()
    {
        db->addStudent(QStringLiteral("1"), QStringLiteral("甲"), QStringLiteral("学院"), QStringLiteral("专业"),
                       QStringLiteral("2008"), QStringLiteral("1"));
        Query q;
        ResultModel model(&q);
        model.setColumns({QStringLiteral("学号"), QStringLiteral("姓名"), QStringLiteral("年龄")});
        q.setSql(QStringLiteral("SELECT Sno 学号, Sname 姓名 FROM VOQ_Students"));
        q.open();
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("甲"));
        QCOMPARE(model.index(0, 2).data().toString(), QString());  // alias missing from the result: empty
        q.setSql(QStringLiteral("SELECT Sno 学号, Sname 姓名 FROM VOQ_Students WHERE Sno='none'"));
        q.open();
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("姓名"));
    }

    void conversionFailsBeforeTheStatement()
    {
        Query q;
        q.setSql(QStringLiteral("SELECT 1"));
        const qint64 before = connection().statementCount();
        try {
            q.bindInt(QStringLiteral("a"), QStringLiteral("12a"));
            QFAIL("no error");
        } catch (const DbError &e) {
            QCOMPARE(e.message(), QStringLiteral("'12a' is not a valid integer value"));
        }
        QCOMPARE(connection().statementCount(), before);
    }

    void refusedRowIsNotDescribedInTheError()
    {
        // A row refused for a missing value: the error the user sees names
        // the problem, never the row's values (a password hash among them).
        const QString hash = passwords::hash(QStringLiteral("secret"));
        Query q;
        q.setSql(QStringLiteral("INSERT INTO VOQ_Students VALUES (:a,:b,:c,:d,:e,:f,:g,:h,:i)"));
        for (const char *p : {"a", "b", "c", "d", "e", "f", "g", "h"})
            q.bind(QLatin1String(p), QStringLiteral("1"));
        q.bindNull(QStringLiteral("b"));
        q.bind(QStringLiteral("i"), hash);
        try {
            q.execute();
            QFAIL("no error");
        } catch (const DbError &e) {
            QVERIFY(!e.message().isEmpty());
            QVERIFY2(!e.message().contains(QLatin1String("$argon2")), qPrintable(e.message()));
        }
    }

    void failedStatementLeavesTheConnectionUsable()
    {
        Query q;
        q.setSql(QStringLiteral("SELECT * FROM VOQ_Nothing"));
        QVERIFY_THROWS_EXCEPTION(DbError, q.open());
        q.setSql(QStringLiteral("SELECT COUNT(*) FROM VOQ_Students"));
        q.open();
        QCOMPARE(q.field(0), QStringLiteral("0"));
    }
};

QTEST_MAIN(TestData)
#include "tst_data.moc"
