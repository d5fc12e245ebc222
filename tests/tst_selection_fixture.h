#pragma once
// A small demo-like school for the course selection suites: two colleges, three
// students (the one who selects, a classmate whose rows must never change, and
// a student of another college), teachers, courses of the four kinds,
// classrooms and offerings in several terms. Plus helpers to drive a
// selection window and read the enrolment rows.
#include "support/fixture.h"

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

inline void addCourse(vt::DbFixture &db, const char *cno, const char *name, const char *type, double credit)
{
    db.exec(QStringLiteral("INSERT INTO VOQ_Courses (Cno, Cname, Ctype, Ccredit) VALUES (:a,:b,:c,:d)"),
            {QString::fromUtf8(cno), QString::fromUtf8(name), QString::fromUtf8(type), credit});
}

inline void addRoom(vt::DbFixture &db, const char *clno, const char *build, const char *flag, const char *num, int size)
{
    db.exec(QStringLiteral("INSERT INTO VOQ_Classrooms (Clno, CLbuild, CLflag, CLnum, CLcontainer) VALUES (:a,:b,:c,:d,:e)"),
            {QString::fromUtf8(clno), QString::fromUtf8(build), QString::fromUtf8(flag), QString::fromUtf8(num), size});
}

// An offering: course, teacher, room (nullptr: none), college, speciality, term year and semester.
inline void offer(vt::DbFixture &db, const char *cno, const char *tno, const char *clno, const char *college,
                  const char *speciality, const char *year, int semester)
{
    db.exec(QStringLiteral("INSERT INTO VOQ_Arrangecourses (Cno, Tno, Clno, Acollege, Aspeciality, Ayear, Asemester) "
                           "VALUES (:a,:b,:c,:d,:e,:f,:g)"),
            {QString::fromUtf8(cno), QString::fromUtf8(tno), clno ? QVariant(QString::fromUtf8(clno)) : QVariant(),
             QString::fromUtf8(college), QString::fromUtf8(speciality), QString::fromUtf8(year), semester});
}

// An enrolment row; empty texts and a negative score are stored as NULL.
inline void enrol(vt::DbFixture &db, const QString &sno, const char *cno, const char *year, int semester,
                  const char *tno = "", const char *tname = "", const char *clno = "", const char *clname = "",
                  double score = -1, const char *passed = "1")
{
    auto text = [](const char *s) { return *s ? QVariant(QString::fromUtf8(s)) : QVariant(); };
    db.exec(QStringLiteral("INSERT INTO VOQ_Reports (Sno, Cno, Tno, Tname, Clno, Clname, Cyear, Csemester, Sscore, Spassed) "
                           "VALUES (:a,:b,:c,:d,:e,:f,:g,:h,:i,:j)"),
            {sno, QString::fromUtf8(cno), text(tno), text(tname), text(clno), text(clname), QString::fromUtf8(year),
             semester, score < 0 ? QVariant() : QVariant(score), QString::fromUtf8(passed)});
}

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

    addCourse(db, "C101", "高等数学", "必修课", 4);
    addCourse(db, "C102", "数据结构", "必修课", 3);
    addCourse(db, "C103", "大学英语", "必修课", 2);
    addCourse(db, "C104", "操作系统", "必修课", 3);
    addCourse(db, "C105", "英美文学", "必修课", 3);
    addCourse(db, "C201", "软件测试", "限选课", 2);
    addCourse(db, "C202", "人工智能", "限选课", 2.5);
    addCourse(db, "C301", "音乐欣赏", "公选课", 1);
    addCourse(db, "C302", "电影艺术", "公选课", 1.5);
    addCourse(db, "C401", "篮球", "体育课", 1);
    addCourse(db, "C402", "游泳", "体育课", 1);

    addRoom(db, "R1", "一教", "A", "101", 120);
    addRoom(db, "R2", "二教", "B", "202", 60);
    addRoom(db, "R3", "三教", "C", "303", 1);  // full once the classmate sits there

    const char *cs = "计算机学院";
    const char *se = "软件工程";
    // 2008/2009(1), the student's college and speciality: a compulsory course
    // with two offerings, two limited electives (one with two offerings).
    offer(db, "C101", "1001", "R1", cs, se, "2008/2009", 1);
    offer(db, "C101", "1002", "R2", cs, se, "2008/2009", 1);
    offer(db, "C102", "1002", "R2", cs, se, "2008/2009", 1);
    offer(db, "C103", "2001", "R3", cs, se, "2008/2009", 1);
    offer(db, "C201", "1001", "R1", cs, se, "2008/2009", 1);
    offer(db, "C201", "1002", "R2", cs, se, "2008/2009", 1);
    offer(db, "C202", "1002", "R3", cs, se, "2008/2009", 1);
    // 2008/2009(2): a new compulsory course, the retake of 高等数学, a limited elective again.
    offer(db, "C104", "1001", "R1", cs, se, "2008/2009", 2);
    offer(db, "C101", "1001", "R2", cs, se, "2008/2009", 2);
    offer(db, "C201", "1001", "R1", cs, se, "2008/2009", 2);
    // Other specialities and colleges: never enrolled automatically, never
    // listed among limited electives; public and PE offerings are listed wherever they are.
    offer(db, "C104", "1002", "R1", cs, "网络工程", "2008/2009", 1);
    offer(db, "C202", "1001", "R1", cs, "网络工程", "2008/2009", 1);
    offer(db, "C105", "2001", "R3", "外国语学院", "英语", "2008/2009", 1);
    offer(db, "C301", "2001", "R2", "外国语学院", "英语", "2008/2009", 2);
    offer(db, "C301", "1002", "R1", "外国语学院", "英语", "2008/2009", 2);
    offer(db, "C302", "1001", "R1", cs, "网络工程", "2009/2010", 1);
    offer(db, "C401", "3001", nullptr, "外国语学院", "英语", "2008/2009", 1);
    offer(db, "C402", "3001", nullptr, cs, se, "2009/2010", 2);

    // The classmate's rows, which no window of the student may change.
    enrol(db, Classmate, "C101", "2008/2009", 1, "1002", "赵强", "R2", "二教B202", 80);
    enrol(db, Classmate, "C103", "2008/2009", 1, "2001", "陈静", "R3", "三教C303");
    enrol(db, Classmate, "C201", "2008/2009", 1, "1001", "李娜", "R1", "一教A101");
    enrol(db, Classmate, "C301", "2008/2009", 1, "2001", "陈静", "R2", "二教B202");
    enrol(db, Classmate, "C401", "2008/2009", 1, "3001", "刘洋");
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

// Controls of a selection window, found by name, named after the window's
// members (m_termBox, m_listButton, m_coursesGrid, m_offeringsGrid).
struct Ui {
    QWidget *window = nullptr;

    QComboBox *termBox() const { return window->findChild<QComboBox *>(QStringLiteral("ComboBox1")); }
    QPushButton *listButton() const { return window->findChild<QPushButton *>(QStringLiteral("Button1")); }
    QTableView *courses() const { return window->findChild<QTableView *>(QStringLiteral("DBGrid1")); }
    QTableView *offerings() const { return window->findChild<QTableView *>(QStringLiteral("DBGrid2")); }
    QLabel *label(const char *name) const { return window->findChild<QLabel *>(QLatin1String(name)); }
    QAction *command(const char *name) const { return window->findChild<QAction *>(QLatin1String(name)); }

    void chooseTerm(const QString &text) const { vt::chooseItem(termBox(), text); }
    void pressOk() const { vt::click(listButton()); }  // 确定
    QStringList courseNames() const { return vt::columnTexts(courses(), 0); }
    // The row of a grid whose column holds the text (-1 when none).
    static int rowOf(QTableView *grid, int column, const QString &text)
    {
        return vt::columnTexts(grid, column).indexOf(text);
    }
    // Clicks the grid's row whose first column holds the text (fails the test when missing).
    static void clickRow(QTableView *grid, const QString &text, int column = 0)
    {
        const int row = rowOf(grid, column, text);
        QVERIFY2(row >= 0, qPrintable(QStringLiteral("no row \"%1\" in %2").arg(text, grid->objectName())));
        vt::clickCell(grid, row, column);
    }
    // The popup commands, as the user picks them from the grid's menu.
    void choose() const { command("N9")->trigger(); }
    void remove() const { command("N7")->trigger(); }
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
