#pragma once
// A small demo-like school for the course selection suites: two colleges, three
// students (the one who selects, a classmate whose rows must never change, and
// a student of another college), teachers, courses of the four kinds,
// classrooms and offerings in several terms. Plus helpers to read the
// enrolment rows; the selection windows' page is support/pages/selectionpage.h.
#include "support/dbsuite.h"
#include "support/fixture.h"
#include "support/pages/selectionpage.h"
#include "support/seed.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace seed {

inline const QString Me = QStringLiteral("2006010101");         // 张伟, 计算机学院 软件工程
inline const QString Classmate = QStringLiteral("2006010102");  // 李明, same class
inline const QString Linguist = QStringLiteral("2006020101");   // 王芳, 外国语学院 英语

inline void school(vt::DbFixture &db)
{
    db.addUsers();
    db.addStudent(Me, QStringLiteral("张伟"), QStringLiteral("计算机学院"), QStringLiteral("软件工程"),
                  QStringLiteral("2006"), QStringLiteral("1"));
    db.addStudent(Classmate, QStringLiteral("李明"), QStringLiteral("计算机学院"), QStringLiteral("软件工程"),
                  QStringLiteral("2006"), QStringLiteral("1"), QStringLiteral("女"));
    db.addStudent(Linguist, QStringLiteral("王芳"), QStringLiteral("外国语学院"), QStringLiteral("英语"),
                  QStringLiteral("2006"), QStringLiteral("1"), QStringLiteral("女"));
    db.addTeacher(QStringLiteral("1001"), QStringLiteral("李娜"), QStringLiteral("计算机学院"),
                  QStringLiteral("软件教研室"), QStringLiteral("副教授"));
    db.addTeacher(QStringLiteral("1002"), QStringLiteral("赵强"), QStringLiteral("计算机学院"),
                  QStringLiteral("网络教研室"), QStringLiteral("讲师"));
    db.addTeacher(QStringLiteral("2001"), QStringLiteral("陈静"), QStringLiteral("外国语学院"),
                  QStringLiteral("英语教研室"), QStringLiteral("教授"));
    db.addTeacher(QStringLiteral("3001"), QStringLiteral("刘洋"), QStringLiteral("体育部"), QStringLiteral("体育教研室"),
                  QStringLiteral("讲师"));

    vt::addCourse(db, {"C101", "高等数学", "必修课", 4});
    vt::addCourse(db, {"C102", "数据结构", "必修课", 3});
    vt::addCourse(db, {"C103", "大学英语", "必修课", 2});
    vt::addCourse(db, {"C104", "操作系统", "必修课", 3});
    vt::addCourse(db, {"C105", "英美文学", "必修课", 3});
    vt::addCourse(db, {"C201", "软件测试", "限选课", 2});
    vt::addCourse(db, {"C202", "人工智能", "限选课", 2.5});
    vt::addCourse(db, {"C301", "音乐欣赏", "公选课", 1});
    vt::addCourse(db, {"C302", "电影艺术", "公选课", 1.5});
    vt::addCourse(db, {"C401", "篮球", "体育课", 1});
    vt::addCourse(db, {"C402", "游泳", "体育课", 1});

    vt::addClassroom(db, {"R1", "一教", "A", "101", 120});
    vt::addClassroom(db, {"R2", "二教", "B", "202", 60});
    vt::addClassroom(db, {"R3", "三教", "C", "303", 1});  // full once the classmate sits there

    const char *cs = "计算机学院";
    const char *se = "软件工程";
    // 2008/2009(1), the student's college and speciality: a compulsory course
    // with two offerings, two limited electives (one with two offerings).
    vt::addOffering(db, {"C101", "1001", "R1", cs, se, "2008/2009", 1});
    vt::addOffering(db, {"C101", "1002", "R2", cs, se, "2008/2009", 1});
    vt::addOffering(db, {"C102", "1002", "R2", cs, se, "2008/2009", 1});
    vt::addOffering(db, {"C103", "2001", "R3", cs, se, "2008/2009", 1});
    vt::addOffering(db, {"C201", "1001", "R1", cs, se, "2008/2009", 1});
    vt::addOffering(db, {"C201", "1002", "R2", cs, se, "2008/2009", 1});
    vt::addOffering(db, {"C202", "1002", "R3", cs, se, "2008/2009", 1});
    // 2008/2009(2): a new compulsory course, the retake of 高等数学, a limited elective again.
    vt::addOffering(db, {"C104", "1001", "R1", cs, se, "2008/2009", 2});
    vt::addOffering(db, {"C101", "1001", "R2", cs, se, "2008/2009", 2});
    vt::addOffering(db, {"C201", "1001", "R1", cs, se, "2008/2009", 2});
    // Other specialities and colleges: never enrolled automatically, never
    // listed among limited electives; public and PE offerings are listed wherever they are.
    vt::addOffering(db, {"C104", "1002", "R1", cs, "网络工程", "2008/2009", 1});
    vt::addOffering(db, {"C202", "1001", "R1", cs, "网络工程", "2008/2009", 1});
    vt::addOffering(db, {"C105", "2001", "R3", "外国语学院", "英语", "2008/2009", 1});
    vt::addOffering(db, {"C301", "2001", "R2", "外国语学院", "英语", "2008/2009", 2});
    vt::addOffering(db, {"C301", "1002", "R1", "外国语学院", "英语", "2008/2009", 2});
    vt::addOffering(db, {"C302", "1001", "R1", cs, "网络工程", "2009/2010", 1});
    vt::addOffering(db, {"C401", "3001", "", "外国语学院", "英语", "2008/2009", 1});
    vt::addOffering(db, {"C402", "3001", "", cs, se, "2009/2010", 2});

    // The classmate's rows, which no window of the student may change.
    vt::addEnrolment(db, {Classmate, "C101", "2008/2009", 1, "1002", "赵强", "R2", "二教B202", 80});
    vt::addEnrolment(db, {Classmate, "C103", "2008/2009", 1, "2001", "陈静", "R3", "三教C303"});
    vt::addEnrolment(db, {Classmate, "C201", "2008/2009", 1, "1001", "李娜", "R1", "一教A101"});
    vt::addEnrolment(db, {Classmate, "C301", "2008/2009", 1, "2001", "陈静", "R2", "二教B202"});
    vt::addEnrolment(db, {Classmate, "C401", "2008/2009", 1, "3001", "刘洋"});
}

// The current-user record of the student who selects.
inline void loginAsMe()
{
    vt::setUser(QStringLiteral("Student"), Me, QStringLiteral("张伟"));
    vt::user().college = QStringLiteral("计算机学院");
    vt::user().speciality = QStringLiteral("软件工程");
    vt::user().yearOfEntry = QStringLiteral("2006");
    vt::user().classNumber = QStringLiteral("1");
}

// A student's rows as "Cno|Tno|Tname|Clno|Clname|Cyear|Csemester|Sscore|Spassed", in a fixed order.
inline QStringList rowsOf(vt::DbFixture &db, const QString &sno)
{
    return db.rows(QStringLiteral("SELECT Cno, Tno, Tname, Clno, Clname, Cyear, Csemester, Sscore, Spassed FROM VOQ_Reports "
                                  "WHERE Sno=:a ORDER BY Cyear, Csemester, Cno, Spassed"),
                   {sno});
}

// Everyone else's rows, with the student number first.
inline QStringList othersRows(vt::DbFixture &db)
{
    return db.rows(QStringLiteral("SELECT Sno, Cno, Tno, Tname, Clno, Clname, Cyear, Csemester, Sscore, Spassed FROM "
                                  "VOQ_Reports WHERE Sno<>:a ORDER BY Sno, Cyear, Csemester, Cno"),
                   {Me});
}

// The base of a suite of the student's selection windows: each test on a
// fresh school with the student who selects logged in (openSchool() in
// init()); after each test no window of the student has changed another
// student's rows (closeSchool() in cleanup()).
class SchoolSuite : public vt::DbSuite {
protected:
    void openSchool()
    {
        openDatabase();
        school(*db);
        loginAsMe();
        m_othersBefore = othersRows(*db);
    }
    void closeSchool()
    {
        const QStringList others = othersRows(*db);
        closeDatabase();
        QCOMPARE(others, m_othersBefore);
    }

private:
    QStringList m_othersBefore;
};

// Runs the varnelo-admin beside the tests on the fixture's database, as a
// site's administrator does (the server's password in PGPASSWORD): its
// output, having checked that it succeeded.
inline QString admin(const vt::DbFixture &db, const QStringList &arguments)
{
    const varnelo::DatabaseSettings &s = db.settings();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QStringList where;
    if (s.driver == varnelo::Driver::Sqlite) {
        where = {QStringLiteral("--sqlite"), s.path};
    } else {
        where = {QStringLiteral("--postgres"),
                 QStringLiteral("host=%1 port=%2 dbname=%3 user=%4").arg(s.host).arg(s.port).arg(s.name, s.user)};
        env.insert(QStringLiteral("PGPASSWORD"), s.password);
    }
    QProcess tool;
    tool.setProcessEnvironment(env);
    tool.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../varnelo-admin")), where + arguments);
    const bool finished = tool.waitForFinished(60000);
    const QString out = QString::fromUtf8(tool.readAllStandardOutput());
    const QString err = QString::fromUtf8(tool.readAllStandardError());
    if (!finished || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        qWarning("varnelo-admin %s: %s", qPrintable(arguments.join(QLatin1Char(' '))), qPrintable(err));
    return finished && tool.exitCode() == 0 ? out : QString();
}

inline QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

}  // namespace seed
