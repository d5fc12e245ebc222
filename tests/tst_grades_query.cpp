// Score query window: class name, term and year lists by mouse and keyboard,
// normal and make-up queries with the make-up mark, incomplete choices, menu
// narrowing, striped grid, data shown as plain text.
#include "data/connection.h"
#include "grades/classname.h"
#include "grades/scorequerywindow.h"
#include "support/dbsuite.h"
#include "support/fixture.h"
#include "support/pages/scorequerypage.h"
#include "support/seed.h"

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QHelpEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolTip>

using namespace varnelo;

namespace {

// The student signed in for the whole suite. init() puts this number in the session, and the
// number label, the status panel and the rows of the queries are expected to belong to it. The
// second seeded student exists so that a query forgetting this number would show.
const QString kStudent = QStringLiteral("2009010102");

// A light-green, tooltip-coloured, blue or lime pixel, compared without alpha.
bool sameColour(const QColor &a, const QColor &b)
{
    // rgb() reduces both colours to eight bits a channel with full alpha. QColor's own comparison
    // also looks at the colour model and at sixteen-bit channels, so a pixel read from an image
    // could differ from a constant that looks the same.
    return a.rgb() == b.rgb();
}

// The width a column's widest cell needs to be shown whole.
int neededWidth(QAbstractItemView *grid, int column)
{
    // The call goes through the base class because QTableView redeclares sizeHintForColumn() as
    // protected. Taking a QTableView pointer here would not compile.
    return grid->sizeHintForColumn(column);
}

// Whether any pixel of the widget, as drawn, has the colour.
bool drawsColour(QWidget *widget, const QColor &colour)
{
    // The widget is rendered once into an image, and the scan stops at the first hit. The match is
    // exact, so blended pixels at the edge of a letter do not count and a coloured text must cover
    // at least one pixel fully to be found.
    const QImage image = widget->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (sameColour(image.pixelColor(x, y), colour))
                return true;
    return false;
}

// The text a rich-text tooltip shows.
QString shownText(const QString &toolTip)
{
    // Parsing the tooltip as HTML undoes any escaping. A name holding "<b>" comes back intact when
    // it was escaped, but loses its tags when it was handed over raw, so a comparison with the
    // stored name tells the two apart.
    return QTextDocumentFragment::fromHtml(toolTip).toPlainText();
}

}  // namespace

// The window is driven through its page (support/pages/scorequerypage.h).
class TestGradesQuery : public vt::DbSuite, vt::ScoreQueryPage {
    Q_OBJECT

    ScoreQueryWindow *form = nullptr;

    void addCourse(const QString &cno, const QString &name, const QString &type, double credit)
    {
        // The vt:: prefix is needed: without it the name would resolve to this member instead of
        // the shared helper.
        vt::addCourse(*db, {cno, name, type, credit});
    }
    void addReport(const QString &sno, const QString &cno, const QString &year, int semester, const QVariant &score,
                   const QString &passed)
    {
        // The teacher is fixed to 1001, the one init() adds. An invalid QVariant as score makes a
        // record without a grade, and passed is "1" for a normal record and "0" for a make-up,
        // which the grid marks with 补考. The designated initialisers must keep the order in which
        // the members are declared.
        vt::addEnrolment(*db, {.student = sno, .course = cno, .year = year, .semester = semester,
                               .teacher = QStringLiteral("1001"), .score = score, .passed = passed});
    }

    void open()
    {
        // A test that needs other session data must change vt::user() before calling this, as the
        // labels are checked right after it. attach() comes before any of the page's controls is
        // used.
        form = new ScoreQueryWindow;
        attach(form);
        form->show();
    }

    // The period of a table row: "term" or "year".
    void choosePeriod(const QString &mode, const QString &period)
    {
        // Any mode other than "term" goes to the year list. A term is written with its semester,
        // as in "2008/2009(1)", and a year without it.
        if (mode == QLatin1String("term"))
            chooseTerm(period);
        else
            chooseYear(period);
    }

    // The query of a table row: "makeup" or the normal one.
    void runQuery(const QString &kind)
    {
        // The tests read the grid and the message boxes as soon as this returns, so a query is
        // expected to be finished by then.
        if (kind == QLatin1String("makeup"))
            listMakeUps();
        else
            listScores();
    }

    // Grid rows as 课程名称|学期|成绩|备注.
    QStringList gridRows() { return vt::rowTexts(gradesGrid(), {2, 1, 6, 7}); }

    static QStringList sorted(QStringList list)
    {
        // The list is taken by value, so the caller's order survives. Strings are ordered by
        // character code: 大学英语, 数据结构, 线性代数, 高等数学. Expected lists that are not passed through here
        // must be written in that order.
        list.sort();
        return list;
    }

private slots:
    void initTestCase() { vt::initTestProcess(); }

    void init()
    {
        // Must come first, since db is used from the next line on. QtTest runs init() before each
        // data row and not just once per function, which lets courseNamesUseTheGridsWidth() add
        // course C09 in all three of its rows.
        openDatabase();
        db->addUsers();
        db->addStudent(kStudent, QStringLiteral("张伟"), QStringLiteral("计算机学院"), QStringLiteral("软件工程"),
                       QStringLiteral("2009"), QStringLiteral("2"));
        // A classmate with the same speciality, year and class. His 60 in C01 falls in the term
        // most tests query, so a result containing it would mean that records are picked by class
        // or term alone.
        db->addStudent(QStringLiteral("2009010103"), QStringLiteral("李明"), QStringLiteral("计算机学院"),
                       QStringLiteral("软件工程"), QStringLiteral("2009"), QStringLiteral("2"));
        db->addTeacher(QStringLiteral("1001"), QStringLiteral("李娜"), QStringLiteral("计算机学院"), QStringLiteral("软件教研室"));
        addCourse(QStringLiteral("C01"), QStringLiteral("数据结构"), QStringLiteral("必修课"), 3);
        addCourse(QStringLiteral("C02"), QStringLiteral("高等数学"), QStringLiteral("必修课"), 4);
        addCourse(QStringLiteral("C03"), QStringLiteral("大学英语"), QStringLiteral("公选课"), 2);
        addCourse(QStringLiteral("C04"), QStringLiteral("线性代数"), QStringLiteral("必修课"), 2.5);
        // The second semester first, so that insertion order is not semester order.
        const QString year = QStringLiteral("2008/2009");
        addReport(kStudent, QStringLiteral("C03"), year, 2, 88.0, QStringLiteral("1"));
        // A make-up record that has no grade yet. It is expected as "线性代数|2||补考", which shows that
        // the mark follows the flag and not the presence of a score.
        addReport(kStudent, QStringLiteral("C04"), year, 2, QVariant(), QStringLiteral("0"));
        // This record and the next share student, course, year and semester and differ in score
        // and flag. They give 数据结构 two entries in the course list and let the tests tell a normal
        // query from a make-up one.
        addReport(kStudent, QStringLiteral("C01"), year, 1, 55.0, QStringLiteral("1"));
        addReport(kStudent, QStringLiteral("C01"), year, 1, 75.0, QStringLiteral("0"));
        // A normal record still without a grade: it has to be listed with an empty score cell, not
        // left out.
        addReport(kStudent, QStringLiteral("C02"), year, 1, QVariant(), QStringLiteral("1"));
        // The same course in the following year. It must stay out of the 2008/2009 results, and it
        // is the one course the list offers after 2009/2010 is chosen.
        addReport(kStudent, QStringLiteral("C02"), QStringLiteral("2009/2010"), 1, 91.0, QStringLiteral("1"));
        addReport(QStringLiteral("2009010103"), QStringLiteral("C01"), year, 1, 60.0, QStringLiteral("1"));
        vt::setUser(QStringLiteral("Student"), kStudent, QStringLiteral("张伟"));
        // The class label is put together from these three fields, here 软件工程0902.
        // classNameComposition() overwrites them before it opens the window.
        vt::user().speciality = QStringLiteral("软件工程");
        vt::user().yearOfEntry = QStringLiteral("2009");
        vt::user().classNumber = QStringLiteral("2");
    }

    void cleanup()
    {
        // This class deletes the window nowhere itself and just drops the pointer. The next test
        // has to call open() before it uses form or the page again.
        form = nullptr;
        closeDatabase();
    }

    void classNameComposition_data()
    {
        // The shown name is the speciality, the last two digits of the year, a fixed 0 and the
        // class number.
        QTest::addColumn<QString>("speciality");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("klass");
        QTest::addColumn<QString>("shown");
        QTest::newRow("2009 class 2") << "软件工程" << "2009" << "2" << "软件工程0902";
        // The 0 is a separator and not padding: class 12 of 2009 gives 09, 0 and 12, so 09012,
        // where padding to two digits would give 0912.
        QTest::newRow("2009 class 12") << "软件工程" << "2009" << "12" << "软件工程09012";
        // Blanks around the speciality and the class number are dropped before joining, otherwise
        // they would end up inside the name.
        QTest::newRow("blanks around parts") << " 网络工程 " << "2010" << " 3 " << "网络工程1003";
        QTest::newRow("long speciality") << "计算机科学与技术" << "2006" << "1" << "计算机科学与技术0601";
    }

    void classNameComposition()
    {
        QFETCH(QString, speciality);
        QFETCH(QString, year);
        QFETCH(QString, klass);
        QFETCH(QString, shown);
        vt::user().speciality = speciality;
        vt::user().yearOfEntry = year;
        vt::user().classNumber = klass;
        open();
        QCOMPARE(numberLabel()->text(), kStudent);
        QCOMPARE(nameLabel()->text(), QStringLiteral("张伟"));
        QCOMPARE(classLabel()->text(), shown);
        // The width is the same for every row of the table, so the longest name, 计算机科学与技术0601, is
        // the one that decides whether the size hint below still fits.
        QCOMPARE(classLabel()->width(), 135);
        // The whole name is drawn, not cut at the label's edge.
        QVERIFY2(classLabel()->sizeHint().width() <= classLabel()->width(),
                 qPrintable(QString::number(classLabel()->sizeHint().width())));
    }

    void rosterEntryNameHasNoZero()
    {
        // The roster's class names leave out the 0 that the query window inserts: class 12 of 2009
        // is 0912 here and 09012 there. The two forms are tested apart so that they are not merged
        // into one function.
        const grades::ClassEntry entry{QStringLiteral("软件工程"), QStringLiteral("2009"), QStringLiteral("12")};
        QCOMPARE(entry.name(), QStringLiteral("软件工程0912"));
    }

    void opensEmptyWithoutStatements()
    {
        // The count is taken just before the window is built, so whatever ran earlier drops out of
        // the comparison. Equality afterwards means that building and showing the window sends no
        // statement.
        const qint64 before = connection().statementCount();
        open();
        QCOMPARE(connection().statementCount(), before);
        QCOMPARE(form->windowTitle(), QStringLiteral("学生管理>>成绩查询系统"));
        QVERIFY(termRadio()->isChecked());
        QVERIFY(termBox()->isEnabled());
        QVERIFY(!yearBox()->isEnabled());
        QCOMPARE(termBox()->currentText(), QString());
        QCOMPARE(yearBox()->currentText(), QString());
        QCOMPARE(courseBox()->currentText(), QString());
        QCOMPARE(termBox()->count(), 5);
        // The fifth entry is an empty one that can really be chosen, unlike the empty text the box
        // starts with. emptyTermEntryAsksForATerm() covers what choosing it does.
        QCOMPARE(termBox()->itemText(4), QString());
        QCOMPARE(gradesGrid()->model()->rowCount(), 0);
        QCOMPARE(vt::headerTexts(gradesGrid()),
                 (QStringList{"实际学年", "学期", "课程名称", "课程性质", "学时", "学分", "成绩", "备注"}));
        QCOMPARE(form->statusPanel(0)->text(), QStringLiteral("用户：2009010102(张伟)"));
    }

    void periodChoiceFillsCourseList_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QStringList>("entries");  // after 全部课程, in any order
        // The course list has one entry per record, not per course: 数据结构 has a normal and a
        // make-up record in this term, so it appears twice beside 高等数学.
        QTest::newRow("term: a course with two records is listed twice")
            << "term" << "2008/2009(1)" << QStringList{"数据结构", "数据结构", "高等数学"};
        QTest::newRow("year") << "year" << "2008/2009"
                              << QStringList{"大学英语", "数据结构", "数据结构", "线性代数", "高等数学"};
        QTest::newRow("term without records") << "term" << "2009/2010(2)" << QStringList{};
    }

    void periodChoiceFillsCourseList()
    {
        QFETCH(QString, mode);
        QFETCH(QString, period);
        QFETCH(QStringList, entries);
        open();
        choosePeriod(mode, period);
        // The entry for all courses is checked by position and kept out of the sorted comparison.
        // For the term without records it is the only entry, and the loop below collects nothing.
        QCOMPARE(courseBox()->itemText(0), QStringLiteral("全部课程"));
        QStringList got;
        for (int i = 1; i < courseBox()->count(); ++i)
            got << courseBox()->itemText(i);
        QCOMPARE(sorted(got), sorted(entries));
        QCOMPARE(courseBox()->currentText(), QString());  // a course must be chosen
        QVERIFY(boxes->shown().isEmpty());
    }

    void queries_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("course");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("expected");  // 课程名称|学期|成绩|备注, sorted
        const QString term = QStringLiteral("2008/2009(1)");
        const QString year = QStringLiteral("2008/2009");
        // A term query of the normal kind returns make-up records too, while the same query for a
        // year returns normal records alone. Over the term 数据结构 therefore shows 55 and 75; over
        // the year it shows just 55.
        QTest::newRow("term, all, normal lists normal and make-up, the make-up marked")
            << "term" << term << "全部课程" << "normal" << QStringList{"数据结构|1|55|", "数据结构|1|75|补考", "高等数学|1||"};
        QTest::newRow("term, one course, normal") << "term" << term << "数据结构" << "normal"
                                                  << QStringList{"数据结构|1|55|", "数据结构|1|75|补考"};
        QTest::newRow("term, make-up") << "term" << term << "全部课程" << "makeup" << QStringList{"数据结构|1|75|补考"};
        // 高等数学 has no make-up record, yet the make-up of 数据结构 is expected. The course has to be
        // chosen for the query to run, but it does not filter a make-up query.
        QTest::newRow("term, make-up ignores the course") << "term" << term << "高等数学" << "makeup"
                                                          << QStringList{"数据结构|1|75|补考"};
        // 线性代数 is missing from this list because its single record of the year is a make-up.
        QTest::newRow("year, all, normal records only")
            << "year" << year << "全部课程" << "normal" << QStringList{"大学英语|2|88|", "数据结构|1|55|", "高等数学|1||"};
        QTest::newRow("year, one course, normal record only") << "year" << year << "数据结构" << "normal"
                                                              << QStringList{"数据结构|1|55|"};
        QTest::newRow("year, make-up") << "year" << year << "全部课程" << "makeup"
                                       << QStringList{"数据结构|1|75|补考", "线性代数|2||补考"};
        QTest::newRow("year, make-up ignores the course") << "year" << year << "大学英语" << "makeup"
                                                          << QStringList{"数据结构|1|75|补考", "线性代数|2||补考"};
        // A period without records is an ordinary result: an empty grid and no message.
        QTest::newRow("nothing found") << "year" << "2010/2011" << "全部课程" << "normal" << QStringList{};
    }

    void queries()
    {
        QFETCH(QString, mode);
        QFETCH(QString, period);
        QFETCH(QString, course);
        QFETCH(QString, kind);
        QFETCH(QStringList, expected);
        open();
        choosePeriod(mode, period);
        // The course has to come after the period, because choosing a period empties the course
        // text and a query without a course does nothing.
        vt::chooseItem(courseBox(), course);
        runQuery(kind);
        QVERIFY2(boxes->shown().isEmpty(), qPrintable(boxes->texts().join(QLatin1Char(';'))));
        const QStringList rows = gridRows();
        QCOMPARE(sorted(rows), expected);
        if (mode == QLatin1String("year")) {  // ordered by semester
            // Comparing strings is enough while semesters are the single digits 1 and 2. The
            // fixture stores semester 2 first, so rows left in insertion order would fail here.
            const QStringList semesters = vt::columnTexts(gradesGrid(), 1);
            QVERIFY2(std::is_sorted(semesters.begin(), semesters.end()), qPrintable(semesters.join(QLatin1Char(','))));
        }
        // 学时 is always sixteen times 学分.
        for (int r = 0; r < gradesGrid()->model()->rowCount(); ++r) {
            // Column 5 is 学分 and column 4 is 学时. The 2.5 credits of 线性代数 must give 40 hours, which
            // also catches a conversion that drops the fraction.
            const double credit = gradesGrid()->model()->index(r, 5).data().toString().toDouble();
            QCOMPARE(gradesGrid()->model()->index(r, 4).data().toString().toDouble(), credit * 16);
        }
    }

    void rowShowsEveryColumn()
    {
        open();
        choosePeriod(QStringLiteral("year"), QStringLiteral("2008/2009"));
        vt::chooseItem(courseBox(), QStringLiteral("全部课程"));
        runQuery(QStringLiteral("makeup"));
        QStringList cells;
        // The year has two make-up records, 数据结构 in semester 1 and 线性代数 in semester 2. Rows are
        // ordered by semester, so the last one is 线性代数, the row with a fractional credit and an
        // empty score.
        const int last = gradesGrid()->model()->rowCount() - 1;
        for (int c = 0; c < 8; ++c)
            cells << gradesGrid()->model()->index(last, c).data().toString();
        QCOMPARE(cells.join(QLatin1Char('|')), QStringLiteral("2008/2009|2|线性代数|必修课|40|2.5||补考"));
    }

    void incompleteChoiceDoesNothing_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::newRow("nothing chosen") << "";
        QTest::newRow("term without course") << "term";
        QTest::newRow("course emptied by switching to year") << "term,course,year-radio";
        QTest::newRow("year mode without a year") << "year-radio,course-left";
        QTest::newRow("course emptied by choosing a term again") << "term,course,term";
    }

    void incompleteChoiceDoesNothing()
    {
        QFETCH(QString, steps);
        open();
        // The steps run from left to right, and skipping empty parts makes the row "" run none.
        // "course-left" is a check rather than an action: the course text must still be empty at
        // that point.
        for (const QString &step : steps.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            if (step == QLatin1String("term"))
                vt::chooseItem(termBox(), QStringLiteral("2008/2009(1)"));
            else if (step == QLatin1String("course"))
                vt::chooseItem(courseBox(), QStringLiteral("全部课程"));
            else if (step == QLatin1String("year-radio"))
                vt::click(yearRadio());
            else if (step == QLatin1String("course-left"))  // items left over from before are not a choice
                QCOMPARE(courseBox()->currentText(), QString());
        }
        // Counted after the steps, because choosing a term already reads the course list. From
        // here on neither query may send a statement.
        const qint64 before = connection().statementCount();
        runQuery(QStringLiteral("normal"));
        runQuery(QStringLiteral("makeup"));
        QCOMPARE(connection().statementCount(), before);
        QCOMPARE(gradesGrid()->model()->rowCount(), 0);
        QVERIFY(boxes->shown().isEmpty());
        // Commands 1 and 2 are login and logout and are left aside, as in the menu test below. The
        // rest must stay enabled: a make-up query that was refused does not narrow the menu.
        for (int p = 3; p <= kCommandCount; ++p)
            QVERIFY(form->command(commandAt(p))->isEnabled());
    }

    void switchingModeEmptiesOnlyTheCourseText()
    {
        open();
        vt::chooseItem(termBox(), QStringLiteral("2008/2009(1)"));
        vt::chooseItem(courseBox(), QStringLiteral("数据结构"));
        // Four entries at this point: the one for all courses, 数据结构 twice and 高等数学. Switching to
        // the year clears the chosen text but must leave this number alone.
        const int entries = courseBox()->count();
        vt::click(yearRadio());
        QVERIFY(!termBox()->isEnabled());
        QVERIFY(yearBox()->isEnabled());
        QCOMPARE(courseBox()->currentText(), QString());
        QCOMPARE(courseBox()->count(), entries);
        QCOMPARE(termBox()->currentText(), QStringLiteral("2008/2009(1)"));
        vt::chooseItem(yearBox(), QStringLiteral("2009/2010"));
        // Going back to term mode does not reload the courses. The list keeps the two entries of
        // 2009/2010 although the term box shows 2008/2009(1) again.
        vt::click(termRadio());
        QVERIFY(termBox()->isEnabled());
        QVERIFY(!yearBox()->isEnabled());
        QCOMPARE(yearBox()->currentText(), QStringLiteral("2009/2010"));
        QCOMPARE(courseBox()->count(), 2);  // 全部课程 and the 2009/2010 course
    }

    // The empty entry of the term list names no term: the student is asked
    // for one, nothing is read, and the course list keeps its entries.
    void emptyTermEntryAsksForATerm()
    {
        open();
        vt::chooseItem(termBox(), QStringLiteral("2008/2009(1)"));
        vt::chooseItem(courseBox(), QStringLiteral("数据结构"));
        const qint64 statements = connection().statementCount();
        // The choice is answered by a single message. The course text is cleared, so the next
        // query needs a fresh choice even though the old entries can still be picked.
        vt::chooseItem(termBox(), QString());
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("请选择学期！")});
        QCOMPARE(boxes->shown().first().icon, QMessageBox::Information);
        QCOMPARE(boxes->shown().first().title, QStringLiteral("提示"));
        QCOMPARE(connection().statementCount(), statements);
        QCOMPARE(courseBox()->currentText(), QString());
        QCOMPARE(courseBox()->count(), 4);  // the previous entries stay
    }

    // Nothing typed, composed or pasted gets into a list; the keyboard chooses
    // as the mouse does, each choice running its handler once.
    void listsChooseByKeyboardOnly()
    {
        open();
        form->activateWindow();
        termBox()->setFocus();
        // This term is not among the five entries of the list, so a paste that got through would
        // be visible in the text.
        QApplication::clipboard()->setText(QStringLiteral("2010/2011(2)"));
        const qint64 before = connection().statementCount();
        // The entries start with 2, so a plain combo box would jump to one of them by its keyboard
        // search. Here the key must change nothing and start no query.
        QTest::keyClicks(termBox(), QStringLiteral("2x"));
        // keyClicks() sends its characters as Latin-1, so a Chinese character has to be delivered
        // by a hand-made event that carries text and no key code.
        QKeyEvent chinese(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("数"));
        QApplication::sendEvent(termBox(), &chinese);
        QTest::keyClick(termBox(), Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(termBox()->currentText(), QString());
        QCOMPARE(connection().statementCount(), before);

        // Arrows: each move is a term choice, listing that term's courses once.
        QTest::keyClick(termBox(), Qt::Key_Down);
        QCOMPARE(termBox()->currentText(), QStringLiteral("2008/2009(1)"));
        // Exactly one more statement than before the key. A handler that ran twice for one move,
        // once for the index and once for the activation, would show as two.
        QCOMPARE(connection().statementCount(), before + 1);
        QCOMPARE(courseBox()->count(), 4);  // 全部课程, 数据结构 twice, 高等数学
        QTest::keyClick(termBox(), Qt::Key_Down);
        QCOMPARE(termBox()->currentText(), QStringLiteral("2008/2009(2)"));
        QCOMPARE(connection().statementCount(), before + 2);
        QCOMPARE(sorted({courseBox()->itemText(1), courseBox()->itemText(2)}), (QStringList{"大学英语", "线性代数"}));
        QCOMPARE(courseBox()->currentText(), QString());

        // Alt+Down opens the course list; the arrows and Enter choose in it.
        courseBox()->setFocus();
        QTest::keyClick(courseBox(), Qt::Key_Down, Qt::AltModifier);
        QVERIFY(courseBox()->view()->isVisible());
        // The opened list takes its keys through its view, not through the box. Down followed by
        // Up has to end on the first entry, which Enter then chooses and which closes the list.
        QTest::keyClick(courseBox()->view(), Qt::Key_Down);
        QTest::keyClick(courseBox()->view(), Qt::Key_Up);
        QTest::keyClick(courseBox()->view(), Qt::Key_Return);
        QVERIFY(!courseBox()->view()->isVisible());
        QCOMPARE(courseBox()->currentText(), QStringLiteral("全部课程"));
        runQuery(QStringLiteral("normal"));
        QVERIFY(boxes->shown().isEmpty());
        QCOMPARE(sorted(gridRows()), (QStringList{"大学英语|2|88|", "线性代数|2||补考"}));
    }

    void pictureOutsideCaptionRunsNoQuery()
    {
        open();
        vt::chooseItem(termBox(), QStringLiteral("2008/2009(1)"));
        vt::chooseItem(courseBox(), QStringLiteral("全部课程"));
        const qint64 before = connection().statementCount();
        // With term and course chosen a query could run, so the unchanged statement count and the
        // empty grid show that clicks on these pictures start none.
        vt::clickWidget(child<QLabel>("Image7"));
        vt::clickWidget(child<QLabel>("Image4"));
        QCOMPARE(connection().statementCount(), before);
        QCOMPARE(gradesGrid()->model()->rowCount(), 0);
        QVERIFY(form->command(Command::TeacherAccount)->isEnabled());
    }

    void makeUpQueryNarrowsMenuByRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QList<int>>("disabled");  // besides 用户登录 and 用户注销
        // The numbers are command positions. A student keeps 4 to 7, a teacher 8 to 10 and a
        // manager 11, while position 3 stays enabled for all three roles.
        QTest::newRow("student") << "Student" << QList<int>{8, 9, 10, 11};
        QTest::newRow("teacher") << "Teacher" << QList<int>{4, 5, 6, 7, 11};
        QTest::newRow("manager") << "Manager" << QList<int>{4, 5, 6, 7, 8, 9, 10};
    }

    void makeUpQueryNarrowsMenuByRole()
    {
        QFETCH(QString, role);
        QFETCH(QList<int>, disabled);
        // Only the role changes. The session keeps the student's number, so the queries find the
        // same records for each of the three roles.
        vt::user().role = roleFromCode(role);
        open();
        choosePeriod(QStringLiteral("term"), QStringLiteral("2008/2009(1)"));
        vt::chooseItem(courseBox(), QStringLiteral("全部课程"));
        runQuery(QStringLiteral("normal"));
        for (int p = 3; p <= kCommandCount; ++p)
            QVERIFY2(form->command(commandAt(p))->isEnabled(), qPrintable(QString::number(p)));
        runQuery(QStringLiteral("makeup"));
        // Comparing two booleans with != demands that a command is enabled exactly when its
        // position is not in the list, so one loop checks both the disabled and the untouched
        // commands.
        for (int p = 3; p <= kCommandCount; ++p)
            QVERIFY2(form->command(commandAt(p))->isEnabled() != disabled.contains(p), qPrintable(QString::number(p)));
        // A later normal query enables nothing again.
        runQuery(QStringLiteral("normal"));
        for (int p : disabled)
            QVERIFY(!form->command(commandAt(p))->isEnabled());
    }

    void gridIsStripedAndTitled()
    {
        open();
        choosePeriod(QStringLiteral("year"), QStringLiteral("2008/2009"));
        vt::chooseItem(courseBox(), QStringLiteral("全部课程"));
        QHeaderView *titles = gradesGrid()->horizontalHeader();
        // A point three pixels inside the 课程名称 title, near its corner, where the background is
        // expected and not a letter. It is sampled before and after rows are painted.
        const QPoint inTitle(titles->sectionViewportPosition(2) + 3, 3);
        QVERIFY(!sameColour(titles->grab().toImage().pixelColor(inTitle), QColor(0, 255, 0)));

        runQuery(QStringLiteral("normal"));
        QCOMPARE(gradesGrid()->model()->rowCount(), 3);
        vt::settle();  // the grid lays out its new rows before it is drawn
        const QImage cells = gradesGrid()->viewport()->grab().toImage();
        const QRect first = gradesGrid()->visualRect(gradesGrid()->model()->index(0, 2));
        const QRect second = gradesGrid()->visualRect(gradesGrid()->model()->index(1, 2));
        // One pixel inside the corner lies on the cell's background. Row 0 is light green and row
        // 1 has the palette's tooltip colour, so the second is read from the palette and not
        // written as a constant.
        QCOMPARE(cells.pixelColor(first.topLeft() + QPoint(1, 1)).rgb(), QColor(191, 255, 223).rgb());
        QCOMPARE(cells.pixelColor(second.topLeft() + QPoint(1, 1)).rgb(),
                 gradesGrid()->palette().color(QPalette::ToolTipBase).rgb());
        // The lines belong to the cell rectangle itself: its last pixel row is blue and its last
        // pixel column lime. The offset of 3 keeps the sample away from the corner where the two
        // meet.
        QCOMPARE(cells.pixelColor(first.bottomLeft() + QPoint(3, 0)).rgb(), QColor(0, 0, 255).rgb());
        QCOMPARE(cells.pixelColor(first.topRight() + QPoint(0, 3)).rgb(), QColor(0, 255, 0).rgb());

        // The titles turn red on lime once rows have been painted.
        vt::settle();
        const QImage header = titles->grab().toImage();
        QCOMPARE(header.pixelColor(inTitle).rgb(), QColor(0, 255, 0).rgb());
        // Smoothed letters blend red with the lime behind them, so the search accepts a range of
        // reds and needs a single such pixel anywhere in the title.
        bool redText = false;
        for (int x = titles->sectionViewportPosition(2); x < titles->sectionViewportPosition(3); ++x)
            for (int y = 0; y < header.height(); ++y) {
                const QColor c = header.pixelColor(x, y);
                redText = redText || (c.red() > 200 && c.green() < 90 && c.blue() < 90);
            }
        QVERIFY(redText);

        // The selected row keeps the grid's own highlight.
        vt::clickCell(gradesGrid(), 1, 2);
        const QImage selected = gradesGrid()->viewport()->grab().toImage();
        // The pixel of the clicked row must match neither stripe colour, while row 0 keeps its
        // own. A delegate that painted the stripe over the selection would fail here.
        const QColor picked = selected.pixelColor(second.topLeft() + QPoint(1, 1));
        QVERIFY(!sameColour(picked, gradesGrid()->palette().color(QPalette::ToolTipBase)));
        QVERIFY(!sameColour(picked, QColor(191, 255, 223)));
        QCOMPARE(selected.pixelColor(first.topLeft() + QPoint(1, 1)).rgb(), QColor(191, 255, 223).rgb());
    }

    // The course names take the width the other columns leave: a long name is
    // shown whole while the grid has room, and cut short with the whole name in
    // its tooltip where it has not. 成绩 and 备注 stay in view, scroll bar or not.
    void courseNamesUseTheGridsWidth_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("extraRows");  // more records in another term: a scroll bar
        QTest::addColumn<bool>("whole");
        QTest::newRow("long name, room to spare") << "思想道德修养与法律基础" << 0 << true;
        QTest::newRow("long name, scroll bar") << "思想道德修养与法律基础" << 30 << true;
        QTest::newRow("name longer than the grid") << QString(40, QChar(0x8bfe)) << 0 << false;
    }

    void courseNamesUseTheGridsWidth()
    {
        QFETCH(QString, name);
        QFETCH(int, extraRows);
        QFETCH(bool, whole);
        addCourse(QStringLiteral("C09"), name, QStringLiteral("必修课"), 3);
        // A make-up with 100 points fills both 成绩 and 备注. With the 高等数学 record of init() the term
        // then has 2 rows, or 32 with the extra ones.
        addReport(kStudent, QStringLiteral("C09"), QStringLiteral("2009/2010"), 1, 100.0, QStringLiteral("0"));
        for (int i = 0; i < extraRows; ++i) {
            const QString cno = QStringLiteral("X%1").arg(i);
            addCourse(cno, QStringLiteral("选修%1").arg(i), QStringLiteral("公选课"), 1);
            addReport(kStudent, cno, QStringLiteral("2009/2010"), 1, 60.0, QStringLiteral("1"));
        }
        open();
        choosePeriod(QStringLiteral("term"), QStringLiteral("2009/2010(1)"));
        vt::chooseItem(courseBox(), QStringLiteral("全部课程"));
        runQuery(QStringLiteral("normal"));
        vt::settle();
        QCOMPARE(gradesGrid()->verticalScrollBar()->isVisible(), extraRows > 0);
        QHeaderView *titles = gradesGrid()->horizontalHeader();
        // The right edge of each column is its position plus its size. The viewport is narrower
        // when the scroll bar shows, so 课程名称 has to give up that width and not push these two out.
        for (int column : {6, 7})
            QVERIFY2(titles->sectionViewportPosition(column) + titles->sectionSize(column)
                         <= gradesGrid()->viewport()->width(),
                     qPrintable(vt::headerTexts(gradesGrid()).value(column)));
        const int row = vt::columnTexts(gradesGrid(), 2).indexOf(name);
        QVERIFY(row >= 0);
        QCOMPARE(neededWidth(gradesGrid(), 2) <= gradesGrid()->columnWidth(2), whole);

        // Resting the pointer on the cell: the whole name, when it is cut short.
        QToolTip::hideText();
        const QRect cell = gradesGrid()->visualRect(gradesGrid()->model()->index(row, 2));
        // Item views answer tooltip events on their viewport, so the event is built with viewport
        // coordinates and sent there. The global position is where the tip would appear.
        QHelpEvent hover(QEvent::ToolTip, cell.center(), gradesGrid()->viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(gradesGrid()->viewport(), &hover);
        QCOMPARE(QToolTip::isVisible(), !whole);
        if (!whole)
            QCOMPARE(shownText(QToolTip::text()), name);
    }

    // Names are shown as they are stored, never as formatting.
    void dataIsShownAsPlainText()
    {
        // The colour is the one searched for below: if the label took the name as markup, it would
        // paint text in this green.
        const QString name = QStringLiteral("<font color=#00ff00>张伟</font>");
        const QString speciality = QStringLiteral("<b>软件</b>");
        vt::user().name = name;
        vt::user().speciality = speciality;
        open();
        vt::settle();
        QVERIFY(nameLabel()->text().startsWith(QStringLiteral("<font")));
        QVERIFY(classLabel()->text().startsWith(QStringLiteral("<b>软件</b>09")));
        QVERIFY(!drawsColour(nameLabel(), QColor(0, 255, 0)));
        // Cut short, the whole name is in the tooltip, still as typed.
        if (nameLabel()->text() != name)
            QCOMPARE(shownText(nameLabel()->toolTip()), name);
    }
};

// Supplies main() with a QApplication. The moc file is included after it because the class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestGradesQuery)
#include "tst_grades_query.moc"
