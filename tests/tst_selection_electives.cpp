// Limited, public and physical-education selection: the offerings each lists,
// the rule of each (a course once per term, one PE course per term), the rows
// 选择 records and 删除 removes, always in the term the student sees.
#include "selection/physicaleducationwindow.h"
#include "selection/limitedelectivewindow.h"
#include "selection/publicelectivewindow.h"
#include "support/dbsuite.h"
#include "support/school.h"

#include <QGroupBox>
#include <QStatusBar>

using namespace varnelo;
using seed::Me;

namespace {

// Travels through the data tables as int: the kind columns are declared int, and Qt Test checks a
// value's type against its column, so every row casts with int(...).
enum Kind { Limited, Public, Physical };

// Expected when a limited or public course is chosen a second time in one term. The tests compare
// the whole text, so a changed character in the window's message fails them; physical education
// has its own wording below.
QString refusal()
{
    return QStringLiteral("对不起，您已经选择该课程，要重新选择，请删除原记录！");
}

QString peRefusal()
{
    return QStringLiteral("对不起，您已经选择一门体育课，要重新选择，请删除原体育课！");
}

// The grid's rows, the given columns joined with "|", sorted.
QStringList gridRows(QTableView *grid, const QList<int> &columns)
{
    // Sorting frees the tests from the order in which a window lists its rows, but the expected
    // lists must then be in sorted order too. Strings compare by character code, not by pinyin:
    // 人工智能 (U+4EBA) comes before 软件测试 (U+8F6F).
    return seed::sorted(vt::rowTexts(grid, columns));
}

}  // namespace

// Tests reach the database through db and the message boxes through boxes, which records what was
// shown instead of waiting for a user. Helpers stand outside the private slots section, because Qt
// Test runs the slots there as tests.
class TestElectives : public seed::SchoolSuite {
    Q_OBJECT

    vt::SelectionPage open(int kind)
    {
        // The window is shown but 确定 is not pressed, so a test starts with both grids empty and
        // calls pressOk() itself when it needs the listings.
        QWidget *w = nullptr;
        switch (kind) {
        case Limited: w = new LimitedElectiveWindow; break;
        case Public: w = new PublicElectiveWindow; break;
        // Physical shares the default branch, so w is set for any int. A new kind needs its own
        // case, or it would silently test the physical-education window.
        default: w = new PhysicalEducationWindow; break;
        }
        w->show();
        return vt::SelectionPage{w};
    }

    // Data for the tests that need nothing but the kind. It has to be called from a _data slot,
    // since Qt Test accepts columns and rows only while such a slot runs.
    static void addKinds()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("limited") << int(Limited);
        QTest::newRow("public") << int(Public);
        QTest::newRow("physical") << int(Physical);
    }

private slots:
    void initTestCase() { vt::initTestProcess(); }

    // Qt Test calls init and cleanup around each data row, not just around each test function, so
    // enrolments made for "limited" are not there when "public" runs.
    void init()
    {
        openSchool();
    }

    void cleanup()
    {
        closeSchool();
    }

    void windowsOpenWithNothingListed_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("coursesCaption");
        QTest::addColumn<QStringList>("courseTitles");
        QTest::addColumn<QStringList>("offeringTitles");
        // Shared by the limited and public windows. The physical rows below spell out their own
        // titles, without 教室 in either grid and without 容纳人数 among the offerings.
        const QStringList withRoom{"课程名称", "课程类型", "学时", "学分", "授课教师", "教室"};
        const QStringList offersWithRoom{"课程名称", "课程类型", "授课教师", "职称", "学时", "学分", "教室", "容纳人数", "已选人数"};
        QTest::newRow("limited") << int(Limited) << "选课系统>>限选课管理" << "已选课程浏览(选择限选课程及教师)："
                                 << withRoom << offersWithRoom;
        QTest::newRow("public") << int(Public) << "选课系统>>公选课管理" << "已选课程浏览(选择公选课程及教师)："
                                << withRoom << offersWithRoom;
        QTest::newRow("physical") << int(Physical) << "选课系统>>体育课管理" << "已选课程浏览(选择一门体育课)："
                                  << QStringList{"课程名称", "课程类型", "学时", "学分", "授课教师"}
                                  << QStringList{"课程名称", "课程类型", "授课教师", "职称", "学时", "学分", "已选人数"};
    }

    void windowsOpenWithNothingListed()
    {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(QString, coursesCaption);
        QFETCH(QStringList, courseTitles);
        QFETCH(QStringList, offeringTitles);
        // Must be read before the window exists; otherwise a row written while it opens would be
        // in both lists and the last comparison would miss it.
        const QStringList before = seed::rowsOf(*db, Me);
        vt::SelectionPage ui = open(kind);
        QCOMPARE(ui.window()->windowTitle(), caption);
        QCOMPARE(ui.label("Label5")->text(), coursesCaption);
        QCOMPARE(ui.label("Label2")->text(), QStringLiteral("张伟 [2006010101]"));
        QCOMPARE(ui.termBox()->currentText(), QStringLiteral("2008/2009(1)"));
        QCOMPARE(vt::headerTexts(ui.courses()), courseTitles);
        QCOMPARE(vt::headerTexts(ui.offerings()), offeringTitles);
        // The course grid stays disabled until 确定 is pressed;
        // limitedListsOfferingsOfCollegeSpecialityAndTerm checks the other half, that pressing it
        // enables the grid.
        QVERIFY(!ui.courses()->isEnabled());
        QCOMPARE(ui.courses()->model()->rowCount(), 0);
        QCOMPARE(ui.offerings()->model()->rowCount(), 0);
        QCOMPARE(seed::rowsOf(*db, Me), before);  // opening enrols nothing
    }

    // After a term change without 确定, the listing already shows the new
    // term, and 删除 acts on the row the student sees there.
    void termChoiceRefreshesListingAndDeleteFollows_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("first");   // Cno of the course in 2008/2009(1)
        QTest::addColumn<QString>("second");  // Cno of the course in 2008/2009(2)
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QString>("secondName");
        // Whether a term change alone empties the offerings grid. This holds for the limited
        // window, whose offerings belong to one term; the other two keep listing the same
        // offerings.
        QTest::addColumn<bool>("offeringsFollowTerm");
        QTest::newRow("limited") << int(Limited) << "C201" << "C202" << "软件测试" << "人工智能" << true;
        QTest::newRow("public") << int(Public) << "C301" << "C302" << "音乐欣赏" << "电影艺术" << false;
        QTest::newRow("physical") << int(Physical) << "C401" << "C402" << "篮球" << "游泳" << false;
    }

    void termChoiceRefreshesListingAndDeleteFollows()
    {
        QFETCH(int, kind);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, firstName);
        QFETCH(QString, secondName);
        QFETCH(bool, offeringsFollowTerm);
        vt::addEnrolment(*db, {Me, first, "2008/2009", 1, "1001", "李娜"});
        vt::addEnrolment(*db, {Me, second, "2008/2009", 2, "1001", "李娜"});
        const QStringList rows = seed::rowsOf(*db, Me);
        vt::SelectionPage ui = open(kind);
        ui.pressOk();
        QCOMPARE(ui.courseNames(), QStringList{firstName});
        const int offers = ui.offerings()->model()->rowCount();
        // Guards the later comparison: with no offerings at the start, "unchanged" and "emptied"
        // would both be 0 and could not be told apart.
        QVERIFY(offers > 0);

        ui.chooseTerm(QStringLiteral("2008/2009(2)"));
        QCOMPARE(ui.courseNames(), QStringList{secondName});
        // The 0 for limited does not mean that the second term has no offerings: after 确定 that
        // term lists 软件测试 by 李娜. The old term's offerings are dropped at once, and the new ones
        // wait for the button.
        QCOMPARE(ui.offerings()->model()->rowCount(), offeringsFollowTerm ? 0 : offers);

        // No course is clicked first, so the single listed row has to count as the current one.
        ui.remove();
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("确定删除记录?")});
        QCOMPARE(boxes->shown().first().defaultButton, QMessageBox::No);
        QVERIFY(boxes->shown().first().systemModal);
        // rowsOf orders by year and then semester, so rows.first() is the enrolment of
        // 2008/2009(1). Had 删除 used the term of the last 确定, that row would be gone and the second
        // would be left.
        QCOMPARE(seed::rowsOf(*db, Me), QStringList{rows.first()});
        QCOMPARE(ui.courses()->model()->rowCount(), 0);
    }

    // The listing's popup acts on the course it is opened on: after a click
    // on one course, a right click on another makes that one the current
    // row before the popup opens, and 删除 removes it alone.
    void popupDeletesTheCourseItOpensOn_data()
    {
        // There is no physical row, because the test needs two courses in one term and the
        // physical-education rule allows one.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("kept");     // Cno, clicked first
        QTest::addColumn<QString>("deleted");  // Cno, right-clicked
        QTest::addColumn<QString>("keptName");
        QTest::addColumn<QString>("deletedName");
        QTest::newRow("limited") << int(Limited) << "C201" << "C202" << "软件测试" << "人工智能";
        QTest::newRow("public") << int(Public) << "C301" << "C302" << "音乐欣赏" << "电影艺术";
    }
    void popupDeletesTheCourseItOpensOn()
    {
        QFETCH(int, kind);
        QFETCH(QString, kept);
        QFETCH(QString, deleted);
        QFETCH(QString, keptName);
        QFETCH(QString, deletedName);
        vt::addEnrolment(*db, {Me, kept, "2008/2009", 1, "1001", "李娜"});
        vt::addEnrolment(*db, {Me, deleted, "2008/2009", 1, "1002", "赵强"});
        QStringList left = seed::rowsOf(*db, Me);
        // A row starts with its Cno, and the added separator makes the whole Cno match rather than
        // a prefix. The size check then proves that exactly one of the two enrolments was taken
        // out of the expectation.
        left.removeIf([&deleted](const QString &row) { return row.startsWith(deleted + u'|'); });
        QCOMPARE(left.size(), 1);
        vt::SelectionPage ui = open(kind);
        ui.pressOk();
        vt::SelectionPage::clickRow(ui.courses(), keptName);
        // The row number is looked up by name, so the test does not depend on the order of the
        // listing.
        const int row = vt::SelectionPage::rowOf(ui.courses(), 0, deletedName);
        vt::rightClickCell(ui.courses(), row);
        QCOMPARE(ui.courses()->currentIndex().row(), row);
        vt::chooseMenuText(QStringLiteral("删除"));
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("确定删除记录?")});
        QCOMPARE(seed::rowsOf(*db, Me), left);
        QCOMPARE(ui.courseNames(), QStringList{keptName});
    }

    void deleteAnsweredNoKeepsTheRow_data() { addKinds(); }

    void deleteAnsweredNoKeepsTheRow()
    {
        QFETCH(int, kind);
        const char *course = kind == Limited ? "C201" : kind == Public ? "C301" : "C401";
        vt::addEnrolment(*db, {Me, course, "2008/2009", 1, "1001", "李娜"});
        const QStringList rows = seed::rowsOf(*db, Me);
        vt::SelectionPage ui = open(kind);
        ui.pressOk();
        QCOMPARE(ui.courses()->model()->rowCount(), 1);
        // Has to be set before remove(), since the question is asked and answered within that
        // call. The tests that set no answer see the row deleted.
        boxes->answer(QMessageBox::No);
        ui.remove();
        QCOMPARE(boxes->shown().size(), 1);
        QCOMPARE(seed::rowsOf(*db, Me), rows);
    }

    void popupCommandsOnEmptyGridsChangeNothing_data() { addKinds(); }

    void popupCommandsOnEmptyGridsChangeNothing()
    {
        QFETCH(int, kind);
        const QStringList rows = seed::rowsOf(*db, Me);
        vt::SelectionPage ui = open(kind);
        ui.remove();  // before 确定: neither grid lists anything
        ui.choose();
        ui.chooseTerm(QStringLiteral("2010/2011(2)"));
        ui.pressOk();
        QCOMPARE(ui.courses()->model()->rowCount(), 0);
        ui.remove();
        // Only the limited window has an empty offerings grid here. The public and physical
        // windows list their offerings in any term, so choose() there could record a real
        // enrolment and break the final comparison.
        if (kind == Limited) {  // no limited offerings in that term
            QCOMPARE(ui.offerings()->model()->rowCount(), 0);
            ui.choose();
        }
        QVERIFY(boxes->shown().isEmpty());
        QCOMPARE(seed::rowsOf(*db, Me), rows);
    }

    void limitedListsOfferingsOfCollegeSpecialityAndTerm()
    {
        vt::SelectionPage ui = open(Limited);
        ui.pressOk();
        QVERIFY(ui.courses()->isEnabled());
        // Columns 0 to 7 leave out the last one, 已选人数. The whole list is compared, so an offering
        // from another speciality or term would fail the test as surely as a missing one.
        QCOMPARE(gridRows(ui.offerings(), {0, 1, 2, 3, 4, 5, 6, 7}),
                 (QStringList{"人工智能|限选课|赵强|讲师|40|2.5|三教C303|1", "软件测试|限选课|李娜|副教授|32|2|一教A101|120",
                              "软件测试|限选课|赵强|讲师|32|2|二教B202|60"}));
        QCOMPARE(ui.courses()->model()->rowCount(), 0);

        ui.chooseTerm(QStringLiteral("2008/2009(2)"));
        ui.pressOk();
        QCOMPARE(gridRows(ui.offerings(), {0, 2, 6}), QStringList{"软件测试|李娜|一教A101"});
        ui.chooseTerm(QStringLiteral("2010/2011(1)"));
        ui.pressOk();
        QCOMPARE(ui.offerings()->model()->rowCount(), 0);
    }

    void limitedCourseOncePerTerm()
    {
        vt::SelectionPage ui = open(Limited);
        ui.pressOk();
        ui.clickOffering(QStringLiteral("软件测试"), QStringLiteral("赵强"));
        ui.choose();
        QVERIFY(boxes->shown().isEmpty());
        // The fields are Cno, Tno, Tname, Clno, Clname, Cyear, Csemester, Sscore and Spassed. The
        // empty field between the semester and the final 1 is the score, which a new choice leaves
        // unset.
        const QString chosen = QStringLiteral("C201|1002|赵强|R2|二教B202|2008/2009|1||1");
        QCOMPARE(seed::rowsOf(*db, Me), QStringList{chosen});
        // The course grid shows the new row without another 确定, so choose() has to refresh the
        // listing itself.
        QCOMPARE(gridRows(ui.courses(), {0, 1, 2, 3, 4, 5}), QStringList{"软件测试|限选课|32|2|赵强|二教B202"});

        // The same course from another teacher, in the same term: refused.
        ui.clickOffering(QStringLiteral("软件测试"), QStringLiteral("李娜"));
        ui.choose();
        QCOMPARE(boxes->texts(), QStringList{refusal()});
        QCOMPARE(boxes->shown().first().icon, QMessageBox::Information);
        QVERIFY(boxes->shown().first().systemModal);
        QCOMPARE(seed::rowsOf(*db, Me), QStringList{chosen});

        // Another course in the term, and the same course in another term: accepted.
        boxes->clear();
        ui.clickOffering(QStringLiteral("人工智能"), QStringLiteral("赵强"));
        ui.choose();
        ui.chooseTerm(QStringLiteral("2008/2009(2)"));
        // Needed before the next click: the term change has emptied the limited offerings, and
        // clickOffering would find no row. The public test below goes without it, because its
        // offerings stay listed.
        ui.pressOk();
        ui.clickOffering(QStringLiteral("软件测试"), QStringLiteral("李娜"));
        ui.choose();
        QVERIFY(boxes->shown().isEmpty());
        QCOMPARE(seed::rowsOf(*db, Me),
                 (QStringList{chosen, "C202|1002|赵强|R3|三教C303|2008/2009|1||1",
                              "C201|1001|李娜|R1|一教A101|2008/2009|2||1"}));
        QCOMPARE(ui.courseNames(), QStringList{"软件测试"});
    }

    // Every public offering, whatever its college and term, recorded under
    // the window's term; a course once per term, any number of courses.
    void publicOfferingsAreRecordedUnderTheWindowTerm()
    {
        vt::SelectionPage ui = open(Public);
        ui.pressOk();
        QCOMPARE(gridRows(ui.offerings(), {0, 2, 4, 5, 6, 7}),
                 (QStringList{"电影艺术|李娜|24|1.5|一教A101|120", "音乐欣赏|赵强|16|1|一教A101|120",
                              "音乐欣赏|陈静|16|1|二教B202|60"}));
        ui.clickOffering(QStringLiteral("电影艺术"), QStringLiteral("李娜"));
        ui.choose();
        ui.clickOffering(QStringLiteral("音乐欣赏"), QStringLiteral("陈静"));
        ui.choose();
        QVERIFY(boxes->shown().isEmpty());
        ui.clickOffering(QStringLiteral("音乐欣赏"), QStringLiteral("赵强"));
        ui.choose();
        QCOMPARE(boxes->texts(), QStringList{refusal()});
        // The refused second 音乐欣赏 must leave no trace, so the listing still holds one row per
        // course.
        QCOMPARE(seed::sorted(ui.courseNames()), (QStringList{"电影艺术", "音乐欣赏"}));

        ui.chooseTerm(QStringLiteral("2008/2009(2)"));
        QCOMPARE(ui.offerings()->model()->rowCount(), 3);  // the offerings do not depend on the term
        ui.clickOffering(QStringLiteral("音乐欣赏"), QStringLiteral("赵强"));
        ui.choose();
        // The one box is the refusal from the first term. Boxes add up until cleared, so an
        // unchanged count means that 音乐欣赏 was accepted in the second term.
        QCOMPARE(boxes->shown().size(), 1);
        QCOMPARE(seed::rowsOf(*db, Me), (QStringList{"C301|2001|陈静|R2|二教B202|2008/2009|1||1",
                                                     "C302|1001|李娜|R1|一教A101|2008/2009|1||1",
                                                     "C301|1002|赵强|R1|一教A101|2008/2009|2||1"}));
        QCOMPARE(ui.courseNames(), QStringList{"音乐欣赏"});
    }

    // Resizing stretches the header band and moves the status bar; the groups
    // keep their places and sizes.
    void publicWindowResizes()
    {
        vt::SelectionPage ui = open(Public);
        // The controls are found by object name. After a renaming findChild returns null, and the
        // geometry calls below would crash rather than report a failed check.
        auto *upper = ui.window()->findChild<QGroupBox *>(QStringLiteral("GroupBox1"));
        auto *lower = ui.window()->findChild<QGroupBox *>(QStringLiteral("GroupBox2"));
        auto *band = ui.window()->findChild<QWidget *>(QStringLiteral("Shape1"));
        const QRect upperBefore = upper->geometry();
        const QRect lowerBefore = lower->geometry();
        QCOMPARE(band->width(), ui.window()->width());
        ui.window()->resize(ui.window()->width() + 200, ui.window()->height() + 120);
        // 694 is the width the window opens with; the check shows that the resize took full effect
        // before the positions are compared.
        QCOMPARE(ui.window()->size().width(), 694 + 200);
        QCOMPARE(band->width(), ui.window()->width());
        QCOMPARE(upper->geometry(), upperBefore);
        QCOMPARE(lower->geometry(), lowerBefore);
        // The cast is unchecked and relies on the public window being a QMainWindow.
        auto *status = static_cast<QMainWindow *>(ui.window())->statusBar();
        // QRect::bottom() is top + height - 1, so a bar flush with the lower edge of a window 500
        // high ends at 499.
        QCOMPARE(status->geometry().bottom(), ui.window()->height() - 1);
    }

    void physicalOneCoursePerTerm()
    {
        vt::SelectionPage ui = open(Physical);
        ui.pressOk();
        QCOMPARE(gridRows(ui.offerings(), {0, 1, 2, 3, 4, 5}),
                 (QStringList{"游泳|体育课|刘洋|讲师|16|1", "篮球|体育课|刘洋|讲师|16|1"}));
        ui.clickOffering(QStringLiteral("篮球"), QStringLiteral("刘洋"));
        ui.choose();
        QVERIFY(boxes->shown().isEmpty());
        // The three bars after 刘洋 enclose an empty Clno and an empty Clname: a physical-education
        // choice is recorded without a room.
        QCOMPARE(seed::rowsOf(*db, Me), QStringList{"C401|3001|刘洋|||2008/2009|1||1"});
        QCOMPARE(gridRows(ui.courses(), {0, 1, 2, 3, 4}), QStringList{"篮球|体育课|16|1|刘洋"});

        // Another course and the very course already chosen get the same refusal, unlike in the
        // other windows, where only a repeated course is refused.
        for (const QString &course : {QStringLiteral("游泳"), QStringLiteral("篮球")}) {
            ui.clickOffering(course, QStringLiteral("刘洋"));
            ui.choose();
        }
        QCOMPARE(boxes->texts(), (QStringList{peRefusal(), peRefusal()}));
        QCOMPARE(boxes->shown().first().title, QStringLiteral("提示"));

        ui.remove();
        QCOMPARE(seed::rowsOf(*db, Me), QStringList());
        // With the old row deleted the term is free again, so the course refused a moment ago is
        // now accepted.
        ui.clickOffering(QStringLiteral("游泳"), QStringLiteral("刘洋"));
        ui.choose();
        QCOMPARE(seed::rowsOf(*db, Me), QStringList{"C402|3001|刘洋|||2008/2009|1||1"});
    }

    // The one-course test counts the term the choice goes into, also right
    // after a term change.
    void physicalCountsTheTermOfTheChoice()
    {
        vt::addEnrolment(*db, {Me, "C401", "2008/2009", 1, "3001", "刘洋"});
        vt::SelectionPage ui = open(Physical);
        ui.pressOk();
        QCOMPARE(ui.courseNames(), QStringList{"篮球"});

        ui.chooseTerm(QStringLiteral("2008/2009(2)"));
        QCOMPARE(ui.courseNames(), QStringList());
        // 篮球 is enrolled in semester 1, yet 游泳 must go through in semester 2. A count over all
        // terms, or over the term of the last 确定, would find one course and refuse it.
        ui.clickOffering(QStringLiteral("游泳"), QStringLiteral("刘洋"));
        ui.choose();
        QVERIFY(boxes->shown().isEmpty());
        QCOMPARE(ui.courseNames(), QStringList{"游泳"});
        ui.clickOffering(QStringLiteral("篮球"), QStringLiteral("刘洋"));
        ui.choose();
        QCOMPARE(boxes->texts(), QStringList{peRefusal()});

        ui.chooseTerm(QStringLiteral("2008/2009(1)"));
        QCOMPARE(ui.courseNames(), QStringList{"篮球"});
        ui.clickOffering(QStringLiteral("游泳"), QStringLiteral("刘洋"));
        ui.choose();
        // The second refusal comes from semester 1, where 篮球 still stands; the list holds both
        // because the boxes were not cleared in between.
        QCOMPARE(boxes->texts(), (QStringList{peRefusal(), peRefusal()}));
        QCOMPARE(seed::rowsOf(*db, Me),
                 (QStringList{"C401|3001|刘洋|||2008/2009|1||1", "C402|3001|刘洋|||2008/2009|2||1"}));
    }

    void physicalChoiceBeforeListingInsertsNothing()
    {
        vt::SelectionPage ui = open(Physical);
        // Index -1 leaves the combo box without a current text, so the window has no term to list
        // courses for or to record a choice under.
        ui.termBox()->setCurrentIndex(-1);  // no term shown
        ui.pressOk();
        QVERIFY(ui.courses()->isEnabled());
        QCOMPARE(ui.courses()->model()->rowCount(), 0);
        // The physical offerings do not depend on the term, so both are listed and choose() has
        // something to act on. It must still insert nothing, and do so without a message.
        QCOMPARE(ui.offerings()->model()->rowCount(), 2);
        ui.choose();
        QVERIFY(boxes->shown().isEmpty());
        QCOMPARE(seed::rowsOf(*db, Me), QStringList());
    }
};

// Supplies main() with the application object that the widgets need. The .moc include after it is
// required because a Q_OBJECT class defined in a .cpp file otherwise lacks its meta-object code
// and fails to link.
QTEST_MAIN(TestElectives)
#include "tst_selection_electives.moc"
