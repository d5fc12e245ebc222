// The program's log, as a site runs it: the settings file where the README
// puts it, a database made by varnelo-admin demo, and the program (this test
// started again with --session) going through its real start-up and a whole
// session at the login window: a failed login, then each demo account of the
// README logs in; the student changes the password, the administrators
// export the records grids, each logs out. Everything the program writes
// (standard output and error, the exported CSV file, its state file) holds
// no password and no hash; with QT_LOGGING_RULES="varnelo.*=true" it tells
// each of those steps, by default only the warnings. The settings file is
// left as it was, to the byte; the export's folder is in the state file.
// Also: a text from outside cannot forge a line of the log, and
// varnelo-admin keeps its one error line unless the rules ask for more.
#include "app/startup.h"
#include "data/command.h"
#include "data/connection.h"
#include "data/logging.h"
#include "data/passwords.h"
#include "data/query.h"
#include "data/roles.h"
#include "data/tableexport.h"
#include "home/studenthomewindow.h"
#include "records/changepassworddialog.h"
#include "records/studentrecordswindow.h"
#include "records/teacherrecordswindow.h"
#include "shell/loginwindow.h"
#include "shell/mainframe.h"
#include "shell/messagebox.h"
#include "shell/navigation.h"
#include "support/files.h"
#include "support/fixture.h"
#include "support/programs.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

using namespace varnelo;

namespace {

// The README's demo accounts.
struct DemoAccount {
    Role role;
    QString account;
    QString password;
};

const QList<DemoAccount> kDemoAccounts = {
    {Role::Student, QStringLiteral("2006010101"), QStringLiteral("123456")},
    {Role::Teacher, QStringLiteral("1001"), QStringLiteral("123456")},
    {Role::Manager, QStringLiteral("admin"), QStringLiteral("admin123")},
    {Role::Manager, QStringLiteral("jwc"), QStringLiteral("jwc123")},
};
// The student's new password; the failed login's password holds a demo one,
// so that a log of it would show.
const QString kNewPassword = QStringLiteral("Nw-pass-5521");
const QString kWrongPassword = QStringLiteral("123456789");

const QString kStudentsFile = QStringLiteral("学生.csv");
const QString kTeachersFile = QStringLiteral("教师.xlsx");

// --- the program's side (the child) ---

// Stops the session: the step that could not be taken, on standard output.
[[noreturn]] void giveUp(const char *step)
{
    std::printf("session stopped: %s\n", step);
    std::fflush(stdout);
    std::exit(2);
}

template <class T> T *shown(const char *what)
{
    vt::settle();
    T *window = vt::topLevel<T>();
    if (!window)
        giveUp(what);
    return window;
}

void logIn(LoginWindow &login, const DemoAccount &user, const QString &password)
{
    vt::chooseItem(login.findChild<QComboBox *>(QStringLiteral("logtype")), roleText(roleTable(user.role).item));
    vt::typeText(login.findChild<QLineEdit *>(QStringLiteral("logname")), user.account);
    vt::typeText(login.findChild<QLineEdit *>(QStringLiteral("logpassword")), password);
    vt::click(login.findChild<QPushButton *>(QStringLiteral("btnlogin")));
}

// 学生管理 > 用户管理, the 修改密码 button, the three fields and 确定.
void changePassword(MainFrame &frame, const DemoAccount &user)
{
    frame.command(Command::StudentAccount)->trigger();
    auto *home = shown<StudentHomeWindow>("the student's home window");
    vt::click(home->findChild<QPushButton *>(QStringLiteral("BitBtn1")));
    auto *dialog = shown<ChangePasswordDialog>("the change-password dialog");
    vt::typeText(dialog->findChild<QLineEdit *>(QStringLiteral("edoldpw")), user.password);
    vt::typeText(dialog->findChild<QLineEdit *>(QStringLiteral("ednewpw")), kNewPassword);
    vt::typeText(dialog->findChild<QLineEdit *>(QStringLiteral("edtestpw")), kNewPassword);
    vt::click(dialog->findChild<QPushButton *>(QStringLiteral("Button1")));
    vt::click(dialog->findChild<QPushButton *>(QStringLiteral("Button2")));
    home->close();
}

// 公共管理 > 全体学生 (or 全体教师): a row chosen (its record, with the stored
// password, loads into the form), then the grid's export command.
template <class Window> void exportRecords(MainFrame &frame, Command command, const QString &exportText, const QString &file)
{
    frame.command(command)->trigger();
    auto *window = shown<Window>("a records window");
    auto *grid = window->template findChild<QTableView *>(QStringLiteral("DBGrid1"));
    if (!grid || grid->model()->rowCount() == 0)
        giveUp("the records grid");
    vt::clickCell(grid, 0);
    vt::answerSaveDialog(file);
    vt::chooseContextText(grid, exportText);
    window->close();
}

// argv[2]: the folder the exports go to.
int sessionRun(int argc, char **argv)
{
    QApplication app(argc, argv);
    initialiseApplication(app);
    LoginWindow::setFadeStepMs(0);
    setMessageHandler([](const MessageRequest &r) {
        std::printf("box: %s | %s\n", qPrintable(r.title), qPrintable(r.text));
        std::fflush(stdout);
        return (r.buttons & QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    });
    const QDir exports(QString::fromLocal8Bit(argv[2]));
    LoginWindow login;
    login.show();
    logIn(login, kDemoAccounts.first(), kWrongPassword);
    for (const DemoAccount &user : kDemoAccounts) {
        logIn(login, user, user.password);
        MainFrame *frame = shown<MainFrame>("the main frame after the login");
        if (user.role == Role::Student)
            changePassword(*frame, user);
        else if (user.account == QLatin1String("admin"))
            exportRecords<StudentRecordsWindow>(*frame, Command::AllStudents, QStringLiteral("导出为 CSV…"),
                                                exports.filePath(kStudentsFile));
        else if (user.account == QLatin1String("jwc"))
            exportRecords<TeacherRecordsWindow>(*frame, Command::AllTeachers, QStringLiteral("导出到 Excel…"),
                                                exports.filePath(kTeachersFile));
        frame->close();  // the logout, after its question
        vt::settle();
    }
    std::fflush(stdout);
    exitProgram();
    return 0;
}

// --- the test's side ---

using vt::fileBytes;

// No rows at all.
class NoRows : public RowSource {
public:
    int expectedRows() const override { return 0; }
    QVector<QStringList> nextRows() override { return {}; }
};

// The messages of the program's categories, as the handler formats them,
// while it lives.
class CapturedLog {
public:
    CapturedLog() { s_lines = &m_lines; m_previous = qInstallMessageHandler(capture); }
    ~CapturedLog()
    {
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
    }
    const QStringList &lines() const { return m_lines; }

private:
    static void capture(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (s_lines && isProgramLogCategory(context.category))
            *s_lines << qFormatLogMessage(type, context, message);
    }
    static inline QStringList *s_lines = nullptr;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

}  // namespace

class TestLogging : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    DatabaseSettings m_demo;

    QString configHome() const { return m_home.filePath(QStringLiteral("config")); }
    QString settingsPath() const { return vt::settingsFileIn(configHome()); }
    QString statePath() const { return m_home.filePath(QStringLiteral("state/Varnelo/state.ini")); }

    // What the programs see: this run's folders for settings, data and state.
    QProcessEnvironment environment(const QString &loggingRules) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome());
        env.insert(QStringLiteral("XDG_CONFIG_DIRS"), m_home.filePath(QStringLiteral("xdg")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_STATE_HOME"), m_home.filePath(QStringLiteral("state")));
        env.remove(QStringLiteral("QT_LOGGING_RULES"));
        if (!loggingRules.isEmpty())
            env.insert(QStringLiteral("QT_LOGGING_RULES"), loggingRules);
        return env;
    }

    // The settings file a site writes: its comment, the demo database (with
    // its server's password on PostgreSQL).
    QString siteSettings() const { return QStringLiteral("; the college's desks\n") + vt::databaseGroup(m_demo); }

    // The stored password values of the demo accounts.
    QStringList storedPasswords()
    {
        connection().configure(m_demo);
        QStringList stored;
        for (const DemoAccount &user : kDemoAccounts) {
            const RoleTable &table = roleTable(user.role);
            Query q;
            q.setSql(QStringLiteral("SELECT %1 AS stored FROM %2 WHERE %3 = :account")
                         .arg(QLatin1String(table.password), QLatin1String(table.table), QLatin1String(table.number)));
            q.bind(QStringLiteral("account"), user.account);
            q.open();
            stored << q.text(QStringLiteral("stored"));
        }
        connection().close();
        return stored;
    }

    // The site's settings file, and the demo database made anew from it by varnelo-admin.
    void makeDemo()
    {
        vt::writeSettingsFile(configHome(), siteSettings());
        QDir(m_home.filePath(QStringLiteral("state"))).removeRecursively();
        const vt::ProgramRun admin =
            vt::runProgram(vt::adminTool(), {QStringLiteral("--force"), QStringLiteral("demo")}, {.environment = environment({})});
        QVERIFY(admin.finished);
        QVERIFY2(admin.status == 0, qPrintable(admin.err));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        QVERIFY2(QFileInfo(vt::adminTool()).isExecutable(), qPrintable(vt::adminTool() + " is not built"));
        QVERIFY(QDir(m_home.path()).mkpath(QStringLiteral("config/Varnelo")));
        m_demo = vt::backendDatabase(m_home.filePath(QStringLiteral("demo.db")));
    }

    void wholeSessionLogsNoSecret_data()
    {
        QTest::addColumn<QString>("rules");  // QT_LOGGING_RULES ("": unset)
        QTest::newRow("every message of the program") << "varnelo.*=true";
        QTest::newRow("by default") << "";
    }
    void wholeSessionLogsNoSecret()
    {
        QFETCH(QString, rules);
        const bool everything = !rules.isEmpty();
        makeDemo();
        if (QTest::currentTestFailed())
            return;
        const QByteArray settingsBefore = fileBytes(settingsPath());
        const QStringList storedBefore = storedPasswords();
        QTemporaryDir exports;

        const vt::ProgramRun program = vt::runProgram(QCoreApplication::applicationFilePath(),
                                                      {QStringLiteral("--session"), exports.path()},
                                                      {.environment = environment(rules), .timeoutMs = 180000});
        QVERIFY(program.finished);
        const QString &out = program.out;
        const QString &log = program.err;
        const QByteArray told = (out + QStringLiteral("\n--- standard error ---\n") + log).toUtf8();
        QVERIFY2(program.status == 0, told.constData());

        // The session as the user saw it.
        QCOMPARE(out.count(QStringLiteral("box: 提示 | 账户或密码错误，请检查……!")), 1);
        QCOMPARE(out.count(QStringLiteral("box: 提示 | 登录成功!")), kDemoAccounts.size());
        QVERIFY2(out.contains(QStringLiteral("box: 提示 | 密码修改成功！")), told.constData());
        const QString studentsFile = QDir(exports.path()).filePath(kStudentsFile);
        const QString teachersFile = QDir(exports.path()).filePath(kTeachersFile);
        QVERIFY2(QFileInfo::exists(studentsFile) && QFileInfo::exists(teachersFile), told.constData());
        const QStringList storedAfter = storedPasswords();
        QVERIFY(passwords::verify(kNewPassword, storedAfter.first()));

        // What the log tells: the warnings always, the rest when asked.
        QVERIFY2(log.contains(QStringLiteral("varnelo.login: login refused: Student account \"2006010101\" (wrong account or password)")),
                 told.constData());
        QStringList steps{QStringLiteral("varnelo.settings: settings from \"%1\"").arg(settingsPath()),
                          QStringLiteral("varnelo.db: connection opened: \"") + describeDatabase(m_demo),
                          QStringLiteral("varnelo.login: password changed: Student account \"2006010101\""),
                          QStringLiteral("varnelo.export: CSV file written: \"%1\" (").arg(studentsFile),
                          QStringLiteral("varnelo.export: workbook written: \"%1\" (").arg(teachersFile)};
        for (const DemoAccount &user : kDemoAccounts)
            steps << QStringLiteral("varnelo.login: login succeeded: %1 account \"%2\"").arg(roleCode(user.role), user.account)
                  << QStringLiteral("varnelo.login: logout: %1 account \"%2\"").arg(roleCode(user.role), user.account);
        for (const QString &step : std::as_const(steps))
            QVERIFY2(log.contains(step) == everything, qPrintable(step + QStringLiteral("\n") + log));

        // No secret in anything the program wrote: the passwords typed, the
        // database's password, the stored hashes whole or their hash part.
        QStringList secrets{QStringLiteral("$argon2"), kNewPassword, kWrongPassword};
        for (const DemoAccount &user : kDemoAccounts)
            secrets << user.password;
        if (!m_demo.password.isEmpty())
            secrets << m_demo.password;
        for (const QString &stored : storedBefore + storedAfter)
            secrets << stored << stored.section(QLatin1Char('$'), -1);
        const QByteArray written = told + fileBytes(studentsFile) + fileBytes(statePath());
        for (const QString &secret : std::as_const(secrets))
            QVERIFY2(!secret.isEmpty() && !written.contains(secret.toUtf8()), qPrintable(QStringLiteral("shown: ") + secret));

        // The settings file is the site's: unchanged to the byte. The
        // export's folder is in the user's state file.
        QCOMPARE(fileBytes(settingsPath()), settingsBefore);
        QCOMPARE(QSettings(statePath(), QSettings::IniFormat).value(QStringLiteral("export/folder")).toString(), exports.path());
    }

    // A settings file with a line that does not parse: the login's report
    // quotes the line for the user at the desk; the log names the file and
    // the line's number, never its text (here a password in a wrong form).
    void refusedSettingsLineIsNotLogged()
    {
        if (vt::onPostgres())
            QSKIP("the same on every backend: run with SQLite");
        const QString secret = QStringLiteral("Cx-settings-secret-77");
        vt::writeSettingsFile(configHome(), QStringLiteral("[database]\ndriver=sqlite\npassword: %1\n").arg(secret));
        QTemporaryDir exports;
        const vt::ProgramRun program = vt::runProgram(QCoreApplication::applicationFilePath(),
                                                      {QStringLiteral("--session"), exports.path()},
                                                      {.environment = environment({})});
        QVERIFY(program.finished);
        const QString &out = program.out;
        const QString &log = program.err;
        // The session stops at the first login, which reports the file.
        QVERIFY2(out.contains(QStringLiteral("box: Varnelo | 设置文件 %1 第 3 行无法解析：password: %2").arg(settingsPath(), secret))
                     && out.contains(QLatin1String("session stopped: the main frame after the login")),
                 qPrintable(out + log));
        QVERIFY2(log.contains(QStringLiteral("varnelo.settings: settings refused: \"%1 line 3 does not parse\"").arg(settingsPath())),
                 qPrintable(log));
        QVERIFY2(!log.contains(secret), qPrintable(log));
    }

    // A text from outside (here a file name holding a line feed and a line
    // of the log after it) stays inside its quotes, escaped, on the
    // message's one line: it cannot forge a line of the log.
    void outsideTextCannotForgeALine()
    {
        if (vt::onPostgres())
            QSKIP("the same on every backend: run with SQLite");
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("missing\nvarnelo.login: login succeeded: Manager account \"admin\"/学生.csv"));
        NoRows rows;
        CapturedLog log;
        QCOMPARE(exportTable(file, ExportFormat::Csv, {{QStringLiteral("学号")}}, rows).status, ExportOutcome::Failed);
        QCOMPARE(log.lines().size(), 1);
        const QString line = log.lines().constFirst();
        QVERIFY2(line.startsWith(QLatin1String("varnelo.export: CSV file not written: \"")), qPrintable(line));
        QVERIFY2(!line.contains(QLatin1Char('\n')) && line.contains(QLatin1String("missing\\nvarnelo.login")), qPrintable(line));
        QVERIFY2(line.contains(QStringLiteral("学生.csv")), qPrintable(line));  // printable texts stay as they are
    }

    // varnelo-admin's failure is its one error line; the connection's own
    // message comes too when QT_LOGGING_RULES asks for it.
    void adminToolKeepsItsOneErrorLine_data()
    {
        QTest::addColumn<QString>("rules");
        QTest::addColumn<bool>("connectionMessage");
        QTest::newRow("by default") << "" << false;
        QTest::newRow("every message of the program") << "varnelo.*=true" << true;
        QTest::newRow("the connection's warnings") << "varnelo.db.warning=true" << true;
    }
    void adminToolKeepsItsOneErrorLine()
    {
        if (vt::onPostgres())
            QSKIP("the same on every backend: run with SQLite");
        QFETCH(QString, rules);
        QFETCH(bool, connectionMessage);
        const QString missing = m_home.filePath(QStringLiteral("none.db"));
        const vt::ProgramRun admin = vt::runProgram(vt::adminTool(), {QStringLiteral("--sqlite"), missing, QStringLiteral("check")},
                                                    {.environment = environment(rules)});
        QVERIFY(admin.finished);
        const QStringList lines = admin.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(admin.status, 3);
        const QString said = QStringLiteral("varnelo.db: cannot open \"SQLite %1\": the file does not exist").arg(missing);
        QCOMPARE(lines.size(), connectionMessage ? 2 : 1);
        QVERIFY2(lines.filter(QStringLiteral("varnelo-admin: ")).size() == 1, qPrintable(lines.join(QLatin1Char('\n'))));
        QCOMPARE(lines.contains(said), connectionMessage);
    }
};

int main(int argc, char **argv)
{
    if (argc >= 3 && qstrcmp(argv[1], "--session") == 0)
        return sessionRun(argc, argv);
    QApplication app(argc, argv);
    TestLogging test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_logging.moc"
