/*
 * Generates a large database for a chosen number of students and a seed. Plan fixes the offerings,
 * whose positions can be computed from speciality, term and slot, so nothing has to be searched.
 * Students are not stored: forEachStudent() produces them again for each pass, and the student and
 * enrolment rows agree because both passes use the same walk. CollegeWriter turns plan and walk
 * into rows, drawing from generators keyed by table and position. generateDatabase() runs it
 * between the creation of the tables and that of the indexes, in one transaction.
 */
#include "tools/generator.h"

#include "data/connection.h"
#include "data/passwords.h"
#include "data/schema.h"
#include "tools/bulkinsert.h"
#include "tools/database.h"
#include "tools/names.h"
#include "tools/tables.h"

#include <QStringList>
#include <QVector>

namespace varnelo::admin {

namespace {

// Must match the number of entries in CollegeDefs, which is indexed by college.
constexpr int Colleges = 20;
constexpr int SpecialitiesPerCollege = 10;
constexpr int Specialities = Colleges * SpecialitiesPerCollege;
constexpr int FirstYear = 2006;  // years of entry 2006 .. 2009
constexpr int Years = 4;
constexpr int Terms = 6;
// The upper limit for a class, not its usual size: Plan::classes() rounds the number of classes up
// and the walk spreads the students evenly.
constexpr int ClassSize = 40;
// The staff does not grow with the students: the offerings, and so the
// teaching, are the same at every size, so a teacher's work (and the
// benchmark's teacher operations) is the same at N and at N/10.
constexpr int TeachersPerCollege = 150;
constexpr int Rooms = 500;  // classrooms A101 .. J510, 50 to a building
constexpr int CompulsoryPerCollege = 60, LimitedPerCollege = 25, PublicCourses = 200, PeCourses = 100;
// Per speciality and term: three compulsory courses, each given twice (one
// offering for the even, one for the odd years of entry), and two limited
// electives (one for each half).
constexpr int CompulsoryPerTerm = 3;
constexpr int OfferingsPerSpecialityTerm = CompulsoryPerTerm * 2 + 2;
// 20 * 6 * 10 * 8 = 9600. The offerings of the colleges take positions 0 to 9599, and the public
// and PE offerings follow.
constexpr int CollegeOfferings = Colleges * Terms * SpecialitiesPerCollege * OfferingsPerSpecialityTerm;
constexpr int PeCollegeIndex = 16;  // 体育学院 gives the PE courses

const char *const TermYears[Terms] = {"2008/2009", "2008/2009", "2009/2010", "2009/2010", "2010/2011", "2010/2011"};
// Two terms to a school year: term 3 starts in 2009 and is semester 2.
int termStartYear(int t) { return 2008 + t / 2; }
int termSemester(int t) { return t % 2 + 1; }

const char *const StudentPassword = "123456";
const char *const ManagerPassword = "admin123";

// Only five of the ten specialities are named here; specialityName() derives the other five from
// them.
struct CollegeDef {
    const char *name;
    const char *stem;  // start of its course names
    const char *specialities[5];
};

const CollegeDef CollegeDefs[Colleges] = {
    {"计算机学院", "计算机", {"计算机科学与技术", "软件工程", "网络工程", "信息安全", "物联网工程"}},
    {"经济管理学院", "经济管理", {"会计学", "市场营销", "国际经济与贸易", "工商管理", "财务管理"}},
    {"外国语学院", "外国语言", {"英语", "日语", "商务英语", "翻译", "法语"}},
    {"机械工程学院", "机械工程", {"机械设计制造及其自动化", "车辆工程", "工业设计", "测控技术与仪器", "材料成型及控制工程"}},
    {"电气工程学院", "电气工程", {"电气工程及其自动化", "自动化", "电子信息工程", "通信工程", "光电信息科学与工程"}},
    {"土木工程学院", "土木工程", {"土木工程", "工程管理", "给排水科学与工程", "道路桥梁与渡河工程", "工程造价"}},
    {"化学化工学院", "化学化工", {"化学", "应用化学", "化学工程与工艺", "制药工程", "高分子材料与工程"}},
    {"材料科学与工程学院", "材料科学", {"材料科学与工程", "金属材料工程", "无机非金属材料工程", "新能源材料与器件", "材料物理"}},
    {"数学与统计学院", "数学", {"数学与应用数学", "信息与计算科学", "统计学", "应用统计学", "数据科学与大数据技术"}},
    {"物理与电子工程学院", "物理电子", {"物理学", "应用物理学", "电子科学与技术", "微电子科学与工程", "新能源科学与工程"}},
    {"生命科学学院", "生命科学", {"生物科学", "生物技术", "生物工程", "生态学", "食品科学与工程"}},
    {"文学院", "中国语言文学", {"汉语言文学", "汉语国际教育", "秘书学", "历史学", "古典文献学"}},
    {"法学院", "法学", {"法学", "知识产权", "社会工作", "政治学与行政学", "社会学"}},
    {"艺术学院", "艺术", {"音乐学", "美术学", "视觉传达设计", "环境设计", "舞蹈学"}},
    {"新闻传播学院", "新闻传播", {"新闻学", "广告学", "广播电视学", "网络与新媒体", "编辑出版学"}},
    {"教育科学学院", "教育科学", {"教育学", "学前教育", "小学教育", "心理学", "教育技术学"}},
    {"体育学院", "体育科学", {"体育教育", "运动训练", "社会体育指导与管理", "休闲体育", "运动康复"}},
    {"建筑学院", "建筑", {"建筑学", "城乡规划", "风景园林", "历史建筑保护工程", "建筑环境与能源应用工程"}},
    {"环境科学与工程学院", "环境科学", {"环境科学", "环境工程", "资源环境科学", "安全工程", "地理信息科学"}},
    {"医学院", "医学", {"临床医学", "护理学", "药学", "医学检验技术", "预防医学"}},
};
const char *const SpecialityVariants[5] = {"(卓越班)", "(中外合作办学)", "(创新实验班)", "(国际班)", "(专升本)"};
const char *const CompulsoryTopics[15] = {"导论", "原理", "基础", "方法", "技术", "设计", "分析", "实验",
                                          "工程", "概论", "专题", "系统", "应用", "理论", "实践"};
const char *const LimitedTopics[5] = {"前沿选讲", "专题研讨", "案例分析", "创新实践", "综合训练"};
const char *const PublicTopics[40] = {
    "音乐鉴赏", "美术欣赏", "影视艺术欣赏", "中国传统文化", "心理健康教育", "职业生涯规划", "演讲与口才", "摄影基础",
    "书法艺术", "环境与可持续发展", "科技发展史", "世界文明史", "中国哲学智慧", "西方哲学导论", "经济学常识", "法律基础",
    "创新创业基础", "文学名著导读", "诗词鉴赏", "戏曲欣赏", "健康与营养", "急救知识", "天文学概论", "人工智能与社会",
    "互联网金融", "管理沟通", "社交礼仪", "中医养生", "园艺基础", "茶文化", "设计思维", "影视剪辑",
    "中外交流史", "宗教与文化", "军事理论", "国家安全教育", "海洋文化", "数学文化", "逻辑与批判性思维", "信息检索"};
const char *const Sports[20] = {"篮球", "足球", "排球", "乒乓球", "羽毛球", "网球", "武术", "健美操", "太极拳", "游泳",
                                "田径", "体育舞蹈", "瑜伽", "跆拳道", "散打", "定向越野", "轮滑", "毽球", "棒垒球", "形体训练"};
// The topic lists and these numerals must cover the course counts: 15 topics by 4 numerals give 60
// compulsory, 5 by 5 give 25 limited, 40 by 5 give 200 public and 20 by 5 give 100 PE courses.
// Raising a count without a longer list would read past the end of an array.
const char *const Numerals[5] = {"一", "二", "三", "四", "五"};
// writeTeachers() derives the rank for age and wage from the same ten positions, so a change here
// needs the same change there.
const char *const Titles[10] = {"教授", "教授", "副教授", "副教授", "副教授", "讲师", "讲师", "讲师", "讲师", "助教"};
const char *const Offices[3] = {"办公室", "教研室", "实验中心"};

// The second five are the first five with a suffix: 17 is college 1 with l = 7, which gives entry
// 2 and variant 2, 国际经济与贸易(创新实验班).
QString specialityName(int s)
{
    const CollegeDef &c = CollegeDefs[s / SpecialitiesPerCollege];
    const int l = s % SpecialitiesPerCollege;
    return l < 5 ? utf8(c.specialities[l]) : utf8(c.specialities[l - 5]) + utf8(SpecialityVariants[l - 5]);
}

// Holds numbers only; the texts are made when rows are written. The speciality counts through all
// colleges, 0 to 199.
struct Offering {
    int course, teacher, room;  // room -1: no classroom (PE)
    int college, speciality, term;
};

// The fixed shape of a generated database for a number of students: who
// teaches what, where, and how many students each class has.
class Plan {
public:
    explicit Plan(int students);

    int students;
    int teachersPerCollege;
    int teachers() const { return teachersPerCollege * Colleges; }
    // College and number within the college, both from 1: teacher 151 is the second of the second
    // college, 020002.
    QString tno(int teacher) const
    {
        return QStringLiteral("%1%2")
            .arg(teacher / teachersPerCollege + 1, 2, 10, QLatin1Char('0'))
            .arg(teacher % teachersPerCollege + 1, 4, 10, QLatin1Char('0'));
    }
    // Course positions run through the kinds in turn: compulsory 0 to 1199, limited 1200 to 1699,
    // public 1700 to 1899, PE 1900 to 1999. Position 1200 therefore becomes 20001. courseKind()
    // and courseCredit() read the first digit back, so the kind is decided here alone.
    static QString cno(int course)
    {
        // Kind digit, then the number within the kind.
        const int kind = course < Colleges * CompulsoryPerCollege ? 1
                         : course < Colleges * (CompulsoryPerCollege + LimitedPerCollege) ? 2
                         : course < Colleges * (CompulsoryPerCollege + LimitedPerCollege) + PublicCourses ? 3
                                                                                                          : 4;
        // Indexed by kind, 1 to 4; entry 0 only fills the place.
        static const int first[5] = {0, 0, Colleges * CompulsoryPerCollege, Colleges * (CompulsoryPerCollege + LimitedPerCollege),
                                     Colleges * (CompulsoryPerCollege + LimitedPerCollege) + PublicCourses};
        return QStringLiteral("%1%2").arg(kind).arg(course - first[kind] + 1, 4, 10, QLatin1Char('0'));
    }
    static int compulsoryCourse(int college, int local, int term, int slot)
    {
        // Each term has ten courses of its own, so no compulsory course returns in a later term.
        // The steps of 3 give a speciality three different ones: college 1, local 8, term 2, slot
        // 1 is 60 + 20 + 11 % 10 = 81.
        return college * CompulsoryPerCollege + term * 10 + (local + 3 * slot) % 10;
    }
    static int limitedCourse(int college, int local, int term, int which)
    {
        // The remainder wraps within the college's 25 courses: term 5, local 9, which 1 gives 30 %
        // 25 = 5. With steps of 4 per term, a student's limited elective differs from term to
        // term.
        return Colleges * CompulsoryPerCollege + college * LimitedPerCollege + (4 * term + local + which) % LimitedPerCollege;
    }
    static int publicCourse(int p) { return Colleges * (CompulsoryPerCollege + LimitedPerCollege) + p; }
    static int peCourse(int p) { return Colleges * (CompulsoryPerCollege + LimitedPerCollege) + PublicCourses + p; }
    // Must follow the order in which the constructor appends: slot by slot, with the even years of
    // entry (parity 0) before the odd ones.
    static int compulsoryOffering(int speciality, int term, int slot, int parity)
    {
        return base(speciality, term) + slot * 2 + parity;
    }
    static int limitedOffering(int speciality, int term, int parity)
    {
        // The two limited electives come after the six compulsory offerings of the same speciality
        // and term.
        return base(speciality, term) + CompulsoryPerTerm * 2 + parity;
    }
    // Students of one speciality and year of entry (a block), in class order.
    int blockSize(int block) const
    {
        const int blocks = Specialities * Years;
        // The remainder goes to the lowest blocks, one student each: with 1000 students and 800
        // blocks, blocks 0 to 199 have two and the rest one.
        return students / blocks + (block < students % blocks ? 1 : 0);
    }
    // Rounds up, so 81 students need three classes and an empty block has none.
    static int classes(int size) { return (size + ClassSize - 1) / ClassSize; }

    // The order is part of the interface: base() computes positions in it, so the college
    // offerings must stay first and in the constructor's loop order.
    QVector<Offering> offerings;
    QVector<int> publicOfferings[Terms], peOfferings[Terms];

private:
    // The first of the eight offerings of a speciality in a term. Speciality 12 in term 1 is
    // college 1, l = 2, so ((6 + 1) * 10 + 2) * 8 = 576.
    static int base(int speciality, int term)
    {
        const int c = speciality / SpecialitiesPerCollege, l = speciality % SpecialitiesPerCollege;
        return ((c * Terms + term) * SpecialitiesPerCollege + l) * OfferingsPerSpecialityTerm;
    }
};

// Only the member students depends on n. The offerings come out the same for every size, which
// lets benchAccounts() find the benchmark teacher from a plan of its own.
Plan::Plan(int n) : students(n)
{
    teachersPerCollege = TeachersPerCollege;
    offerings.reserve(CollegeOfferings + 2 * (PublicCourses + PeCourses));
    // Uses the position the offering is about to get. As 7 and 500 have no common factor, 500
    // offerings in a row get 500 different rooms.
    auto room = [&] { return int(offerings.size() * 7 % Rooms); };
    for (int c = 0; c < Colleges; ++c)
        for (int t = 0; t < Terms; ++t) {
            // The college's offerings of a term go round its teachers, starting
            // at another teacher each term.
            int k = 0;
            // A college has 80 such offerings a term for 150 teachers, so none of them is called
            // twice in this round. Term 1 starts at the 38th teacher, k = 0 giving 37.
            auto teacher = [&] { return c * teachersPerCollege + (k++ + t * 37) % teachersPerCollege; };
            for (int l = 0; l < SpecialitiesPerCollege; ++l) {
                const int s = c * SpecialitiesPerCollege + l;
                // The nesting college, term, speciality, slot, parity is what base() and
                // compulsoryOffering() calculate with; changing it would enrol students in the
                // wrong offerings.
                for (int slot = 0; slot < CompulsoryPerTerm; ++slot)
                    for (int parity = 0; parity < 2; ++parity)
                        offerings.append({compulsoryCourse(c, l, t, slot), teacher(), room(), c, s, t});
                for (int which = 0; which < 2; ++which)
                    offerings.append({limitedCourse(c, l, t, which), teacher(), room(), c, s, t});
            }
        }
    // Public electives and PE: each course in two terms, a year and a half
    // apart, arranged by the college of its teacher.
    for (int p = 0; p < PublicCourses; ++p)
        for (int t : {p % Terms, (p + 3) % Terms}) {
            // Scatters the courses over the staff of all colleges: p = 1, t = 1 gives 112648 %
            // 3000 = 1648, a teacher of college 10.
            const int teacher = int((quint64(p) * 7919 + quint64(t) * 104729) % quint64(teachers()));
            const int c = teacher / teachersPerCollege;
            // Taken before the append, so it is the position of the offering added next.
            publicOfferings[t].append(int(offerings.size()));
            offerings.append({publicCourse(p), teacher, room(), c, c * SpecialitiesPerCollege, t});
        }
    for (int p = 0; p < PeCourses; ++p)
        for (int t : {p % Terms, (p + 3) % Terms}) {
            // Stays within the staff of the PE college: p = 1 has teacher 2404 in term 1 and 2407
            // in term 4.
            const int teacher = PeCollegeIndex * teachersPerCollege + (p * 3 + t) % teachersPerCollege;
            peOfferings[t].append(int(offerings.size()));
            offerings.append({peCourse(p), teacher, -1, PeCollegeIndex, PeCollegeIndex * SpecialitiesPerCollege + p % 10, t});
        }
}

struct Student {
    QString sno;
    int index;  // position in the load order
    int speciality, year, cls;
};

// Walks the students in number order (year of entry, speciality, class).
template <typename F>
void forEachStudent(const Plan &plan, F f)
{
    // Counts through the whole walk and keys the random draws of a student, so each call with the
    // same plan must visit the students in the same order.
    int index = 0;
    for (int y = 0; y < Years; ++y)
        for (int s = 0; s < Specialities; ++s) {
            // Blocks are numbered year first. The benchmark student is the first of block 200
            // (year 1, speciality 0), so this account has a row only from 201 students on.
            const int size = plan.blockSize(y * Specialities + s);
            const int classes = Plan::classes(size);
            for (int cls = 1; cls <= classes; ++cls) {
                // Spread the block evenly over its classes.
                const int inClass = size / classes + (cls <= size % classes ? 1 : 0);
                for (int n = 1; n <= inClass; ++n) {
                    // Fixed widths keep the numbers in ascending order along the walk. Two digits
                    // are enough for a class of 40, and for the class number up to 99 classes in a
                    // block.
                    const QString sno = QStringLiteral("%1%2%3%4")
                                            .arg(FirstYear + y)
                                            .arg(s + 1, 3, 10, QLatin1Char('0'))
                                            .arg(cls, 2, 10, QLatin1Char('0'))
                                            .arg(n, 2, 10, QLatin1Char('0'));
                    f(Student{sno, index++, s, FirstYear + y, cls});
                }
            }
        }
}

// Takes the kinds off one after another, so that course becomes the number within its kind. Course
// 17 is college 0, j = 17, topic 2, numeral 1: 计算机基础(二). Course 1233 is limited number 33, college
// 1, j = 8: 经济管理创新实践(二).
QString courseName(int course)
{
    const int compulsory = Colleges * CompulsoryPerCollege;
    const int limited = Colleges * LimitedPerCollege;
    if (course < compulsory) {
        const int c = course / CompulsoryPerCollege, j = course % CompulsoryPerCollege;
        return utf8(CollegeDefs[c].stem) + utf8(CompulsoryTopics[j % 15]) + QLatin1Char('(') + utf8(Numerals[j / 15])
               + QLatin1Char(')');
    }
    course -= compulsory;
    if (course < limited) {
        const int c = course / LimitedPerCollege, j = course % LimitedPerCollege;
        return utf8(CollegeDefs[c].stem) + utf8(LimitedTopics[j % 5]) + QLatin1Char('(') + utf8(Numerals[j / 5])
               + QLatin1Char(')');
    }
    course -= limited;
    if (course < PublicCourses)
        return utf8(PublicTopics[course % 40]) + QLatin1Char('(') + utf8(Numerals[course / 40]) + QLatin1Char(')');
    course -= PublicCourses;
    return utf8(Sports[course % 20]) + QLatin1Char('(') + utf8(Numerals[course / 20]) + QLatin1Char(')');
}

const QString &courseKind(int course)
{
    // Static, so the returned reference stays valid after the call.
    static const QString kinds[4] = {utf8("必修课"), utf8("限选课"), utf8("公选课"), utf8("体育课")};
    return kinds[Plan::cno(course).at(0).digitValue() - 1];
}

double courseCredit(int course)
{
    switch (Plan::cno(course).at(0).digitValue()) {
    // Course 7 has 2.0 + 2 * 0.5 = 3 credits.
    case 1: return 2.0 + (course % 5) * 0.5;  // 2 .. 4
    case 2: return 2.0;
    case 3: return course % 3 ? 1.5 : 2.0;
    default: return 1.0;
    }
}

// Classroom r: building A.. (50 rooms each), floor 1..5, room 01..10.
QChar roomBuilding(int room) { return QChar('A' + room / 50); }
QString roomNumber(int room)
{
    // Room 73 is the 24th of building B: 23 / 10 + 1 is floor 3 and 73 % 10 + 1 is 04, so its clno
    // is B304 and its label B-304.
    return QStringLiteral("%1%2").arg(room % 50 / 10 + 1).arg(room % 10 + 1, 2, 10, QLatin1Char('0'));
}
QString roomClno(int room) { return roomBuilding(room) + roomNumber(room); }
QString roomLabel(int room) { return roomBuilding(room) + QLatin1Char('-') + roomNumber(room); }

// The benchmark student: speciality 1, year of entry 2007, class 1, the first.
QString benchStudent() { return QStringLiteral("20070010101"); }

// The teacher of the benchmark student's first compulsory course in term 0, so the two accounts
// belong to one offering. It is offering 1, given by teacher 1, whose number is 010002.
int benchTeacher(const Plan &plan)
{
    // The student above: speciality 1 (index 0), year of entry 2007 (odd).
    return plan.offerings.at(Plan::compulsoryOffering(0, 0, 0, 2007 % 2)).teacher;
}

// Writes the rows of a plan, table by table, inside the caller's transaction.
class CollegeWriter {
public:
    CollegeWriter(const Plan &plan, quint64 seed, QSqlDatabase db);

    qint64 writeStudents();
    qint64 writeTeachers();
    void writeManagers();
    qint64 writeCourses();
    void writeClassrooms();
    qint64 writeOfferings();
    qint64 writeEnrolments();

private:
    // The stored password of a student or teacher: a hash of its own for the
    // accounts the benchmarks log in with, none (empty: logs nobody in) for
    // every other.
    QString passwordHashOf(const QString &account) const;

    // A reference: the plan must outlive the writer, as it does in generateDatabase().
    const Plan &m_plan;
    quint64 m_seed;
    QSqlDatabase m_db;
    QList<DemoAccount> m_benchAccounts;
    QVector<QString> m_benchHashes;  // one per benchmark account
    // Teachers' names are needed again for the copies in the enrolment rows.
    QStringList m_teacherNames;
    // Prepared once, as each student and offering row needs one of the 200 names.
    QVector<QString> m_specialityNames;
};

CollegeWriter::CollegeWriter(const Plan &plan, quint64 seed, QSqlDatabase db)
    : m_plan(plan)
    , m_seed(seed)
    , m_db(db)
    , m_benchAccounts(benchAccounts(plan.students))
{
    QStringList clear;
    for (const DemoAccount &a : m_benchAccounts)
        clear << a.password;
    // The hashes come back in the order of the accounts; passwordHashOf() and writeManagers() pair
    // them by position.
    m_benchHashes = passwords::hashEach(clear, passwords::cost());
    m_teacherNames.reserve(plan.teachers());
    for (int t = 0; t < plan.teachers(); ++t) {
        // writeTeachers() opens generator 11 again with the same t and repeats the first draw,
        // chance(55), to learn the sex that the name was made for. The two places must keep the
        // same arguments and first draw.
        Rng rng(seed, 11, quint64(t));
        m_teacherNames << personName(rng, rng.chance(55));
    }
    m_specialityNames.resize(Specialities);
    for (int s = 0; s < Specialities; ++s)
        m_specialityNames[s] = specialityName(s);
}

QString CollegeWriter::passwordHashOf(const QString &account) const
{
    // Managers are skipped, as writeManagers() takes their hashes by position itself.
    for (qsizetype i = 0; i < m_benchAccounts.size(); ++i)
        if (m_benchAccounts.at(i).account == account && m_benchAccounts.at(i).role != Role::Manager)
            return m_benchHashes.at(i);
    return QStringLiteral("");  // empty, not NULL: the column is NOT NULL
}

qint64 CollegeWriter::writeStudents()
{
    BulkInsert students(m_db, tables::Students);
    const QString male = utf8("男"), female = utf8("女");
    forEachStudent(m_plan, [&](const Student &st) {
        // The draws run in the order sex, name, age; values in a braced list are evaluated from
        // left to right.
        Rng rng(m_seed, 12, quint64(st.index));
        const bool isMale = rng.chance(55);
        students.add({st.sno, personName(rng, isMale), utf8(CollegeDefs[st.speciality / SpecialitiesPerCollege].name),
                      m_specialityNames[st.speciality], QString::number(st.year), QString::number(st.cls),
                      isMale ? male : female, 2008 - st.year + 18 + rng.below(3), passwordHashOf(st.sno)});
    });
    students.flush();
    return students.rowsWritten();
}

qint64 CollegeWriter::writeTeachers()
{
    // Indexed by rank, from 0 for 助教 to 3 for 教授. Wages are in tens and multiplied when the row is
    // made.
    static const int ageLow[4] = {24, 28, 36, 45}, ageHigh[4] = {30, 45, 55, 62};
    static const int wageLow[4] = {300, 450, 650, 900}, wageHigh[4] = {450, 680, 950, 1600};
    BulkInsert teachers(m_db, tables::Teachers);
    for (int t = 0; t < m_plan.teachers(); ++t) {
        // Age and wage have a generator of their own, so changing these draws does not touch the
        // names.
        Rng rng(m_seed, 13, quint64(t));
        const int local = t % m_plan.teachersPerCollege;
        const QString title = utf8(Titles[local % 10]);
        // Follows Titles: positions 0 and 1 are rank 3, 2 to 4 rank 2, 5 to 8 rank 1 and 9 rank 0.
        const int rank = local % 10 < 2 ? 3 : local % 10 < 5 ? 2 : local % 10 < 9 ? 1 : 0;
        Rng nameRng(m_seed, 11, quint64(t));
        const bool male = nameRng.chance(55);
        const CollegeDef &c = CollegeDefs[t / m_plan.teachersPerCollege];
        teachers.add({m_plan.tno(t), m_teacherNames.at(t), male ? utf8("男") : utf8("女"),
                      rng.between(ageLow[rank], ageHigh[rank]), utf8(c.name), utf8(c.stem) + utf8(Offices[local % 3]),
                      title, rng.between(wageLow[rank], wageHigh[rank]) * 10.0, passwordHashOf(m_plan.tno(t))});
    }
    teachers.flush();
    return teachers.rowsWritten();
}

void CollegeWriter::writeManagers()
{
    BulkInsert managers(m_db, tables::Managers);
    for (qsizetype i = 0; i < m_benchAccounts.size(); ++i)
        if (m_benchAccounts.at(i).role == Role::Manager)
            managers.add({m_benchAccounts.at(i).account, utf8("系统管理员"), m_benchHashes.at(i)});
    // jwc is not among the benchmark accounts, so its password column gets the empty text.
    managers.add({QStringLiteral("jwc"), utf8("教务处管理员"), passwordHashOf(QStringLiteral("jwc"))});
    managers.flush();
}

qint64 CollegeWriter::writeCourses()
{
    BulkInsert courses(m_db, tables::Courses);
    // 1200 + 500 + 200 + 100 = 2000 courses, in the order of positions that cno() divides into
    // kinds.
    const int total = Colleges * (CompulsoryPerCollege + LimitedPerCollege) + PublicCourses + PeCourses;
    for (int c = 0; c < total; ++c)
        courses.add({Plan::cno(c), courseName(c), courseKind(c), courseCredit(c)});
    courses.flush();
    return courses.rowsWritten();
}

void CollegeWriter::writeClassrooms()
{
    static const int capacity[5] = {45, 60, 60, 80, 120};
    BulkInsert classrooms(m_db, tables::Classrooms);
    for (int r = 0; r < Rooms; ++r)
        classrooms.add({roomClno(r), QString(roomBuilding(r)), QStringLiteral("-"), roomNumber(r), capacity[r % 5]});
    classrooms.flush();
}

qint64 CollegeWriter::writeOfferings()
{
    BulkInsert offerings(m_db, tables::Offerings);
    // PE offerings have room -1, which must be tested before roomClno() is called, and are stored
    // with a NULL classroom.
    for (const Offering &o : m_plan.offerings)
        offerings.add({Plan::cno(o.course), m_plan.tno(o.teacher), o.room < 0 ? nullText() : QVariant(roomClno(o.room)),
                       utf8(CollegeDefs[o.college].name), m_specialityNames[o.speciality],
                       QString::fromLatin1(TermYears[o.term]), termSemester(o.term)});
    offerings.flush();
    return offerings.rowsWritten();
}

// Walks the students a second time and adds each one's rows term by term; a failed exam is
// followed at once by its make-up row.
qint64 CollegeWriter::writeEnrolments()
{
    // The enrolment rows of one offering are the same but for the student
    // and the grade: prepare their texts once.
    struct OfferingText {
        QVariant cno, tno, tname, clno, clname, year;
        int semester;
    };
    // Has the same positions as m_plan.offerings, so an offering number indexes both.
    QVector<OfferingText> texts;
    texts.reserve(m_plan.offerings.size());
    for (const Offering &o : m_plan.offerings)
        texts.append({Plan::cno(o.course), m_plan.tno(o.teacher), m_teacherNames.at(o.teacher),
                      o.room < 0 ? nullText() : QVariant(roomClno(o.room)),
                      o.room < 0 ? nullText() : QVariant(roomLabel(o.room)), QString::fromLatin1(TermYears[o.term]),
                      termSemester(o.term)});
    const QVariant normal = QStringLiteral("1"), makeUp = QStringLiteral("0");
    const QVariant noScore = nullReal();

    BulkInsert enrolments(m_db, tables::Enrolments);
    forEachStudent(m_plan, [&](const Student &st) {
        Rng rng(m_seed, 14, quint64(st.index));
        // Converted once for all the rows of the student.
        const QVariant sno = st.sno;
        auto enrol = [&](int offering, int term) {
            const OfferingText &o = texts.at(offering);
            // The last term is still running: no grades yet.
            int score = -1;
            // In the last term the first condition already fails, so no number is drawn and the
            // score stays -1, stored as NULL. In earlier terms chance(2) leaves a few grades open.
            if (term < Terms - 1 && !rng.chance(2))
                score = rng.chance(10) ? rng.between(30, 59) : rng.between(60, 99);
            enrolments.add({sno, o.cno, o.tno, o.tname, o.clno, o.clname, o.year, o.semester,
                            score < 0 ? noScore : QVariant(double(score)), normal});
            if (score >= 0 && score < 60)
                enrolments.add({sno, o.cno, o.tno, o.tname, o.clno, o.clname, o.year, o.semester,
                                double(rng.chance(85) ? rng.between(60, 85) : rng.between(35, 59)), makeUp});
        };
        // Picks the offerings for even or odd years of entry, in the same sense as the parity loop
        // of the Plan constructor.
        const int parity = st.year % 2;
        for (int t = 0; t < Terms; ++t) {
            // Four years of study from the year of entry.
            if (termStartYear(t) < st.year || termStartYear(t) > st.year + 3)
                continue;
            for (int slot = 0; slot < CompulsoryPerTerm; ++slot)
                enrol(Plan::compulsoryOffering(st.speciality, t, slot, parity), t);
            enrol(Plan::limitedOffering(st.speciality, t, parity), t);
            // PE and public electives alternate from term to term. A course returns after three
            // terms, when the student is on the other kind, so nobody takes the same one twice.
            const QVector<int> &choice = (st.index + t) % 2 ? m_plan.peOfferings[t] : m_plan.publicOfferings[t];
            enrol(choice.at(rng.below(int(choice.size()))), t);
        }
    });
    enrolments.flush();
    return enrolments.rowsWritten();
}

}  // namespace

// Builds a whole plan just to find the teacher. The result agrees with the generated rows, because
// CollegeWriter asks with the student count of its own plan.
QList<DemoAccount> benchAccounts(int students)
{
    const Plan plan(students);
    return {{Role::Student, benchStudent(), QString::fromLatin1(StudentPassword)},
            {Role::Teacher, plan.tno(benchTeacher(plan)), QString::fromLatin1(StudentPassword)},
            {Role::Manager, QStringLiteral("admin"), QString::fromLatin1(ManagerPassword)}};
}

GeneratorSummary generateDatabase(const GeneratorOptions &options, const QStringList &replacing)
{
    const Plan plan(options.students);
    GeneratorSummary summary;
    makeDatabase(replacing, [&] {
        // The tables are made without their indexes, which follow after the last row: building an
        // index once over the loaded rows is cheaper than updating it with each insert.
        createSchema(SchemaPart::Tables);
        QSqlDatabase db = connection().database();
        // Constructing the writer already hashes the benchmark passwords and draws the teachers'
        // names, which writeTeachers() and writeEnrolments() both use.
        CollegeWriter writer(plan, options.seed, db);
        summary.students = writer.writeStudents();
        summary.teachers = writer.writeTeachers();
        writer.writeManagers();
        summary.courses = writer.writeCourses();
        writer.writeClassrooms();
        summary.offerings = writer.writeOfferings();
        summary.enrolments = writer.writeEnrolments();
        insertUserRows();
        createSchema(SchemaPart::Indexes);
    });
    return summary;
}

}  // namespace varnelo::admin
