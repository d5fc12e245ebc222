// Change-password dialog: its fields and status bar, the checks in order, the
// verification of the old password, the confirmation, the stored hash, Enter
// in the password fields, and a change made elsewhere in the meantime.
#include "data/passwords.h"
#include "data/roles.h"
#include "data/displaysettings.h"
#include "records/changepassworddialog.h"
#include "shell/loginwindow.h"
#include "shell/navigation.h"
#include "support/dbsuite.h"
#include "support/fixture.h"
#include "support/pages/loginpage.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace varnelo;

namespace {

// An account of the fixture, with its password as the fixture stores it.
struct Account {
    // Selects the table that stored() reads and the user code that openDialog() sets.
    Role role;
    QString id;
    // Clear text, as a user types it. Tests check it against the database with passwords::verify,
    // because the stored value is normally a hash.
    QString password;
};

// Both students have the same password, so a change that reached the neighbour's row too would
// show up when a test compares that row's stored value before and after.
const Account kStudent{Role::Student, QStringLiteral("2006010101"), QStringLiteral("s3cret")};
const Account kNeighbour{Role::Student, QStringLiteral("2006010102"), QStringLiteral("s3cret")};
const Account kTeacher{Role::Teacher, QStringLiteral("1001"), QStringLiteral("123456")};
const Account kManager{Role::Manager, QStringLiteral("admin"), QStringLiteral("admin123")};

// Returns a reference to one of the constants above, which live as long as the program, so callers
// may keep it. Student leaves the switch and shares the final return, which gives the function a
// result on every path.
const Account &account(Role role)
{
    switch (role) {
    case Role::Teacher: return kTeacher;
    case Role::Manager: return kManager;
    case Role::Student: break;
    }
    return kStudent;
}

// The dialog's controls by what they are, as the dialog names them.
QLineEdit *field(QWidget *dialog, const char *name)
{
    // findChild searches nested children too and gives null when no child has both this name and
    // this type. The helpers below pass the result on unchecked, so renaming a control in the
    // dialog makes the tests dereference null.
    return dialog->findChild<QLineEdit *>(QLatin1String(name));
}
QLineEdit *accountField(QWidget *dialog) { return field(dialog, "edname"); }
QLineEdit *oldPasswordField(QWidget *dialog) { return field(dialog, "edoldpw"); }
QLineEdit *newPasswordField(QWidget *dialog) { return field(dialog, "ednewpw"); }
QLineEdit *repetitionField(QWidget *dialog) { return field(dialog, "edtestpw"); }
QPushButton *changeButton(QWidget *dialog) { return dialog->findChild<QPushButton *>(QStringLiteral("Button1")); }
QPushButton *cancelButton(QWidget *dialog) { return dialog->findChild<QPushButton *>(QStringLiteral("Button2")); }

// Types the three passwords as a user would, blanks included.
void fill(QWidget *dialog, const QString &oldPassword, const QString &newPassword, const QString &repetition)
{
    vt::typeText(oldPasswordField(dialog), oldPassword);
    vt::typeText(newPasswordField(dialog), newPassword);
    vt::typeText(repetitionField(dialog), repetition);
}

// The texts come in the order fill() takes them, so a test can compare them with its own input and
// see that the dialog neither cleared nor trimmed a field. text() gives the real characters even
// though the fields display masks.
QStringList typedTexts(QWidget *dialog)
{
    return {oldPasswordField(dialog)->text(), newPasswordField(dialog)->text(), repetitionField(dialog)->text()};
}

}  // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data fills a table. Most tests type into the dialog, click, then compare the message boxes
// collected in boxes and the value in the database. Comparing the whole list of box texts also
// catches a box too many or one out of order.
class TestChangePassword : public vt::DbSuite {
    Q_OBJECT


    QString stored(const Account &a = kStudent)
    {
        // Table and column names cannot be bound as SQL parameters, so they are put into the text
        // from the role's table description, while the id is bound as :a. The result is the raw
        // column value, either a hash or old clear text.
        const RoleTable &columns = roleTable(a.role);
        return db->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3=:a")
                              .arg(QLatin1String(columns.password), QLatin1String(columns.table),
                                   QLatin1String(columns.number)),
                          {a.id});
    }

    // The dialog of the account's user, opened as the menu opens it.
    ChangePasswordDialog *openDialog(const Account &a = kStudent)
    {
        // The user has to be set before the window opens: dialogLooks expects the account field to
        // show this id already. The display name is arbitrary, as no test here looks at it.
        vt::setUser(roleCode(a.role), a.id, QStringLiteral("某人"));
        // The cast gives null if the window opened is of another type. Two calls must give two
        // separate dialogs, which concurrentChangeMakesSecondDialogFail checks before it goes on.
        return qobject_cast<ChangePasswordDialog *>(openWindow(WindowKind::ChangePassword, true));
    }

private slots:
    void initTestCase() { vt::initTestProcess(); }

    // Runs before every test and every data row, so a password changed in one row is back to its
    // starting value in the next.
    void init()
    {
        openDatabase();
        db->addUsers();
        db->addStudent(kStudent.id, QStringLiteral("张伟"), QStringLiteral("计算机学院"), QStringLiteral("软件工程"),
                       QStringLiteral("2006"), QStringLiteral("1"), QStringLiteral("男"), 20, kStudent.password);
        db->addStudent(kNeighbour.id, QStringLiteral("王芳"), QStringLiteral("计算机学院"), QStringLiteral("软件工程"),
                       QStringLiteral("2006"), QStringLiteral("1"), QStringLiteral("女"), 20, kNeighbour.password);
        // No password is passed for the teacher or the manager, so those in kTeacher and kManager
        // have to equal what the fixture stores by default. If they drift apart, the teacher and
        // manager rows fail at the old-password check.
        db->addTeacher(kTeacher.id, QStringLiteral("李娜"), QStringLiteral("计算机学院"), QStringLiteral("软件教研室"));
        db->addManager(kManager.id, QStringLiteral("王强"));
    }

    // Qt Test calls this after a failed test as well, because a failing QCOMPARE merely returns
    // from the test function.
    void cleanup()
    {
        closeDatabase();
    }

    void dialogLooks()
    {
        ChangePasswordDialog *d = openDialog();
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("修改密码"));
        QCOMPARE(d->size(), QSize(314, 256));
        // Equal minimum and maximum sizes mean the user cannot resize the dialog.
        QCOMPARE(d->minimumSize(), d->maximumSize());
        QCOMPARE(d->windowModality(), Qt::ApplicationModal);
        QVERIFY(!d->findChild<QMenuBar *>());
        QCOMPARE(d->findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("修 改 密 码"));

        QLineEdit *name = accountField(d);
        QCOMPARE(name->text(), kStudent.id);
        // The user cannot edit the account. Being disabled also takes the field out of the tab
        // order walked below.
        QVERIFY(!name->isEnabled());
        // The dialog's focusWidget() names the child that has the focus or would get it on
        // activation, so this holds even if the window is not active.
        QCOMPARE(d->focusWidget(), oldPasswordField(d));
        for (QLineEdit *password : {oldPasswordField(d), newPasswordField(d), repetitionField(d)})
            QCOMPARE(password->echoMode(), QLineEdit::Password);

        // Tab order: the three passwords, then 确认修改 and 取消.
        QStringList chain;
        QWidget *w = oldPasswordField(d);
        // The loop's step moves one widget past the one just recorded, and the inner loop then
        // skips labels and disabled fields. The focus chain is a ring, so the walk may start
        // anywhere; the inner loop ends because the ring holds widgets that accept focus.
        for (int i = 0; i < 5; ++i, w = w->nextInFocusChain()) {
            while (w->focusPolicy() == Qt::NoFocus || !w->isEnabled())
                w = w->nextInFocusChain();
            chain << w->objectName();
        }
        QCOMPARE(chain, (QStringList{QStringLiteral("edoldpw"), QStringLiteral("ednewpw"), QStringLiteral("edtestpw"),
                                     QStringLiteral("Button1"), QStringLiteral("Button2")}));
        QCOMPARE(changeButton(d)->text(), QStringLiteral("确认修改"));
        QCOMPARE(cancelButton(d)->text(), QStringLiteral("取消"));
        // Enter must not press either button by way of the default-button mechanism. The change
        // that Enter starts in a password field has its own test,
        // enterInAPasswordFieldRunsTheChange.
        for (QPushButton *b : {changeButton(d), cancelButton(d)})
            QVERIFY(!b->isDefault() && !b->autoDefault());

        QStringList panels;
        QList<int> widths;
        for (int i = 0; i < 3; ++i) {
            auto *panel = d->findChild<QLabel *>(QStringLiteral("StatusPanel%1").arg(i));
            panels << panel->text();
            widths << panel->width();
        }
        // Compared with the settings and not with a literal, so the test follows whatever credit
        // is configured.
        QCOMPARE(panels[0], displaySettings().credit);
        // The time itself moves on, so the test checks the prefix alone.
        QVERIFY(panels[1].startsWith(QStringLiteral("当前时间：")));
        QCOMPARE(panels[2], QStringLiteral("版本号：1.0.0.0"));
        QCOMPARE(widths[0], 90);
        // The clock and the version stand side by side, each whole: the
        // clock panel holds its text, the version panel takes the rest.
        QList<QLabel *> shown;
        for (int i = 0; i < 3; ++i)
            shown << d->findChild<QLabel *>(QStringLiteral("StatusPanel%1").arg(i));
        QVERIFY(widths[1] >= 120);
        // Starts at 1 because the fit is required of the clock and version panels; the first panel
        // is held to its width of 90 instead.
        for (int i = 1; i < 3; ++i) {
            QLabel *panel = shown[i];
            // contentsRect() leaves out the frame and margins, so the text is measured against the
            // room it really has.
            QVERIFY2(panel->fontMetrics().horizontalAdvance(panels[i]) <= panel->contentsRect().width(), qPrintable(panels[i]));
            // QRect::right() is the last pixel inside the rectangle, so the strict comparison lets
            // panels touch but not overlap. A panel at x 0 with width 90 has right() 89, and the
            // next may begin at 90.
            QVERIFY(shown[i - 1]->geometry().right() < panel->geometry().left());
        }
        // The panel's right edge is converted to dialog coordinates because the panel may sit
        // inside another widget. x = width is one past the last pixel, hence <= and not <.
        QVERIFY(shown[2]->mapTo(d, QPoint(shown[2]->width(), 0)).x() <= d->width());
        // Every label and panel shows its text as it stands, never as markup.
        for (QLabel *label : d->findChildren<QLabel *>())
            QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName()));
    }

    // Top band 194/194/203, fading to near-white: band k sits at row k.
    void backgroundIsTheGradient()
    {
        ChangePasswordDialog *d = openDialog();
        // grab() paints the child widgets too, so the sampled points in column 0 must stay clear
        // of controls. pixel() counts device pixels, so rows match bands at a display scale of 1.
        const QImage image = d->grab().toImage();
        QCOMPARE(QColor(image.pixel(0, 0)), QColor(194, 194, 203));
        // In the notes beside these lines n is 255 minus the row: 255 - 100 = 155 and 255 - 200 =
        // 55. Red and green rise by 20 per 100 rows, 194 to 214 to 234.
        QCOMPARE(QColor(image.pixel(0, 100)), QColor(214, 214, 220));  // n = 155
        QCOMPARE(QColor(image.pixel(0, 200)), QColor(234, 234, 236));  // n = 55
    }

    void checksComeInOrderAndWriteNothing_data()
    {
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("repetition");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        const QString empty = QStringLiteral("新密码不能为空！");
        const QString differ = QStringLiteral("您输入的两次密码不同，请检查！");
        const QString wrong = QStringLiteral("对不起，您输入的原密码错误，请重新输入！");
        const QString warning = QStringLiteral("警告");
        const QString hint = QStringLiteral("提示");
        // The old password is wrong in this row and the next, and in the next the repetition
        // differs as well, yet the empty new password is what gets reported. These two rows pin
        // that check ahead of the others.
        QTest::newRow("all empty") << "" << "" << "" << empty << warning;
        QTest::newRow("empty new, repetition typed") << "wrong" << "" << "abc" << empty << warning;
        // The login refuses a blank: a password holding one could never be typed there.
        const QString blank = QStringLiteral("密码不能包含空格！");
        QTest::newRow("new password with a blank") << "s3cret" << "n3w pass" << "n3w pass" << blank << warning;
        QTest::newRow("new password with a leading blank") << "s3cret" << " abc" << " abc" << blank << warning;
        QTest::newRow("repetition differs in case") << "s3cret" << "Abc" << "abc" << differ << warning;
        // The blank is in the repetition alone and the message is about the difference, so the
        // check for blanks looks at the new password and not at the repetition.
        QTest::newRow("repetition has a trailing blank") << "s3cret" << "abc" << "abc " << differ << warning;
        QTest::newRow("wrong old password") << "wrong" << "abc" << "abc" << wrong << hint;
        QTest::newRow("old password in other case") << "S3CRET" << "abc" << "abc" << wrong << hint;
        QTest::newRow("empty old password") << "" << "abc" << "abc" << wrong << hint;
        // The old password is neither trimmed nor refused for its blank: "s3cret " is simply not
        // "s3cret", and the message is the one for a wrong password.
        QTest::newRow("old password with a blank") << "s3cret " << "abc" << "abc" << wrong << hint;
        // The quotes must count as plain characters. Pasted into a query, this text would turn its
        // condition into one that is true for every row.
        QTest::newRow("SQL as old password") << "' OR '1'='1" << "abc" << "abc" << wrong << hint;
    }

    void checksComeInOrderAndWriteNothing()
    {
        QFETCH(QString, oldPassword);
        QFETCH(QString, newPassword);
        QFETCH(QString, repetition);
        QFETCH(QString, message);
        QFETCH(QString, title);
        // Read before the dialog exists, so the later comparison covers opening the dialog as well
        // as the refused click.
        const QString before = stored();
        ChangePasswordDialog *d = openDialog();
        fill(d, oldPassword, newPassword, repetition);
        vt::click(changeButton(d));
        // A list of exactly one text also shows that the confirmation question was not asked:
        // these checks come before it.
        QCOMPARE(boxes->texts(), QStringList{message});
        const MessageRequest &box = boxes->shown().first();
        QCOMPARE(box.title, title);
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY(box.systemModal);
        QCOMPARE(stored(), before);
        // A refused change leaves the fields as typed, so the user can correct one without typing
        // all three again.
        QCOMPARE(typedTexts(d), (QStringList{oldPassword, newPassword, repetition}));
        QVERIFY(d->isVisible());
    }

    void changeWritesHashForEachRole_data()
    {
        QTest::addColumn<QString>("usertype");
        // The row carries the role as its code, and the test turns it back with roleFromCode. The
        // lower-case code serves as the row's name.
        for (Role role : {Role::Student, Role::Teacher, Role::Manager})
            QTest::newRow(qPrintable(roleCode(role).toLower())) << roleCode(role);
    }

    void changeWritesHashForEachRole()
    {
        QFETCH(QString, usertype);
        const Account &r = account(*roleFromCode(usertype));
        // The raw column value is kept, not just a check of the password, so even a rehash of the
        // same password in the neighbour's row would be noticed.
        const QString neighbour = stored(kNeighbour);
        ChangePasswordDialog *d = openDialog(r);
        fill(d, r.password, QStringLiteral("n3w.pass"), QStringLiteral("n3w.pass"));
        // No answer is queued, and the boxes fixture then lets the question pass as confirmed;
        // answeringNoWritesNothing has to queue its No.
        vt::click(changeButton(d));

        QCOMPARE(boxes->texts(), (QStringList{QStringLiteral("确认修改密码?"), QStringLiteral("密码修改成功！")}));
        const MessageRequest &question = boxes->shown().at(0);
        QCOMPARE(question.title, QStringLiteral("提示"));
        QCOMPARE(question.icon, QMessageBox::Question);
        // With No as the default, an Enter pressed without reading the question does not change
        // the password.
        QCOMPARE(question.defaultButton, QMessageBox::No);
        QVERIFY(!question.systemModal);
        const MessageRequest &done = boxes->shown().at(1);
        QCOMPARE(done.title, QStringLiteral("提示"));
        QCOMPARE(done.icon, QMessageBox::NoIcon);
        QVERIFY(done.systemModal);

        // The checks belong together: the value has the form of a hash, matches the new password
        // and no longer matches the old one.
        const QString now = stored(r);
        QVERIFY(passwords::isHash(now));
        // The dot in the sample password matters. Base64 has no dot, so the full text cannot turn
        // up in a base64 hash by chance.
        QVERIFY(!now.contains(QStringLiteral("n3w.pass")));  // the typed text is not kept (a hash's base64 may hold "n3w" by chance)
        QVERIFY(passwords::verify(QStringLiteral("n3w.pass"), now));
        QVERIFY(!passwords::verify(r.password, now));
        QCOMPARE(stored(kNeighbour), neighbour);
        // The dialog stays, with the texts as typed.
        QVERIFY(d->isVisible());
        QCOMPARE(typedTexts(d), (QStringList{r.password, QStringLiteral("n3w.pass"), QStringLiteral("n3w.pass")}));
    }

    void storedValueAfterChange_data()
    {
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("accepted");
        QTest::addColumn<QString>("refused");
        // A new password equal to the old one counts as a normal change. The refused value with a
        // trailing blank shows that the check of the stored hash does not trim.
        QTest::newRow("same as old") << "s3cret" << "s3cret" << "s3cret ";
        QTest::newRow("letter case kept") << "PassWord" << "PassWord" << "password";
    }

    void storedValueAfterChange()
    {
        QFETCH(QString, newPassword);
        QFETCH(QString, accepted);
        QFETCH(QString, refused);
        ChangePasswordDialog *d = openDialog();
        fill(d, kStudent.password, newPassword, newPassword);
        vt::click(changeButton(d));
        // last() is used because the confirmation question comes before this message.
        QCOMPARE(boxes->last(), QStringLiteral("密码修改成功！"));
        QVERIFY(passwords::verify(accepted, stored()));
        QVERIFY(!passwords::verify(refused, stored()));
    }

    void answeringNoWritesNothing()
    {
        const QString before = stored();
        ChangePasswordDialog *d = openDialog();
        fill(d, kStudent.password, QStringLiteral("abc"), QStringLiteral("abc"));
        // The answer must be queued before the click, since the question is asked and answered
        // while the click is being handled.
        boxes->answer(QMessageBox::No);
        vt::click(changeButton(d));
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("确认修改密码?")});
        QCOMPARE(stored(), before);
    }

    void enterInAPasswordFieldRunsTheChange_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("filled");
        QTest::addColumn<QStringList>("messages");
        const QStringList changed{QStringLiteral("确认修改密码?"), QStringLiteral("密码修改成功！")};
        const QStringList empty{QStringLiteral("新密码不能为空！")};
        QTest::newRow("old, Return") << "edoldpw" << int(Qt::Key_Return) << 0 << true << changed;
        QTest::newRow("new, Return") << "ednewpw" << int(Qt::Key_Return) << 0 << true << changed;
        // The keypad's Enter has a key code of its own, Key_Enter, apart from Key_Return, so a
        // handler that knows one of them would miss the other.
        QTest::newRow("repetition, keypad Enter") << "edtestpw" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true
                                                  << changed;
        QTest::newRow("repetition, Shift+Return") << "edtestpw" << int(Qt::Key_Return) << int(Qt::ShiftModifier) << true
                                                  << changed;
        // With filled false the test types just the old password, so Enter runs into the first
        // check. This shows that Enter goes through the same checks as the button.
        QTest::newRow("old, Return, new fields empty") << "edoldpw" << int(Qt::Key_Return) << 0 << false << empty;
        QTest::newRow("repetition, Return, new fields empty") << "edtestpw" << int(Qt::Key_Return) << 0 << false << empty;
    }

    void enterInAPasswordFieldRunsTheChange()
    {
        QFETCH(QString, field);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, filled);
        QFETCH(QStringList, messages);
        ChangePasswordDialog *d = openDialog();
        if (filled)
            fill(d, kStudent.password, QStringLiteral("n3w"), QStringLiteral("n3w"));
        else
            vt::typeText(oldPasswordField(d), kStudent.password);
        QLineEdit *target = d->findChild<QLineEdit *>(field);
        target->setFocus();
        // The key and its modifiers travel through the data table as plain ints and are turned
        // back into Qt types here.
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(boxes->texts(), messages);
        // filled doubles as the expected result: "n3w" matches the stored value exactly in the
        // rows where the fields were filled and the change went through.
        QCOMPARE(passwords::verify(QStringLiteral("n3w"), stored()), filled);
        QVERIFY(d->isVisible());
    }

    void otherKeysDoNothingSpecial()
    {
        ChangePasswordDialog *d = openDialog();
        fill(d, kStudent.password, QStringLiteral("n3w"), QStringLiteral("n3w"));
        QTest::keyClick(repetitionField(d), Qt::Key_Tab);
        // keyClick sends the key straight to the given field, wherever Tab has moved the focus.
        // The new password now differs from its repetition and holds a blank, yet no box appears,
        // because the checks wait until a change is asked for.
        QTest::keyClick(newPasswordField(d), Qt::Key_Space);
        QVERIFY(boxes->shown().isEmpty());
        QCOMPARE(newPasswordField(d)->text(), QStringLiteral("n3w "));  // blanks are typed like any key
    }

    void legacyClearValueIsComparedExactly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        // A blank in the old password is accepted when the stored value has one; the ban on blanks
        // applies to new passwords.
        QTest::newRow("exact") << "plain pw" << true;
        QTest::newRow("other case") << "Plain pw" << false;
        QTest::newRow("without the blank") << "plainpw" << false;
    }

    void legacyClearValueIsComparedExactly()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        // Replaces the hash with clear text. The dialog has to accept such a value as the old
        // password and compare it character for character.
        db->exec(QStringLiteral("UPDATE VOQ_Students SET Spassword=:a WHERE Sno=:b"), {QStringLiteral("plain pw"), kStudent.id});
        ChangePasswordDialog *d = openDialog();
        fill(d, typed, QStringLiteral("n3w"), QStringLiteral("n3w"));
        vt::click(changeButton(d));
        if (accepted) {
            QCOMPARE(boxes->last(), QStringLiteral("密码修改成功！"));
            // A successful change also moves the account from clear text to a hash.
            QVERIFY(passwords::isHash(stored()));
            QVERIFY(passwords::verify(QStringLiteral("n3w"), stored()));
        } else {
            QCOMPARE(boxes->texts(), QStringList{QStringLiteral("对不起，您输入的原密码错误，请重新输入！")});
            // A refused attempt leaves the clear value untouched; it is not turned into a hash
            // along the way.
            QCOMPARE(stored(), QStringLiteral("plain pw"));
        }
    }

    // After a change the old password no longer proves anything, in the dialog
    // (a second change) or at the login.
    void oldPasswordStopsWorkingAfterChange()
    {
        ChangePasswordDialog *d = openDialog();
        fill(d, kStudent.password, QStringLiteral("n3w"), QStringLiteral("n3w"));
        vt::click(changeButton(d));
        QCOMPARE(boxes->last(), QStringLiteral("密码修改成功！"));
        // Emptied so that the next comparison sees the second click alone.
        boxes->clear();
        // The fields still hold the texts of the first change, so this click offers the former
        // password again. It is refused before the question is asked.
        vt::click(changeButton(d));
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("对不起，您输入的原密码错误，请重新输入！")});
        vt::click(cancelButton(d));
        // Gives a deferred deletion time to happen before the search for a dialog that is still
        // open.
        vt::settle();
        QVERIFY(!vt::topLevel<ChangePasswordDialog>());

        auto *login = new LoginWindow;
        login->show();
        // Clears the boxes first, so last() cannot return the message of an earlier attempt.
        auto attempt = [&](const QString &password) {
            boxes->clear();
            vt::LoginPage{login}.logIn(QStringLiteral("学生"), kStudent.id, password);
            return boxes->last();
        };
        // The refused login comes first, and the same window must then accept the new password.
        QCOMPARE(attempt(kStudent.password), QStringLiteral("账户或密码错误，请检查……!"));
        QCOMPARE(attempt(QStringLiteral("n3w")), QStringLiteral("登录成功!"));
    }

    // Two dialogs of the same user (two sessions): the first changes the
    // password while the second waits at its question. The second then writes
    // nothing and says so; the first change stands.
    void concurrentChangeMakesSecondDialogFail()
    {
        ChangePasswordDialog *first = openDialog();
        ChangePasswordDialog *second = openDialog();
        QVERIFY(first && second && first != second);
        fill(first, kStudent.password, QStringLiteral("first1"), QStringLiteral("first1"));
        fill(second, kStudent.password, QStringLiteral("second2"), QStringLiteral("second2"));

        QStringList shown;
        bool raced = false;
        // Stands in for the usual box handling so that the test can act while a question is open.
        // It records every text in the order shown, across both dialogs.
        setMessageHandler([&](const MessageRequest &r) {
            shown << r.text;
            // A box that offers no Yes is a plain notice and is answered with Ok.
            if (!(r.buttons & QMessageBox::Yes))
                return QMessageBox::Ok;
            if (!raced) {
                // Must be set before the click below: that click brings up the first dialog's
                // question, which enters this handler again. Set afterwards, the handler would
                // keep clicking without end.
                raced = true;
                // Runs the first dialog's whole change, question and success message included,
                // before the second dialog receives its Yes. click() acts on the button directly,
                // without a mouse event.
                changeButton(first)->click();
            }
            return QMessageBox::Yes;
        });
        vt::click(changeButton(second));
        // The handler refers to local variables of this test, so it has to be removed before they
        // go out of scope.
        setMessageHandler({});

        // In order: the second dialog's question, the first one's question and success, nested
        // inside it, and then the second one's failure. The old password was right when the second
        // dialog checked it, so the change must be noticed again at the time of writing.
        QCOMPARE(shown, (QStringList{QStringLiteral("确认修改密码?"), QStringLiteral("确认修改密码?"),
                                     QStringLiteral("密码修改成功！"), QStringLiteral("密码修改失败，原密码已被更改！")}));
        QVERIFY(passwords::verify(QStringLiteral("first1"), stored()));
        QVERIFY(!passwords::verify(QStringLiteral("second2"), stored()));
    }

    // A database made by older tools declares the password column
    // VARCHAR(20): no hash fits. The change is refused in the program's words,
    // naming the upgrade, and the stored password stays as it was (never
    // written in clear instead).
    void olderPasswordColumnRefusesTheChange()
    {
        db->exec(QStringLiteral("DROP TABLE VOQ_Reports"));  // its rows refer to the students
        db->exec(QStringLiteral("DROP TABLE VOQ_Students"));
        // The password column's 20 characters are the point here: "s3cret" fits, a hash does not.
        db->exec(QStringLiteral("CREATE TABLE VOQ_Students (Sno VARCHAR(10) NOT NULL PRIMARY KEY, "
                                "Sname VARCHAR(20) NOT NULL, Scollege VARCHAR(40) NOT NULL, "
                                "Sspeciality VARCHAR(40) NOT NULL, Syear VARCHAR(10) NOT NULL, "
                                "Sclass VARCHAR(10) NOT NULL, Ssex VARCHAR(2) NOT NULL, Sage INTEGER, "
                                "Spassword VARCHAR(20) NOT NULL)"));
        // The statement names no columns, so the nine values must follow the column order of the
        // CREATE TABLE above.
        db->exec(QStringLiteral("INSERT INTO VOQ_Students VALUES (:a, :b, :c, :d, :e, :f, :g, :h, :i)"),
                 {kStudent.id, "张伟", "计算机学院", "软件工程", "2006", "1", "男", 20, kStudent.password});
        ChangePasswordDialog *d = openDialog();
        fill(d, kStudent.password, QStringLiteral("n3w"), QStringLiteral("n3w"));
        vt::click(changeButton(d));
        // One box and no question: the short column is found before the user is asked to confirm.
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("数据库的密码列太短，放不下加密后的密码，未做任何修改。\n"
                                                            "请管理员先用 varnelo-admin upgrade 升级数据库。")});
        QCOMPARE(boxes->shown().first().title, QStringLiteral("警告"));
        QCOMPARE(boxes->shown().first().icon, QMessageBox::Warning);
        // Compared directly, without verify, because this row was inserted with the password in
        // clear text.
        QCOMPARE(stored(), kStudent.password);
        QVERIFY(d->isVisible());
    }

    void databaseFailureIsReportedAndDialogStays()
    {
        // Opened while the tables still exist, so that the failure comes from the click and not
        // from opening the dialog.
        ChangePasswordDialog *d = openDialog();
        db->exec(QStringLiteral("DROP TABLE VOQ_Reports"));  // its rows refer to the students
        db->exec(QStringLiteral("DROP TABLE VOQ_Students"));
        fill(d, kStudent.password, QStringLiteral("n3w"), QStringLiteral("n3w"));
        vt::click(changeButton(d));
        // One box means that the failure ends the change: neither the question nor a success
        // message appears.
        QCOMPARE(boxes->shown().size(), 1);
        QCOMPARE(boxes->shown().first().icon, QMessageBox::Critical);
        QCOMPARE(boxes->shown().first().title, QStringLiteral("Varnelo"));
        QVERIFY(d->isVisible());
    }

    void cancelAndSystemCloseEndTheDialog_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("取消") << true;
        QTest::newRow("system menu") << false;
    }

    void cancelAndSystemCloseEndTheDialog()
    {
        QFETCH(bool, cancel);
        // A QPointer turns null when its object is destroyed, which lets the test tell a deleted
        // dialog from a hidden one.
        QPointer<ChangePasswordDialog> d = openDialog();
        fill(d, kStudent.password, QStringLiteral("n3w"), QStringLiteral("n3w"));
        if (cancel)
            vt::click(cancelButton(d));
        else
            d->close();
        // Lets a deferred deletion take place before the pointer is checked.
        vt::settle();
        QVERIFY(d.isNull());
        // Closing drops the typed passwords without asking, by the button and by the window alike.
        QVERIFY(boxes->shown().isEmpty());
        QVERIFY(passwords::verify(kStudent.password, stored()));
    }

    // The dialog has no cancel key: Esc, wherever the focus is, keeps it open
    // with what was typed.
    void escapeKeepsTheDialogAndTheTypedTexts_data()
    {
        QTest::addColumn<QString>("focus");
        // The buttons are included because a key press goes to the focused widget first, so Esc
        // could take a different route from there than from a text field.
        for (const char *name : {"edoldpw", "ednewpw", "edtestpw", "Button1", "Button2"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void escapeKeepsTheDialogAndTheTypedTexts()
    {
        QFETCH(QString, focus);
        QPointer<ChangePasswordDialog> d = openDialog();
        // Keyboard focus belongs to the active window, so the test waits for activation before it
        // moves the focus.
        QVERIFY(QTest::qWaitForWindowActive(d));
        fill(d, kStudent.password, QStringLiteral("n3w"), QStringLiteral("n3w"));
        auto *target = d->findChild<QWidget *>(focus);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        // If Esc did close the dialog, the deletion might come later; settling first keeps the
        // checks below from passing too early.
        vt::settle();
        QVERIFY(!d.isNull());
        QVERIFY(d->isVisible());
        QCOMPARE(d->focusWidget(), target);
        QCOMPARE(typedTexts(d), (QStringList{kStudent.password, QStringLiteral("n3w"), QStringLiteral("n3w")}));
        QVERIFY(boxes->shown().isEmpty());
        QVERIFY(passwords::verify(kStudent.password, stored()));
    }

    // Moved with an edge within 10 pixels of the same edge of the screen's work
    // area, the dialog goes against that edge; farther away it stays where it
    // was put. A place is given as the gaps between the dialog's frame and the
    // work area's edges that the row names (negative: beyond the edge).
    void movingNearAScreenEdgeSnapsToIt_data()
    {
        QTest::addColumn<int>("edges");  // Qt::Edges: the sides the gaps are measured from
        QTest::addColumn<QPoint>("gap");
        QTest::addColumn<QPoint>("expected");
        const int topLeft = Qt::LeftEdge | Qt::TopEdge;
        QTest::newRow("7 px from the left") << topLeft << QPoint(7, 150) << QPoint(0, 150);
        // This row and the next pin the limit: a gap of 10 still snaps to 0, while 11 stays 11.
        QTest::newRow("10 px from the left") << topLeft << QPoint(10, 150) << QPoint(0, 150);
        QTest::newRow("11 px from the left") << topLeft << QPoint(11, 150) << QPoint(11, 150);
        // A dialog partly outside the work area is pulled back to the edge, so the distance counts
        // in both directions.
        QTest::newRow("4 px beyond the left") << topLeft << QPoint(-4, 150) << QPoint(0, 150);
        QTest::newRow("3 px from the top") << topLeft << QPoint(200, 3) << QPoint(200, 0);
        QTest::newRow("8 px from the right") << int(Qt::RightEdge | Qt::TopEdge) << QPoint(8, 120) << QPoint(0, 120);
        QTest::newRow("9 px from the bottom") << int(Qt::LeftEdge | Qt::BottomEdge) << QPoint(60, 9) << QPoint(60, 0);
        // The two axes snap independently: 5 from the left and 6 from the bottom both become 0.
        QTest::newRow("into the corner") << int(Qt::LeftEdge | Qt::BottomEdge) << QPoint(5, 6) << QPoint(0, 0);
        QTest::newRow("in the middle") << topLeft << QPoint(150, 140) << QPoint(150, 140);
    }

    void movingNearAScreenEdgeSnapsToIt()
    {
        QFETCH(int, edges);
        QFETCH(QPoint, gap);
        QFETCH(QPoint, expected);
        ChangePasswordDialog *d = openDialog();
        // The frame's size is known once the window system has shown the window, so it must not be
        // read earlier.
        QVERIFY(QTest::qWaitForWindowExposed(d));
        const QRect area = d->screen()->availableGeometry();
        // The size includes the title bar and borders. move() places the frame's top left corner,
        // so gaps and positions are both measured from the frame.
        const QSize frame = d->frameGeometry().size();
        const auto place = [&](const QPoint &g) {
            // QRect::right() and bottom() are the last pixels inside, so the edge is one further.
            // With a work area 1920 wide from x 0 and a frame 314 wide, a gap of 8 on the right
            // gives 1919 + 1 - 314 - 8 = 1598, and the expected gap of 0 gives 1606.
            return QPoint(edges & Qt::RightEdge ? area.right() + 1 - frame.width() - g.x() : area.left() + g.x(),
                          edges & Qt::BottomEdge ? area.bottom() + 1 - frame.height() - g.y() : area.top() + g.y());
        };
        d->move(place(gap));
        // Retries for a while, because the window system may carry out the move and the snap after
        // move() has returned.
        QTRY_COMPARE(d->frameGeometry().topLeft(), place(expected));
        // Snapping shifts the dialog and must not stretch it.
        QCOMPARE(d->size(), QSize(314, 256));
    }
};

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because a class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(TestChangePassword)
#include "tst_change_password.moc"
