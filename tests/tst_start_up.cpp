// The client's start as a site has it: the settings file where the README
// puts it ($XDG_CONFIG_HOME/Varnelo/varnelo.conf), read by the real start-up,
// and a database made by varnelo-admin. The program is this test started
// again with --start-up: main()'s start-up, the login window (its title
// printed), then, when asked, a role chosen from the list, the account and
// password typed into the fields and 登录 clicked; every message box is
// printed. Covered: the interface's language (the setting, LANG, LC_ALL),
// settings files that are no plain files, a database of older tools (the
// eight documented tables alone), and SQLite files that are read-only, in a
// read-only folder or damaged.
#include "app/commandline.h"
#include "app/startup.h"
#include "data/connection.h"
#include "shell/loginwindow.h"
#include "shell/messagebox.h"
#include "shell/navigation.h"
#include "support/files.h"
#include "support/fixture.h"
#include "support/programs.h"
#include "tst_file_modes.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMap>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <sys/stat.h>

using namespace varnelo;

namespace {

const QString kChineseTitle = QStringLiteral("Varnelo—登陆");
const QString kEnglishTitle = QStringLiteral("Varnelo — Log in");
const QString kLoggedIn = QStringLiteral("box: 提示 | 登录成功!");
const QString kCheapHashes = QStringLiteral("[security]\nhash_ops=1\nhash_mem_kib=8\n");

// The child: the program's start-up as main() does it, its command line
// (--config FILE) read by main()'s reader; then argv's last three, when
// given, are the role's list item, the account and the password.
int startUpRun(int argc, char **argv)
{
    QString configFile;
    if (argc >= 4 && qstrcmp(argv[2], "--config") == 0) {
        char *commandLine[] = {argv[0], argv[2], argv[3]};
        const ClientCommandLine read = readClientCommandLine(3, commandLine);
        if (read.exitStatus)
            return *read.exitStatus;
        configFile = read.options.configFile;
        argv += 2;
        argc -= 2;
    }
    QApplication app(argc, argv);
    initialiseApplication(app, configFile);
    connection();
    LoginWindow::setFadeStepMs(0);
    setMessageHandler([](const MessageRequest &r) {
        std::printf("box: %s | %s\n", qPrintable(r.title), qPrintable(r.text));
        std::fflush(stdout);
        return (r.buttons & QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    });
    LoginWindow login;
    login.show();
    std::printf("title: %s\n", qPrintable(login.windowTitle()));
    if (argc >= 5) {
        vt::chooseItem(login.findChild<QComboBox *>(QStringLiteral("logtype")), QString::fromUtf8(argv[2]));
        QTest::keyClicks(login.findChild<QLineEdit *>(QStringLiteral("logname")), QString::fromUtf8(argv[3]));
        QTest::keyClicks(login.findChild<QLineEdit *>(QStringLiteral("logpassword")), QString::fromUtf8(argv[4]));
        vt::click(login.findChild<QPushButton *>(QStringLiteral("btnlogin")));
    }
    std::fflush(stdout);
    exitProgram();
    return 0;
}

}  // namespace

class TestStartUp : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    DatabaseSettings m_demo;  // made by varnelo-admin demo in initTestCase
    QString m_demoSettings;   // the [database] lines that name it

    QString configHome() const { return m_home.filePath(QStringLiteral("config")); }
    QString settingsPath() const { return vt::settingsFileIn(configHome()); }
    QString defaultDatabase() const { return m_home.filePath(QStringLiteral("data/Varnelo/varnelo/varnelo.db")); }

    // The settings file at the README's place; a cheap hash cost for the
    // tool's demo accounts and the client's renewals.
    void writeSettings(const QString &text) { vt::writeSettingsFile(configHome(), kCheapHashes + text); }

    QProcessEnvironment environment(const QMap<QString, QString> &variables) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome());
        env.insert(QStringLiteral("XDG_CONFIG_DIRS"), m_home.filePath(QStringLiteral("xdg")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        for (const char *locale : {"LANG", "LC_ALL", "LC_MESSAGES", "LANGUAGE"})
            env.remove(QLatin1String(locale));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        for (auto i = variables.begin(); i != variables.end(); ++i)
            if (i.value().isEmpty())
                env.remove(i.key());
            else
                env.insert(i.key(), i.value());
        return env;
    }

    vt::ProgramRun start(const QString &program, const QStringList &arguments, const QMap<QString, QString> &variables = {})
    {
        return vt::runProgram(program, arguments, {.environment = environment(variables), .inChild = vt::dropFileModeOverride});
    }

    // The program, logging in as the demo student when asked.
    vt::ProgramRun startTheProgram(bool logIn, const QMap<QString, QString> &variables = {})
    {
        QStringList arguments{QStringLiteral("--start-up")};
        if (logIn)
            arguments << QStringLiteral("学生") << QStringLiteral("2006010101") << QStringLiteral("123456");
        return start(QCoreApplication::applicationFilePath(), arguments, variables);
    }

    vt::ProgramRun runAdmin(const QStringList &arguments) { return start(vt::adminTool(), arguments); }


    // A statement on a connection of the test's own.
    static void execOn(const DatabaseSettings &s, const QString &sql)
    {
        const QString name = QStringLiteral("start-up-test");
        {
            QSqlDatabase db = vt::separateConnection(s, name);
            QVERIFY2(db.open(), qPrintable(db.lastError().text()));
            QSqlQuery q(db);
            QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
        }
        QSqlDatabase::removeDatabase(name);
    }

    // A copy of the demo database of its own (SQLite), named by the settings file.
    DatabaseSettings demoCopy(const QString &folder)
    {
        DatabaseSettings copy = m_demo;
        QDir(m_home.path()).mkpath(folder);
        copy.path = QDir(m_home.filePath(folder)).filePath(QStringLiteral("college.db"));
        for (const char *suffix : {"", "-wal", "-shm"})  // a run before left its journal
            QFile::remove(copy.path + QLatin1String(suffix));
        if (!QFile::copy(m_demo.path, copy.path))
            qFatal("cannot copy the demo database");
        QFile::setPermissions(copy.path, QFile::ReadOwner | QFile::WriteOwner);
        writeSettings(vt::databaseGroup(copy));
        return copy;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        QVERIFY2(QFileInfo(vt::adminTool()).isExecutable(), qPrintable(vt::adminTool() + " is not built"));
        QVERIFY(QDir(m_home.path()).mkpath(QStringLiteral("config/Varnelo")));
        m_demo = vt::backendDatabase(m_home.filePath(QStringLiteral("demo.db")));
        m_demoSettings = vt::databaseGroup(m_demo);
        writeSettings(m_demoSettings);
        const vt::ProgramRun made = runAdmin({QStringLiteral("--force"), QStringLiteral("demo")});
        QVERIFY2(made.finished && made.out.contains(QLatin1String("Demo database ready")), qPrintable(made.all()));
    }

    // --config FILE: that file's database, not the one of the settings file
    // at the README's place (here a database that does not exist).
    void configFileOfTheCommandLine()
    {
        writeSettings(QStringLiteral("[database]\ndriver=sqlite\npath=%1\n").arg(m_home.filePath(QStringLiteral("none.db"))));
        const QString config = m_home.filePath(QStringLiteral("site.conf"));
        vt::writeFile(config, (kCheapHashes + m_demoSettings).toUtf8());
        const QStringList logIn{QStringLiteral("学生"), QStringLiteral("2006010101"), QStringLiteral("123456")};
        const vt::ProgramRun run = start(QCoreApplication::applicationFilePath(),
                              QStringList{QStringLiteral("--start-up"), QStringLiteral("--config"), config} + logIn);
        QVERIFY2(run.out.contains(kLoggedIn), qPrintable(run.all()));
        // A file that is not there is refused before any window.
        const vt::ProgramRun missing = start(QCoreApplication::applicationFilePath(),
                                  QStringList{QStringLiteral("--start-up"), QStringLiteral("--config"),
                                              m_home.filePath(QStringLiteral("nowhere.conf"))} + logIn);
        QVERIFY2(missing.finished && missing.err.contains(QStringLiteral("not found")) && !missing.out.contains(QLatin1String("title:")),
                 qPrintable(missing.all()));
        writeSettings(m_demoSettings);
    }

    // Chinese unless the settings ask for English: language=en, or
    // language=auto under an English locale (LC_ALL before LANG, as the C
    // library has it). No other locale or value brings English.
    void languageOfTheStart_data()
    {
        QTest::addColumn<QString>("display");  // the [display] lines
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("lcAll");
        QTest::addColumn<bool>("english");
        QTest::newRow("no setting, German locale") << "" << "de_DE.UTF-8" << "" << false;
        QTest::newRow("no setting, English locale") << "" << "en_US.UTF-8" << "" << false;
        QTest::newRow("auto, English locale") << "language=auto\n" << "en_GB.UTF-8" << "" << true;
        QTest::newRow("auto, German locale") << "language=auto\n" << "de_DE.UTF-8" << "" << false;
        QTest::newRow("auto, LC_ALL English over a Chinese LANG") << "language=auto\n" << "zh_CN.UTF-8" << "en_US.UTF-8" << true;
        QTest::newRow("auto, LC_ALL C over an English LANG") << "language=auto\n" << "en_US.UTF-8" << "C" << false;
        QTest::newRow("en, Chinese locale") << "language=en\n" << "zh_CN.UTF-8" << "" << true;
        QTest::newRow("zh_CN, English locale") << "language=zh_CN\n" << "" << "en_US.UTF-8" << false;
        QTest::newRow("unknown value, English locale") << "language=fr\n" << "en_US.UTF-8" << "" << false;
    }
    void languageOfTheStart()
    {
        if (vt::onPostgres())
            QSKIP("the same on every backend: run with SQLite");
        QFETCH(QString, display);
        QFETCH(QString, lang);
        QFETCH(QString, lcAll);
        QFETCH(bool, english);
        writeSettings(m_demoSettings + (display.isEmpty() ? QString() : QStringLiteral("[display]\n") + display));
        const vt::ProgramRun run = startTheProgram(false, {{QStringLiteral("LANG"), lang}, {QStringLiteral("LC_ALL"), lcAll}});
        QVERIFY2(run.finished, qPrintable(run.all()));
        QVERIFY2(run.out.contains(QStringLiteral("title: ") + (english ? kEnglishTitle : kChineseTitle)), qPrintable(run.all()));
    }

    // A settings file that is a FIFO or a link to a device is not read (the
    // start never blocks on it) and one over 64 KiB not parsed: the login
    // says why, naming the file, as for a file that does not parse; the
    // default database is not made in its place.
    void settingsFileThatIsNoPlainFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("said");
        QTest::newRow("FIFO") << "fifo" << "不是普通文件";
        QTest::newRow("link to /dev/zero") << "zero" << "不是普通文件";
        QTest::newRow("1 MB value") << "large" << "太大";
    }
    void settingsFileThatIsNoPlainFile()
    {
        if (vt::onPostgres())
            QSKIP("the same on every backend: run with SQLite");
        QFETCH(QString, kind);
        QFETCH(QString, said);
        QFile::remove(settingsPath());
        if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(settingsPath()).constData(), 0600), 0);
        else if (kind == QLatin1String("zero"))
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), settingsPath()));
        else
            writeSettings(m_demoSettings + QStringLiteral("[display]\ncredit=") + QString(1024 * 1024, QLatin1Char('x')) + "\n");
        const vt::ProgramRun run = startTheProgram(true);
        QFile::remove(settingsPath());
        QVERIFY2(run.finished, qPrintable(run.all()));
        QVERIFY2(run.out.contains(QStringLiteral("box: Varnelo | 设置文件 %1 %2").arg(settingsPath(), said)), qPrintable(run.all()));
        QVERIFY2(!run.out.contains(kLoggedIn), qPrintable(run.all()));
        QVERIFY(!QFileInfo::exists(defaultDatabase()));
    }

    // A database made by older tools holds the eight documented tables
    // alone: the first login says which tables are missing and that
    // varnelo-admin upgrade adds them; after the upgrade the same login
    // goes in.
    void databaseOfOlderTools()
    {
        const DatabaseSettings database = vt::onPostgres() ? m_demo : demoCopy(QStringLiteral("older"));
        if (vt::onPostgres())
            writeSettings(m_demoSettings);
        for (const QString &table :
             {QStringLiteral("VOQ_ScoreHistory"), QStringLiteral("VOQ_LoginChecks"), QStringLiteral("VOQ_LoginFailures")})
            execOn(database, QStringLiteral("DROP TABLE %1").arg(table));
        const vt::ProgramRun refused = startTheProgram(true);
        QVERIFY2(refused.finished, qPrintable(refused.all()));
        QVERIFY2(refused.out.contains(QStringLiteral("box: Varnelo | 数据库缺少本版本需要的表（VOQ_LoginFailures、VOQ_LoginChecks、VOQ_ScoreHistory），"
                                                     "请管理员运行 varnelo-admin upgrade。")),
                 qPrintable(refused.all()));
        QVERIFY2(!refused.out.contains(kLoggedIn), qPrintable(refused.all()));

        const vt::ProgramRun upgraded = runAdmin({QStringLiteral("upgrade")});
        QVERIFY2(upgraded.finished && upgraded.out.contains(QLatin1String("Added the table VOQ_LoginFailures."))
                     && upgraded.out.contains(QLatin1String("Added the table VOQ_LoginChecks.")),
                 qPrintable(upgraded.all()));
        const vt::ProgramRun admitted = startTheProgram(true);
        QVERIFY2(admitted.out.contains(kLoggedIn), qPrintable(admitted.all()));
    }

    // An SQLite file the program may not write, one in a folder where SQLite
    // cannot make its journal, one with a damaged page: the first login
    // says so (the damage in quick_check's words) and goes no further; the
    // same file whole and writable logs in.
    void sqliteFileThatCannotBeUsed_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("said");  // %1: the file, %2: its folder
        QTest::newRow("usable") << "usable" << "";
        QTest::newRow("read-only file") << "read-only file" << "数据库文件只读：%1，请检查文件权限。";
        QTest::newRow("read-only folder") << "read-only folder" << "数据库文件所在的文件夹只读：%2，请检查文件夹权限。";
        QTest::newRow("damaged page") << "damaged" << "数据库文件已损坏：";
        // Objects a file made elsewhere may bring: SQLite would run them
        // inside the program's own statements.
        QTest::newRow("planted trigger")
            << "CREATE TRIGGER tr_rewrite AFTER UPDATE OF Sscore ON VOQ_Reports "
               "BEGIN UPDATE VOQ_Reports SET Sscore = 100 WHERE Sno <> NEW.Sno; END"
            << "数据库文件含有本程序不认识的触发器：tr_rewrite，为安全起见不能使用，请管理员检查该文件。";
        QTest::newRow("shipped trigger changed")
            << "DROP TRIGGER tr_VOQ_ScoreHistory_no_delete;\n"
               "CREATE TRIGGER tr_VOQ_ScoreHistory_no_delete BEFORE DELETE ON VOQ_ScoreHistory "
               "BEGIN UPDATE VOQ_Managers SET Mpassword = 'x'; END"
            << "数据库文件含有本程序不认识的触发器：tr_VOQ_ScoreHistory_no_delete，为安全起见不能使用，请管理员检查该文件。";
        QTest::newRow("view") << "CREATE VIEW v_all AS SELECT * FROM VOQ_Students"
                              << "数据库文件含有本程序不认识的视图：v_all，为安全起见不能使用，请管理员检查该文件。";
        QTest::newRow("table") << "CREATE TABLE VOQ_Extra (x TEXT)"
                               << "数据库文件含有本程序不认识的表：VOQ_Extra，为安全起见不能使用，请管理员检查该文件。";
    }
    void sqliteFileThatCannotBeUsed()
    {
        if (vt::onPostgres())
            QSKIP("the same on every backend: run with SQLite");
        QFETCH(QString, state);
        QFETCH(QString, said);
        const DatabaseSettings database = demoCopy(QStringLiteral("state"));
        const QString folder = QFileInfo(database.path).absolutePath();
        if (state == QLatin1String("read-only file"))
            QVERIFY(QFile::setPermissions(database.path, QFile::ReadOwner));
        else if (state == QLatin1String("read-only folder"))
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        else if (state == QLatin1String("damaged"))
            damageMiddlePage(database.path);
        else if (state.startsWith(QLatin1String("CREATE")) || state.startsWith(QLatin1String("DROP")))
            for (const QString &statement : state.split(QStringLiteral(";\n")))  // statements, one a line
                execOn(database, statement);
        const vt::ProgramRun run = startTheProgram(true);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY2(run.finished, qPrintable(run.all()));
        if (said.isEmpty()) {
            QVERIFY2(run.out.contains(kLoggedIn), qPrintable(run.all()));
            return;
        }
        const QString expected =
            QStringLiteral("box: Varnelo | ") + QString(said).replace(QLatin1String("%1"), database.path).replace(QLatin1String("%2"), folder);
        QVERIFY2(run.out.contains(expected), qPrintable(run.all()));
        if (state == QLatin1String("damaged"))  // quick_check's finding follows
            QVERIFY2(!run.out.section(expected, 1).section(QLatin1Char('\n'), 0, 0).trimmed().isEmpty(), qPrintable(run.out));
        QVERIFY2(!run.out.contains(kLoggedIn), qPrintable(run.all()));
    }

private:
    // Overwrites the page-type byte of the page in the middle of the file
    // (a table or index page of the demo data) with a value no page has.
    static void damageMiddlePage(const QString &path)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.seek(16);
        const QByteArray size = file.read(2);
        const qint64 pageSize = (quint8(size[0]) << 8 | quint8(size[1])) == 1 ? 65536 : (quint8(size[0]) << 8 | quint8(size[1]));
        const qint64 pages = file.size() / pageSize;
        QVERIFY(pages > 4);
        file.seek(pages / 2 * pageSize);
        file.write("\xff", 1);
    }
};

int main(int argc, char **argv)
{
    if (argc >= 2 && qstrcmp(argv[1], "--start-up") == 0)
        return startUpRun(argc, argv);
    QApplication app(argc, argv);
    TestStartUp test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_start_up.moc"
