/*
 * Builds a small fixed school in memory, then writes it to the database table by table. build()
 * fills vectors that refer to each other by position and makes the enrolment rows last, because
 * that step looks up teachers, rooms, courses, offerings and students. write() turns the remaining
 * positions into account, course and room numbers. It needs the tables to exist, so
 * makeDemoDatabase() runs it after createSchema(), inside the transaction of makeDatabase(). The
 * random draws start from fixed arguments, so the order of draws and of appended entries decides
 * which rows come out.
 */
#include "tools/demodata.h"

#include "data/connection.h"
#include "data/passwords.h"
#include "data/schema.h"
#include "tools/bulkinsert.h"
#include "tools/database.h"
#include "tools/names.h"
#include "tools/tables.h"

#include <QDateTime>
#include <QMap>
#include <QVector>
#include <algorithm>

namespace varnelo::admin {

namespace {

// The number passed to Rng after this seed keeps the draws of different rows apart: 1 for
// teachers, 2 for students, 3 for enrolments. A new kind of row needs a number of its own, or its
// draws would follow an existing series.
constexpr quint64 DemoSeed = 20080901;
const char *const StudentPassword = "123456";
const char *const TeacherPassword = "123456";

// The position in Terms, 0 to 5, is the term number used to index every per-term array below; only
// the year and semester reach the database. Term 3 is stored as 2009/2010, semester 2.
struct TermDef {
    const char *year;
    int semester;
};
// The terms of the windows' term lists.
const TermDef Terms[6] = {{"2008/2009", 1}, {"2008/2009", 2}, {"2009/2010", 1},
                          {"2009/2010", 2}, {"2010/2011", 1}, {"2010/2011", 2}};
// Enrolments and grades exist for the first two terms; the later ones are open
// for selection.
constexpr int GradedTerms = 2;

struct SpecialityDef {
    const char *name;
    const char *courses[6];  // its own compulsory course of each term
};

// In courses and limited the first index is the term, so moving an entry moves the course to
// another term.
struct CollegeDef {
    const char *name;
    const char *offices[3];
    const char *courses[6];     // compulsory course of the college, per term
    const char *limited[6][2];  // limited electives of the college, per term
    SpecialityDef specialities[3];
};

// Compulsory courses every speciality takes, one per term.
const char *const CommonCourses[6] = {"思想道德修养与法律基础", "中国近现代史纲要", "马克思主义基本原理",
                                      "毛泽东思想和中国特色社会主义理论体系概论", "形势与政策",
                                      "大学生职业发展与就业指导"};

// A speciality number s from 0 to 8 means Colleges[s / 3].specialities[s % 3]; 7 is college 2,
// entry 1, 日语. Student numbers contain s + 1 and course numbers follow the order of this table, so
// reordering entries renumbers the demo data.
const CollegeDef Colleges[3] = {
    {"计算机学院",
     {"计算机系办公室", "软件工程教研室", "网络工程教研室"},
     {"高等数学(上)", "高等数学(下)", "线性代数", "概率论与数理统计", "离散数学", "计算机组成原理"},
     {{"计算机导论", "Linux操作系统基础"},
      {"Java程序设计", "汇编语言"},
      {"Web开发技术", "Python程序设计"},
      {"人工智能导论", "计算机图形学"},
      {"嵌入式系统", "分布式系统"},
      {"信息安全概论", "云计算技术"}},
     {{"计算机科学与技术", {"C语言程序设计", "数据结构", "操作系统", "计算机网络", "编译原理", "数据库原理"}},
      {"软件工程", {"程序设计基础", "面向对象程序设计", "软件工程导论", "软件测试技术", "软件项目管理", "软件体系结构"}},
      {"网络工程", {"网络工程导论", "数字逻辑", "数据通信原理", "路由与交换技术", "网络安全", "网络规划与设计"}}}},
    {"经济管理学院",
     {"会计系办公室", "市场营销教研室", "国际贸易教研室"},
     {"微积分(一)", "微积分(二)", "管理学原理", "微观经济学", "宏观经济学", "统计学"},
     {{"经济法", "商务礼仪"},
      {"电子商务", "公共关系学"},
      {"证券投资学", "税法"},
      {"组织行为学", "人力资源管理"},
      {"国际投资学", "企业战略管理"},
      {"物流管理", "项目管理"}},
     {{"会计学", {"会计学原理", "中级财务会计", "成本会计", "管理会计", "审计学", "财务管理"}},
      {"市场营销", {"市场营销学", "消费者行为学", "市场调查与预测", "广告学", "销售管理", "营销策划"}},
      {"国际经济与贸易", {"国际贸易", "国际金融", "国际贸易实务", "国际商法", "外贸函电", "国际结算"}}}},
    {"外国语学院",
     {"英语系办公室", "日语教研室", "商务英语教研室"},
     {"语言学概论", "跨文化交际", "中国文化概要", "外国文学概论", "学术论文写作", "第二外语"},
     {{"英语语音", "英语阅读"},
      {"英语国家概况", "日本概况"},
      {"英语演讲与辩论", "日语视听说"},
      {"口译基础", "应用文写作"},
      {"外贸英语", "旅游英语"},
      {"法语入门", "韩国语入门"}},
     {{"英语", {"综合英语", "英语听力", "英语口语", "英语写作", "英美文学选读", "英汉翻译"}},
      {"日语", {"基础日语", "日语听力", "日语会话", "日语写作", "日本文学选读", "日汉翻译"}},
      {"商务英语", {"商务英语综合", "商务英语听说", "商务英语写作", "国际商务导论", "商务谈判", "商务翻译"}}}},
};

const char *const PublicCourses[10] = {"音乐鉴赏", "美术欣赏", "影视艺术欣赏", "中国传统文化", "心理健康教育",
                                       "大学生职业生涯规划", "演讲与口才", "摄影基础", "书法艺术", "环境与可持续发展"};
const char *const PeCourses[10] = {"篮球", "足球", "排球", "乒乓球", "羽毛球", "网球", "武术", "健美操", "太极拳", "游泳"};

// Goes only into the rows of the PE teachers. The PE offerings carry the college and speciality
// that addOffering() derives from a speciality number.
const char *const PeCollege = "体育教学部";
const char *const PeOffice = "体育教研室";

// Titles of the nine teachers of a college, in staff-number order.
const char *const Titles[9] = {"教授", "副教授", "讲师", "副教授", "讲师", "助教", "讲师", "教授", "助教"};
const char *const PeTitles[3] = {"副教授", "讲师", "助教"};

struct Teacher {
    QString tno, name, sex;
    int age;
    QString college, dept, title;
    double wages;
};
// The number in num already contains the floor: building A, floor 1, room 2 has num 102, clno A102
// and label A-102.
struct Room {
    QString clno, build, num;
    int capacity;
    QString label() const { return build + QLatin1Char('-') + num; }
};
struct Course {
    QString cno, name, type;
    double credit;
};
// The first three fields are positions in the builder's vectors, resolved to stored numbers by
// enrol() and write(). The college and speciality are kept as names, ready for the row.
struct Offering {
    int course, teacher, room;  // room -1: no classroom (PE)
    QString college, speciality;
    int term;
};
// combo is the position of the student's class in the sorted class list of the speciality, 0 to 4.
// Its parity picks one of two parallel offerings in buildEnrolments().
struct Student {
    QString sno, name, sex;
    int age;
    int speciality;  // 0..8: college = speciality / 3
    int year, cls, combo;
};

// Used once per database: build() first, then write(). The step methods append to the vectors, so
// a second build() would double the data, and the plain int arrays hold no defined values until
// buildCourses() has filled them.
class DemoBuilder {
public:
    void build();
    void write();

private:
    int addCourse(const QString &name, const QString &type, double credit);
    int addOffering(int course, int teacher, int room, int speciality, int term);
    void buildTeachers();
    void buildRooms();
    void buildCourses();
    void buildStudents();
    void buildEnrolments();
    // A forcedScore of -1 means that the grade is drawn; zero or more sets it and skips the draws.
    void enrol(const Student &s, int offering, int term, Rng &rng, int forcedScore = -1);

    // Positions 0 to 26 are the college teachers, nine to a college, and 27 to 29 the PE teachers.
    // buildCourses() computes with these numbers directly.
    QVector<Teacher> m_teachers;
    // Positions 0 to 20 are the rooms of A and B, 21 to 24 the halls of C.
    QVector<Room> m_rooms;
    QVector<Course> m_courses;
    // Other members store positions in this vector, so entries may only be appended, not inserted
    // or sorted.
    QVector<Offering> m_offerings;
    QVector<Student> m_students;
    QVector<QVariantList> m_enrolments;
    QVector<QVariantList> m_scoreHistory;
    // Offerings per speciality and term: common, college, two of the
    // speciality's own course, the two limited electives.
    int m_common[9][6], m_college[9][6], m_own[9][6][2], m_limited[9][6][2];
    // Positions in m_offerings, grouped by term, from which enrol() calls pick at random.
    QVector<int> m_publicOfferings[6], m_peOfferings[6];
    int m_roomCursor = 0;
};

// Numbers a course by a kind digit and a four-digit count within its kind: with 24 compulsory
// courses present, the next becomes 10025. The type must be one of the four keys of prefix, since
// any other would yield a null character as its first digit.
int DemoBuilder::addCourse(const QString &name, const QString &type, double credit)
{
    static const QMap<QString, char> prefix = {
        {utf8("必修课"), '1'}, {utf8("限选课"), '2'}, {utf8("公选课"), '3'}, {utf8("体育课"), '4'}};
    // Counted before the append, so the new course is n + 1.
    int n = 0;
    for (const Course &c : m_courses)
        if (c.type == type)
            ++n;
    m_courses.append({QStringLiteral("%1%2").arg(QLatin1Char(prefix.value(type))).arg(n + 1, 4, 10, QLatin1Char('0')),
                      name, type, credit});
    return int(m_courses.size() - 1);
}

// The speciality number supplies both names, so it must be 0 to 8 even for public and PE courses.
// A room of -1 is passed through unchanged and becomes NULL when rows are made.
int DemoBuilder::addOffering(int course, int teacher, int room, int speciality, int term)
{
    const CollegeDef &c = Colleges[speciality / 3];
    m_offerings.append({course, teacher, room, utf8(c.name), utf8(c.specialities[speciality % 3].name), term});
    return int(m_offerings.size() - 1);
}

void DemoBuilder::buildTeachers()
{
    // One generator serves all thirty teachers in turn, so an extra draw or a teacher added in the
    // middle changes every teacher after it.
    Rng rng(DemoSeed, 1, 0);
    auto add = [&](const QString &collegeName, const QString &dept, const QString &title) {
        const bool male = rng.chance(55);
        int age = 30;
        double wage = 3000;
        if (title == utf8("教授")) {
            age = rng.between(45, 62);
            // Wages are drawn in tens to get round sums: a draw of 905 gives 9050.
            wage = rng.between(900, 1600) * 10.0;
        } else if (title == utf8("副教授")) {
            age = rng.between(36, 55);
            wage = rng.between(650, 950) * 10.0;
        } else if (title == utf8("讲师")) {
            age = rng.between(28, 45);
            wage = rng.between(450, 680) * 10.0;
        } else {
            age = rng.between(24, 30);
            wage = rng.between(300, 450) * 10.0;
        }
        // The staff number comes from the size before the append, so the first teacher is 1001,
        // the number that demoAccounts() lists.
        m_teachers.append({QString::number(1001 + m_teachers.size()), personName(rng, male),
                           male ? utf8("男") : utf8("女"), age, collegeName, dept, title, wage});
    };
    // Offices repeat every three teachers while titles run through all nine, so each office gets
    // three teachers with different titles; the first has positions 0, 3 and 6.
    for (const CollegeDef &c : Colleges)
        for (int i = 0; i < 9; ++i)
            add(utf8(c.name), utf8(c.offices[i % 3]), utf8(Titles[i]));
    // These must be added last, because buildCourses() expects them at positions 27 to 29.
    for (int i = 0; i < 3; ++i)
        add(utf8(PeCollege), utf8(PeOffice), utf8(PeTitles[i]));
}

// The order A, B, C matters: twelve and nine ordinary rooms come first, and buildCourses() counts
// on the halls starting at position 21.
void DemoBuilder::buildRooms()
{
    // Building A and B: ordinary rooms; C: lecture halls for the shared courses.
    for (int floor = 1; floor <= 3; ++floor)
        for (int n = 1; n <= 4; ++n)
            m_rooms.append({QStringLiteral("A%1%2").arg(floor).arg(n, 2, 10, QLatin1Char('0')), QStringLiteral("A"),
                            QStringLiteral("%1%2").arg(floor).arg(n, 2, 10, QLatin1Char('0')), n % 2 ? 60 : 45});
    for (int floor = 1; floor <= 3; ++floor)
        for (int n = 1; n <= 3; ++n)
            m_rooms.append({QStringLiteral("B%1%2").arg(floor).arg(n, 2, 10, QLatin1Char('0')), QStringLiteral("B"),
                            QStringLiteral("%1%2").arg(floor).arg(n, 2, 10, QLatin1Char('0')), n == 3 ? 80 : 50});
    for (int n = 1; n <= 4; ++n)
        m_rooms.append({QStringLiteral("C1%1").arg(n, 2, 10, QLatin1Char('0')), QStringLiteral("C"),
                        QStringLiteral("1%1").arg(n, 2, 10, QLatin1Char('0')), 120 + 30 * (n % 2)});
}

// Registers the courses first and keeps their positions in local tables, then makes the offerings
// from them. The order of the addCourse() calls fixes the course numbers: 6 common, 18 college and
// 54 speciality courses share the count of the compulsory kind.
void DemoBuilder::buildCourses()
{
    const QString compulsory = utf8("必修课"), limitedKind = utf8("限选课"), publicKind = utf8("公选课"),
                  pe = utf8("体育课");
    int commonCourse[6], collegeCourse[3][6], ownCourse[9][6], limitedCourse[3][6][2];
    for (int t = 0; t < 6; ++t)
        commonCourse[t] = addCourse(utf8(CommonCourses[t]), compulsory, t == 3 ? 4.0 : (t == 4 ? 1.0 : 3.0));
    for (int c = 0; c < 3; ++c)
        for (int t = 0; t < 6; ++t)
            collegeCourse[c][t] = addCourse(utf8(Colleges[c].courses[t]), compulsory, t < 2 ? 5.0 : 3.0);
    for (int s = 0; s < 9; ++s)
        for (int t = 0; t < 6; ++t)
            ownCourse[s][t] =
                addCourse(utf8(Colleges[s / 3].specialities[s % 3].courses[t]), compulsory, t % 2 ? 3.5 : 4.0);
    for (int c = 0; c < 3; ++c)
        for (int t = 0; t < 6; ++t)
            for (int k = 0; k < 2; ++k)
                limitedCourse[c][t][k] = addCourse(utf8(Colleges[c].limited[t][k]), limitedKind, 2.0);
    int publicCourse[10], peCourse[10];
    for (int p = 0; p < 10; ++p)
        publicCourse[p] = addCourse(utf8(PublicCourses[p]), publicKind, p % 3 ? 1.5 : 2.0);
    for (int p = 0; p < 10; ++p)
        peCourse[p] = addCourse(utf8(PeCourses[p]), pe, 1.0);

    const int ordinaryRooms = 21;  // A and B; the C halls follow them
    // The cursor runs on across colleges and terms, so rooms are used evenly rather than starting
    // at A101 for each group.
    auto nextRoom = [&] { return m_roomCursor++ % ordinaryRooms; };

    // Offerings of each college and term go round its nine teachers, so that
    // every teacher has two offerings a term and no course twice.
    for (int c = 0; c < 3; ++c)
        for (int t = 0; t < 6; ++t) {
            int k = 0;
            // Steps on with each call; k restarts for every college and term. In term 0 the third
            // call gives (2 + 7 + 0) % 9 = 0, so teacher 1001 gets the first offering of C语言程序设计,
            // the one the first demo student fails.
            auto teacher = [&] { return c * 9 + (k++ + 7 + 2 * t) % 9; };
            for (int l = 0; l < 3; ++l) {
                const int s = c * 3 + l;
                // Common courses go to the C halls: for s = 2 and t = 1 the room is 21 + 3 = 24,
                // which is C104.
                m_common[s][t] = addOffering(commonCourse[t], teacher(), ordinaryRooms + (s + t) % 4, s, t);
                m_college[s][t] = addOffering(collegeCourse[c][t], teacher(), nextRoom(), s, t);
                // The speciality's own course is given twice in the term, by different teachers;
                // students with an even combo take the first, those with an odd one the second.
                // teacher() and nextRoom() advance separate counters, so the order in which the
                // arguments are evaluated does not matter.
                m_own[s][t][0] = addOffering(ownCourse[s][t], teacher(), nextRoom(), s, t);
                m_own[s][t][1] = addOffering(ownCourse[s][t], teacher(), nextRoom(), s, t);
                m_limited[s][t][0] = addOffering(limitedCourse[c][t][0], teacher(), nextRoom(), s, t);
                m_limited[s][t][1] = addOffering(limitedCourse[c][t][1], teacher(), nextRoom(), s, t);
            }
        }
    // Public electives and PE: each course in two terms, half a year apart
    // from each other, given by different teachers.
    for (int p = 0; p < 10; ++p)
        for (int t : {p % 6, (p + 3) % 6}) {
            // Not the first teacher, so that the demo teacher's roster stays small.
            const int teacher = 1 + (p * 7 + t * 5) % 26;
            // The result of the modulo plus 1 keeps the teacher between 1 and 26, clear of the PE
            // staff. teacher / 9 * 3 is the first speciality of the teacher's college: teacher 14
            // gives 3.
            m_publicOfferings[t].append(
                addOffering(publicCourse[p], teacher, ordinaryRooms + (p + t) % 4, teacher / 9 * 3, t));
            // Of a course's two terms one is below 3 and the other is not, so the added 1 gives
            // them different teachers. Course 4 has teacher 28 in term 1 and 29 in term 4.
            const int peTeacher = 27 + (p + (t >= 3 ? 1 : 0)) % 3;
            m_peOfferings[t].append(addOffering(peCourse[p], peTeacher, -1, (p + t) % 9, t));
        }
}

void DemoBuilder::buildStudents()
{
    for (int s = 0; s < 9; ++s) {
        // Classes 1 of the four years of entry, and one more class per speciality.
        QVector<QPair<int, int>> combos = {{2006, 1}, {2007, 1}, {2008, 1}, {2009, 1}};
        // Speciality 5 gets class 3 of 2007 here. Sorting then puts it after class 1 of 2007, so
        // combo and the student order follow year and class.
        combos.append({2006 + s % 4, 2 + (s / 4) % 2});
        std::sort(combos.begin(), combos.end());
        for (int combo = 0; combo < combos.size(); ++combo) {
            const auto [year, cls] = combos.at(combo);
            const int count = 4 + (combo + s) % 2;
            for (int n = 1; n <= count; ++n) {
                // Each student has a generator keyed by position, so a change to the draws for one
                // student leaves the others alone.
                Rng rng(DemoSeed, 2, quint64(m_students.size()));
                const bool male = rng.chance(s / 3 == 2 ? 30 : 60);
                // Year, speciality + 1, class and number in class: the second student of class 3
                // of 2007 in speciality 5 is 2007060302. The very first comes out as 2006010101,
                // which demoAccounts() relies on.
                const QString sno = QStringLiteral("%1%2%3%4")
                                        .arg(year)
                                        .arg(s + 1, 2, 10, QLatin1Char('0'))
                                        .arg(cls, 2, 10, QLatin1Char('0'))
                                        .arg(n, 2, 10, QLatin1Char('0'));
                m_students.append({sno, personName(rng, male), male ? utf8("男") : utf8("女"),
                                   2008 - year + 18 + rng.below(3), s, year, cls, combo});
            }
        }
    }
}

// Appends finished rows, with the teacher's name and the room label copied in, so teachers, rooms
// and courses must be complete by now.
void DemoBuilder::enrol(const Student &s, int offering, int term, Rng &rng, int forcedScore)
{
    const Offering &o = m_offerings.at(offering);
    const Teacher &t = m_teachers.at(o.teacher);
    const QVariant clno = o.room < 0 ? nullText() : QVariant(m_rooms.at(o.room).clno);
    const QVariant clname = o.room < 0 ? nullText() : QVariant(m_rooms.at(o.room).label());
    // Grades: most pass; a few are not entered yet; a failed exam has a
    // make-up record beside the normal one.
    QVariant score = nullReal();
    // -1 stands for a grade not entered: the score stays NULL and the test for a failed exam below
    // is not met.
    int value = -1;
    if (forcedScore >= 0)
        value = forcedScore;
    else if (!rng.chance(term == 0 ? 5 : 10))
        value = rng.chance(12) ? rng.between(35, 59) : rng.between(60, 98);
    if (value >= 0)
        score = double(value);
    const QString year = QString::fromLatin1(Terms[term].year);
    m_enrolments.append({s.sno, m_courses.at(o.course).cno, t.tno, t.name, clno, clname, year, Terms[term].semester,
                         score, QStringLiteral("1")});
    // The last value tells the two rows apart, "1" for the normal exam and "0" for the make-up. A
    // forced 52 always gets a make-up of 76, and only a forced fail writes score history.
    if (value >= 0 && value < 60) {
        const double makeUp = forcedScore >= 0 ? 76 : (rng.chance(85) ? rng.between(60, 82) : rng.between(40, 59));
        m_enrolments.append({s.sno, m_courses.at(o.course).cno, t.tno, t.name, clno, clname, year, Terms[term].semester,
                             makeUp, QStringLiteral("0")});
        if (forcedScore >= 0) {
            // The teacher's entries of the exam and of the make-up, as the
            // roster records them.
            const auto entry = [&](const QString &passed, double score, const char *when) {
                // The times end in Z, so they are read as UTC and give the same milliseconds
                // whatever the time zone of the machine.
                m_scoreHistory.append({s.sno, m_courses.at(o.course).cno, year, Terms[term].semester, passed, nullReal(),
                                       score, QStringLiteral("Teacher"), t.tno,
                                       QDateTime::fromString(QLatin1String(when), Qt::ISODate).toMSecsSinceEpoch(),
                                       QStringLiteral("jwc-desk-01")});
            };
            entry(QStringLiteral("1"), double(value), "2009-01-12T09:30:00Z");
            entry(QStringLiteral("0"), makeUp, "2009-03-02T10:15:00Z");
        }
    }
}

void DemoBuilder::buildEnrolments()
{
    for (int i = 0; i < m_students.size(); ++i) {
        const Student &s = m_students.at(i);
        // One generator covers both terms of a student, so adding or swapping a call below changes
        // that student's later courses and grades.
        Rng rng(DemoSeed, 3, quint64(i));
        for (int t = 0; t < GradedTerms; ++t) {
            if (s.year > 2008)  // not yet enrolled in 2008/2009
                continue;
            // The first demo student failed C programming and passed its make-up.
            const bool first = (i == 0 && t == 0);
            enrol(s, m_common[s.speciality][t], t, rng);
            enrol(s, m_college[s.speciality][t], t, rng);
            enrol(s, m_own[s.speciality][t][s.combo % 2], t, rng, first ? 52 : -1);
            enrol(s, m_limited[s.speciality][t][s.combo % 2], t, rng);
            // A PE or public course is offered in terms three apart, so terms 0 and 1 cannot offer
            // the same one, and the student does not draw a course twice. Each of these lists has
            // entries, as the random pick requires.
            enrol(s, m_peOfferings[t].at(rng.below(int(m_peOfferings[t].size()))), t, rng);
            if (rng.chance(60))
                enrol(s, m_publicOfferings[t].at(rng.below(int(m_publicOfferings[t].size()))), t, rng);
        }
    }
}

// The enrolments must come last. The other steps use each other's positions only as numbers, but
// enrol() looks them up with at().
void DemoBuilder::build()
{
    buildTeachers();
    buildRooms();
    buildCourses();
    buildStudents();
    buildEnrolments();
}

void DemoBuilder::write()
{
    // Every account gets a hash of its own (its own salt) at the cost of
    // every other hash, so the table does not show who still holds the demo
    // password.
    const QVector<QString> studentHashes =
        passwords::hashEach(QStringList(m_students.size(), QString::fromLatin1(StudentPassword)), passwords::cost());
    const QVector<QString> teacherHashes =
        passwords::hashEach(QStringList(m_teachers.size(), QString::fromLatin1(TeacherPassword)), passwords::cost());

    QSqlDatabase db = connection().database();
    {
        // Values are given by position and must follow the column order of the table description.
        // Each block ends its BulkInsert before the next table is begun.
        BulkInsert students(db, tables::Students);
        for (qsizetype i = 0; i < m_students.size(); ++i) {
            const Student &s = m_students.at(i);
            const CollegeDef &c = Colleges[s.speciality / 3];
            students.add({s.sno, s.name, utf8(c.name), utf8(c.specialities[s.speciality % 3].name),
                          QString::number(s.year), QString::number(s.cls), s.sex, s.age, studentHashes.at(i)});
        }
        students.flush();
    }
    {
        BulkInsert teachers(db, tables::Teachers);
        for (qsizetype i = 0; i < m_teachers.size(); ++i) {
            const Teacher &t = m_teachers.at(i);
            teachers.add({t.tno, t.name, t.sex, t.age, t.college, t.dept, t.title, t.wages, teacherHashes.at(i)});
        }
        teachers.flush();
    }
    {
        // Only the managers are taken from demoAccounts(); the student and the teacher in that
        // list are already among the generated rows.
        BulkInsert managers(db, tables::Managers);
        for (const DemoAccount &a : demoAccounts())
            if (a.role == Role::Manager)
                managers.add({a.account,
                              a.account == QLatin1String("admin") ? utf8("系统管理员") : utf8("教务处管理员"),
                              passwords::hash(a.password)});
        managers.flush();
    }
    {
        BulkInsert courses(db, tables::Courses);
        for (const Course &c : m_courses)
            courses.add({c.cno, c.name, c.type, c.credit});
        courses.flush();
    }
    {
        BulkInsert classrooms(db, tables::Classrooms);
        for (const Room &r : m_rooms)
            classrooms.add({r.clno, r.build, QStringLiteral("-"), r.num, r.capacity});
        classrooms.flush();
    }
    {
        BulkInsert offerings(db, tables::Offerings);
        for (const Offering &o : m_offerings)
            offerings.add({m_courses.at(o.course).cno, m_teachers.at(o.teacher).tno,
                           o.room < 0 ? nullText() : QVariant(m_rooms.at(o.room).clno), o.college, o.speciality,
                           QString::fromLatin1(Terms[o.term].year), Terms[o.term].semester});
        offerings.flush();
    }
    {
        // These rows were completed by enrol() and are passed on unchanged.
        BulkInsert enrolments(db, tables::Enrolments);
        for (const QVariantList &row : m_enrolments)
            enrolments.add(row);
        enrolments.flush();
    }
    {
        BulkInsert history(db, tables::ScoreHistory);
        for (const QVariantList &row : m_scoreHistory)
            history.add(row);
        history.flush();
    }
    insertUserRows();
}

}  // namespace

QList<DemoAccount> demoAccounts()
{
    // The student and staff numbers are literals that must match the first student of
    // buildStudents() and the first teacher of buildTeachers().
    return {
        {Role::Student, QStringLiteral("2006010101"), QString::fromLatin1(StudentPassword)},
        {Role::Teacher, QStringLiteral("1001"), QString::fromLatin1(TeacherPassword)},
        {Role::Manager, QStringLiteral("admin"), QStringLiteral("admin123")},
        {Role::Manager, QStringLiteral("jwc"), QStringLiteral("jwc123")},
    };
}

void makeDemoDatabase(const QStringList &replacing)
{
    // The data is computed before makeDatabase() is called, so an error while building it happens
    // before any table is dropped.
    DemoBuilder builder;
    builder.build();
    makeDatabase(replacing, [&] {
        createSchema();
        builder.write();
    });
}

}  // namespace varnelo::admin
