// Compulsory course selection: auto-enrolment per term, the listing, the
// offerings of a course, choosing and clearing a teacher on the regular row of
// the window's term only.
#include "selection/compulsoryselectionwindow.h"
#include "support/dbsuite.h"
#include "support/school.h"

using namespace varnelo;
using seed::Me;

class TestCompulsory : public seed::SchoolSuite {
    Q_OBJECT

    vt::SelectionPage open()
    {
        auto *w = new CompulsorySelectionWindow;
        w->show();
        return vt::SelectionPage{w};
    }

    // A fresh enrolment row of the student: no teacher, no room, no score.
    static QString fresh(const char *cno, const char *year = "2008/2009", const char *semester = "1")
    {
        return QStringLiteral("%1|||||%2|%3||1").arg(QLatin1String(cno), QLatin1String(year), QLatin1String(semester));
    }

private slots:
    void initTestCase() { vt::initTestProcess(); }

    void init()
    {
        openSchool();
    }

    void cleanup()
    {
        closeSchool();
    }

    void openingEnrolsOnceInEachOfferedCourse()
    {
        vt::SelectionPage ui = open();
        // One row per distinct course (高等数学 has two offerings), none of
        // another speciality or college.
        const QStringList enrolled{fresh("C101"), fresh("C102"), fresh("C103")};
        QCOMPARE(seed::rowsOf(*db, Me), enrolled);
        QVERIFY(boxes->shown().isEmpty());
        // Nothing listed until 确定.
        QVERIFY(!ui.courses()->isEnabled());
        QCOMPARE(ui.courses()->model()->rowCount(), 0);
        QCOMPARE(ui.offerings()->model()->rowCount(), 0);

        vt::closeAllWindows();
        open();
        QCOMPARE(seed::rowsOf(*db, Me), enrolled);
    }

    void windowShowsStudentAndTerm()
    {
        vt::SelectionPage ui = open();
        QCOMPARE(ui.window()->windowTitle(), QStringLiteral("选课系统>>必修课管理"));
        QCOMPARE(ui.label("Label2")->text(), QStringLiteral("张伟 [2006010101]"));
        QCOMPARE(ui.termBox()->currentText(), QStringLiteral("2008/2009(1)"));
        QCOMPARE(ui.termBox()->count(), 6);
        QCOMPARE(ui.termBox()->itemText(0), QStringLiteral("2008/2009(1)"));
        QCOMPARE(vt::headerTexts(ui.courses()),
                 (QStringList{"课程名称", "课程类型", "学时", "学分", "授课教师", "教室"}));
        QCOMPARE(vt::headerTexts(ui.offerings()), (QStringList{"课程名称", "授课教师", "职称", "教室", "容纳人数", "已选人数"}));

        // Nothing can be typed into the term box: letters and erasing keys change nothing.
        ui.termBox()->setFocus();
        QTest::keyClicks(ui.termBox(), QStringLiteral("abc"));
        QTest::keyClick(ui.termBox(), Qt::Key_Backspace);
        QTest::keyClick(ui.termBox(), Qt::Key_Delete);
        QCOMPARE(ui.termBox()->currentText(), QStringLiteral("2008/2009(1)"));
    }

    // The count of existing enrolments is no guide: a course taken in two
    // earlier terms counts once, and every missing course is still enrolled.
    void partialEnrolmentAddsOnlyMissingCourses()
    {
        vt::addEnrolment(*db, {Me, "C101", "2007/2008", 1, "1001", "李娜", "R1", "一教A101", 40});
        vt::addEnrolment(*db, {Me, "C101", "2007/2008", 2, "1001", "李娜", "R1", "一教A101", 50, "0"});
        vt::addEnrolment(*db, {Me, "C102", "2008/2009", 1, "1002", "赵强", "R2", "二教B202"});
        const QStringList before = seed::rowsOf(*db, Me);
        vt::SelectionPage ui = open();
        QStringList expected = before;
        expected.insert(3, fresh("C103"));
        QCOMPARE(seed::rowsOf(*db, Me), expected);

        ui.pressOk();
        QCOMPARE(seed::sorted(ui.courseNames()), (QStringList{"大学英语", "数据结构"}));
        const int row = vt::SelectionPage::rowOf(ui.courses(), 0, QStringLiteral("数据结构"));
        QCOMPARE(vt::columnTexts(ui.courses(), 4).at(row), QStringLiteral("赵强"));
        QCOMPARE(vt::columnTexts(ui.courses(), 5).at(row), QStringLiteral("二教B202"));
        QCOMPARE(vt::columnTexts(ui.courses(), 2).at(row), QStringLiteral("48"));
    }

    void clickedCourseListsItsOfferings()
    {
        vt::SelectionPage ui = open();
        ui.pressOk();
        QVERIFY(ui.courses()->isEnabled());
        QCOMPARE(seed::sorted(ui.courseNames()), (QStringList{"大学英语", "数据结构", "高等数学"}));
        vt::SelectionPage::clickRow(ui.courses(), QStringLiteral("高等数学"));
        QTableView *offers = ui.offerings();
        QCOMPARE(seed::sorted(vt::columnTexts(offers, 1)), (QStringList{"李娜", "赵强"}));
        const int row = vt::SelectionPage::rowOf(offers, 1, QStringLiteral("赵强"));
        QCOMPARE(vt::columnTexts(offers, 0).at(row), QStringLiteral("高等数学"));
        QCOMPARE(vt::columnTexts(offers, 2).at(row), QStringLiteral("讲师"));
        QCOMPARE(vt::columnTexts(offers, 3).at(row), QStringLiteral("二教B202"));
        QCOMPARE(vt::columnTexts(offers, 4).at(row), QStringLiteral("60"));

        // 确定 empties the offerings again.
        ui.pressOk();
        QCOMPARE(offers->model()->rowCount(), 0);
    }

    void chooseIsRefusedWhileChosenAndAcceptedAfterDelete()
    {
        vt::SelectionPage ui = open();
        ui.pressOk();
        vt::SelectionPage::clickRow(ui.courses(), QStringLiteral("高等数学"));
        vt::SelectionPage::clickRow(ui.offerings(), QStringLiteral("赵强"), 1);
        ui.choose();
        QVERIFY(boxes->shown().isEmpty());
        QCOMPARE(seed::rowsOf(*db, Me).first(), QStringLiteral("C101|1002|赵强|R2|二教B202|2008/2009|1||1"));
        int row = vt::SelectionPage::rowOf(ui.courses(), 0, QStringLiteral("高等数学"));
        QCOMPARE(vt::columnTexts(ui.courses(), 4).at(row), QStringLiteral("赵强"));
        QCOMPARE(vt::columnTexts(ui.courses(), 5).at(row), QStringLiteral("二教B202"));
        QCOMPARE(ui.offerings()->model()->rowCount(), 2);  // refreshed, still the course's offerings

        // Another offering of the same course: refused, nothing changes.
        vt::SelectionPage::clickRow(ui.offerings(), QStringLiteral("李娜"), 1);
        ui.choose();
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("对不起，您已经选择该课程，要重新选择，请删除原记录！")});
        const varnelo::MessageRequest refusal = boxes->shown().first();
        QCOMPARE(refusal.title, QStringLiteral("提示"));
        QCOMPARE(refusal.icon, QMessageBox::Information);
        QCOMPARE(refusal.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY(refusal.systemModal);
        QCOMPARE(seed::rowsOf(*db, Me).first(), QStringLiteral("C101|1002|赵强|R2|二教B202|2008/2009|1||1"));

        // 删除 clears the choice; then the other offering is accepted.
        boxes->clear();
        vt::SelectionPage::clickRow(ui.courses(), QStringLiteral("高等数学"));
        ui.remove();
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("确定删除记录，重新选择 ?")});
        QCOMPARE(boxes->shown().first().defaultButton, QMessageBox::No);
        QVERIFY(boxes->shown().first().systemModal);
        QCOMPARE(seed::rowsOf(*db, Me).first(), fresh("C101"));
        row = vt::SelectionPage::rowOf(ui.courses(), 0, QStringLiteral("高等数学"));
        QCOMPARE(vt::columnTexts(ui.courses(), 4).at(row), QString());

        vt::SelectionPage::clickRow(ui.offerings(), QStringLiteral("李娜"), 1);
        ui.choose();
        QCOMPARE(boxes->shown().size(), 1);
        QCOMPARE(seed::rowsOf(*db, Me).first(), QStringLiteral("C101|1001|李娜|R1|一教A101|2008/2009|1||1"));
    }

    void deleteAnsweredNoKeepsTheChoice()
    {
        vt::addEnrolment(*db, {Me, "C102", "2008/2009", 1, "1002", "赵强", "R2", "二教B202"});
        vt::SelectionPage ui = open();
        ui.pressOk();
        const QStringList before = seed::rowsOf(*db, Me);
        vt::SelectionPage::clickRow(ui.courses(), QStringLiteral("数据结构"));
        boxes->answer(QMessageBox::No);
        ui.remove();
        QCOMPARE(boxes->shown().size(), 1);
        QCOMPARE(seed::rowsOf(*db, Me), before);
    }

    // A classroom already full by its capacity is chosen like any other.
    void fullClassroomIsAccepted()
    {
        vt::SelectionPage ui = open();
        ui.pressOk();
        vt::SelectionPage::clickRow(ui.courses(), QStringLiteral("大学英语"));
        QCOMPARE(vt::columnTexts(ui.offerings(), 4), QStringList{"1"});
        ui.choose();
        QVERIFY(boxes->shown().isEmpty());
        QCOMPARE(db->scalar(QStringLiteral("SELECT Tno FROM VOQ_Reports WHERE Sno=:a AND Cno='C103'"), {Me}),
                 QStringLiteral("2001"));
    }

    // A retake: the same course in two terms. The choice, its refusal and
    // 删除 act on the row of the window's term; the other term's row keeps
    // its teacher and grade.
    void retakeRowsOfOtherTermsAreLeftAlone()
    {
        vt::addEnrolment(*db, {Me, "C101", "2008/2009", 1, "1001", "李娜", "R1", "一教A101", 55});
        vt::addEnrolment(*db, {Me, "C101", "2008/2009", 2});
        const QString firstTerm = QStringLiteral("C101|1001|李娜|R1|一教A101|2008/2009|1|55|1");
        vt::SelectionPage ui = open();
        ui.chooseTerm(QStringLiteral("2008/2009(2)"));
        ui.pressOk();
        QCOMPARE(seed::sorted(ui.courseNames()), (QStringList{"操作系统", "高等数学"}));
        vt::SelectionPage::clickRow(ui.courses(), QStringLiteral("高等数学"));
        QCOMPARE(vt::columnTexts(ui.offerings(), 3), QStringList{"二教B202"});  // the second term's offering
        ui.choose();
        QVERIFY(boxes->shown().isEmpty());
        QCOMPARE(db->rows(QStringLiteral("SELECT Tno, Clno, Sscore FROM VOQ_Reports WHERE Sno=:a AND Cno='C101' "
                                         "ORDER BY Csemester"),
                          {Me}),
                 (QStringList{"1001|R1|55", "1001|R2|"}));

        // 删除 clears the retake's choice only.
        vt::SelectionPage::clickRow(ui.courses(), QStringLiteral("高等数学"));
        ui.remove();
        const QStringList rows = seed::rowsOf(*db, Me);
        QVERIFY(rows.contains(firstTerm));
        QVERIFY(rows.contains(fresh("C101", "2008/2009", "2")));
    }

    // A make-up examination row (Spassed "0", with its teacher and grade) is
    // the grade entry's: the listing shows each course once, and 删除 and
    // 选择 act on the regular row only.
    void makeUpRowIsNeitherListedNorChanged()
    {
        vt::addEnrolment(*db, {Me, "C101", "2008/2009", 1, "1001", "李娜", "R1", "一教A101"});
        vt::addEnrolment(*db, {Me, "C101", "2008/2009", 1, "1001", "李娜", "R1", "一教A101", 61.0, "0"});
        const QString makeUp = QStringLiteral("C101|1001|李娜|R1|一教A101|2008/2009|1|61|0");
        vt::SelectionPage ui = open();
        ui.pressOk();
        QCOMPARE(seed::sorted(ui.courseNames()), (QStringList{"大学英语", "数据结构", "高等数学"}));

        vt::SelectionPage::clickRow(ui.courses(), QStringLiteral("高等数学"));
        ui.remove();
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("确定删除记录，重新选择 ?")});
        QStringList rows = seed::rowsOf(*db, Me);
        QVERIFY(rows.contains(fresh("C101")));
        QVERIFY(rows.contains(makeUp));
        QCOMPARE(seed::sorted(ui.courseNames()), (QStringList{"大学英语", "数据结构", "高等数学"}));

        vt::SelectionPage::clickRow(ui.courses(), QStringLiteral("高等数学"));
        vt::SelectionPage::clickRow(ui.offerings(), QStringLiteral("赵强"), 1);
        ui.choose();
        QCOMPARE(boxes->shown().size(), 1);
        rows = seed::rowsOf(*db, Me);
        QVERIFY(rows.contains(QStringLiteral("C101|1002|赵强|R2|二教B202|2008/2009|1||1")));
        QVERIFY(rows.contains(makeUp));
        QCOMPARE(ui.courseNames().count(QStringLiteral("高等数学")), 1);
    }

    // A term choice enrols in the new term at once, and a listing on screen
    // follows it at once: what 选择 and 删除 act on is what the student sees.
    void termChoiceEnrolsAndRefreshesTheListing()
    {
        vt::SelectionPage ui = open();
        ui.pressOk();
        vt::SelectionPage::clickRow(ui.courses(), QStringLiteral("高等数学"));
        QCOMPARE(ui.offerings()->model()->rowCount(), 2);

        ui.chooseTerm(QStringLiteral("2008/2009(2)"));
        // 高等数学 is not enrolled again: the student has it already.
        QVERIFY(seed::rowsOf(*db, Me).contains(fresh("C104", "2008/2009", "2")));
        QCOMPARE(ui.courseNames(), QStringList{"操作系统"});
        QCOMPARE(ui.offerings()->model()->rowCount(), 0);

        vt::SelectionPage::clickRow(ui.courses(), QStringLiteral("操作系统"));
        ui.choose();
        QVERIFY(seed::rowsOf(*db, Me).contains(QStringLiteral("C104|1001|李娜|R1|一教A101|2008/2009|2||1")));
        QCOMPARE(vt::columnTexts(ui.courses(), 4), QStringList{"李娜"});
        ui.remove();
        QVERIFY(seed::rowsOf(*db, Me).contains(fresh("C104", "2008/2009", "2")));
        QVERIFY(boxes->texts() == QStringList{QStringLiteral("确定删除记录，重新选择 ?")});
    }

    void termWithoutOfferingsEnrolsNothing()
    {
        vt::SelectionPage ui = open();
        const QStringList before = seed::rowsOf(*db, Me);
        ui.chooseTerm(QStringLiteral("2010/2011(2)"));
        QCOMPARE(seed::rowsOf(*db, Me), before);
        ui.pressOk();
        QVERIFY(ui.courses()->isEnabled());
        QCOMPARE(ui.courses()->model()->rowCount(), 0);
        ui.remove();  // nothing listed: nothing to ask, nothing changes
        QVERIFY(boxes->shown().isEmpty());
    }

    void popupCommandsOnEmptyGridsChangeNothing()
    {
        vt::SelectionPage ui = open();
        const QStringList before = seed::rowsOf(*db, Me);
        ui.remove();  // before 确定
        ui.choose();
        ui.pressOk();
        ui.choose();  // no course clicked: no offerings
        QVERIFY(boxes->shown().isEmpty());
        QCOMPARE(seed::rowsOf(*db, Me), before);
    }

    void okWithEmptyTermTextListsNothing()
    {
        vt::SelectionPage ui = open();
        ui.termBox()->setCurrentIndex(-1);  // no term shown
        ui.pressOk();
        QVERIFY(ui.courses()->isEnabled());
        QCOMPARE(ui.courses()->model()->rowCount(), 0);
        QCOMPARE(ui.offerings()->model()->rowCount(), 0);
    }
};

QTEST_MAIN(TestCompulsory)
#include "tst_selection_compulsory.moc"
