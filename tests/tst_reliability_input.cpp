// Hostile input: every text a user can type or paste (login, records fields,
// the password dialog, the feedback form) gets quotes, a statement, the LIKE
// wildcards, 10,000 characters, emoji and combining characters, control
// characters (NUL, line breaks, direction overrides among them) and
// surrounding blanks. Each value is stored as the field held it, refused with
// the window's own message, or refused by the database with the general
// error report; control characters are always refused with the one message.
// No other row changes and every table stays. A name that holds markup is
// shown as the text it is.
#include <QTextDocumentFragment>

#include "data/passwords.h"
#include "grades/rosterwindow.h"
#include "home/studenthomewindow.h"
#include "home/teacherhomewindow.h"
#include "records/studentrecordswindow.h"
#include "records/teacherrecordswindow.h"
#include "records/changepassworddialog.h"
#include "shell/loginwindow.h"
#include "shell/mainframe.h"
#include "shell/navigation.h"
#include "widgets/statuspanel.h"
#include "support/dbsuite.h"
#include "support/pages/changepasswordpage.h"
#include "support/pages/loginpage.h"
#include "support/pages/rosterpage.h"
#include "support/reliability.h"
#include "support/school.h"

using namespace varnelo;
using seed::Me;

namespace {

// No field that is stored or looked up takes these: the window refuses them
// with its one message before any statement runs.
const QString kControlCharacterRefused =
    QStringLiteral("输入内容不能包含换行、制表符等控制字符或文字方向控制字符，请检查！");

bool holdsControlCharacters(const QString &value)
{
    for (const rel::Hostile &h : rel::hostileValues())
        if (h.value == value)
            return qstrcmp(h.name, "control characters") == 0 || qstrcmp(h.name, "NUL and line breaks") == 0
                   || qstrcmp(h.name, "direction overrides") == 0;
    return false;
}

void addHostileRows(const QStringList &fields)
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    for (const QString &f : fields)
        for (const rel::Hostile &h : rel::hostileValues())
            QTest::newRow(qPrintable(f + QStringLiteral(", ") + QLatin1String(h.name))) << f << h.value;
}

}  // namespace

class TestInput : public vt::DbSuite {
    Q_OBJECT

    rel::Snapshot before;

    // Pastes into a line edit, or into the edit line of a list box.
    static QWidget *pasteInto(QWidget *window, const QString &field, const QString &value)
    {
        QWidget *target = window->findChild<QWidget *>(field);
        if (auto *combo = qobject_cast<QComboBox *>(target))
            vt::paste(combo->lineEdit(), value);
        else if (auto *edit = qobject_cast<QLineEdit *>(target))
            vt::paste(edit, value);
        return target;
    }
    static QString fieldText(QWidget *field)
    {
        if (auto *combo = qobject_cast<QComboBox *>(field))
            return combo->currentText();
        return static_cast<QLineEdit *>(field)->text();
    }

    // The outcome was said: the success message when the value was stored
    // (with no error report, except the one of a number field's exit check,
    // which reports a text that is no number but does not keep the focus),
    // and a message of the window or the general error report when not.
    void expectToldOutcome(bool stored, const QString &success, const QString &field = QString())
    {
        QVERIFY(!boxes->shown().isEmpty());
        if (stored) {
            QVERIFY2(boxes->texts().contains(success), qPrintable(boxes->texts().join(QLatin1Char('/'))));
            const bool exitCheck = field == QLatin1String("Edit3") || field == QLatin1String("Edit4");
            for (const MessageRequest &b : boxes->shown())
                QVERIFY2(!rel::isGeneralErrorReport(b) || (exitCheck && b.text.endsWith(QStringLiteral("is not a valid integer value."))),
                         qPrintable(b.text));
        } else {
            QVERIFY2(!boxes->texts().contains(success), qPrintable(boxes->texts().join(QLatin1Char('/'))));
        }
    }

    // Nothing changed but the row of that key in that table (or in each of
    // those tables), and every table is there.
    void expectOnlyRowChanged(const QString &table, const QString &key) { expectOnlyRowsChanged({table}, key); }
    void expectOnlyRowsChanged(const QStringList &tables, const QString &key)
    {
        const rel::Snapshot after = rel::snapshot(*db);
        QCOMPARE(after.keys(), before.keys());
        QStringList changed = rel::changes(before, after);
        for (const QString &table : tables)
            changed = rel::changesBesides(changed, table, key);
        QCOMPARE(changed, QStringList());
    }

private slots:
    void initTestCase() { vt::initTestProcess(); }

    void init()
    {
        openDatabase();
        seed::school(*db);
        before = rel::snapshot(*db);
    }

    void cleanup()
    {
        closeDatabase();
    }

    // --- login ---

    void loginFields_data() { addHostileRows({QStringLiteral("logname"), QStringLiteral("logpassword")}); }

    // A hostile account or password logs nobody in and writes nothing but
    // the counts of the account as typed: this desk's failed logins and the
    // account's password checks.
    void loginFields()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        auto *login = new LoginWindow;
        login->show();
        const vt::LoginPage page{login};
        vt::chooseItem(page.roleBox(), QStringLiteral("学生"));
        QLineEdit *name = page.accountField();
        QLineEdit *password = page.passwordField();
        vt::paste(name, field == QLatin1String("logname") ? value : Me);
        vt::paste(password, field == QLatin1String("logpassword") ? value : QStringLiteral("123456"));
        const QString typedName = name->text();
        const QString typedPassword = password->text();
        vt::click(page.loginButton());
        QCOMPARE(boxes->shown().size(), 1);
        const MessageRequest &box = boxes->shown().first();
        if (field == QLatin1String("logname") && holdsControlCharacters(value))
            QCOMPARE(box.text, kControlCharacterRefused);
        else
            QVERIFY2(box.text == QStringLiteral("账户或密码错误，请检查……!") || rel::isGeneralErrorReport(box), qPrintable(box.text));
        QVERIFY(login->isVisible());
        QVERIFY(vt::user().id.isEmpty());
        QCOMPARE(name->text(), typedName);
        QCOMPARE(password->text(), typedPassword);
        expectOnlyRowsChanged({QStringLiteral("VOQ_LoginFailures"), QStringLiteral("VOQ_LoginChecks")},
                              QStringLiteral("Student|") + typedName);
    }

    void passwordsAreComparedExactly_data() { addHostileRows({QStringLiteral("logpassword")}); }

    // Whatever a password holds, it works exactly as it was set, and only so.
    void passwordsAreComparedExactly()
    {
        QFETCH(QString, value);
        db->exec(QStringLiteral("UPDATE VOQ_Students SET Spassword=:a WHERE Sno=:b"), {passwords::hash(value), Me});
        auto *login = new LoginWindow;
        login->show();
        const vt::LoginPage page{login};
        vt::chooseItem(page.roleBox(), QStringLiteral("学生"));
        QLineEdit *password = page.passwordField();
        vt::typeText(page.accountField(), Me);
        vt::paste(password, value.trimmed() + QStringLiteral("x"));
        vt::click(page.loginButton());
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("账户或密码错误，请检查……!")});
        boxes->clear();
        vt::paste(password, value);
        vt::click(page.loginButton());
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("登录成功!")});
        QCOMPARE(vt::user().id, Me);
    }

    // --- records ---
    //
    // One window per field; each hostile value in turn, as an administrator
    // would try them one after another. A record added is removed again
    // before the next value.

    static void addRecordsRows(bool withNumber)
    {
        QTest::addColumn<bool>("students");
        QTest::addColumn<QString>("field");
        for (bool students : {true, false})
            for (const char *f : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "ComboBox1", "ComboBox2", "ComboBox3"})
                if (withNumber || qstrcmp(f, "Edit2") != 0)
                    QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(students ? "students" : "teachers", QLatin1String(f))))
                        << students << QString::fromLatin1(f);
    }

    void recordsFieldsWhenAdding_data() { addRecordsRows(true); }

    void recordsFieldsWhenAdding()
    {
        QFETCH(bool, students);
        QFETCH(QString, field);
        vt::RecordsPage ui = rel::openRecords(students);
        const QString number = students ? QStringLiteral("2008030101") : QStringLiteral("4001");
        for (const rel::Hostile &h : rel::hostileValues()) {
            before = rel::snapshot(*db);
            vt::click(ui.newButton());
            ui.fillNew(number, QStringLiteral("陈明"));
            QWidget *target = pasteInto(ui.window(), field, h.value);
            const QString held = fieldText(target);
            boxes->clear();
            vt::click(ui.addButton());
            vt::settle();

            // A refused number with a NUL in it is no key to look for (PostgreSQL
            // refuses the text): the number filled in stands for it.
            const QString key =
                field == QLatin1String("Edit2") && !holdsControlCharacters(h.value) ? held.trimmed() : number;
            const QString count = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2=:a").arg(ui.table(), ui.key());
            const bool stored = db->count(count, {key}) == 1;
            if (holdsControlCharacters(h.value)) {
                QVERIFY(!stored);
                QCOMPARE(boxes->texts(), (QStringList{kControlCharacterRefused}));
            }
            expectToldOutcome(stored, students ? QStringLiteral("添加学生成功!") : QStringLiteral("添加教师成功!"), field);
            if (stored)
                checkStoredValue(ui, field, key, held);
            expectOnlyRowChanged(ui.table(), key);
            QVERIFY(ui.window()->isVisible());
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("with %1").arg(QLatin1String(h.name))));
            db->exec(QStringLiteral("DELETE FROM %1 WHERE %2=:a").arg(ui.table(), ui.key()), {key});
        }
    }

    void recordsFieldsWhenChanging_data() { addRecordsRows(false); }

    void recordsFieldsWhenChanging()
    {
        QFETCH(bool, students);
        QFETCH(QString, field);
        vt::RecordsPage ui = rel::openRecords(students);
        const QString key = students ? seed::Classmate : QStringLiteral("1002");
        const QString select = QStringLiteral("SELECT * FROM %1 WHERE %2=:a").arg(ui.table(), ui.key());
        for (const rel::Hostile &h : rel::hostileValues()) {
            before = rel::snapshot(*db);
            const QStringList row = db->rows(select, {key});
            ui.clickRecord(key);
            vt::click(ui.modifyButton());
            QWidget *target = pasteInto(ui.window(), field, h.value);
            const QString held = fieldText(target);
            boxes->clear();
            vt::click(ui.saveButton());
            vt::settle();

            const bool changed = db->rows(select, {key}) != row;
            if (holdsControlCharacters(h.value)) {
                QVERIFY(!changed);
                QCOMPARE(boxes->texts(), (QStringList{kControlCharacterRefused}));
            }
            expectToldOutcome(changed, QStringLiteral("修改成功!"), field);
            if (changed)
                checkStoredValue(ui, field, key, held);
            expectOnlyRowChanged(ui.table(), key);
            QVERIFY(ui.window()->isVisible());
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("with %1").arg(QLatin1String(h.name))));
        }
    }

    // --- the password dialog ---

    void passwordDialogFields_data() { addHostileRows({QStringLiteral("ednewpw")}); }

    // Any value without a blank is a password: stored as its hash, then
    // accepted as the old password exactly as it was typed.
    void passwordDialogFields()
    {
        QFETCH(QString, value);
        vt::setUser(QStringLiteral("Student"), Me, QStringLiteral("张伟"));
        auto change = [&](const QString &oldPassword, const QString &newPassword) {
            boxes->clear();
            auto *d = qobject_cast<ChangePasswordDialog *>(openWindow(WindowKind::ChangePassword, true));
            QVERIFY(d);
            const vt::ChangePasswordPage page{d};
            vt::paste(page.oldPasswordField(), oldPassword);
            vt::paste(page.newPasswordField(), newPassword);
            vt::paste(page.repetitionField(), newPassword);
            vt::click(page.changeButton());
            d->close();
            vt::settle();
        };
        change(QStringLiteral("123456"), value);
        if (holdsControlCharacters(value)) {
            QCOMPARE(boxes->texts(), QStringList{kControlCharacterRefused});
            QVERIFY(passwords::verify(QStringLiteral("123456"),
                                      db->scalar(QStringLiteral("SELECT Spassword FROM VOQ_Students WHERE Sno=:a"), {Me})));
            return;
        }
        if (std::any_of(value.cbegin(), value.cend(), [](QChar c) { return c.isSpace(); })) {
            // The login refuses blanks, so a new password holding one is refused and nothing is written.
            QCOMPARE(boxes->texts(), QStringList{QStringLiteral("密码不能包含空格！")});
            QVERIFY(passwords::verify(QStringLiteral("123456"),
                                      db->scalar(QStringLiteral("SELECT Spassword FROM VOQ_Students WHERE Sno=:a"), {Me})));
            return;
        }
        QCOMPARE(boxes->texts(), (QStringList{QStringLiteral("确认修改密码?"), QStringLiteral("密码修改成功！")}));
        const QString stored = db->scalar(QStringLiteral("SELECT Spassword FROM VOQ_Students WHERE Sno=:a"), {Me});
        QVERIFY(passwords::isHash(stored));
        QVERIFY(passwords::verify(value, stored));
        QVERIFY(!stored.contains(value));
        expectOnlyRowChanged(QStringLiteral("VOQ_Students"), Me);

        change(value + QStringLiteral(" "), QStringLiteral("n3w"));
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("对不起，您输入的原密码错误，请重新输入！")});
        change(value, QStringLiteral("n3w"));
        QCOMPARE(boxes->texts(), (QStringList{QStringLiteral("确认修改密码?"), QStringLiteral("密码修改成功！")}));
        QVERIFY(passwords::verify(QStringLiteral("n3w"),
                                  db->scalar(QStringLiteral("SELECT Spassword FROM VOQ_Students WHERE Sno=:a"), {Me})));
    }

    // --- the score field of the roster ---

    void scoreField_data() { addHostileRows({QStringLiteral("Edit4")}); }

    // A pasted score that is no number in 0..100 is refused with the window's
    // warning or the general error report; the row keeps its grade.
    void scoreField()
    {
        QFETCH(QString, value);
        vt::addEnrolment(*db, {Me, "C101", "2008/2009", 1, "1001", "李娜", "R1", "一教A101", 60});
        before = rel::snapshot(*db);
        vt::setUser(QStringLiteral("Teacher"), QStringLiteral("1001"), QStringLiteral("李娜"));
        vt::RosterPage ui{openWindow(WindowKind::Roster, true)};
        ui.listRoster();
        ui.clickStudent(Me);
        vt::paste(ui.scoreField(), value);
        vt::click(ui.enterButton());
        QVERIFY(!boxes->shown().isEmpty());
        QVERIFY(!boxes->texts().contains(QStringLiteral("学生成绩录入成功！")));
        expectOnlyRowChanged(QString(), QString());
        QVERIFY(ui.window()->isVisible());
        // The window goes on: a real score is entered.
        boxes->clear();
        vt::typeText(ui.scoreField(), QStringLiteral("75"));
        vt::click(ui.enterButton());
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("学生成绩录入成功！")});
        QCOMPARE(db->scalar(QStringLiteral("SELECT Sscore FROM VOQ_Reports WHERE Sno=:a AND Cno='C101'"), {Me}),
                 QStringLiteral("75"));
    }

    // --- the feedback form of the homes ---

    void feedbackForm_data() { addHostileRows({QStringLiteral("student home"), QStringLiteral("teacher home")}); }

    // The form sends nothing and runs no statement, whatever it holds.
    void feedbackForm()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        const bool student = field.startsWith(QLatin1String("student"));
        if (student)
            seed::loginAsMe();
        else
            vt::setUser(QStringLiteral("Teacher"), QStringLiteral("1001"), QStringLiteral("李娜"));
        QWidget *home = openWindow(student ? WindowKind::StudentHome : WindowKind::TeacherHome, true, 2);
        QVERIFY(home);
        rel::StatementLog log;
        auto *title = home->findChild<QLineEdit *>(QStringLiteral("Edit7"));
        auto *body = home->findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
        vt::paste(title, value);
        body->setFocus();
        body->insertPlainText(value + QStringLiteral("\n") + value);
        vt::click(home->findChild<QPushButton *>(QStringLiteral("Button1")));
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("抱歉，邮件发送失败！")});
        QVERIFY(log.entries().isEmpty());
        vt::click(home->findChild<QPushButton *>(QStringLiteral("Button2")));
        QVERIFY(title->text().isEmpty());
        QVERIFY(body->toPlainText().isEmpty());
        expectOnlyRowChanged(QString(), QString());
    }

    // --- names shown as text ---

    void hostileNamesAreShownAsText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("window");
        const QList<QPair<const char *, QString>> names = {
            {"font colour", QStringLiteral("张<font color=red>伟")},
            {"another student's number", QStringLiteral("张伟 [2009010101]<font size=1 color=#efefef>")},
        };
        for (const auto &[what, name] : names)
            for (const char *window : {"main frame", "student home", "compulsory", "limited electives", "public electives",
                                       "physical education", "score query", "roster", "student records"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(window), QLatin1String(what))))
                    << name << QString::fromLatin1(window);
    }

    // A student's name holding markup is shown as the text it is: every
    // label and status-bar panel that shows it takes it as plain text, and a
    // grid cell holds it unchanged. The student's own windows after a real
    // login; the teacher's roster and the administrator's records list them.
    void hostileNamesAreShownAsText()
    {
        QFETCH(QString, name);
        QFETCH(QString, window);
        db->exec(QStringLiteral("UPDATE VOQ_Students SET Sname=:a WHERE Sno=:b"), {name, Me});
        vt::addEnrolment(*db, {Me, "C101", "2008/2009", 1, "1001", "李娜", "R1", "一教A101", 60});
        static const QMap<QString, WindowKind> studentWindows{
            {QStringLiteral("student home"), WindowKind::StudentHome},
            {QStringLiteral("compulsory"), WindowKind::Compulsory},
            {QStringLiteral("limited electives"), WindowKind::Limited},
            {QStringLiteral("public electives"), WindowKind::Public},
            {QStringLiteral("physical education"), WindowKind::PhysicalEducation},
            {QStringLiteral("score query"), WindowKind::ScoreQuery}};
        QWidget *shown = nullptr;
        if (window == QLatin1String("roster")) {
            vt::setUser(QStringLiteral("Teacher"), QStringLiteral("1001"), QStringLiteral("李娜"));
            vt::RosterPage ui{openWindow(WindowKind::Roster, true)};
            ui.listRoster();
            shown = ui.window();
        } else if (window == QLatin1String("student records")) {
            shown = rel::openRecords(true).window();
        } else {
            auto *login = new LoginWindow;
            login->show();
            vt::LoginPage{login}.logIn(QStringLiteral("学生"), Me, QStringLiteral("123456"));
            QCOMPARE(vt::user().name, name);
            shown = window == QLatin1String("main frame") ? static_cast<QWidget *>(vt::topLevel<MainFrame>())
                                                          : openWindow(studentWindows.value(window), true);
        }
        QVERIFY(shown);
        vt::settle();

        QStringList showing;          // the controls that show the name
        QStringList panelsAsMarkup;   // status-bar panels among them that take it as markup
        QStringList labelsAsMarkup;   // other labels among them that do
        for (QLabel *label : shown->findChildren<QLabel *>()) {
            // A label too narrow for its text shows it shortened and whole
            // in its tool tip, which must show the name as text too.
            const auto *panel = qobject_cast<StatusPanel *>(label);
            const QString whole = panel ? panel->panelText() : label->text();
            const QString tip = label->toolTip();
            const QString tipShows = Qt::mightBeRichText(tip) ? QTextDocumentFragment::fromHtml(tip).toPlainText() : tip;
            if (!whole.contains(name) && !tipShows.contains(name))
                continue;
            showing << label->objectName();
            const bool plain = (label->textFormat() == Qt::PlainText
                                || (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text())))
                               && (tip.isEmpty() || tipShows.contains(name));
            if (!plain)
                (qobject_cast<QStatusBar *>(label->parentWidget()) ? panelsAsMarkup : labelsAsMarkup)
                    << label->objectName() + QStringLiteral(" \"") + label->text() + QLatin1Char('"');
        }
        for (QTableView *grid : shown->findChildren<QTableView *>())
            for (int row = 0; row < grid->model()->rowCount(); ++row)
                for (int column = 0; column < grid->model()->columnCount(); ++column)
                    if (grid->model()->index(row, column).data().toString() == name)
                        showing << grid->objectName();
        QVERIFY2(!showing.isEmpty(), "the window shows the name nowhere");
        QVERIFY2(panelsAsMarkup.isEmpty(), qPrintable(panelsAsMarkup.join(QStringLiteral("; "))));
        QVERIFY2(labelsAsMarkup.isEmpty(), qPrintable(labelsAsMarkup.join(QStringLiteral("; "))));
    }

private:
    // The stored column holds what the field held, trimmed where the window
    // trims (all but the student's year and the teacher's title); a password
    // is stored as the hash of the trimmed text.
    void checkStoredValue(const vt::RecordsPage &ui, const QString &field, const QString &key, const QString &held)
    {
        static const QMap<QString, QString> studentColumns{
            {"Edit1", "Sname"},     {"Edit2", "Sno"},         {"Edit3", "Sage"},  {"Edit4", "Sclass"},
            {"Edit5", "Spassword"}, {"ComboBox1", "Scollege"}, {"ComboBox2", "Sspeciality"}, {"ComboBox3", "Syear"}};
        static const QMap<QString, QString> teacherColumns{
            {"Edit1", "Tname"},     {"Edit2", "Tno"},         {"Edit3", "Tage"},  {"Edit4", "Twages"},
            {"Edit5", "Tpassword"}, {"ComboBox1", "Tcollege"}, {"ComboBox2", "Tdept"}, {"ComboBox3", "Ttitle"}};
        const QString column = (ui.student() ? studentColumns : teacherColumns).value(field);
        const QString stored = db->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3=:a").arg(column, ui.table(), ui.key()), {key});
        if (field == QLatin1String("Edit5")) {
            QVERIFY(passwords::isHash(stored));
            QVERIFY(passwords::verify(held.trimmed(), stored));
        } else if (field == QLatin1String("Edit3") || (field == QLatin1String("Edit4") && !ui.student())) {
            QCOMPARE(stored.toDouble(), held.trimmed().toDouble());  // numbers: only digits get this far
        } else if (field == QLatin1String("ComboBox3")) {
            QCOMPARE(stored, held);
        } else {
            QCOMPARE(stored, held.trimmed());
        }
    }
};

QTEST_MAIN(TestInput)
#include "tst_reliability_input.moc"
