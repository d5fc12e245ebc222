// Student and teacher records windows: tree, grid filters, the edit group's
// states, checks, filters, adding, changing and deleting, read-only mode and
// passwords. Most cases run on both windows ("student", "teacher").
#include "data/connection.h"
#include "data/passwords.h"
#include "records/studentrecordswindow.h"
#include "records/teacherrecordswindow.h"
#include "support/dbsuite.h"
#include "support/fixture.h"
#include "support/pages/recordspage.h"
#include "support/seed.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <algorithm>
#include <random>

using namespace varnelo;

namespace {

// Values that replace the defaults of a new record, by control ("" leaves it empty).
using Changes = QMap<QString, QString>;

// Any other value counts as the teacher window, so a data row whose window name is mistyped runs
// against the teacher window instead of failing on the name.
bool isStudentWindow(const QString &window)
{
    return window == QLatin1String("student");
}

// The fields in the order of the checks of 确定, and a valid value for each.
struct Field {
    // The object name of the control. "RadioGroup1" stands for the pair of sex buttons; setField()
    // looks up other names as a combo box first and then as a line edit.
    QString control;
    QString value;
};

// The order is what checksComeInOrder() relies on: it fills the first n entries and expects the
// complaint about the next one. With n = 3 in the student window the name, number and sex are set,
// and Edit3 is reported as the empty age. A control name can mean different things in the two
// windows: Edit4 is the class for students and the wage for teachers, ComboBox3 the year for
// students and the title for teachers.
QVector<Field> addOrder(const QString &window)
{
    // The year (ComboBox3) is not listed because 确定 accepts a student without one, as the row
    // "student without year" of addStoresTheRecord() shows. fillNewRecord() puts it in.
    if (isStudentWindow(window))
        return {{"Edit1", "陈明"}, {"Edit2", "2008030101"}, {"RadioGroup1", "女"}, {"Edit3", "19"},
                {"Edit4", "3"},    {"ComboBox1", "计算机学院"}, {"ComboBox2", "网络工程"}, {"Edit5", "pw1"}};
    // The wage (Edit4) is not listed because 确定 does not report it when it is empty.
    // fillNewRecord() puts it in, since the insert fails without it.
    return {{"Edit1", "陈明"},        {"Edit2", "2001"},       {"RadioGroup1", "女"}, {"Edit3", "30"},
            {"ComboBox1", "计算机学院"}, {"ComboBox2", "网络教研室"}, {"ComboBox3", "讲师"}, {"Edit5", "pw1"}};
}

}  // namespace

// The windows are driven through their page: the controls and what an
// administrator does are the page's (support/pages/recordspage.h).
class TestRecords : public vt::DbSuite, vt::RecordsPage {
    Q_OBJECT

    QWidget *w = nullptr;

    // --- the window (its controls: the page) ---

    void open(const QString &window)
    {
        if (isStudentWindow(window))
            w = new StudentRecordsWindow;
        else
            w = new TeacherRecordsWindow;
        // The page's accessors, such as grid() and tree(), are used on the new window from here
        // on. pagesShowTheFilteredRowsInOrder() opens two windows in one case, so the page must be
        // attached again on each opening.
        attach(w);
        w->show();
        w->activateWindow();
        // A widget's hasFocus() is true only inside the active window. The cases on checks and
        // exit warnings compare the focus, so they need the window to be active before the first
        // click.
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
    // What the teacher window hides from students and teachers: the wage and
    // the password with their labels.
    QList<QWidget *> wageAndPasswordControls() const
    {
        // The labels have no accessor of their own here and are found by object name. Two cases
        // share this list: readOnlyModeWritesNothing() expects the four widgets hidden,
        // managerSeesEverythingAndPopupItems() expects them shown.
        return {child<QLabel>(QStringLiteral("Label7")), wageField(), child<QLabel>(QStringLiteral("Label11")),
                passwordField()};
    }

    // The stored record of that number without its password, columns in the table's order.
    QStringList storedRecord(const QString &number)
    {
        // Gives one string per row with the columns joined by "|", for example
        // "2008030101|陈明|计算机学院|网络工程|2008|3|女|19", and an empty list when the number is not stored.
        // The columns are written out so that the password stays out of the comparison. student(),
        // table() and key() come from the page, so the cases call this after open().
        const QString columns = student() ? QStringLiteral("Sno,Sname,Scollege,Sspeciality,Syear,Sclass,Ssex,Sage")
                                          : QStringLiteral("Tno,Tname,Tsex,Tage,Tcollege,Tdept,Ttitle,Twages");
        return db->rows(QStringLiteral("SELECT %1 FROM %2 WHERE %3=:a").arg(columns, table(), key()), {number});
    }
    QString storedPassword(const QString &number)
    {
        // Returns the column as it stands, hash or clear text. The cases compare a hash with a
        // typed password through passwords::verify(), and compare two readings of this value
        // directly when the password must not have changed.
        return db->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3=:a").arg(passwordColumn(), table(), key()), {number});
    }
    // A snapshot of the whole table, password column included, for cases that must show that
    // nothing was written. Ordering by the key makes two snapshots equal whatever order the server
    // would return the rows in.
    QStringList storedTable() { return db->rows(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table(), key())); }
    static QStringList items(QComboBox *box)
    {
        // The texts keep the order of the box, so a comparison with this list checks the sorting
        // as well as the content.
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    }

    // Types, picks or clicks the value into the control, as a user would.
    void setField(const QString &control, const QString &value)
    {
        // The sex is a pair of radio buttons, so the value names the button to click. For the name
        // of a line edit the combo box search below finds nothing, and the call falls through to
        // typeInto().
        if (control == QLatin1String("RadioGroup1"))
            vt::click(sexButton(value));
        else if (QComboBox *c = w->findChild<QComboBox *>(control))
            vt::chooseItem(c, value);
        else
            typeInto(edit(control), value);
    }
    // Key clicks carry ASCII only; other text (Chinese names) is pasted.
    static void typeInto(QLineEdit *e, const QString &text)
    {
        // The split decides whether the key filters see the text: "2008030101" arrives as key
        // presses, "陈明" does not. An empty text counts as ASCII, because all_of() is true for an
        // empty range.
        const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; });
        if (ascii) {
            vt::typeText(e, text);
        } else {
            // The focus is taken first, as a user's click would do, so the field left behind gets
            // its exit check. setText() replaces the whole content and sends no key events.
            e->setFocus();
            e->setText(text);
        }
    }
    // Leaves a field for another one (the exit checks run).
    void leave(QWidget *field)
    {
        // The name field receives the focus unless it is the field being left. Giving the focus to
        // the widget that already has it changes nothing, and no exit check would run.
        QWidget *other = field == nameField() ? static_cast<QWidget *>(numberField()) : nameField();
        other->setFocus();
    }

    // The students' table as databases made by older tools declare it, the
    // password column too short for a hash, with one student whose password
    // is stored in clear.
    void useOlderStudentsTable()
    {
        // Called after init() has filled the usual tables and before open(), so the window meets
        // the older table from its first statement. The new table holds one student in place of
        // the six, which also shortens the lists the window offers.
        db->exec(QStringLiteral("DROP TABLE VOQ_Reports"));  // its rows refer to the students
        db->exec(QStringLiteral("DROP TABLE VOQ_Students"));
        // SQLite stores longer text than VARCHAR(20) declares, so on that database an insert of a
        // hash would succeed. The refusal expected by olderPasswordColumnRefusesOnlyANewPassword()
        // therefore cannot rest on a failing write there.
        db->exec(QStringLiteral("CREATE TABLE VOQ_Students (Sno VARCHAR(10) NOT NULL PRIMARY KEY, "
                                "Sname VARCHAR(20) NOT NULL, Scollege VARCHAR(40) NOT NULL, "
                                "Sspeciality VARCHAR(40) NOT NULL, Syear VARCHAR(10) NOT NULL, "
                                "Sclass VARCHAR(10) NOT NULL, Ssex VARCHAR(2) NOT NULL, Sage INTEGER, "
                                "Spassword VARCHAR(20) NOT NULL)"));
        // Without a column list the nine values must follow the order of the CREATE TABLE above.
        // The password goes in as plain text, so the case that keeps it can compare the column
        // with "s3cret" afterwards.
        db->exec(QStringLiteral("INSERT INTO VOQ_Students VALUES (:a, :b, :c, :d, :e, :f, :g, :h, :i)"),
                 {"2006010101", "张伟", "计算机学院", "软件工程", "2006", "1", "男", 20, "s3cret"});
    }

    // The model reports the full number of filtered rows although it reads them by pages: the
    // cases with 300 added records compare this value with the complete count.
    int gridRows() const { return grid()->model()->rowCount(); }
    // The numbers are sorted here, so a case using this list checks which records are shown but
    // not their order. The order is checked by pagesShowTheFilteredRowsInOrder(), which reads the
    // column unsorted.
    QStringList gridNumbers() const
    {
        QStringList n = vt::columnTexts(grid(), 0);
        n.sort();
        return n;
    }
    // Counts the stored table, not the grid. The two agree when no filter is set, which the cases
    // on long grids use to check the grid after a change.
    int rowCount() { return db->count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table())); }
    // A running total, so a case takes it before and after the action and compares the difference.
    // No query of the test's own may come between the two readings.
    qint64 statements() const { return Connection::instance().statementCount(); }

    // The tree as text: "node[child,child],node", every branch opened as a
    // user opens it (a college's branch is read when first expanded).
    static QString treeText(QTreeWidgetItem *item)
    {
        // Expanding has to come before childCount(): a college holds no children until it is
        // opened and would otherwise print as a bare name. A leaf prints its text alone, a branch
        // as "软件工程[1,2,10]". The branches stay open afterwards.
        item->setExpanded(true);
        QString s = item->text(0);
        if (item->childCount()) {
            QStringList children;
            for (int i = 0; i < item->childCount(); ++i)
                children << treeText(item->child(i));
            s += QLatin1Char('[') + children.join(QLatin1Char(',')) + QLatin1Char(']');
        }
        return s;
    }
    // Calling this changes the window: it opens the whole tree, and opening a college can run a
    // statement. treeIsBuiltInNaturalOrder() therefore compares its statement count before it asks
    // for the text.
    QString treeText() const
    {
        QStringList top;
        for (int i = 0; i < tree()->topLevelItemCount(); ++i)
            top << treeText(tree()->topLevelItem(i));
        return top.join(QLatin1Char(','));
    }
    // Enabled flags: the nine fields, then 新建 确定 修改 删除 确认.
    QString state() const
    {
        // The order of this list gives each digit its meaning. "101111111 10001" reads: name open,
        // number locked, the other seven fields open, then 新建 and 确认 enabled. In "111111101 01000"
        // the eighth digit, the unit box, is locked and 确定 is the one button enabled. isEnabled()
        // is also false for a control inside a disabled group.
        const QList<QWidget *> fields{nameField(), numberField(), ageField(), classOrWageField(), passwordField(),
                                      sexGroup(),  collegeBox(),  unitBox(),  yearOrTitleBox()};
        QString s;
        for (QWidget *f : fields)
            s += f->isEnabled() ? u'1' : u'0';
        s += u' ';
        for (QPushButton *b : {newButton(), addButton(), modifyButton(), deleteButton(), saveButton()})
            s += b->isEnabled() ? u'1' : u'0';
        return s;
    }

    // What the fields show but the password: name, number, age, class or
    // wage, college, unit, year or title, then the sex chosen.
    QStringList shownRecord() const
    {
        // The unit and the year or title are read from the boxes' current text, so an unchosen box
        // gives an empty string, as does an emptied line edit.
        QStringList shown;
        for (QLineEdit *e : {nameField(), numberField(), ageField(), classOrWageField()})
            shown << e->text();
        for (QComboBox *c : {collegeBox(), unitBox(), yearOrTitleBox()})
            shown << c->currentText();
        // Two radio buttons give two answers here: whatever is not 男 reads as 女, also when neither
        // is chosen. The state with no choice is checked on the buttons themselves in
        // windowOpensWithEveryRecordAndStaticTexts().
        shown << (sexButton(QStringLiteral("男"))->isChecked() ? QStringLiteral("男") : QStringLiteral("女"));
        return shown;
    }

    // Fills the whole record of a new entry (after 新建), the password last.
    void fillNewRecord(const QString &window, const Changes &changes = {})
    {
        // Starts from the checked fields and inserts the one that addOrder() leaves out. For
        // students, index 5 puts the year between the class and the college, since choosing a year
        // later would clear the speciality. For teachers, index 4 puts the wage between the age
        // and the college.
        QVector<Field> fields = addOrder(window);
        if (isStudentWindow(window))
            fields.insert(5, {QStringLiteral("ComboBox3"), QStringLiteral("2008")});  // the year before the speciality
        else
            fields.insert(4, {QStringLiteral("Edit4"), QStringLiteral("5000")});
        for (const Field &f : fields) {
            // A control missing from changes gets its default, while one mapped to "" is skipped
            // and stays as 新建 left it: {{"Edit4", ""}} gives a teacher without a wage. A case that
            // changes the college must also name a unit of that college, because the unit is
            // picked from the list the college brings.
            const QString value = changes.value(f.control, f.value);
            if (!value.isEmpty())
                setField(f.control, value);
        }
    }

    // More records than the grid reads in one page, all of 理学院, split
    // between two units by the order of their numbers (even: 数学, odd: 物理)
    // and added in a shuffled order. Returns their numbers in order.
    QStringList addManyRecords(const QString &window, int count)
    {
        QStringList numbers;
        // Zero padding makes the order as text equal to the order of i: i = 7 gives "2009000007"
        // for a student and "5007" for a teacher. For teachers this holds up to 1000 records, as i
        // = 1000 would give "51000", which sorts before "5101".
        for (int i = 0; i < count; ++i)
            numbers << (isStudentWindow(window) ? QStringLiteral("2009%1").arg(i, 6, 10, QLatin1Char('0'))
                                                : QStringLiteral("5%1").arg(i, 3, 10, QLatin1Char('0')));
        QStringList shuffled = numbers;
        // The fixed seed repeats the same shuffle from run to run with the same library. Because
        // rows are not inserted in number order, a grid that showed them in order of insertion
        // would fail the comparisons.
        std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
        for (const QString &number : std::as_const(shuffled)) {
            // The unit follows the place in the sorted list, not the shuffled one, so a filter on
            // one unit must show every second number. With 300 records each unit gets 150.
            const bool even = numbers.indexOf(number) % 2 == 0;
            // The window name decides here and not student(), because the records are added before
            // open(), so that the window finds them when it first counts and reads its rows.
            if (isStudentWindow(window))
                db->addStudent(number, QStringLiteral("学生"), QStringLiteral("理学院"),
                               even ? QStringLiteral("数学") : QStringLiteral("物理"), QStringLiteral("2009"),
                               QStringLiteral("1"));
            else
                db->addTeacher(number, QStringLiteral("教师"), QStringLiteral("理学院"),
                               even ? QStringLiteral("数学教研室") : QStringLiteral("物理教研室"));
        }
        return numbers;
    }
    // Every number of the table in the grid's order.
    QStringList storedNumbers() { return db->rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(key(), table())); }
    // Scrolls the row to the middle of the grid and clicks it.
    void clickRowInTheMiddle(int row)
    {
        // The row is scrolled into view before its rectangle is asked for, as a row outside the
        // viewport has no point to click. Placing it in the middle leaves rows above and below, so
        // a later jump of the grid shows up in the scroll bar's value.
        const QModelIndex index = grid()->model()->index(row, 1);
        grid()->scrollTo(index, QAbstractItemView::PositionAtCenter);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, Qt::NoModifier, grid()->visualRect(index).center());
    }
    // Gives -1 for no selected row and for several. selectedRows() counts rows selected over their
    // full width, so a single selected cell also gives -1.
    int selectedRow() const
    {
        const QModelIndexList rows = grid()->selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.first().row() : -1;
    }

private slots:
    void initTestCase() { vt::initTestProcess(); }

    // Runs before each data row, so changes made by one case do not reach the next. Other cases
    // use this content as literal numbers: six students and four teachers, hence 5 and 3 after a
    // deletion. Adding a record here means changing those.
    void init()
    {
        openDatabase();
        db->addUsers();
        const QString cs = QStringLiteral("计算机学院"), sw = QStringLiteral("软件学院"), fl = QStringLiteral("外国语学院");
        // The first three students share a speciality and have the classes 1, 2 and 10. Sorted as
        // text these would read 1, 10, 2, so the tree shows whether the classes are ordered by
        // value.
        db->addStudent("2006010101", "张伟", cs, "软件工程", "2006", "1", "男", 20, "s3cret");
        db->addStudent("2006010201", "李丽", cs, "软件工程", "2006", "2", "女", 19);
        db->addStudent("2006011001", "王五", cs, "软件工程", "2006", "10", "男", 21);
        db->addStudent("2006020101", "赵六", cs, "网络工程", "2006", "1", "女", 20);
        db->addStudent("2007050301", "钱七", fl, "英语", "2007", "3", "女", 18);
        // The speciality 软件工程 now exists in two colleges, and further down the office 软件教研室 does
        // too. A filter that looked at the unit's name without its college would show too many
        // rows.
        db->addStudent("2007060101", "孙八", sw, "软件工程", "2007", "1", "男", 22);
        db->addTeacher("1001", "李娜", cs, "软件教研室", "副教授", 8000, "女", 45, "t3cret");
        // This teacher and the next two leave out sex and age and get the defaults of
        // addTeacher(). gridClickLoadsTheRecordButNeverItsPassword() expects them for 1003 as 男
        // and 40. Likewise, the fraction in 9000.5 is there to show that the wage field does not
        // round.
        db->addTeacher("1002", "周强", cs, "网络教研室", "讲师", 5000);
        db->addTeacher("1003", "吴敏", fl, "英语教研室", "教授", 9000.5);
        db->addTeacher("1004", "郑华", sw, "软件教研室", "讲师", 6000);
        // The default role is the one that may write. Cases for other roles call setUser() again
        // before open(), so that the window is built for that role.
        vt::setUser(QStringLiteral("Manager"), QStringLiteral("admin"), QStringLiteral("王强"));
    }

    void cleanup()
    {
        // QtTest calls cleanup() after a failed case as well. The pointer is reset here and gets
        // its next value from open().
        w = nullptr;
        closeDatabase();
    }

    // --- opening ---

    void treeIsBuiltInNaturalOrder_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("tree");
        // The expected order differs from the order of insertion, where 外国语学院 comes before 软件学院,
        // and from the order of code points, where 外 (U+5916) would precede 计 (U+8BA1) and 软
        // (U+8F6F). The student tree has three levels, college, speciality and class; the teacher
        // tree has two, college and office.
        QTest::newRow("student") << "student"
                                 << QStringLiteral("计算机学院[软件工程[1,2,10],网络工程[1]],软件学院[软件工程[1]],"
                                                   "外国语学院[英语[3]]");
        QTest::newRow("teacher") << "teacher"
                                 << QStringLiteral("计算机学院[软件教研室,网络教研室],软件学院[软件教研室],"
                                                   "外国语学院[英语教研室]");
    }
    void treeIsBuiltInNaturalOrder()
    {
        QFETCH(QString, window);
        QFETCH(QString, tree);
        // The count is taken before the window exists, so the difference covers its construction
        // as well as its showing.
        const qint64 before = statements();
        open(window);
        // One statement for the colleges, two for the grid (its count and its
        // first page), whatever the data size.
        QCOMPARE(statements() - before, 3);
        QCOMPARE(treeText(), tree);
        // The college box must offer the same names in the same order as the tree's top level,
        // with none of them chosen yet.
        QCOMPARE(items(collegeBox()), QStringList({"计算机学院", "软件学院", "外国语学院"}));
        QVERIFY(collegeBox()->currentText().isEmpty());
    }

    // Opening the window reads the colleges only; a college's branch is read
    // once, when it is first expanded (here by the keyboard).
    void treeBranchIsReadWhenFirstExpanded()
    {
        open(QStringLiteral("student"));
        QTreeWidgetItem *college = tree()->topLevelItem(0);
        // The college has no children yet but must still draw its expand arrow, which is what the
        // ShowIndicator policy is for. With the default policy an item without children shows
        // none, and the user could not open it.
        QCOMPARE(college->childCount(), 0);
        QCOMPARE(college->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
        tree()->setCurrentItem(college);
        tree()->setFocus();
        const qint64 before = statements();
        // In a tree view the Right key opens the current item and the Left key closes it, so the
        // college must be the current item and the tree must have the focus.
        QTest::keyClick(tree(), Qt::Key_Right);
        QCOMPARE(statements() - before, qint64(1));
        QCOMPARE(treeText(college), QStringLiteral("计算机学院[软件工程[1,2,10],网络工程[1]]"));
        QTest::keyClick(tree(), Qt::Key_Left);
        QTest::keyClick(tree(), Qt::Key_Right);
        QVERIFY(college->isExpanded());
        // The total is still 1 after treeText() has opened the specialities and after the college
        // was closed and opened again. The one statement brought the whole branch down to the
        // classes, and reopening uses what was read.
        QCOMPARE(statements() - before, qint64(1));
    }

    void treeHoldsAnyNumberOfColleges()
    {
        for (int i = 1; i <= 30; ++i)
            db->addStudent(QStringLiteral("90%1").arg(i, 4, 10, QLatin1Char('0')), "某", QStringLiteral("学院%1").arg(i),
                           QStringLiteral("专业%1").arg(i % 3), "2008", "1");
        // These 25 go to 学院1, which already has 专业1 from the loop above (1 % 3 = 1), hence the 26
        // children expected below. The prefix 91 keeps the numbers apart from the 90 of the first
        // loop.
        for (int i = 1; i <= 25; ++i)
            db->addStudent(QStringLiteral("91%1").arg(i, 4, 10, QLatin1Char('0')), "某", QStringLiteral("学院1"),
                           QStringLiteral("方向%1").arg(i), "2008", "1");
        open(QStringLiteral("student"));
        // Thirty new colleges and the three from init(). The new names sort after the old ones, so
        // 学院1 stands at index 3 and 学院2 at index 4; sorted as text, 学院10 would take that place.
        QCOMPARE(tree()->topLevelItemCount(), 33);
        QCOMPARE(node({"学院1"})->childCount(), 26);
        QCOMPARE(node({"学院1"})->child(25)->text(0), QStringLiteral("专业1"));  // after 方向1 ... 方向25
        QCOMPARE(node({"学院2"})->text(0), tree()->topLevelItem(4)->text(0));   // 学院1, 学院2, ... 学院10 by value
        QCOMPARE(collegeBox()->count(), 33);
    }

    void windowOpensWithEveryRecordAndStaticTexts_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("firstRow");
        QTest::addColumn<QString>("gridCaption");
        // firstRow lists its cells in the order of titles and starts with the number, which the
        // case uses to find the row.
        QTest::newRow("student") << "student" << "学生管理"
                                 << QStringList{"学号", "姓名", "性别", "学院", "专业", "年份", "班级", "年龄"}
                                 << "2006010101|张伟|男|计算机学院|软件工程|2006|1|20" << "学生信息浏览";
        QTest::newRow("teacher") << "teacher" << "教师管理"
                                 << QStringList{"工号", "姓名", "性别", "年龄", "学院", "办公室", "称谓", "工资"}
                                 << "1001|李娜|女|45|计算机学院|软件教研室|副教授|8000" << "教师信息浏览";
    }
    void windowOpensWithEveryRecordAndStaticTexts()
    {
        QFETCH(QString, window);
        QFETCH(QString, caption);
        QFETCH(QStringList, titles);
        QFETCH(QString, firstRow);
        QFETCH(QString, gridCaption);
        open(window);
        QCOMPARE(w->windowTitle(), caption);
        QCOMPARE(vt::headerTexts(grid()), titles);
        QCOMPARE(gridRows(), student() ? 6 : 4);
        // The row is looked up by its number, so this case checks the content of the cells and
        // makes no claim about where the row stands.
        const int row = vt::columnTexts(grid(), 0).indexOf(firstRow.section(QLatin1Char('|'), 0, 0));
        QStringList cells;
        for (int c = 0; c < titles.size(); ++c)
            cells << grid()->model()->index(row, c).data().toString();
        QCOMPARE(cells.join(QLatin1Char('|')), firstRow);
        QCOMPARE(gridGroup()->title(), gridCaption);
        // The age field opens with "0" although no record is loaded. 新建 empties it, as
        // newEmptiesTheFields() checks.
        QCOMPARE(ageField()->text(), QStringLiteral("0"));
        QCOMPARE(sexGroup()->findChildren<QRadioButton *>().size(), 2);
        QVERIFY(!sexButton(QStringLiteral("男"))->isChecked() && !sexButton(QStringLiteral("女"))->isChecked());
        QCOMPARE(passwordField()->echoMode(), QLineEdit::Password);
        const QStringList third = student() ? QStringList{"2002", "2050"} : QStringList{"助教", "教授"};
        QComboBox *c3 = student() ? yearBox() : titleBox();
        QCOMPARE(c3->itemText(0), third[0]);
        QCOMPARE(c3->itemText(c3->count() - 1), third[1]);
        // The years run from 2002 to 2050 inclusive, which makes 2050 - 2002 + 1 = 49 entries.
        // These lists are fixed and do not depend on the stored records.
        QCOMPARE(c3->count(), student() ? 49 : 4);
        QVERIFY(c3->currentText().isEmpty());
    }

    void doubleClickFiltersByTheNodesPath_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QString>("caption");
        // The captions differ by level. A student speciality stands alone and a class follows its
        // speciality ("软件工程 >> 1班"), while a teacher's office follows its college ("软件学院 >>
        // 软件教研室"). The class row also needs the full path: class 1 exists in three branches, and
        // one student is expected.
        QTest::newRow("student college") << "student" << QStringList{"计算机学院"}
                                         << QStringList{"2006010101", "2006010201", "2006011001", "2006020101"}
                                         << "计算机学院";
        // A speciality name that two colleges share lists the students of the node's college only.
        QTest::newRow("student speciality") << "student" << QStringList{"计算机学院", "软件工程"}
                                            << QStringList{"2006010101", "2006010201", "2006011001"} << "软件工程";
        QTest::newRow("student same speciality elsewhere") << "student" << QStringList{"软件学院", "软件工程"}
                                                           << QStringList{"2007060101"} << "软件工程";
        QTest::newRow("student class") << "student" << QStringList{"计算机学院", "软件工程", "1"}
                                       << QStringList{"2006010101"} << "软件工程 >> 1班";
        QTest::newRow("teacher college") << "teacher" << QStringList{"计算机学院"} << QStringList{"1001", "1002"}
                                         << "计算机学院";
        QTest::newRow("teacher office") << "teacher" << QStringList{"软件学院", "软件教研室"} << QStringList{"1004"}
                                        << "软件学院 >> 软件教研室";
    }
    void doubleClickFiltersByTheNodesPath()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, path);
        QFETCH(QStringList, numbers);
        QFETCH(QString, caption);
        open(window);
        doubleClickNode(path);
        QCOMPARE(gridNumbers(), numbers);
        QCOMPARE(gridGroup()->title(), caption);
        QVERIFY(boxes->shown().isEmpty());
    }

    void doubleClickWithoutSelectedNodeDoesNothing()
    {
        open(QStringLiteral("student"));
        const qint64 before = statements();
        // The click must land below the last node. With the three colleges closed the tree is only
        // a few lines high, and y = 320 is well under them. Nothing has been selected since
        // opening, so there is no node to filter by.
        QTest::mouseDClick(tree()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 320));
        QCOMPARE(statements(), before);
        QCOMPARE(gridRows(), 6);
        QCOMPARE(gridGroup()->title(), QStringLiteral("学生信息浏览"));
    }

    // --- the edit group's states ---

    void stateFollowsEachAction_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("states");  // after: open, click, 修改, click, 新建, college, 确定, 修改, 确认
        // After opening, 新建 is the one thing enabled; a loaded record adds 修改 and 删除. 修改 opens the
        // fields but keeps the number locked, because it identifies the record. 新建 opens the
        // number and leaves the unit box locked until a college is chosen. After 确定 the fields
        // stay open and 新建 returns; after 确认 the fields stay open and 确认 itself is locked.
        QTest::newRow("student") << "student"
                                 << QStringList{"000000000 10000", "000000000 10110", "101111111 10001",
                                                // a grid click leaves 确认 as it was in the student window
                                                "000000000 10111", "111111101 01000", "111111111 01000",
                                                "111111111 11000", "101111111 11001", "101111111 11000"};
        QTest::newRow("teacher") << "teacher"
                                 << QStringList{"000000000 10000", "000000000 10110", "101111111 10001",
                                                "000000000 10110", "111111101 01000", "111111111 01000",
                                                "111111111 11000", "101111111 11001", "101111111 11000"};
    }
    void stateFollowsEachAction()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, states);
        open(window);
        // The states are collected and compared in one go at the end, so a failure tells the index
        // of the first step that differs from the list in the data row.
        QStringList seen{state()};
        clickRecord(student() ? "2006010101" : "1001");
        seen << state();
        vt::click(modifyButton());
        seen << state();
        clickRecord(student() ? "2006010201" : "1002");
        seen << state();
        vt::click(newButton());
        seen << state();
        setField(QStringLiteral("ComboBox1"), QStringLiteral("计算机学院"));
        seen << state();
        fillNewRecord(window);
        vt::click(addButton());
        seen << state();
        // The popup's action is used here because the 修改 button is disabled after 确定: the state
        // before this step ends in "11000", where the third digit is that button.
        modifyAction()->trigger();
        seen << state();
        vt::click(saveButton());
        seen << state();
        QCOMPARE(seen, states);
        // The questions were answered with yes without any call of boxes->answer(), which is the
        // answer the page's boxes give by default. The clicks on records and on 新建 must not have
        // shown a box.
        QCOMPARE(boxes->texts(), QStringList({"确认添加？", student() ? "添加学生成功!" : "添加教师成功!", "确认修改？",
                                              "修改成功!"}));
    }

    void newEmptiesTheFields()
    {
        open(QStringLiteral("student"));
        clickRecord(QStringLiteral("2006010101"));
        QCOMPARE(nameField()->text(), QStringLiteral("张伟"));
        vt::click(newButton());
        // The sex stays as it was.
        QCOMPARE(shownRecord(), QStringList({"", "", "", "", "", "", "", "男"}));
        QVERIFY(sexButton(QStringLiteral("男"))->isChecked());
        QVERIFY(passwordField()->text().isEmpty());
        // The unit list belongs to a college. With the college emptied the list is emptied too,
        // and not just the chosen text.
        QCOMPARE(unitBox()->count(), 0);
    }

    void gridClickLoadsTheRecordButNeverItsPassword_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("fields");  // as shownRecord() lists them
        QTest::newRow("student by manager") << "student" << "Manager" << "2006010101"
                                            << QStringList{"张伟", "2006010101", "20", "1", "计算机学院", "软件工程", "2006", "男"};
        QTest::newRow("student by student") << "student" << "Student" << "2006010201"
                                            << QStringList{"李丽", "2006010201", "19", "2", "计算机学院", "软件工程", "2006", "女"};
        QTest::newRow("teacher by manager") << "teacher" << "Manager" << "1003"
                                            << QStringList{"吴敏", "1003", "40", "9000.5", "外国语学院", "英语教研室", "教授", "男"};
        // Students and teachers only look, and the window never reads a wage for them (its field is hidden).
        QTest::newRow("teacher by teacher") << "teacher" << "Teacher" << "1001"
                                            << QStringList{"李娜", "1001", "45", "", "计算机学院", "软件教研室", "副教授", "女"};
    }
    void gridClickLoadsTheRecordButNeverItsPassword()
    {
        QFETCH(QString, window);
        QFETCH(QString, role);
        QFETCH(QString, number);
        QFETCH(QStringList, fields);
        vt::setUser(role, QStringLiteral("1"), QStringLiteral("某"));
        open(window);
        // For the manager this puts text into the password field, so that finding it empty later
        // shows that loading a record cleared it. For the other roles 新建 and the field are locked.
        vt::click(newButton());
        vt::typeText(passwordField(), QStringLiteral("typed"));
        clickRecord(number);
        QCOMPARE(shownRecord(), fields);
        // No field anywhere in the window holds the stored password or its hash.
        const QString stored = storedPassword(number);
        QVERIFY(passwordField()->text().isEmpty());
        // The search covers the line edits inside the combo boxes as well, since findChildren()
        // goes through all levels. The stored value may be a hash, so the clear text is looked for
        // separately: "3cret" is the part that the passwords "s3cret" and "t3cret" share.
        for (QLineEdit *e : w->findChildren<QLineEdit *>())
            QVERIFY2(!e->text().contains(stored) && !e->text().contains(QStringLiteral("3cret")), qPrintable(e->objectName()));
    }

    void choosingACollegeReloadsTheSecondList_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("college");
        QTest::addColumn<QStringList>("units");
        QTest::newRow("student") << "student" << "计算机学院" << QStringList{"软件工程", "网络工程"};
        QTest::newRow("teacher") << "teacher" << "计算机学院" << QStringList{"软件教研室", "网络教研室"};
        QTest::newRow("teacher other college") << "teacher" << "软件学院" << QStringList{"软件教研室"};
    }
    void choosingACollegeReloadsTheSecondList()
    {
        QFETCH(QString, window);
        QFETCH(QString, college);
        QFETCH(QStringList, units);
        open(window);
        vt::click(newButton());
        // Until a college is chosen the unit box is locked, so a unit cannot be picked that
        // belongs to no college.
        QVERIFY(!unitBox()->isEnabled());
        setField(QStringLiteral("ComboBox1"), college);
        QVERIFY(unitBox()->isEnabled());
        QCOMPARE(items(unitBox()), units);
        // The list is filled without choosing its first entry. A preselected unit would pass the
        // empty check of 确定 without the user having picked one.
        QVERIFY(unitBox()->currentText().isEmpty());
    }

    void choosingAYearReloadsTheSpecialities()
    {
        open(QStringLiteral("student"));
        vt::click(newButton());
        setField(QStringLiteral("ComboBox3"), QStringLiteral("2008"));  // no college yet: an empty list
        QVERIFY(unitBox()->isEnabled());
        QCOMPARE(unitBox()->count(), 0);
        setField(QStringLiteral("ComboBox1"), QStringLiteral("外国语学院"));
        setField(QStringLiteral("ComboBox2"), QStringLiteral("英语"));
        setField(QStringLiteral("ComboBox3"), QStringLiteral("2009"));
        QVERIFY(unitBox()->currentText().isEmpty());
        // The chosen speciality is cleared but the list still holds 英语, although its one student
        // is from 2007 and the year is now 2009. The year reloads the list without narrowing it.
        QCOMPARE(unitBox()->count(), 1);
    }

    // --- checks ---

    // The first fields of the 确定 order are filled, then 确定 (after 新建) or
    // 确认 (after 修改) is clicked: the first empty field its checks name shows
    // its message in a plain box and takes the focus, and nothing is written.
    // 确认 needs no password, nor the student's number; the teacher's number
    // is checked although the field is locked while changing, and the
    // teacher's wage, which 确定 leaves to the insert, is checked last.
    void checksComeInOrder_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("button");   // "add": 确定, "save": 确认
        QTest::addColumn<int>("filled");
        QTest::addColumn<QString>("message");  // empty: every check passes
        QTest::addColumn<QString>("focus");    // the field that takes it; empty: it stays (a locked field)
        struct Failure {
            const char *message;
            const char *focus;
        };
        // The position in byFilled is the number of fields filled from the front of addOrder().
        // For "student save" the sex message stands at 1 and at 2, because 确认 skips the number:
        // adding it changes nothing. At 7 the password is missing, which 确认 accepts for a student,
        // while for a teacher the wage is reported.
        const struct {
            const char *window;
            const char *button;
            QVector<Failure> byFilled;  // one per number of filled fields, 0 to 7
        } cases[] = {
            {"student", "add",
             {{"姓名不能为空！", "Edit1"}, {"学号不能为空！", "Edit2"}, {"性别不能为空！", "RadioGroup1"},
              {"年龄不能为空！", "Edit3"}, {"班级不能为空！", "Edit4"}, {"学院不能为空！", "ComboBox1"},
              {"专业不能为空！", "ComboBox2"}, {"密码不能为空！", "Edit5"}}},
            {"teacher", "add",
             {{"姓名不能为空！", "Edit1"}, {"学号不能为空！", "Edit2"}, {"性别不能为空！", "RadioGroup1"},
              {"年龄不能为空！", "Edit3"}, {"学院不能为空！", "ComboBox1"}, {"办公室不能为空！", "ComboBox2"},
              {"职称不能为空！", "ComboBox3"}, {"密码不能为空！", "Edit5"}}},
            {"student", "save",
             {{"姓名不能为空！", "Edit1"}, {"性别不能为空！", "RadioGroup1"}, {"性别不能为空！", "RadioGroup1"},
              {"年龄不能为空！", "Edit3"}, {"班级不能为空！", "Edit4"}, {"学院不能为空！", "ComboBox1"},
              {"专业不能为空！", "ComboBox2"}, {"", ""}}},
            {"teacher", "save",
             {{"姓名不能为空！", "Edit1"}, {"学号不能为空！", ""}, {"性别不能为空！", "RadioGroup1"},
              {"年龄不能为空！", "Edit3"}, {"学院不能为空！", "ComboBox1"}, {"办公室不能为空！", "ComboBox2"},
              {"职称不能为空！", "ComboBox3"}, {"工资不能为空！", "Edit4"}}},
        };
        // Makes 32 data rows, eight for each window and button, tagged like "teacher save 7". The
        // last number in a failing tag is the count of filled fields.
        for (const auto &c : cases)
            for (int filled = 0; filled < c.byFilled.size(); ++filled)
                QTest::addRow("%s %s %d", c.window, c.button, filled)
                    << QString::fromUtf8(c.window) << QString::fromUtf8(c.button) << filled
                    << QString::fromUtf8(c.byFilled[filled].message) << QString::fromUtf8(c.byFilled[filled].focus);
    }
    void checksComeInOrder()
    {
        QFETCH(QString, window);
        QFETCH(QString, button);
        QFETCH(int, filled);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        open(window);
        // The rows for 确认 start from 新建 too, since that gives empty fields to fill one by one. 修改
        // is then triggered on the half-filled form, with no record loaded.
        vt::click(newButton());
        const QVector<Field> order = addOrder(window);
        for (int i = 0; i < filled; ++i)
            setField(order[i].control, order[i].value);
        const QStringList before = storedTable();
        // Where the checks pass, the question must still write nothing, so it is answered with no.
        // This lets the comparison of the table at the end hold for passing and failing rows
        // alike.
        boxes->answer(QMessageBox::No);
        if (button == QLatin1String("add")) {
            vt::click(addButton());
        } else {
            // After 新建 the 修改 button is disabled, so the popup's action takes its place. It also
            // locks the number field, which is why an empty teacher number is reported without the
            // focus moving there.
            modifyAction()->trigger();
            vt::click(saveButton());
        }
        if (message.isEmpty()) {
            QCOMPARE(boxes->texts(), QStringList{"确认修改？"});
            // With every check passed, the question is the single box shown, and its default
            // button is No: pressing Enter by mistake does not write.
            QCOMPARE(boxes->shown().first().defaultButton, QMessageBox::No);
        } else {
            QCOMPARE(boxes->texts(), QStringList{message});
            QCOMPARE(boxes->shown().first().title, QStringLiteral("Varnelo"));
            QCOMPARE(boxes->shown().first().icon, QMessageBox::NoIcon);
        }
        if (!focus.isEmpty())
            QVERIFY2(child<QWidget>(focus)->hasFocus(), qPrintable(focus));
        QCOMPARE(storedTable(), before);
    }

    // --- adding ---

    void addStoresTheRecord_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<Changes>("changes");
        QTest::addColumn<QString>("row");  // the stored row without the password
        // The rows are in the column order of storedRecord(). The missing year leaves an empty
        // part, "网络工程||3", and the name of blanks leaves one after the number.
        QTest::newRow("student") << "student" << Changes{}
                                 << "2008030101|陈明|计算机学院|网络工程|2008|3|女|19";
        QTest::newRow("student without year") << "student" << Changes{{"ComboBox3", ""}}
                                              << "2008030101|陈明|计算机学院|网络工程||3|女|19";
        // A name of blanks passes the check and is stored trimmed.
        QTest::newRow("student blank name") << "student" << Changes{{"Edit1", "   "}}
                                            << "2008030101||计算机学院|网络工程|2008|3|女|19";
        QTest::newRow("teacher") << "teacher" << Changes{}
                                 << "2001|陈明|女|30|计算机学院|网络教研室|讲师|5000";
    }
    void addStoresTheRecord()
    {
        QFETCH(QString, window);
        QFETCH(Changes, changes);
        QFETCH(QString, row);
        open(window);
        vt::click(newButton());
        fillNewRecord(window, changes);
        vt::click(addButton());
        QCOMPARE(boxes->texts(), QStringList({"确认添加？", student() ? "添加学生成功!" : "添加教师成功!"}));
        QCOMPARE(boxes->shown().first().defaultButton, QMessageBox::No);
        QVERIFY(boxes->shown().first().systemModal);
        // The first part of the expected row is the number that was typed, so the record is
        // fetched by it and compared as a whole.
        const QString number = row.section(QLatin1Char('|'), 0, 0);
        QCOMPARE(storedRecord(number), QStringList{row});
        const QString stored = storedPassword(number);
        // The window must store a hash and not the typed text. verify() then shows that the hash
        // was made from exactly the password entered.
        QVERIFY(passwords::isHash(stored));
        QVERIFY(passwords::verify(QStringLiteral("pw1"), stored));
        QVERIFY(vt::columnTexts(grid(), 0).contains(number));  // the grid was run again
        // The form stays open and filled after adding, the typed password included, so a similar
        // record can be entered next.
        QVERIFY(nameField()->isEnabled());  // the fields keep their values
        QCOMPARE(passwordField()->text(), QStringLiteral("pw1"));
    }

    void addedRecordShowsUnderTheSameFilterButNotInTheTree()
    {
        open(QStringLiteral("student"));
        doubleClickNode({"外国语学院"});
        vt::click(newButton());
        // The college and the speciality are changed together, since 网络工程 is not offered under
        // 外国语学院. The class is 5 so that a rebuilt tree would show a new node, 英语[3,5].
        fillNewRecord(QStringLiteral("student"),
                      {{"ComboBox1", "外国语学院"}, {"ComboBox2", "英语"}, {"Edit4", "5"}});
        vt::click(addButton());
        // The new record belongs to the filtered college and joins its one student. The filter and
        // its caption survive the reload.
        QCOMPARE(gridNumbers(), QStringList({"2007050301", "2008030101"}));
        QCOMPARE(gridGroup()->title(), QStringLiteral("外国语学院"));
        QCOMPARE(treeText().count(QStringLiteral("英语[3]")), 1);  // no class 5: the tree is not rebuilt
    }

    void duplicateNumberIsRefused_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("message");
        QTest::newRow("student") << "student" << "2006010101" << "学号不允许重复，请检查……";
        QTest::newRow("teacher") << "teacher" << "1001" << "工号不允许重复，请检查……";
    }
    void duplicateNumberIsRefused()
    {
        QFETCH(QString, window);
        QFETCH(QString, number);
        QFETCH(QString, message);
        open(window);
        vt::click(newButton());
        fillNewRecord(window, {{"Edit2", number}});
        const QString before = state();
        const QStringList stored = storedTable();
        vt::click(addButton());
        // The question comes first and the refusal second, so a number already in use is found out
        // when the record is added and not by the checks before the question.
        QCOMPARE(boxes->texts(), QStringList({"确认添加？", message}));
        QCOMPARE(boxes->shown().last().title, QStringLiteral("警告"));
        QCOMPARE(boxes->shown().last().icon, QMessageBox::Warning);
        QCOMPARE(storedTable(), stored);
        // The fields and buttons stay as they were, so the user can correct the number and press
        // 确定 again without typing the rest.
        QCOMPARE(state(), before);
        QCOMPARE(numberField()->text(), number);
    }

    void addFailuresShowTheWindowsOwnMessage_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<Changes>("changes");
        // The wage is not among the fields 确定 checks for being empty. The question is therefore
        // asked first, and the failure appears when the record is inserted.
        QTest::newRow("teacher without wage") << "teacher" << Changes{{"Edit4", ""}};
    }
    void addFailuresShowTheWindowsOwnMessage()
    {
        QFETCH(QString, window);
        QFETCH(Changes, changes);
        open(window);
        vt::click(newButton());
        fillNewRecord(window, changes);
        const int before = rowCount();
        vt::click(addButton());
        QCOMPARE(boxes->texts(), QStringList({"确认添加？", "查找过程出错!"}));
        QCOMPARE(boxes->shown().last().icon, QMessageBox::NoIcon);
        QCOMPARE(rowCount(), before);
    }

    // Typed letters never reach a number field; pasted ones are refused on
    // 确定 with the field's own message, and nothing is added.
    void pastedLettersInANumberFieldAreRefused()
    {
        open(QStringLiteral("student"));
        vt::click(newButton());
        fillNewRecord(QStringLiteral("student"));
        QLineEdit *klass = classField();
        klass->setFocus();
        // With everything selected, insert() replaces the content instead of adding to it. Like a
        // paste it sends no key events, so the key filter has no chance to refuse the letters.
        klass->selectAll();
        klass->insert(QStringLiteral("二班"));  // a paste
        boxes->clear();
        const int before = rowCount();
        vt::click(addButton());
        QVERIFY(boxes->texts().contains(QStringLiteral("班级号必须为数字！")));
        QVERIFY(!boxes->texts().contains(QStringLiteral("添加学生成功!")));
        QCOMPARE(rowCount(), before);
    }

    // 确定 and 确认 check every number field and the password again, whatever
    // the exit checks said: the value is typed (or pasted), the button is
    // pressed twice, and each press refuses with the field's own message and
    // writes nothing. A value the checks take is written on the first press.
    void confirmRefusesWhatTheChecksRefuse_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("button");  // "add": 确定 after 新建; "save": 确认 after 修改
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("pasted");     // from the clipboard with Shift+Insert, not typed
        QTest::addColumn<QString>("message"); // empty: taken and written
        QTest::addColumn<QString>("title");
        // The title tells the two kinds of refusal apart: 提示 for a number outside its range, 提醒
        // for text that is not acceptable in that field at all.
        const QString range = QStringLiteral("提示"), format = QStringLiteral("提醒");
        QTest::newRow("student class 99") << "student" << "add" << "Edit4" << "99" << false << "班级号大于15，请检查！" << range;
        QTest::newRow("student class 0 on change") << "student" << "save" << "Edit4" << "0" << false
                                                   << "班级号小于1，请检查！" << range;
        QTest::newRow("student class 1.5") << "student" << "add" << "Edit4" << "1.5" << false << "班级号必须为数字！" << format;
        QTest::newRow("student age 99") << "student" << "add" << "Edit3" << "99" << false << "年龄大于60岁，请检查！" << range;
        QTest::newRow("student age 99 on change") << "student" << "save" << "Edit3" << "99" << false
                                                  << "年龄大于60岁，请检查！" << range;
        QTest::newRow("student age 1.5") << "student" << "add" << "Edit3" << "1.5" << false << "年龄必须为数字！" << format;
        // Twenty nines exceed what a 64-bit integer holds, yet the text consists of digits. It
        // must be reported as too large and not as a number of the wrong form.
        QTest::newRow("student age of twenty digits") << "student" << "add" << "Edit3" << "99999999999999999999" << false
                                                      << "年龄大于60岁，请检查！" << range;
        // The key filter lets the full stop pass in the number fields, so "2009.5" can be typed.
        // The same goes for "25.00.5" in the wage field further down. Both have to be refused when
        // the button is pressed.
        QTest::newRow("student number 2009.5") << "student" << "add" << "Edit2" << "2009.5" << false << "学号必须为数字！"
                                               << format;
        QTest::newRow("student pasted number") << "student" << "add" << "Edit2" << "2009 01" << true << "学号必须为数字！"
                                               << format;
        // Sixty is still inside the range, as is the wage of 100000 below. These two rows show
        // that the upper limits are inclusive and that an accepted value is written on the first
        // press.
        QTest::newRow("student age 60 is taken") << "student" << "add" << "Edit3" << "60" << false << "" << "";
        QTest::newRow("teacher wage 100001") << "teacher" << "add" << "Edit4" << "100001" << false
                                             << "工资大于100000，请检查！" << range;
        QTest::newRow("teacher wage 1999") << "teacher" << "add" << "Edit4" << "1999" << false << "工资小于2000，请检查！"
                                           << range;
        QTest::newRow("teacher wage 1999 on change") << "teacher" << "save" << "Edit4" << "1999" << false
                                                     << "工资小于2000，请检查！" << range;
        QTest::newRow("teacher wage 25.00.5") << "teacher" << "add" << "Edit4" << "25.00.5" << false << "工资必须为数字！"
                                              << format;
        QTest::newRow("teacher age 90") << "teacher" << "add" << "Edit3" << "90" << false << "年龄大于80岁，请检查！" << range;
        QTest::newRow("teacher age 90 on change") << "teacher" << "save" << "Edit3" << "90" << false
                                                  << "年龄大于80岁，请检查！" << range;
        QTest::newRow("teacher number 2009.5") << "teacher" << "add" << "Edit2" << "2009.5" << false << "学号必须为数字！"
                                               << format;
        QTest::newRow("teacher wage 100000") << "teacher" << "add" << "Edit4" << "100000" << false << "" << "";
        // The login refuses a blank, so a password holding one could never be typed there.
        QTest::newRow("student password with a blank") << "student" << "add" << "Edit5" << "pw 1" << true
                                                       << "密码不能包含空格！" << format;
        // Blanks are pasted because the password field drops typed ones (see
        // blanksAndTypingAreDiscardedSilently()), so a typed blank would not reach the check.
        QTest::newRow("student new password with a blank") << "student" << "save" << "Edit5" << "pw 1" << true
                                                           << "密码不能包含空格！" << format;
        QTest::newRow("teacher password with a full-width blank") << "teacher" << "add" << "Edit5" << "pw\u30001"
                                                                  << true << "密码不能包含空格！" << format;
        // No field takes a control character or a direction override.
        const QString control = QStringLiteral("输入内容不能包含换行、制表符等控制字符或文字方向控制字符，请检查！");
        QTest::newRow("teacher password with a tab") << "teacher" << "add" << "Edit5" << "pw\t1" << true << control
                                                     << format;
        QTest::newRow("student name with a direction override") << "student" << "add" << "Edit1" << "张\u202E伟" << true
                                                                << control << format;
        QTest::newRow("teacher name with an escape on change") << "teacher" << "save" << "Edit1" << "李\u001B娜" << true
                                                               << control << format;
        // The blank stands in front, where trimming would remove it. The password must be refused
        // as typed and not quietly stored as "pw1".
        QTest::newRow("teacher new password, leading blank") << "teacher" << "save" << "Edit5" << " pw1" << true
                                                             << "密码不能包含空格！" << format;
    }
    void confirmRefusesWhatTheChecksRefuse()
    {
        QFETCH(QString, window);
        QFETCH(QString, button);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, pasted);
        QFETCH(QString, message);
        QFETCH(QString, title);
        open(window);
        const bool adding = button == QLatin1String("add");
        if (adding) {
            vt::click(newButton());
            fillNewRecord(window);
        } else {
            clickRecord(student() ? QStringLiteral("2006010101") : QStringLiteral("1001"));
            vt::click(modifyButton());
            // The name is changed as well, so that a save that wrote the other fields and refused
            // the tested one would show in the table comparison. When the tested field is the name
            // itself, the text below replaces this one.
            typeInto(nameField(), QStringLiteral("改过的名字"));
        }
        QLineEdit *e = edit(field);
        // Shift+Insert goes through the field's own paste, unlike setText(). The field is emptied
        // first so that the pasted text ends up alone in it.
        if (pasted) {
            QGuiApplication::clipboard()->setText(text);
            e->setFocus();
            e->clear();
            QTest::keyClick(e, Qt::Key_Insert, Qt::ShiftModifier);
        } else {
            vt::typeText(e, text);
        }
        // Makes sure the field really holds the text before the button is tested. If a filter had
        // already changed it, the refusals below would prove nothing.
        QCOMPARE(e->text(), text);
        const QStringList before = storedTable();
        QPushButton *confirm = adding ? addButton() : saveButton();
        // The two rows without a message are both adding rows, so the expected texts here are
        // those of 确定. before has one entry per stored row, which makes its size the old row
        // count.
        if (message.isEmpty()) {
            vt::click(confirm);
            QCOMPARE(boxes->texts(), QStringList({"确认添加？", student() ? "添加学生成功!" : "添加教师成功!"}));
            QCOMPARE(rowCount(), before.size() + 1);
            return;
        }
        vt::click(confirm);
        vt::click(confirm);
        // Exactly one box per press: leaving the field for the button must not add an exit warning
        // to the refusal. The second press shows that the first refusal did not let the value
        // through for the next try.
        QCOMPARE(boxes->texts(), QStringList({message, message}));
        for (const MessageRequest &box : boxes->shown()) {
            QCOMPARE(box.title, title);
            QCOMPARE(box.icon, QMessageBox::Warning);
        }
        QVERIFY(e->hasFocus());
        QCOMPARE(e->text(), text);
        QCOMPARE(storedTable(), before);
    }

    void answeringNoAddsNothing()
    {
        open(QStringLiteral("teacher"));
        vt::click(newButton());
        fillNewRecord(QStringLiteral("teacher"));
        boxes->answer(QMessageBox::No);
        // Taken after the form is filled, because choosing a college runs statements of its own.
        // The equal count afterwards means that the question comes before any access to the
        // database on this path.
        const qint64 before = statements();
        vt::click(addButton());
        QCOMPARE(boxes->texts(), QStringList{"确认添加？"});
        QCOMPARE(statements(), before);
    }

    // The wage is stored as a floating-point number: a fraction passes the
    // exit check and 确定 alike.
    void fractionalWagePassesTheChecksAndIsStored()
    {
        open(QStringLiteral("teacher"));
        vt::click(newButton());
        fillNewRecord(QStringLiteral("teacher"));
        // typeText() replaces the 5000 entered by fillNewRecord(). The new value lies between the
        // limits 2000 and 100000, so the fraction is the one thing that could be refused.
        vt::typeText(wageField(), QStringLiteral("2500.5"));
        leave(wageField());
        vt::click(addButton());
        QCOMPARE(boxes->texts(), QStringList({"确认添加？", "添加教师成功!"}));
        QCOMPARE(db->scalar(QStringLiteral("SELECT Twages FROM VOQ_Teachers WHERE Tno='2001'")), QStringLiteral("2500.5"));
    }

    // --- changing ---

    void confirmChangesTheRecordAndKeepsAnUntypedPassword_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("password");  // typed on 修改; empty: the stored one stays
        QTest::addColumn<QString>("row");
        // The two rows of a window expect the same record, with the name as its one changed
        // column. They differ in what must have happened to the password.
        QTest::newRow("student keeps password") << "student" << "2006010101" << ""
                                                << "2006010101|张大伟|计算机学院|软件工程|2006|1|男|20";
        QTest::newRow("student new password") << "student" << "2006010101" << "n3w"
                                              << "2006010101|张大伟|计算机学院|软件工程|2006|1|男|20";
        QTest::newRow("teacher keeps password") << "teacher" << "1001" << ""
                                                << "1001|张大伟|女|45|计算机学院|软件教研室|副教授|8000";
        QTest::newRow("teacher new password") << "teacher" << "1001" << "n3w"
                                              << "1001|张大伟|女|45|计算机学院|软件教研室|副教授|8000";
    }
    void confirmChangesTheRecordAndKeepsAnUntypedPassword()
    {
        QFETCH(QString, window);
        QFETCH(QString, number);
        QFETCH(QString, password);
        QFETCH(QString, row);
        open(window);
        const QString before = storedPassword(number);
        clickRecord(number);
        vt::click(modifyButton());
        // The number is what the change looks the record up by, so it stays locked while the other
        // fields are open.
        QVERIFY(!numberField()->isEnabled());
        typeInto(nameField(), QStringLiteral("张大伟"));
        if (!password.isEmpty())
            vt::typeText(passwordField(), password);
        vt::click(saveButton());
        QCOMPARE(boxes->texts(), QStringList({"确认修改？", "修改成功!"}));
        QCOMPARE(storedRecord(number), QStringList{row});
        const QString after = storedPassword(number);
        if (password.isEmpty()) {
            // The stored text must be identical, not merely still valid for the same password. An
            // empty field means "unchanged" and must be neither stored nor hashed.
            QCOMPARE(after, before);
        } else {
            QVERIFY(passwords::isHash(after));
            QVERIFY(passwords::verify(password, after));
        }
        QVERIFY(vt::columnTexts(grid(), 1).contains(QStringLiteral("张大伟")));
        // A second 确认 for the same change is not possible: the button is locked again until 修改 is
        // chosen.
        QVERIFY(!saveButton()->isEnabled());
    }

    // The wage is written as a number: an empty one is refused on 确认 in the
    // window's own words, before the question, and nothing is written.
    void confirmWithoutWageIsRefused()
    {
        open(QStringLiteral("teacher"));
        clickRecord(QStringLiteral("1002"));
        vt::click(modifyButton());
        typeInto(nameField(), QStringLiteral("改名"));
        wageField()->setFocus();
        // From the end of the text Backspace removes one character at a time, as a user would
        // empty the field. The loop ends when the loaded 5000 is gone.
        QTest::keyClick(wageField(), Qt::Key_End);
        while (!wageField()->text().isEmpty())
            QTest::keyClick(wageField(), Qt::Key_Backspace);
        vt::click(saveButton());
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("工资不能为空！")});
        QCOMPARE(boxes->shown().first().icon, QMessageBox::NoIcon);
        QCOMPARE(boxes->shown().first().title, QStringLiteral("Varnelo"));
        QCOMPARE(QApplication::focusWidget(), wageField());
        QCOMPARE(db->scalar(QStringLiteral("SELECT Tname FROM VOQ_Teachers WHERE Tno='1002'")), QStringLiteral("周强"));
        // 确认 stays enabled after the refusal, so the user can enter a wage and save without
        // choosing 修改 again.
        QVERIFY(saveButton()->isEnabled());
    }

    // A name longer than its column (PostgreSQL keeps 200 characters, SQLite
    // any number) is refused by the server on 确认: the general error report
    // leads with the program's words before the server's, and nothing is
    // written.
    void nameLongerThanItsColumnIsToldInChinese()
    {
        open(QStringLiteral("teacher"));
        clickRecord(QStringLiteral("1002"));
        vt::click(modifyButton());
        // One character more than the 200 the PostgreSQL column keeps. The letters are ASCII, so
        // they are typed key by key.
        const QString name = QString(201, QLatin1Char('x'));
        typeInto(nameField(), name);
        vt::click(saveButton());
        QCOMPARE(boxes->texts().first(), QStringLiteral("确认修改？"));
        // On SQLite the long name is accepted, so the case checks that it was stored in full and
        // stops. The error report below can be seen on PostgreSQL alone.
        if (!vt::onPostgres()) {
            QCOMPARE(boxes->texts().last(), QStringLiteral("修改成功!"));
            QCOMPARE(db->scalar(QStringLiteral("SELECT Tname FROM VOQ_Teachers WHERE Tno='1002'")), name);
            return;
        }
        QCOMPARE(boxes->shown().size(), 2);
        QCOMPARE(boxes->shown().last().icon, QMessageBox::Critical);
        QVERIFY2(boxes->last().startsWith(QStringLiteral("输入的内容超出数据库允许的长度，请缩短后再试。\n")),
                 qPrintable(boxes->last()));
        QCOMPARE(db->scalar(QStringLiteral("SELECT Tname FROM VOQ_Teachers WHERE Tno='1002'")), QStringLiteral("周强"));
    }

    void changesUnderAFilterShowTheSameFilter()
    {
        open(QStringLiteral("teacher"));
        doubleClickNode({"计算机学院", "网络教研室"});
        clickRecord(QStringLiteral("1002"));
        // The action from the popup is used in place of the button; the two lead to the same
        // state. The title is changed because it is not part of the filter, so the record has to
        // stay in the grid.
        modifyAction()->trigger();
        setField(QStringLiteral("ComboBox3"), QStringLiteral("教授"));
        vt::click(saveButton());
        QCOMPARE(gridNumbers(), QStringList{"1002"});
        // Column 6 is 称谓 in the teacher grid, counted from the number at 0.
        QCOMPARE(vt::columnTexts(grid(), 6), QStringList{"教授"});
        QCOMPARE(gridGroup()->title(), QStringLiteral("计算机学院 >> 网络教研室"));
    }

    // --- a grid of more rows than one page ---

    void pagesShowTheFilteredRowsInOrder_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("path");  // empty: every record
        QTest::addColumn<int>("parity");        // the units shown: 0 even, 1 odd, -1 both
        // With an empty path the expected list is read from the database later, and so includes
        // the records of init(). For the college the 300 new numbers are expected, for one unit
        // the 150 at even or odd places.
        QTest::newRow("student, all") << "student" << QStringList{} << -1;
        QTest::newRow("student, college") << "student" << QStringList{"理学院"} << -1;
        QTest::newRow("student, speciality") << "student" << QStringList{"理学院", "物理"} << 1;
        QTest::newRow("student, class") << "student" << QStringList{"理学院", "数学", "1"} << 0;
        QTest::newRow("teacher, all") << "teacher" << QStringList{} << -1;
        QTest::newRow("teacher, office") << "teacher" << QStringList{"理学院", "数学教研室"} << 0;
    }
    void pagesShowTheFilteredRowsInOrder()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, path);
        QFETCH(int, parity);
        const QStringList numbers = addManyRecords(window, 300);
        QStringList expected;  // every record: the six of init() too
        // numbers is already sorted, so picking every second entry keeps the grid's order. For
        // parity -1 the whole list is taken.
        for (int i = 0; i < numbers.size(); ++i)
            if (parity < 0 || i % 2 == parity)
                expected << numbers[i];
        // Read from the top down (each page after the one before), then in a
        // new window from the bottom up (each page found by its place).
        for (const bool downwards : {true, false}) {
            open(window);
            // The read needs table() and key() of the open window, so it can come only after
            // open(). It covers 306 students or 304 teachers.
            if (path.isEmpty())
                expected = storedNumbers();
            else
                doubleClickNode(path);
            QCOMPARE(gridRows(), expected.size());
            if (downwards) {
                QCOMPARE(vt::columnTexts(grid(), 0), expected);
            } else {
                // The bottom is shown first, and the rows are then read from the last to the
                // first. Prepending each number turns the list back into ascending order for the
                // comparison.
                grid()->scrollToBottom();
                QStringList upwards;
                for (int row = gridRows() - 1; row >= 0; --row)
                    upwards.prepend(grid()->model()->index(row, 0).data().toString());
                QCOMPARE(upwards, expected);
            }
            // The first window has its pages loaded by now. It is deleted so that the second pass
            // starts with a new grid, where the last page is asked for before the ones ahead of
            // it.
            delete w;
            w = nullptr;
        }
    }

    void clickOnAnyRowLoadsItsRecord_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("place");  // 0 first row, 1 middle, 2 last
        for (const char *window : {"student", "teacher"})
            for (int place : {0, 1, 2})
                QTest::addRow("%s %d", window, place) << QString::fromLatin1(window) << place;
    }
    void clickOnAnyRowLoadsItsRecord()
    {
        QFETCH(QString, window);
        QFETCH(int, place);
        addManyRecords(window, 300);
        open(window);
        const QStringList numbers = storedNumbers();
        // Turns 0, 1 and 2 into the first, middle and last row without a case distinction. With
        // 306 students that is 0, 1 * 305 / 2 = 152 and 2 * 305 / 2 = 305.
        const int row = place * (numbers.size() - 1) / 2;
        vt::clickCell(grid(), row, 1);
        QCOMPARE(numberField()->text(), numbers[row]);
        QCOMPARE(nameField()->text(), db->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3=:a")
                                                     .arg(student() ? "Sname" : "Tname", table(), key()),
                                                 {numbers[row]}));
    }

    void savedRowChangesInPlaceKeepingScrollAndSelection_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("student") << "student";
        QTest::newRow("teacher") << "teacher";
    }
    void savedRowChangesInPlaceKeepingScrollAndSelection()
    {
        QFETCH(QString, window);
        addManyRecords(window, 300);
        open(window);
        const int row = 200;
        clickRowInTheMiddle(row);
        const QString number = numberField()->text();
        const int scrolled = grid()->verticalScrollBar()->value();
        // The comparison of the scroll position further down needs a grid that is not at the top.
        // At 0, a reload that jumped to the first row would go unnoticed.
        QVERIFY(scrolled > 0);
        vt::click(modifyButton());
        typeInto(nameField(), QStringLiteral("张大伟"));
        vt::click(saveButton());
        QCOMPARE(boxes->texts(), QStringList({"确认修改？", "修改成功!"}));
        QCOMPARE(grid()->verticalScrollBar()->value(), scrolled);
        // The number is the sort key and does not change, so the saved record must stay at row
        // 200, selected and with the new name in column 1.
        QCOMPARE(selectedRow(), row);
        QCOMPARE(grid()->model()->index(row, 0).data().toString(), number);
        QCOMPARE(grid()->model()->index(row, 1).data().toString(), QStringLiteral("张大伟"));
        QCOMPARE(gridRows(), rowCount());
    }

    void addAndDeleteMoveTheRowsAfterThem_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("student") << "student";
        QTest::newRow("teacher") << "teacher";
    }
    void addAndDeleteMoveTheRowsAfterThem()
    {
        QFETCH(QString, window);
        addManyRecords(window, 300);
        open(window);
        // Row 150 lies among the added records, so rows both before and after it remain, and those
        // after it have to move up by one.
        clickRowInTheMiddle(150);
        const QString deleted = numberField()->text();
        const int scrolled = grid()->verticalScrollBar()->value();
        vt::click(deleteButton());
        QCOMPARE(gridRows(), rowCount());
        // Removing one row must not send the user back to the top, so the scroll bar keeps the
        // value it had before.
        QCOMPARE(grid()->verticalScrollBar()->value(), scrolled);
        QVERIFY(!vt::columnTexts(grid(), 0).contains(deleted));

        vt::click(newButton());
        // The new number falls near the start: 2008030101 sorts between 2007060101 and 2009000000,
        // and the teacher 2001 between 1004 and 5000. Almost the whole grid has to move down by
        // one, whatever pages were read before.
        fillNewRecord(window);
        vt::click(addButton());
        QCOMPARE(boxes->texts().last(), student() ? QStringLiteral("添加学生成功!") : QStringLiteral("添加教师成功!"));
        QCOMPARE(gridRows(), rowCount());
        QCOMPARE(vt::columnTexts(grid(), 0), storedNumbers());
    }

    // A change that takes the record out of the filter takes it out of the grid.
    void recordMovedOutOfTheFilterLeavesTheGrid()
    {
        addManyRecords(QStringLiteral("student"), 300);
        open(QStringLiteral("student"));
        doubleClickNode({"理学院", "数学"});
        QCOMPARE(gridRows(), 150);
        vt::clickCell(grid(), 140, 1);
        const QString moved = numberField()->text();
        vt::click(modifyButton());
        // Choosing another college empties the speciality, so a new one has to be picked before
        // saving, or the check for an empty speciality would refuse it.
        setField(QStringLiteral("ComboBox1"), QStringLiteral("计算机学院"));
        setField(QStringLiteral("ComboBox2"), QStringLiteral("软件工程"));
        vt::click(saveButton());
        QCOMPARE(boxes->texts(), QStringList({"确认修改？", "修改成功!"}));
        // The grid held the 150 students of 数学 and must now count one less without the filter
        // being set again.
        QCOMPARE(gridRows(), 149);
        QVERIFY(!vt::columnTexts(grid(), 0).contains(moved));
    }

    // --- deleting ---

    // The popup acts on the row it is opened on. After a click on A, a right
    // click on B shows B selected and loads B into the form, as a click does,
    // before the popup opens: 删除 names and deletes B, 修改 changes B, and A
    // is left as it was.
    void popupActsOnTheRowItOpensOn_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("clicked");      // A
        QTest::addColumn<QString>("rightClicked"); // B
        QTest::addColumn<QStringList>("messages");
        // The student rows open the popup below the clicked record and the teacher rows above it.
        // The expected question holds the number and name of B, so acting on A would already show
        // in the text.
        QTest::newRow("student 删除") << "student" << "删除" << "2006010101" << "2006010201"
                                      << QStringList{"确认删除该学生（2006010201 李丽）所有信息？", "删除成功！"};
        QTest::newRow("student 修改") << "student" << "修改" << "2006010101" << "2006010201"
                                      << QStringList{"确认修改？", "修改成功!"};
        QTest::newRow("teacher 删除") << "teacher" << "删除" << "1002" << "1001"
                                      << QStringList{"确认删除该教师（1001 李娜）所有信息？", "删除教师信息成功！"};
        QTest::newRow("teacher 修改") << "teacher" << "修改" << "1002" << "1001"
                                      << QStringList{"确认修改？", "修改成功!"};
    }
    void popupActsOnTheRowItOpensOn()
    {
        QFETCH(QString, window);
        QFETCH(QString, command);
        QFETCH(QString, clicked);
        QFETCH(QString, rightClicked);
        QFETCH(QStringList, messages);
        open(window);
        // Both records are saved as text before anything is clicked: A must come out identical,
        // and B's old row is the basis for its expected new one.
        const QStringList clickedBefore = storedRecord(clicked);
        const QStringList rightClickedBefore = storedRecord(rightClicked);
        clickRecord(clicked);
        QCOMPARE(numberField()->text(), clicked);

        const int row = vt::columnTexts(grid(), 0).indexOf(rightClicked);
        vt::rightClickCell(grid(), row, 1);
        // The selection must have moved, not grown: one row is selected, and it is the one under
        // the pointer.
        QCOMPARE(grid()->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(grid()->selectionModel()->selectedRows().first().row(), row);
        QCOMPARE(numberField()->text(), rightClicked);
        vt::chooseMenuText(command);
        const bool deleting = command == QStringLiteral("删除");
        if (!deleting) {
            QVERIFY(nameField()->isEnabled());
            QVERIFY(!numberField()->isEnabled());
            // The locked number and the open name confirm that 修改 was applied to B before the new
            // name is typed and saved.
            setField(QStringLiteral("Edit1"), QStringLiteral("新名字"));
            vt::click(saveButton());
        }
        QCOMPARE(boxes->texts(), messages);
        QCOMPARE(storedRecord(clicked), clickedBefore);
        if (deleting) {
            QVERIFY(storedRecord(rightClicked).isEmpty());
        } else {
            QStringList fields = rightClickedBefore.first().split(u'|');
            fields[1] = QStringLiteral("新名字");  // the name follows the number in both tables
            QCOMPARE(storedRecord(rightClicked), QStringList{fields.join(u'|')});
        }
    }

    // From the keyboard (the menu key) the popup opens on the current row,
    // where the arrow keys put it without loading it: that row is loaded
    // first, so 删除 acts on the row shown selected.
    void popupFromTheKeyboardActsOnTheCurrentRow()
    {
        open(QStringLiteral("student"));
        clickRecord(QStringLiteral("2006010101"));
        // The arrow key moves the current row but loads nothing: the form still shows the first
        // student two lines below. This is the state in which form and grid disagree.
        QTest::keyClick(grid(), Qt::Key_Down);
        QCOMPARE(grid()->currentIndex().row(), vt::columnTexts(grid(), 0).indexOf(QStringLiteral("2006010201")));
        QCOMPARE(numberField()->text(), QStringLiteral("2006010101"));
        // The position is given as (0, 0), so it says nothing about the row. The popup has to go
        // by the grid's current index, as it does for a real press of the menu key.
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(), grid()->mapToGlobal(QPoint()));
        QApplication::sendEvent(grid(), &request);
        QCOMPARE(numberField()->text(), QStringLiteral("2006010201"));
        vt::chooseMenuText(QStringLiteral("删除"));
        QCOMPARE(boxes->texts(), (QStringList{"确认删除该学生（2006010201 李丽）所有信息？", "删除成功！"}));
        QVERIFY(storedRecord(QStringLiteral("2006010201")).isEmpty());
        QCOMPARE(storedRecord(QStringLiteral("2006010101")).size(), 1);
    }

    void deleteRemovesTheRecordUnderTheSameFilter_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("question");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("student") << "student" << QStringList{"计算机学院", "软件工程"} << "2006010201"
                                 << QStringList{"确认删除该学生（2006010201 李丽）所有信息？", "删除成功！"}
                                 << QStringList{"2006010101", "2006011001"};
        QTest::newRow("teacher") << "teacher" << QStringList{"计算机学院"} << "1001"
                                 << QStringList{"确认删除该教师（1001 李娜）所有信息？", "删除教师信息成功！"}
                                 << QStringList{"1002"};
    }
    void deleteRemovesTheRecordUnderTheSameFilter()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, path);
        QFETCH(QString, number);
        QFETCH(QStringList, question);
        QFETCH(QStringList, left);
        open(window);
        doubleClickNode(path);
        clickRecord(number);
        // The answer holds for the next box alone. The first 删除 is declined and leaves the table
        // as it was; the second gets the default yes and deletes.
        boxes->answer(QMessageBox::No);
        vt::click(deleteButton());
        QCOMPARE(rowCount(), student() ? 6 : 4);
        // The state is taken after the declined attempt. Neither that nor the deletion itself may
        // change which fields and buttons are enabled.
        const QString before = state();
        vt::click(deleteButton());
        QCOMPARE(boxes->texts(), QStringList({question[0], question[0], question[1]}));
        QCOMPARE(db->count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2=:a").arg(table(), key()), {number}), 0);
        QCOMPARE(rowCount(), student() ? 5 : 3);
        QCOMPARE(gridNumbers(), left);
        QCOMPARE(state(), before);
        QCOMPARE(numberField()->text(), number);  // the fields keep the deleted record
    }

    // A person whom enrolment, grade or teaching rows name is not deleted
    // (a grade is never deleted here, nor left for a new record of the same
    // number): 删除, from the button or the popup, says why before asking and
    // deletes nothing.
    void deleteOfAPersonNamedElsewhereIsRefused_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("rows");  // statements; :a is the number
        QTest::addColumn<QString>("refusal");
        // The single %1 stands for two values: arg("55,'0'") fills both Sscore and Spassed. The
        // person's number is bound later as :a.
        const QString enrolled = QStringLiteral(
            "INSERT INTO VOQ_Reports (Sno, Cno, Tno, Cyear, Csemester, Sscore, Spassed) VALUES (:a,'C1','1001','2008/2009',1,%1)");
        // Two rows are stored for this student, so the refusal has to give the count 2. The
        // teacher rows have one each, once from VOQ_Arrangecourses and once from VOQ_Reports,
        // under the same message.
        QTest::newRow("student enrolled and graded")
            << "student" << "2006010201" << QStringList{enrolled.arg("NULL,'1'"), enrolled.arg("55,'0'")}
            << "该学生尚有2条选课或成绩记录，成绩不随学生信息删除，未删除任何信息！";
        QTest::newRow("teacher teaching")
            << "teacher" << "1002"
            << QStringList{"INSERT INTO VOQ_Arrangecourses (Cno, Tno, Acollege, Aspeciality, Ayear, Asemester) "
                           "VALUES ('C1',:a,'计算机学院','软件工程','2008/2009',1)"}
            << "该教师尚有1条授课安排或学生选课记录，成绩不随教师信息删除，未删除任何信息！";
        QTest::newRow("teacher chosen by a student")
            << "teacher" << "1002"
            << QStringList{"INSERT INTO VOQ_Reports (Sno, Cno, Tno, Cyear, Csemester, Sscore, Spassed) "
                           "VALUES ('2006010101','C1',:a,'2008/2009',1,90,'1')"}
            << "该教师尚有1条授课安排或学生选课记录，成绩不随教师信息删除，未删除任何信息！";
    }
    void deleteOfAPersonNamedElsewhereIsRefused()
    {
        QFETCH(QString, window);
        QFETCH(QString, number);
        QFETCH(QStringList, rows);
        QFETCH(QString, refusal);
        // The rows inserted below name the course C1, so it has to exist before them.
        vt::addCourse(*db, {"C1", "高等数学", "必修课", 4});
        for (const QString &row : rows)
            db->exec(row, {number});
        // Collects the person's own row and the content of both referring tables, so a deletion in
        // any of them shows. The lambda asks the page for table() and key() and is therefore
        // called after open().
        const auto storedRows = [&] {
            return db->rows(QStringLiteral("SELECT * FROM %1 WHERE %2=:a").arg(table(), key()), {number})
                   + db->rows(QStringLiteral("SELECT Sno, Tno, Sscore, Spassed FROM VOQ_Reports"))
                   + db->rows(QStringLiteral("SELECT Cno, Tno FROM VOQ_Arrangecourses"));
        };
        open(window);
        const QStringList before = storedRows();
        clickRecord(number);
        // Tries both ways to delete. Each must give the refusal alone: there is no question before
        // it, since there is nothing to agree to.
        vt::click(deleteButton());
        deleteAction()->trigger();
        QCOMPARE(boxes->texts(), (QStringList{refusal, refusal}));
        QCOMPARE(boxes->shown().last().icon, QMessageBox::Warning);
        QCOMPARE(storedRows(), before);
        QVERIFY(vt::columnTexts(grid(), 0).contains(number));
    }

    void deleteWithoutALoadedRecordRunsNothing_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("student") << "student";
        QTest::newRow("teacher") << "teacher";
    }
    void deleteWithoutALoadedRecordRunsNothing()
    {
        QFETCH(QString, window);
        // A row with an empty number must survive a 删除 with nothing loaded.
        if (window == QLatin1String("student"))
            db->addStudent("", "无号", "计算机学院", "软件工程", "2006", "1");
        else
            db->addTeacher("", "无号", "计算机学院", "软件教研室");
        open(window);
        const qint64 before = statements();
        // Once nothing has been loaded yet, and once after 新建 has emptied the form. In both states
        // the number field is empty, and a deletion by that number would match the record stored
        // above. No box may appear and no statement may run, not even for 新建.
        deleteAction()->trigger();
        vt::click(newButton());
        deleteAction()->trigger();
        QVERIFY(boxes->shown().isEmpty());
        QCOMPARE(statements(), before);
        QCOMPARE(db->count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2=''").arg(table(), key())), 1);
    }

    void recordGoneMeanwhileIsReportedNotSucceeded_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("notUpdated");
        QTest::addColumn<QString>("notDeleted");
        QTest::newRow("student") << "student" << "2006010101" << "该学生已不存在，未修改任何信息！"
                                 << "该学生已不存在，未删除任何信息！";
        QTest::newRow("teacher") << "teacher" << "1001" << "该教师已不存在，未修改任何信息！"
                                 << "该教师已不存在，未删除任何信息！";
    }
    void recordGoneMeanwhileIsReportedNotSucceeded()
    {
        QFETCH(QString, window);
        QFETCH(QString, number);
        QFETCH(QString, notUpdated);
        QFETCH(QString, notDeleted);
        open(window);
        clickRecord(number);
        // The record is loaded and open for changes before it vanishes, so the window still holds
        // its old values when 确认 is pressed.
        vt::click(modifyButton());
        db->exec(QStringLiteral("DELETE FROM %1 WHERE %2=:a").arg(table(), key()), {number});  // another administrator
        vt::click(saveButton());
        QCOMPARE(boxes->texts(), QStringList({"确认修改？", notUpdated}));
        QCOMPARE(boxes->shown().last().icon, QMessageBox::Warning);
        // The failed save also brings the grid up to date: the missing record is no longer listed.
        QVERIFY(!vt::columnTexts(grid(), 0).contains(number));
        QCOMPARE(rowCount(), student() ? 5 : 3);  // nothing was written back
        boxes->clear();
        // The form keeps the values of the vanished record, so 删除 still asks with its number and
        // name, and then has to report that nothing was there to delete.
        deleteAction()->trigger();
        const QString question = student() ? QStringLiteral("确认删除该学生（%1 %2）所有信息？")
                                           : QStringLiteral("确认删除该教师（%1 %2）所有信息？");
        // The two values are passed to arg() together, which fills %1 and %2 in one pass; a
        // percent sign inside the name would not be taken for a placeholder.
        QCOMPARE(boxes->texts(), QStringList({question.arg(number, nameField()->text()), notDeleted}));
    }

    // --- key filters and exit checks ---

    void digitFiltersDiscardOtherKeys_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("key");  // 0: type "x"
        QTest::addColumn<QString>("message");
        // The keys tried besides a letter are Return, Enter and the space bar. They too are
        // refused with the field's message and not passed over in silence.
        QTest::newRow("student number letter") << "student" << "Edit2" << 0 << "学号必须为数字！";
        QTest::newRow("student number enter") << "student" << "Edit2" << int(Qt::Key_Return) << "学号必须为数字！";
        QTest::newRow("student age") << "student" << "Edit3" << 0 << "年龄必须为数字！";
        QTest::newRow("student class") << "student" << "Edit4" << int(Qt::Key_Space) << "班级号必须为数字！";
        QTest::newRow("teacher number") << "teacher" << "Edit2" << 0 << "学号必须为数字！";
        QTest::newRow("teacher age enter") << "teacher" << "Edit3" << int(Qt::Key_Enter) << "年龄必须为数字！";
        QTest::newRow("teacher wage") << "teacher" << "Edit4" << 0 << "工资必须为数字！";
    }
    void digitFiltersDiscardOtherKeys()
    {
        QFETCH(QString, window);
        QFETCH(QString, field);
        QFETCH(int, key);
        QFETCH(QString, message);
        open(window);
        vt::click(newButton());
        QLineEdit *e = edit(field);
        // Types "1.5" and takes the 5 back, which leaves "1.". The same text must still be there
        // after the refused key.
        vt::typeText(e, QStringLiteral("1.5"));
        QTest::keyClick(e, Qt::Key_Backspace);
        QVERIFY(boxes->shown().isEmpty());  // digits, the full stop and Backspace pass
        if (key == 0)
            QTest::keyClicks(e, QStringLiteral("x"));
        else
            QTest::keyClick(e, Qt::Key(key));
        QCOMPARE(boxes->texts(), QStringList{message});
        QCOMPARE(boxes->shown().first().title, QStringLiteral("提醒"));
        QCOMPARE(boxes->shown().first().icon, QMessageBox::Warning);
        QCOMPARE(e->text(), QStringLiteral("1."));
    }

    void blanksAndTypingAreDiscardedSilently()
    {
        open(QStringLiteral("teacher"));
        vt::click(newButton());
        vt::typeText(passwordField(), QStringLiteral("a b c"));
        QCOMPARE(passwordField()->text(), QStringLiteral("abc"));
        // The college is chosen so that the unit box is unlocked and the college box has a text to
        // lose. A locked or empty box would keep its text whatever the filter did.
        setField(QStringLiteral("ComboBox1"), QStringLiteral("计算机学院"));
        for (QComboBox *c : {collegeBox(), unitBox(), titleBox()}) {
            const QString before = c->currentText();
            c->setFocus();
            // The boxes have a line edit, so without a filter these keys would alter the text.
            // Backspace is tried because it would shorten it.
            QTest::keyClicks(c, QStringLiteral("ab1"));
            QTest::keyClick(c, Qt::Key_Backspace);
            QCOMPARE(c->currentText(), before);
        }
        QVERIFY(boxes->shown().isEmpty());
    }

    void exitChecksWarnOutsideTheRange_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");  // empty: passes
        // The allowed ranges, limits included, are 15 to 60 for a student's age, 24 to 80 for a
        // teacher's, 1 to 15 for the class and 2000 to 100000 for the wage. Each limit is tried
        // together with its nearest neighbour outside.
        QTest::newRow("student age 15") << "student" << "Edit3" << "15" << "";
        // A full stop where a whole number belongs: the field's own message.
        QTest::newRow("student age 1.5") << "student" << "Edit3" << "1.5" << "年龄必须为数字！";
        QTest::newRow("teacher wage 2500.5") << "teacher" << "Edit4" << "2500.5" << "";
        QTest::newRow("student age 60") << "student" << "Edit3" << "60" << "";
        QTest::newRow("student age 14") << "student" << "Edit3" << "14" << "年龄小于15岁，请检查！";
        QTest::newRow("student age 61") << "student" << "Edit3" << "61" << "年龄大于60岁，请检查！";
        // An empty field passes on leaving, so the user can move about in an unfinished form. That
        // it must be filled is left to 确定 and 确认.
        QTest::newRow("student age empty") << "student" << "Edit3" << "" << "";
        QTest::newRow("student class 1") << "student" << "Edit4" << "1" << "";
        QTest::newRow("student class 15") << "student" << "Edit4" << "15" << "";
        QTest::newRow("student class 0") << "student" << "Edit4" << "0" << "班级号小于1，请检查！";
        QTest::newRow("student class 16") << "student" << "Edit4" << "16" << "班级号大于15，请检查！";
        QTest::newRow("teacher age 24") << "teacher" << "Edit3" << "24" << "";
        QTest::newRow("teacher age 80") << "teacher" << "Edit3" << "80" << "";
        QTest::newRow("teacher age 23") << "teacher" << "Edit3" << "23" << "年龄小于24岁，请检查！";
        QTest::newRow("teacher age 81") << "teacher" << "Edit3" << "81" << "年龄大于80岁，请检查！";
        QTest::newRow("teacher wage 2000") << "teacher" << "Edit4" << "2000" << "";
        QTest::newRow("teacher wage 100000") << "teacher" << "Edit4" << "100000" << "";
        QTest::newRow("teacher wage 1999") << "teacher" << "Edit4" << "1999" << "工资小于2000，请检查！";
        QTest::newRow("teacher wage 100001") << "teacher" << "Edit4" << "100001" << "工资大于100000，请检查！";
    }
    void exitChecksWarnOutsideTheRange()
    {
        QFETCH(QString, window);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        open(window);
        vt::click(newButton());
        QLineEdit *e = edit(field);
        vt::typeText(e, text);
        leave(e);
        if (message.isEmpty()) {
            QVERIFY(boxes->shown().isEmpty());
            QVERIFY(!e->hasFocus());
        } else {
            QCOMPARE(boxes->texts(), QStringList{message});
            // The expected title follows from the message: texts ending in 必须为数字！ are about the
            // form of the input, the others about its range.
            const bool format = message.endsWith(QStringLiteral("必须为数字！"));
            QCOMPARE(boxes->shown().first().title, format ? QStringLiteral("提醒") : QStringLiteral("提示"));
            QCOMPARE(boxes->shown().first().icon, QMessageBox::Warning);
            QVERIFY(e->hasFocus());  // back to the field, the value unchanged
        }
        QCOMPARE(e->text(), text);
    }

    void twoFieldsOutOfRangeWarnOnce()
    {
        open(QStringLiteral("student"));
        vt::click(newButton());
        // Set without the focus, so no exit check has looked at this 0 yet.
        classField()->setText(QStringLiteral("0"));
        vt::typeText(ageField(), QStringLiteral("14"));
        // Leaving the age sets off its warning, and the focus goes back to it. The class field
        // loses the focus in that move and holds a bad value too; its own check must stay quiet,
        // or the two fields would send the focus to and fro.
        classField()->setFocus();
        QCOMPARE(boxes->texts(), QStringList{"年龄小于15岁，请检查！"});
        QVERIFY(ageField()->hasFocus());
    }

    // The arrows beside the age keep it within the range the checks allow;
    // while the age field is locked (a record shown, read-only mode) they
    // change nothing.
    void upDownStaysInTheAgeRange_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("start");  // typed after 新建; empty: the teacher 1001 (age 45) is shown, not edited
        QTest::addColumn<QString>("clicks"); // arrows clicked, "u" up and "d" down; "U", "D": the Up and Down keys
        QTest::addColumn<QString>("age");    // "=": the age shown, unchanged
        // Values at or outside a limit are pulled to it: 59 goes to 60 and stays, 99 drops to 60
        // on a click up, and an empty field starts at the lower limit of 15. The capital letters
        // send the keys, which must obey the same limits as the arrows.
        QTest::newRow("student up to 60") << "student" << "Manager" << "59" << "uuu" << "60";
        QTest::newRow("student down to 15") << "student" << "Manager" << "16" << "ddd" << "15";
        QTest::newRow("student from empty") << "student" << "Manager" << "" << "u" << "15";
        QTest::newRow("student from 99") << "student" << "Manager" << "99" << "u" << "60";
        QTest::newRow("teacher up to 80") << "teacher" << "Manager" << "79" << "uuu" << "80";
        QTest::newRow("teacher down to 24") << "teacher" << "Manager" << "25" << "dddd" << "24";
        QTest::newRow("teacher shown, not edited") << "teacher" << "Manager" << "-" << "uudd" << "45";
        QTest::newRow("teacher window, read-only") << "teacher" << "Teacher" << "-" << "uuu" << "45";
        QTest::newRow("student up key at 60") << "student" << "Manager" << "60" << "UuU" << "60";
        QTest::newRow("teacher down key at 24") << "teacher" << "Manager" << "24" << "DdD" << "24";
        QTest::newRow("student window, read-only") << "student" << "Student" << "-" << "uUdD" << "=";
    }
    void upDownStaysInTheAgeRange()
    {
        QFETCH(QString, window);
        QFETCH(QString, role);
        QFETCH(QString, start);
        QFETCH(QString, clicks);
        QFETCH(QString, age);
        vt::setUser(role, QStringLiteral("1"), QStringLiteral("某"));
        open(window);
        // "-" marks a row where a record is shown and not edited. An empty start goes through 新建
        // and then clears the field.
        if (start == QLatin1String("-")) {
            clickRecord(window == QLatin1String("teacher") ? QStringLiteral("1001") : QStringLiteral("2006010101"));
        } else {
            vt::click(newButton());
            if (start.isEmpty())
                ageField()->clear();
            else
                vt::typeText(ageField(), start);
        }
        const QList<QToolButton *> arrows = ageUpDown()->findChildren<QToolButton *>();
        QCOMPARE(arrows.size(), 2);
        // The arrows are told apart by their direction and not by the order in which
        // findChildren() returns them.
        QToolButton *up = arrows[0]->arrowType() == Qt::UpArrow ? arrows[0] : arrows[1];
        QToolButton *down = up == arrows[0] ? arrows[1] : arrows[0];
        const QString shown = ageField()->text();
        for (QChar c : clicks) {
            if (c == u'u' || c == u'd')
                vt::click(c == u'u' ? up : down);
            else
                QTest::keyClick(ageUpDown(), c == u'U' ? Qt::Key_Up : Qt::Key_Down);
        }
        QCOMPARE(ageField()->text(), age == QLatin1String("=") ? shown : age);
        // For the rows with "=" the comparison above would also hold for two empty texts, so the
        // field must be seen to hold an age.
        QVERIFY(!ageField()->text().isEmpty());
        QCOMPARE(up->isEnabled(), ageField()->isEnabled());
        QVERIFY(boxes->shown().isEmpty());
    }

    // A database made by older tools has no room for a hash in its password
    // column. A new password is refused in the program's words, naming the
    // upgrade, and nothing is written (neither the password in clear nor the
    // other fields); a change without a new password is saved.
    void olderPasswordColumnRefusesOnlyANewPassword_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("add") << "add";
        QTest::newRow("change with a new password") << "password";
        QTest::newRow("change without one") << "keep";
    }
    void olderPasswordColumnRefusesOnlyANewPassword()
    {
        QFETCH(QString, action);
        // Has to run before open(): the window would otherwise start on the table made by init().
        useOlderStudentsTable();
        open(QStringLiteral("student"));
        const QStringList before = storedTable();
        const QString refusal = QStringLiteral("数据库的密码列太短，放不下加密后的密码，未做任何修改。\n"
                                               "请管理员先用 varnelo-admin upgrade 升级数据库。");
        if (action == QLatin1String("add")) {
            vt::click(newButton());
            // The speciality lists come from the stored records, and the older table has one
            // student. Under 计算机学院 it offers just 软件工程, so the default 网络工程 could not be picked.
            fillNewRecord(QStringLiteral("student"), {{"ComboBox2", "软件工程"}});
            vt::click(addButton());
            QCOMPARE(boxes->texts(), QStringList({"确认添加？", refusal}));
            QCOMPARE(storedTable(), before);
            return;
        }
        clickRecord(QStringLiteral("2006010101"));
        vt::click(modifyButton());
        typeInto(nameField(), QStringLiteral("张大伟"));
        if (action == QLatin1String("password"))
            vt::typeText(passwordField(), QStringLiteral("n3w"));
        vt::click(saveButton());
        if (action == QLatin1String("password")) {
            QCOMPARE(boxes->texts(), QStringList({"确认修改？", refusal}));
            QCOMPARE(boxes->shown().last().icon, QMessageBox::Warning);
            // The name was changed in the same save. Comparing the whole table shows that the save
            // is refused as a unit and the new name is not stored without the password.
            QCOMPARE(storedTable(), before);
            QVERIFY(saveButton()->isEnabled());  // the user can save again without the password
        } else {
            QCOMPARE(boxes->texts(), QStringList({"确认修改？", "修改成功!"}));
            QCOMPARE(storedRecord(QStringLiteral("2006010101")),
                     QStringList{"2006010101|张大伟|计算机学院|软件工程|2006|1|男|20"});
            // The old clear password is still there: saving other fields must neither hash it nor
            // empty it.
            QCOMPARE(storedPassword(QStringLiteral("2006010101")), QStringLiteral("s3cret"));
        }
    }

    // --- what the windows show ---

    // Names are data: one that looks like markup is shown as it stands, in
    // the tree, the grid, the group caption, the fields and every label.
    void namesAreShownAsPlainText_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("student") << "student";
        QTest::newRow("teacher") << "teacher";
    }
    void namesAreShownAsPlainText()
    {
        QFETCH(QString, window);
        const QString college = QStringLiteral("<b>红</b>学院");
        const QString unit = QStringLiteral("<i>英语</i>");
        // The name also carries another student's number in brackets. Loading the record must
        // still go by the row's own number.
        const QString name = QStringLiteral("<font color=red>钱七</font>[2006010101]");
        const QString number = isStudentWindow(window) ? QStringLiteral("2009010199") : QStringLiteral("1099");
        if (isStudentWindow(window))
            db->addStudent(number, name, college, unit, "2009", "1");
        else
            db->addTeacher(number, name, college, unit);
        open(window);
        // The tree is searched for the texts with their tags, so it finds the node only if they
        // are kept as data.
        QVERIFY(node({college, unit}));
        doubleClickNode({college});
        QCOMPARE(gridGroup()->title(), college);
        QCOMPARE(vt::columnTexts(grid(), 1), QStringList{name});
        clickRecord(number);
        QCOMPARE(nameField()->text(), name);
        QCOMPARE(collegeBox()->currentText(), college);
        const QList<QLabel *> labels = child<QWidget>(QStringLiteral("ClientArea"))->findChildren<QLabel *>();
        // Guards the loop below, which would pass without checking anything if no labels were
        // found.
        QVERIFY(labels.size() >= 12);
        for (QLabel *label : labels)
            QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName()));
    }

    // A cell too narrow for its text shows the whole text in its tooltip as
    // the text it is: a name that looks like markup shows its tags there,
    // never formatting.
    void cutShortMarkupShowsAsTextInItsTooltip_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("student") << "student";
        QTest::newRow("teacher") << "teacher";
    }
    void cutShortMarkupShowsAsTextInItsTooltip()
    {
        QFETCH(QString, window);
        const QString name = QStringLiteral("<b>x</b>欧阳志远明");
        const QString number = isStudentWindow(window) ? QStringLiteral("2009010199") : QStringLiteral("1099");
        if (isStudentWindow(window))
            db->addStudent(number, name, QStringLiteral("文学院"), QStringLiteral("英语"), "2009", "1");
        else
            db->addTeacher(number, name, QStringLiteral("文学院"), QStringLiteral("英语教研室"));
        open(window);
        QTableView *g = grid();
        const int row = vt::columnTexts(g, 0).indexOf(number);
        // The name column is found by its title, so the case does not depend on the column order
        // of the two windows.
        const QModelIndex cell = g->model()->index(row, vt::headerTexts(g).indexOf(QStringLiteral("姓名")));
        g->scrollTo(cell);
        QCOMPARE(cell.data().toString(), name);
        // The tooltip is expected because the text does not fit. If a wider column made room for
        // the name, this line fails first and says why.
        QVERIFY(g->fontMetrics().horizontalAdvance(name) > g->visualRect(cell).width());  // cut short
        const QPoint at = g->visualRect(cell).center();
        // A help event of type ToolTip is what Qt sends when the pointer rests. It goes to the
        // viewport, because that is the widget under the pointer in an item view, and it needs the
        // same point in local and global coordinates.
        QHelpEvent hover(QEvent::ToolTip, at, g->viewport()->mapToGlobal(at));
        QApplication::sendEvent(g->viewport(), &hover);
        // Qt treats tooltip text that looks like markup as rich text, so the tags have to be
        // protected to be visible. The comparison is retried, as the tooltip may appear a moment
        // after the event.
        QTRY_COMPARE(vt::shownToolTip(), name);
        QToolTip::hideText();
    }

    // With more records than the grid shows, every column stays in view
    // beside the scroll bar, and a name its cell cuts short is whole in the
    // cell's tooltip; a college or speciality (office) name shows from the
    // start of its box, whole as the box's tooltip, and a speciality of eight
    // characters fits its box.
    void namesAndColumnsFitTheWindow_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("unit");
        QTest::newRow("student") << "student" << "计算机科学与技术";
        QTest::newRow("teacher") << "teacher" << "软件工程教研室";
    }
    void namesAndColumnsFitTheWindow()
    {
        QFETCH(QString, window);
        QFETCH(QString, unit);
        const QString college = QStringLiteral("计算机科学与技术学院");
        // Thirty rows are more than the grid can show, so the vertical scroll bar takes its share
        // of the width. The values are long ones for their columns, such as the wage 100000, to
        // press the columns to the edge.
        for (int i = 0; i < 30; ++i) {
            const QString number = QString::number(3000 + i);
            if (isStudentWindow(window))
                db->addStudent(number, "欧阳志远", college, unit, "2009", "12", "女", 60);
            else
                db->addTeacher(number, "欧阳明月", college, unit, "副教授", 100000, "女", 80);
        }
        open(window);
        QTableView *g = grid();
        QTRY_VERIFY(g->verticalScrollBar()->isVisible());
        const int last = g->model()->columnCount() - 1;
        // The right edge of the last column must lie inside the viewport, whose width no longer
        // includes the scroll bar. That bar has to be visible first, hence the wait above.
        QVERIFY2(g->columnViewportPosition(last) + g->columnWidth(last) <= g->viewport()->width(),
                 qPrintable(vt::headerTexts(g).last()));
        QVERIFY(!g->horizontalScrollBar()->isVisible());
        // Resting the pointer on a cell that cuts its name short shows the whole name.
        const int collegeColumn = vt::headerTexts(g).indexOf(QStringLiteral("学院"));
        const int row = vt::columnTexts(g, 0).indexOf(QStringLiteral("3000"));
        g->scrollTo(g->model()->index(row, collegeColumn));
        const QRect cell = g->visualRect(g->model()->index(row, collegeColumn));
        QHelpEvent hover(QEvent::ToolTip, cell.center(), g->viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(g->viewport(), &hover);
        QTRY_COMPARE(vt::shownToolTip(), college);
        QToolTip::hideText();

        clickRecord(QStringLiteral("3000"));
        for (QComboBox *box : {collegeBox(), unitBox()}) {
            QCOMPARE(box->toolTip(), box->currentText());
            // A line edit scrolls to its cursor, so a cursor left at the end of a long name would
            // show the end and hide the beginning. At position 0 the name is seen from its start.
            QCOMPARE(box->lineEdit()->cursorPosition(), 0);
        }
        QCOMPARE(unitBox()->currentText(), unit);
        const QLineEdit *shown = unitBox()->lineEdit();
        // The whole unit name has to fit into the box's editor, with more than 4 pixels to spare.
        QVERIFY(shown->fontMetrics().horizontalAdvance(unit) < shown->contentsRect().width() - 4);
    }

    // --- read-only mode ---

    void readOnlyModeWritesNothing_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("role");
        QTest::newRow("student window, student") << "student" << "Student";
        QTest::newRow("student window, teacher") << "student" << "Teacher";
        QTest::newRow("teacher window, student") << "teacher" << "Student";
        QTest::newRow("teacher window, teacher") << "teacher" << "Teacher";
    }
    void readOnlyModeWritesNothing()
    {
        QFETCH(QString, window);
        QFETCH(QString, role);
        vt::setUser(role, QStringLiteral("2006010101"), QStringLiteral("张伟"));
        open(window);
        QVERIFY(!modifyAction()->isEnabled());
        QVERIFY(!deleteAction()->isEnabled());
        const QString locked = QStringLiteral("000000000 00000");
        QCOMPARE(state(), locked);
        if (student()) {
            // The two windows lock in different ways. The student window disables the edit group
            // as a whole; the teacher window leaves it enabled, locks its controls and hides four
            // of them. state() gives the same text for both.
            QVERIFY(!editGroup()->isEnabled());
        } else {
            QVERIFY(editGroup()->isEnabled());
            // isHidden() tells whether the widget itself was hidden, apart from whether its
            // parents are on the screen.
            for (QWidget *hidden : wageAndPasswordControls())
                QVERIFY2(hidden->isHidden(), qPrintable(hidden->objectName()));
            // Nor does the grid show the wages.
            QVERIFY(!vt::headerTexts(grid()).contains(QStringLiteral("工资")));
            QVERIFY(vt::headerTexts(grid()).contains(QStringLiteral("称谓")));
        }
        const QString number = student() ? QStringLiteral("2006010101") : QStringLiteral("1001");
        // Looking at records still works in this mode: the click fills the form but unlocks
        // nothing, not even 修改 and 删除.
        clickRecord(number);
        QCOMPARE(numberField()->text(), number);
        QCOMPARE(state(), locked);

        // Whatever the controls say, no handler writes for this role.
        const QStringList before = storedTable();
        const qint64 statementsBefore = statements();
        // The group comes first, since a control inside a disabled parent stays disabled whatever
        // is set on it. After this the buttons, the actions and the line edits react to clicks and
        // keys, so it is left to the handlers themselves to refuse.
        editGroup()->setEnabled(true);
        for (QPushButton *b : w->findChildren<QPushButton *>())
            b->setEnabled(true);
        for (QAction *a : {modifyAction(), deleteAction()})
            a->setEnabled(true);
        for (QWidget *f : w->findChildren<QLineEdit *>())
            f->setEnabled(true);
        deleteAction()->trigger();
        vt::click(deleteButton());
        vt::click(modifyButton());
        modifyAction()->trigger();
        vt::click(saveButton());
        vt::click(newButton());
        vt::typeText(numberField(), QStringLiteral("9999"));
        vt::click(addButton());
        // No statement at all may have run, reads included, and no question may have been asked:
        // each handler has to stop at the role before it does anything else.
        QCOMPARE(statements(), statementsBefore);
        QVERIFY(boxes->shown().isEmpty());
        QCOMPARE(storedTable(), before);
    }

    void managerSeesEverythingAndPopupItems()
    {
        open(QStringLiteral("teacher"));
        for (QWidget *shown : wageAndPasswordControls())
            QVERIFY2(!shown->isHidden(), qPrintable(shown->objectName()));
        // The counterpart of the read-only case: with the role set by init() both popup actions
        // are enabled as soon as the window opens, before a record is loaded.
        QVERIFY(modifyAction()->isEnabled());
        QVERIFY(deleteAction()->isEnabled());
        QCOMPARE(child<QAction>(QStringLiteral("N17"))->text(), QStringLiteral("全体教师管理"));
    }
};

// Supplies main() with the application object and runs the private slots. The class with Q_OBJECT
// is defined in this source file, so the moc output has to be included after it; without that the
// program would not link.
QTEST_MAIN(TestRecords)
#include "tst_records.moc"
