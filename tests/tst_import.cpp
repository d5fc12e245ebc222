// The import of students, teachers and a class's grades: the readers give
// back what the export wrote (workbook and CSV, cell by cell), varnelo-admin
// import on a database made by varnelo-admin demo (files written by the
// records window's own export, edited as a user would), a table of files
// that cannot be imported, and the windows' commands driven through their
// context menus, preview and progress dialogs.
#include "data/connection.h"
#include "data/passwords.h"
#include "data/sheet.h"
#include "data/tableexport.h"
#include "grades/rosterwindow.h"
#include "records/studentrecordswindow.h"
#include "records/teacherrecordswindow.h"
#include "shell/gridimport.h"
#include "support/fixedrows.h"
#include "support/files.h"
#include "support/fixture.h"
#include "support/programs.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <memory>

using namespace varnelo;

namespace {

using Rows = QVector<QStringList>;

using vt::FixedRows;
using vt::fileBytes;
using vt::ProgramRun;
using vt::pythonWithOpenpyxl;
using vt::writeFile;

// Runs a Python script with openpyxl that writes a workbook to sys.argv[1]
// (the way Excel does: shared strings, numbers as numbers, merged cells).
void writeWorkbook(const QString &path, const char *script)
{
    const ProgramRun python =
        vt::runProgram(pythonWithOpenpyxl(), {QStringLiteral("-c"), QString::fromUtf8(script), path}, {.timeoutMs = 60000});
    QVERIFY(python.finished);
    QVERIFY2(python.status == 0, qPrintable(python.err));
}

// The cells as the reader gives them, each row's cells joined with "|".
QStringList sheetTexts(const Sheet &sheet)
{
    QStringList texts{sheet.titles.join(QLatin1Char('|'))};
    for (const SheetRow &row : sheet.rows)
        texts << row.cells.join(QLatin1Char('|'));
    return texts;
}

// Answers the next progress dialog's 取消 as soon as it shows.
void cancelProgressDialog(bool *seen)
{
    auto *timer = new QTimer;
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [timer, seen] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *progress = qobject_cast<QProgressDialog *>(w);
            if (!progress || !progress->isVisible())
                continue;
            *seen = true;
            timer->stop();
            timer->deleteLater();
            progress->cancel();
            return;
        }
    });
    timer->start();
}

const QString kStudentDigest = QStringLiteral(
    "SELECT Sno, Sname, Ssex, Scollege, Sspeciality, Syear, Sclass, Sage, Spassword FROM VOQ_Students ORDER BY Sno");

}  // namespace

class TestImport : public QObject {
    Q_OBJECT

    QTemporaryDir m_config;  // the user's settings folder of this run
    QTemporaryDir m_state;   // the user's state folder of this run
    std::unique_ptr<vt::DbFixture> db;
    std::unique_ptr<vt::MessageScript> boxes;

private slots:
    void initTestCase()
    {
        // The user's settings file of this run, also varnelo-admin's, and the
        // user's state file (the folder of the last import goes there).
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        qputenv("XDG_STATE_HOME", m_state.path().toUtf8());
        vt::initTestProcess();
        if (pythonWithOpenpyxl().isEmpty())
            QFAIL("python3 with openpyxl (Debian python3-openpyxl) is needed to write Excel's kind of workbook");
        // One demo database for the suite (making it hashes every account):
        // each test uses numbers of its own and compares what it changed.
        db = std::make_unique<vt::DbFixture>();
        db->makeDemo();
    }
    void cleanupTestCase() { db.reset(); }
    void init() { boxes = std::make_unique<vt::MessageScript>(); }
    void cleanup()
    {
        vt::closeAllWindows();
        boxes.reset();
    }

    // What the export writes, the readers give back: every text as it was
    // (leading zeros, commas, quotes, line breaks, the apostrophe before a
    // formula-like text taken off again), numbers of a numeric column as
    // their digits.
    void readersGiveBackWhatTheExportWrote_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::newRow("plain") << Rows{{"2006010101", "张三", "85", ""}, {"2006010102", "李四", "92.5", "补考"}};
        QTest::newRow("commas, quotes, line breaks")
            << Rows{{"1", "王,五", "60", "他说\"好\""}, {"2", "两\n行", "", "回车\r\n换行"}, {"3", "\"", "0", ",\"\n"}};
        QTest::newRow("formula-like texts")
            << Rows{{"=1+1", "+86 10", "-3", "@SUM(A1)"}, {"-1", "\tTab", "+5", "'quoted"}};
        QTest::newRow("leading zeros") << Rows{{"0012345678", "007", "100", "000"}};
        Rows many;
        for (int i = 0; i < 5000; ++i)
            many << QStringList{QStringLiteral("2010%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("学生%1").arg(i),
                                QString::number(i % 101), i % 7 == 0 ? QStringLiteral("补考") : QString()};
        QTest::newRow("5,000 rows") << many;
    }
    void readersGiveBackWhatTheExportWrote()
    {
        QFETCH(Rows, rows);
        const QVector<ExportColumn> columns = {{QStringLiteral("学号")}, {QStringLiteral("姓名")},
                                               {QStringLiteral("成绩"), true}, {QStringLiteral("备注")}};
        QTemporaryDir dir;
        QStringList expected{QStringLiteral("学号|姓名|成绩|备注")};
        for (const QStringList &row : rows)
            expected << row.join(QLatin1Char('|'));
        for (const ExportFormat format : {ExportFormat::Excel, ExportFormat::Csv}) {
            const QString file = dir.filePath(format == ExportFormat::Excel ? QStringLiteral("t.xlsx") : QStringLiteral("t.csv"));
            FixedRows source(rows);
            QCOMPARE(exportTable(file, format, columns, source).status, ExportOutcome::Written);
            QCOMPARE(sheetTexts(readSheet(file)), expected);
        }
    }

    // CSV as people write it: LF or CRLF, with or without the byte-order
    // mark, rows of fewer cells, empty lines, a quoted line break counted in
    // the line numbers the refusals name.
    void csvAsPeopleWriteIt()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("a.csv"));
        writeFile(file, "学号 ,姓名\n\n1,\"甲\n乙\"\r\n2\n,\n3,丙");
        const Sheet sheet = readSheet(file);
        QCOMPARE(sheetTexts(sheet), QStringList({"学号|姓名", "1|甲\n乙", "2|", "3|丙"}));
        QCOMPARE(sheet.rows[0].line, 3);
        QCOMPARE(sheet.rows[1].line, 5);
        QCOMPARE(sheet.rows[2].line, 7);
    }

    // A workbook as Excel writes it: shared strings, numbers
    // stored as numbers (2006 is "2006", a binary fraction its 15 digits),
    // a text cell's leading zeros, rows and cells with gaps.
    void workbookAsExcelWritesIt()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("excel.xlsx"));
        writeWorkbook(file, R"py(
import sys, openpyxl
book = openpyxl.Workbook()
sheet = book.active
sheet.title = "学生"
sheet.append(["学号", "姓名", "年份", "成绩"])
sheet.append(["0012345678", "张三", 2006, 0.1 + 0.2])
sheet["A4"] = "2006010102"
sheet["D4"] = 85.5
other = book.create_sheet("另一张")
other.append(["不读"])
book.save(sys.argv[1])
)py");
        if (QTest::currentTestFailed())
            return;
        const Sheet sheet = readSheet(file);
        QCOMPARE(sheetTexts(sheet), QStringList({"学号|姓名|年份|成绩", "0012345678|张三|2006|0.3", "2006010102|||85.5"}));
        QCOMPARE(sheet.rows[1].line, 4);
    }

    // Files that cannot be imported: a clear message, exit status 1, nothing
    // written. Rows refused (a number twice) are listed with their line.
    void badFilesWriteNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("made");  // "" (the bytes), merged, zip, large
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("said");
        QTest::newRow("empty") << "empty.csv" << "" << QByteArray() << "文件是空的。";
        QTest::newRow("no spreadsheet") << "picture.xlsx" << "" << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                                        << "文件不是 Excel 工作簿（.xlsx）或 CSV 文件";
        QTest::newRow("a ZIP archive of something else") << "other.xlsx" << "zip" << QByteArray()
                                                         << "文件不是有效的 Excel 工作簿";
        QTest::newRow("old binary workbook") << "old.xls" << "" << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0", 10)
                                             << "旧版 Excel（.xls）";
        QTest::newRow("merged header cells") << "merged.xlsx" << "merged" << QByteArray() << "合并的单元格（A1:B1）";
        QTest::newRow("100 MB") << "large.csv" << "large" << QByteArray() << "文件太大（100.0 MB）";
        QTest::newRow("header only") << "header.csv" << "" << QByteArray("学号,姓名,性别\r\n") << "只有标题行";
        QTest::newRow("not UTF-8") << "gbk.csv" << "" << QByteArray("\xd1\xa7\xba\xc5,\xd0\xd5\xc3\xfb\r\n1,2\r\n")
                                   << "不是 UTF-8 编码";
        QTest::newRow("quote not ended") << "quote.csv" << "" << QByteArray("学号,姓名\r\n2010,\"张三\r\n")
                                         << "第 2 行的引号没有结束";
        QTest::newRow("no number column") << "teachers.csv" << "" << QByteArray("工号,姓名\r\n1001,张三\r\n")
                                          << "文件中没有“学号”列，无法导入（文件的列：工号、姓名）";
        QTest::newRow("number twice")
            << "twice.csv" << ""
            << QByteArray("学号,姓名,性别,学院,专业,班级,年龄\r\n2010010101,甲,男,计算机学院,软件工程,1,18\r\n"
                          "2010010102,乙,女,计算机学院,软件工程,1,18\r\n2010010101,丙,女,计算机学院,软件工程,1,18\r\n")
            << "line 4, 学号: 与第 2 行的编号重复！";
    }
    void badFilesWriteNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, made);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, said);
        QTemporaryDir dir;
        const QString file = dir.filePath(name);
        if (made == QLatin1String("merged")) {
            writeWorkbook(file, "import sys, openpyxl\nb = openpyxl.Workbook()\ns = b.active\n"
                                "s.append(['学号', None, '姓名'])\ns.append(['2010010101', '', '甲'])\n"
                                "s.merge_cells('A1:B1')\nb.save(sys.argv[1])\n");
        } else if (made == QLatin1String("zip")) {
            writeWorkbook(file, "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1], 'w')\n"
                                "z.writestr('readme.txt', 'no workbook')\nz.close()\n");
        } else if (made == QLatin1String("large")) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("学号,姓名\r\n");
            QVERIFY(f.resize(100LL * 1024 * 1024));  // sparse: no disk taken
        } else {
            writeFile(file, bytes);
        }
        if (QTest::currentTestFailed())
            return;
        const QStringList before = db->rows(kStudentDigest);
        const ProgramRun run = runAdmin({QStringLiteral("import"), QStringLiteral("students"), file});
        QCOMPARE(run.status, 1);
        QVERIFY2((run.out + run.err).contains(said), qPrintable(run.out + run.err));
        QCOMPARE(db->rows(kStudentDigest), before);
    }

    // The exit statuses: 2 for a command line that cannot run, 3 for a
    // database that cannot be opened.
    void exitStatuses_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said");
        QTest::newRow("unknown kind") << QStringList{"import", "courses", "x.csv"} << 2 << "neither students nor teachers";
        QTest::newRow("no file") << QStringList{"import", "students"} << 2 << "usage: varnelo-admin import";
        QTest::newRow("--dry-run elsewhere") << QStringList{"check", "--dry-run"} << 2 << "--dry-run belongs to import";
        QTest::newRow("no database")
            << QStringList{"--sqlite", "/nonexistent/folder/college.db", "import", "students", "x.csv"} << 3 << "";
    }
    void exitStatuses()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, said);
        const ProgramRun run = runAdmin(arguments, arguments.contains(QStringLiteral("--sqlite")) ? Where::Given : Where::Suite);
        QCOMPARE(run.status, status);
        QVERIFY2(run.err.contains(said), qPrintable(run.err));
    }

    // Each row is checked by the records windows' rules; a known number
    // changes only the columns the file has (a speciality must be one of the
    // stored college's), a new one needs every column the window asks for.
    void rowsAreCheckedByTheWindowsRules_data()
    {
        QTest::addColumn<QString>("csv");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("the age alone, the same number")
            << "学号,年龄\r\n2006010101,021\r\n2006010102,30\r\n"
            << QStringList{"Checked", "0 new, 1 changed, 1 unchanged, 0 refused"};
        QTest::newRow("a speciality of the stored college")
            << "学号,专业\r\n2006010101,网络工程\r\n2006010102,日语\r\n"
            << QStringList{"line 3, 专业: 学院“计算机学院”没有专业“日语”！", "0 new, 1 changed, 0 unchanged, 1 refused"};
        QTest::newRow("a new person without a college")
            << "学号,姓名,性别,专业,班级,年龄\r\n2016010101,甲,男,软件工程,1,18\r\n"
            << QStringList{"line 2, 学院: 新增的记录须有这一列：学院不能为空！"};
        QTest::newRow("control characters, long texts, numbers")
            << QStringLiteral("学号,姓名,班级,年龄\r\n2006010101,\"甲\n乙\",0,14\r\n2006010102,%1,1.5,\r\n20060101x,乙,1,20\r\n")
                   .arg(QString(201, QChar(u'名')))
            << QStringList{"line 2, 姓名: 输入内容不能包含换行", "line 2, 班级: 班级号小于1，请检查！",
                           "line 2, 年龄: 年龄小于15岁，请检查！", "line 4, 姓名: 内容超过200个字，请缩短！",
                           "line 4, 班级: 班级号必须为数字！", "line 4, 年龄: 年龄不能为空！", "line 5, 学号: 学号必须为数字！"};
    }
    void rowsAreCheckedByTheWindowsRules()
    {
        QFETCH(QString, csv);
        QFETCH(QStringList, said);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("rows.csv"));
        writeFile(file, csv.toUtf8());
        const QStringList before = db->rows(kStudentDigest);
        const ProgramRun run = runAdmin({QStringLiteral("import"), QStringLiteral("students"), file, QStringLiteral("--dry-run")});
        for (const QString &text : said)
            QVERIFY2(run.out.contains(text), qPrintable(run.out + run.err));
        QCOMPARE(db->rows(kStudentDigest), before);
    }

    // Export, edit, import: the students of the records grid written by its
    // own export (CSV), two rows changed and two new ones added as a user
    // would in the file; --dry-run counts them and writes nothing, the import
    // writes them, the same file again changes nothing.
    void adminImportsWhatTheGridExported()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("学生.csv"));
        exportStudentsGrid(file);
        QByteArray bytes = fileBytes(file);
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF学号,姓名,性别,学院,专业,年份,班级,年龄\r\n"));
        const QString firstRow = db->rows(QStringLiteral(
            "SELECT Sno || ',' || Sname || ',' || Ssex || ',' || Scollege || ',' || Sspeciality || ',' || Syear || ',' "
            "|| Sclass || ',' || Sage FROM VOQ_Students WHERE Sno = '2006010101'")).value(0);
        QVERIFY2(bytes.contains(firstRow.toUtf8() + "\r\n"), bytes.left(300).constData());
        QString edited = QString::fromUtf8(bytes);
        edited.replace(firstRow, QStringLiteral("2006010101,朱凝改,女,计算机学院,软件工程,2006,3,22"));
        edited += QStringLiteral("2010010101,新生甲,男,计算机学院,网络工程,2010,1,18\r\n"
                                 "0010010102,\"新生,乙\",女,外国语学院,日语,,2,19\r\n");
        writeFile(file, edited.toUtf8());
        const QStringList before = db->rows(kStudentDigest);

        ProgramRun run = runAdmin({QStringLiteral("import"), QStringLiteral("students"), file, QStringLiteral("--dry-run")});
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.contains(QStringLiteral("2 new, 1 changed, %1 unchanged, 0 refused").arg(before.size() - 1)),
                 qPrintable(run.out));
        QCOMPARE(db->rows(kStudentDigest), before);

        run = runAdmin({QStringLiteral("import"), QStringLiteral("students"), file});
        QVERIFY2(run.status == 0, qPrintable(run.out + run.err));
        QVERIFY2(run.out.contains(QStringLiteral("passwd")), qPrintable(run.out));
        QCOMPARE(db->rows(QStringLiteral("SELECT Sno, Sname, Ssex, Scollege, Sspeciality, Syear, Sclass, Sage, Spassword "
                                         "FROM VOQ_Students WHERE Sno IN ('0010010102', '2010010101') ORDER BY Sno")),
                 QStringList({"0010010102|新生,乙|女|外国语学院|日语||2|19|", "2010010101|新生甲|男|计算机学院|网络工程|2010|1|18|"}));
        // The stated columns changed, the password kept.
        QCOMPARE(db->rows(QStringLiteral("SELECT Sname, Sspeciality, Sclass, Sage FROM VOQ_Students WHERE Sno = '2006010101'")),
                 QStringList{"朱凝改|软件工程|3|22"});
        QCOMPARE(db->scalar(QStringLiteral("SELECT Spassword FROM VOQ_Students WHERE Sno = '2006010101'")),
                 before.value(0).section(QLatin1Char('|'), 8));
        QCOMPARE(db->count(QStringLiteral("SELECT COUNT(*) FROM VOQ_Students")), before.size() + 2);

        run = runAdmin({QStringLiteral("import"), QStringLiteral("students"), file});
        QVERIFY2(run.out.contains(QStringLiteral("0 new, 0 changed, %1 unchanged").arg(before.size() + 2)), qPrintable(run.out));
    }

    // The workbook the grid exports reads back as the grid showed it: after
    // the database changed, importing it puts the exported values back.
    void adminImportsTheExportedWorkbookBack()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("学生.xlsx"));
        exportStudentsGrid(file);
        const QStringList before = db->rows(kStudentDigest);
        db->exec(QStringLiteral("UPDATE VOQ_Students SET Sage = 30, Sname = '改名' WHERE Sno IN ('2006010101', '2006010102')"));
        const ProgramRun run = runAdmin({QStringLiteral("import"), QStringLiteral("students"), file});
        QVERIFY2(run.status == 0 && run.out.contains(QStringLiteral("0 new, 2 changed")), qPrintable(run.out + run.err));
        QCOMPARE(db->rows(kStudentDigest), before);
    }

    // Teachers: the administrator's export holds the wage; a new teacher needs
    // every column but the password, an unknown title is told and skipped.
    void adminImportsTeachers()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("教师.csv"));
        const QString office = db->scalar(QStringLiteral("SELECT Tdept FROM VOQ_Teachers WHERE Tcollege = '计算机学院'"));
        writeFile(file, QStringLiteral("工号,姓名,性别,年龄,学院,办公室,称谓,工资,密码\r\n"
                                       "2001,新老师,女,30,计算机学院,%1,讲师,6000.5,secret\r\n"
                                       "1001,,男,30,计算机学院,%1,院长,1000,\r\n")
                            .arg(office)
                            .toUtf8());
        ProgramRun run = runAdmin({QStringLiteral("import"), QStringLiteral("teachers"), file});
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(0, 3),
                 QStringList({"line 3, 姓名: 姓名不能为空！", "line 3, 称谓: 职称只能是助教、讲师、副教授或教授！",
                              "line 3, 工资: 工资小于2000，请检查！"}));
        QVERIFY2(run.out.contains(QStringLiteral("Columns not imported: 密码.")), qPrintable(run.out));
        QCOMPARE(db->count(QStringLiteral("SELECT COUNT(*) FROM VOQ_Teachers WHERE Tno = '2001'")), 0);

        writeFile(file, QStringLiteral("工号,姓名,性别,年龄,学院,办公室,称谓,工资\r\n2001,新老师,女,30,计算机学院,%1,讲师,6000.5\r\n")
                            .arg(office)
                            .toUtf8());
        run = runAdmin({QStringLiteral("import"), QStringLiteral("teachers"), file});
        QVERIFY2(run.status == 0, qPrintable(run.out + run.err));
        QCOMPARE(db->rows(QStringLiteral("SELECT Tname, Tsex, Tage, Ttitle, Twages, Tpassword FROM VOQ_Teachers WHERE Tno = '2001'")),
                 QStringList{"新老师|女|30|讲师|6000.5|"});
    }

    // --passwords-file: a random password for each new person, listed in a
    // file only its owner may read, stored as its hash; never one from the
    // import file.
    void newPeopleGetListedPasswords()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("新生.csv"));
        const QString listed = dir.filePath(QStringLiteral("密码.csv"));
        writeFile(file, "学号,姓名,性别,学院,专业,班级,年龄\r\n2012010101,新生甲,男,计算机学院,软件工程,1,18\r\n"
                        "2012010102,新生乙,女,计算机学院,软件工程,1,18\r\n");
        const ProgramRun run = runAdmin({QStringLiteral("import"), QStringLiteral("students"), file,
                                         QStringLiteral("--passwords-file"), listed});
        QVERIFY2(run.status == 0, qPrintable(run.out + run.err));
        QCOMPARE(QFileInfo(listed).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
        const QStringList lines = QString::fromUtf8(fileBytes(listed)).remove(QChar(0xFEFF)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QStringLiteral("role,account,name,initial password"));
        for (const QString &line : lines.mid(1)) {
            const QStringList cells = line.split(QLatin1Char(','));
            QCOMPARE(cells.value(0), QStringLiteral("student"));
            const QString stored = db->scalar(QStringLiteral("SELECT Spassword FROM VOQ_Students WHERE Sno = :a"), {cells.value(1)});
            QVERIFY(passwords::isHash(stored));
            QVERIFY(passwords::verify(cells.value(3), stored));
        }
    }

    // Ctrl-C while the rows are being written: the import is one
    // transaction, so nothing of it stays.
    void interruptedImportLeavesTheDatabase()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("many.csv"));
        QByteArray bytes("学号,姓名,性别,学院,专业,班级,年龄\r\n");
        for (int i = 0; i < 60000; ++i)
            bytes += QStringLiteral("2015%1,学生%1,男,计算机学院,软件工程,1,18\r\n").arg(i, 6, 10, QLatin1Char('0')).toUtf8();
        writeFile(file, bytes);
        const QStringList before = db->rows(kStudentDigest);
        QProcess import;
        startAdmin(import, {QStringLiteral("import"), QStringLiteral("students"), file});
        QVERIFY(import.waitForStarted());
        // Under way once the rows are being written: the import holds the
        // SQLite file's write lock, the PostgreSQL session has written.
        const auto writing = [&] {
            if (!vt::onPostgres())
                return sqliteWriteLockTaken();
            return db->count(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                                            "AND backend_xid IS NOT NULL AND pid <> pg_backend_pid()"))
                   > 0;
        };
        QElapsedTimer waited;
        waited.start();
        while (!writing() && import.state() == QProcess::Running && waited.elapsed() < 120000)
            QTest::qWait(20);
        QVERIFY2(import.state() == QProcess::Running, "the import ended before it could be interrupted");
        ::kill(pid_t(import.processId()), SIGINT);
        QVERIFY(import.waitForFinished(60000));
        QCOMPARE(import.exitStatus(), QProcess::CrashExit);
        QCOMPARE(db->rows(kStudentDigest), before);
    }

    // With personal database accounts (PostgreSQL, `accounts`), a new person
    // gets their login role in the import's transaction: without a password
    // until one is given, or with the listed one.
    void personalAccountsGetTheirRoles()
    {
        if (!vt::onPostgres())
            QSKIP("personal database accounts are PostgreSQL's");
        QTemporaryDir dir;
        ProgramRun run = runAdmin({QStringLiteral("accounts"), QStringLiteral("--passwords-file"), dir.filePath(QStringLiteral("all.csv"))});
        QVERIFY2(run.status == 0, qPrintable(run.out + run.err));
        const QString file = dir.filePath(QStringLiteral("新生.csv"));
        writeFile(file, "学号,姓名,性别,学院,专业,班级,年龄\r\n2014010101,新生甲,男,计算机学院,软件工程,1,18\r\n");
        run = runAdmin({QStringLiteral("import"), QStringLiteral("students"), file});
        QVERIFY2(run.status == 0, qPrintable(run.out + run.err));
        const QString groupOf = QStringLiteral(
            "SELECT g.rolname FROM pg_roles r JOIN pg_auth_members m ON m.member = r.oid JOIN pg_roles g ON g.oid = m.roleid "
            "WHERE r.rolname = :a AND r.rolcanlogin");
        QCOMPARE(db->scalar(groupOf, {QStringLiteral("s2014010101")}), QStringLiteral("varnelo_students"));
        QVERIFY(!canLogIn(QStringLiteral("s2014010101"), QString()));
        QVERIFY(!canLogIn(QStringLiteral("s2014010101"), QStringLiteral("123456")));

        const QString listed = dir.filePath(QStringLiteral("密码.csv"));
        writeFile(file, "学号,姓名,性别,学院,专业,班级,年龄\r\n2014010102,新生乙,女,计算机学院,软件工程,1,18\r\n");
        run = runAdmin({QStringLiteral("import"), QStringLiteral("students"), file, QStringLiteral("--passwords-file"), listed});
        QVERIFY2(run.status == 0, qPrintable(run.out + run.err));
        const QString password = QString::fromUtf8(fileBytes(listed)).trimmed().section(QLatin1Char(','), -1);
        QCOMPARE(db->scalar(groupOf, {QStringLiteral("s2014010102")}), QStringLiteral("varnelo_students"));
        QVERIFY(canLogIn(QStringLiteral("s2014010102"), password));
        // With personal accounts the column keeps no password: the role has it.
        QCOMPARE(db->scalar(QStringLiteral("SELECT Spassword FROM VOQ_Students WHERE Sno = '2014010102'")), QString());

        // The roles are the whole server's: they go with their people.
        db->exec(QStringLiteral("DELETE FROM VOQ_Students WHERE Sno IN ('2014010101', '2014010102')"));
        run = runAdmin({QStringLiteral("accounts")});
        QVERIFY2(run.out.contains(QStringLiteral("removed 2 roles")), qPrintable(run.out + run.err));
    }

    // The records window's 从 Excel/CSV 导入…: a preview with the counts and
    // every refused row, 导入 disabled while any is; a good file is written
    // after 导入 and the grid shows it.
    void recordsWindowImportsThroughItsPreview()
    {
        QTemporaryDir dir;
        const QString bad = dir.filePath(QStringLiteral("bad.csv"));
        writeFile(bad, "学号,姓名,性别,学院,专业,班级,年龄\r\n2013010101,甲,男,化学学院,化学,1,18\r\n"
                       "2013010102,乙,未知,计算机学院,软件工程,16,18\r\n");
        StudentRecordsWindow *window = openStudentRecords();
        auto *grid = window->findChild<QTableView *>(QStringLiteral("DBGrid1"));
        const int shown = grid->model()->rowCount();
        ImportPreview *preview = previewOf(grid, bad);
        QVERIFY(preview);
        QCOMPARE(preview->findChild<QLabel *>(QStringLiteral("ImportSummary"))->text().section(QLatin1Char('\n'), 0, 0),
                 QStringLiteral("新增 0 人，修改 0 人，未变 0 人，未通过检查 2 行。"));
        auto *refused = preview->findChild<QTableWidget *>(QStringLiteral("ImportTable1"));
        QVERIFY(refused);
        QCOMPARE(tableTexts(refused), QStringList({"2|学院|学院“化学学院”不存在！", "3|性别|性别只能是“男”或“女”！",
                                                   "3|班级|班级号大于15，请检查！"}));
        QVERIFY(!preview->findChild<QPushButton *>(QStringLiteral("ImportButton"))->isEnabled());
        vt::click(preview->findChild<QPushButton *>(QStringLiteral("CancelImportButton")));
        vt::settle();

        const QString good = dir.filePath(QStringLiteral("good.csv"));
        writeFile(good, "学号,姓名,性别,学院,专业,班级,年龄\r\n2013010101,甲,男,计算机学院,软件工程,1,18\r\n");
        preview = previewOf(grid, good);
        QVERIFY(preview);
        QVERIFY(preview->findChild<QLabel *>(QStringLiteral("ImportSummary"))->text().startsWith(QStringLiteral("新增 1 人，修改 0 人")));
        boxes->clear();
        vt::click(preview->findChild<QPushButton *>(QStringLiteral("ImportButton")));
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("导入完成：新增 1 人，修改 0 人。")});
        QCOMPARE(db->rows(QStringLiteral("SELECT Sname, Spassword FROM VOQ_Students WHERE Sno = '2013010101'")), QStringList{"甲|"});
        QTRY_COMPARE(grid->model()->rowCount(), shown + 1);
        // The folder of the file is remembered in the user's state file, not
        // in the settings file, which is only read.
        QVERIFY(fileBytes(m_state.filePath(QStringLiteral("Varnelo/state.ini"))).contains("[import]"));
        QVERIFY(!fileBytes(vt::settingsFileIn(m_config.path())).contains("[import]"));
    }

    // More than 3,000 rows show a progress dialog; its 取消 writes nothing.
    void cancelledImportWritesNothing()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("many.csv"));
        QByteArray bytes("学号,姓名,性别,学院,专业,班级,年龄\r\n");
        for (int i = 0; i < 3500; ++i)
            bytes += QStringLiteral("2011%1,学生%1,男,计算机学院,软件工程,1,18\r\n").arg(i, 6, 10, QLatin1Char('0')).toUtf8();
        writeFile(file, bytes);
        const QStringList before = db->rows(kStudentDigest);
        StudentRecordsWindow *window = openStudentRecords();
        ImportPreview *preview = previewOf(window->findChild<QTableView *>(QStringLiteral("DBGrid1")), file);
        QVERIFY(preview);
        bool progressSeen = false;
        cancelProgressDialog(&progressSeen);
        boxes->clear();
        vt::click(preview->findChild<QPushButton *>(QStringLiteral("ImportButton")));
        QVERIFY(progressSeen);
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("已取消导入，未导入任何记录。")});
        QCOMPARE(db->rows(kStudentDigest), before);
    }

    // Students and teachers only look: the command is there, disabled.
    void readOnlyUsersCannotImport()
    {
        vt::setUser(QStringLiteral("Teacher"), QStringLiteral("1001"), QStringLiteral("教师"));
        auto *window = new TeacherRecordsWindow;
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto *action = window->findChild<QAction *>(QStringLiteral("ImportRecords"));
        QVERIFY(action);
        QVERIFY(!action->isEnabled());
    }

    // The roster's 从 Excel/CSV 导入成绩…: the roster's own export, two scores
    // changed in the file; the preview shows each change (old and new), 导入
    // writes them with their history rows in one transaction.
    void rosterImportsItsOwnExportWithChangedScores()
    {
        RosterWindow *window = openRoster(QStringLiteral("C语言程序设计"));
        auto *grid = window->findChild<QTableView *>(QStringLiteral("DBGrid1"));
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("成绩.csv"));
        vt::answerSaveDialog(file);
        vt::chooseContextText(grid, QStringLiteral("导出为 CSV…"));
        QTRY_VERIFY(QFile::exists(file));
        QStringList lines = QString::fromUtf8(fileBytes(file)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QVERIFY(lines.value(0).endsWith(QStringLiteral("学号,学院,专业,年级,班级,成绩,备注")));
        // A normal record and a make-up record get new scores.
        int normal = -1, makeUp = -1;
        for (int i = 1; i < lines.size(); ++i) {
            if (lines[i].endsWith(QStringLiteral(",补考")) && makeUp < 0)
                makeUp = i;
            else if (!lines[i].endsWith(QStringLiteral(",补考")) && normal < 0)
                normal = i;
        }
        QVERIFY(normal > 0 && makeUp > 0);
        const auto setScore = [&](int i, const QString &score) {
            QStringList cells = lines[i].split(QLatin1Char(','));
            cells[7] = score;
            lines[i] = cells.join(QLatin1Char(','));
            return cells;
        };
        const QStringList normalRow = setScore(normal, QStringLiteral("99"));
        const QStringList makeUpRow = setScore(makeUp, QStringLiteral("61.5"));
        writeFile(file, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
        const int history = db->count(QStringLiteral("SELECT COUNT(*) FROM VOQ_ScoreHistory"));

        vt::answerSaveDialog(file);
        vt::chooseContextText(grid, QStringLiteral("从 Excel/CSV 导入成绩…"));
        auto *preview = vt::topLevel<ImportPreview>();
        QVERIFY2(preview, qPrintable(boxes->texts().join(QLatin1Char('\n'))));
        auto *changes = preview->findChild<QTableWidget *>(QStringLiteral("ImportTable1"));
        QVERIFY(changes);
        const QStringList shown = tableTexts(changes);
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown.contains(QStringLiteral("%1|%2||%3|99").arg(normalRow[2], normalRow[1], storedScore(normalRow[2], "1"))),
                 qPrintable(shown.join(QLatin1Char('\n'))));
        QVERIFY2(shown.contains(QStringLiteral("%1|%2|补考|%3|61.5").arg(makeUpRow[2], makeUpRow[1], storedScore(makeUpRow[2], "0"))),
                 qPrintable(shown.join(QLatin1Char('\n'))));
        boxes->clear();
        vt::click(preview->findChild<QPushButton *>(QStringLiteral("ImportButton")));
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("已导入 2 名学生的成绩。")});
        QCOMPARE(storedScore(normalRow[2], "1"), QStringLiteral("99"));
        QCOMPARE(storedScore(makeUpRow[2], "0"), QStringLiteral("61.5"));
        QCOMPARE(db->count(QStringLiteral("SELECT COUNT(*) FROM VOQ_ScoreHistory")), history + 2);
        QVERIFY(vt::columnTexts(grid, 7).contains(QStringLiteral("99")));
    }

    // A student not on the roster, a score outside 0-100, a student with a
    // normal and a make-up record and no 备注 to choose one are refused, and
    // nothing is written.
    void rosterRefusesStrangersAndScoresOutOfRange()
    {
        RosterWindow *window = openRoster(QStringLiteral("C语言程序设计"));
        auto *grid = window->findChild<QTableView *>(QStringLiteral("DBGrid1"));
        const QString twice = db->scalar(QStringLiteral(
            "SELECT r.Sno FROM VOQ_Reports r, VOQ_Courses c WHERE r.Cno = c.Cno AND c.Cname = 'C语言程序设计' "
            "AND r.Cyear = '2008/2009' AND r.Csemester = 1 GROUP BY r.Sno HAVING COUNT(*) = 2 ORDER BY r.Sno"));
        const QString once = db->scalar(QStringLiteral(
            "SELECT r.Sno FROM VOQ_Reports r, VOQ_Courses c WHERE r.Cno = c.Cno AND c.Cname = 'C语言程序设计' "
            "AND r.Cyear = '2008/2009' AND r.Csemester = 1 GROUP BY r.Sno HAVING COUNT(*) = 1 ORDER BY r.Sno"));
        QVERIFY(!twice.isEmpty() && !once.isEmpty());
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("成绩.csv"));
        writeFile(file, QStringLiteral("学号,成绩\r\n2099999999,80\r\n%1,101\r\n%2,70\r\n%1,-1\r\n").arg(once, twice).toUtf8());
        const QStringList before = db->rows(QStringLiteral("SELECT Sno, Cno, Spassed, Sscore FROM VOQ_Reports ORDER BY 1, 2, 3"));
        vt::answerSaveDialog(file);
        vt::chooseContextText(grid, QStringLiteral("从 Excel/CSV 导入成绩…"));
        auto *preview = vt::topLevel<ImportPreview>();
        QVERIFY(preview);
        QCOMPARE(tableTexts(preview->findChild<QTableWidget *>(QStringLiteral("ImportTable1"))),
                 QStringList({"2|学号|学号 2099999999 不在列出的学生名单中！", "3|成绩|成绩大于100分，请核实！",
                              "4|学号|该学生有正常考试和补考两条记录，请用“备注”列注明是否补考！",
                              "5|成绩|成绩小于0分，请核实！", "5|学号|与第 3 行是同一条成绩记录！"}));
        QVERIFY(!preview->findChild<QPushButton *>(QStringLiteral("ImportButton"))->isEnabled());
        QCOMPARE(db->rows(QStringLiteral("SELECT Sno, Cno, Spassed, Sscore FROM VOQ_Reports ORDER BY 1, 2, 3")), before);
    }

private:
    // varnelo-admin on the suite's database (or the one the arguments give),
    // with the run's settings folder.
    enum class Where { Suite, Given };
    ProgramRun runAdmin(const QStringList &arguments, Where where = Where::Suite)
    {
        connection().close();
        return vt::runProgram(vt::adminTool(), adminDatabaseOption(where) + arguments, {.environment = adminEnvironment()});
    }
    void startAdmin(QProcess &admin, const QStringList &arguments, Where where = Where::Suite)
    {
        connection().close();
        admin.setProcessEnvironment(adminEnvironment());
        admin.start(vt::adminTool(), adminDatabaseOption(where) + arguments);
    }
    QStringList adminDatabaseOption(Where where) const
    {
        return where == Where::Given ? QStringList() : vt::adminDatabaseOption(db->settings());
    }
    // The run's settings folder, and the server's password in PGPASSWORD.
    QProcessEnvironment adminEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config.path());
        env.remove(QStringLiteral("XDG_CONFIG_DIRS"));
        if (db->settings().driver == Driver::Postgres)
            env.insert(QStringLiteral("PGPASSWORD"), db->settings().password);
        return env;
    }

    // Whether another connection holds the SQLite file's write lock.
    bool sqliteWriteLockTaken()
    {
        const QString name = QStringLiteral("watcher");
        bool taken = false;
        {
            QSqlDatabase watcher = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            watcher.setDatabaseName(db->settings().path);
            watcher.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
            if (watcher.open()) {
                QSqlQuery lock(watcher);
                taken = !lock.exec(QStringLiteral("BEGIN IMMEDIATE"));
                if (!taken)
                    lock.exec(QStringLiteral("ROLLBACK"));
            }
        }
        QSqlDatabase::removeDatabase(name);
        return taken;
    }

    // Whether the login role opens a connection of its own with the password.
    bool canLogIn(const QString &role, const QString &password)
    {
        const QString name = QStringLiteral("person");
        bool opened = false;
        {
            QSqlDatabase person = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            person.setHostName(db->settings().host);
            person.setPort(db->settings().port);
            person.setDatabaseName(db->settings().name);
            person.setUserName(role);
            person.setPassword(password);
            opened = person.open();
        }
        QSqlDatabase::removeDatabase(name);
        return opened;
    }

    StudentRecordsWindow *openStudentRecords()
    {
        vt::setUser(QStringLiteral("Manager"), QStringLiteral("admin"), QStringLiteral("管理员"));
        auto *window = new StudentRecordsWindow;
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            qWarning("the records window was not shown");
        return window;
    }

    // The student records grid's export, through its context menu.
    void exportStudentsGrid(const QString &file)
    {
        StudentRecordsWindow *window = openStudentRecords();
        auto *grid = window->findChild<QTableView *>(QStringLiteral("DBGrid1"));
        vt::answerSaveDialog(file);
        vt::chooseContextText(grid, file.endsWith(QLatin1String(".xlsx")) ? QStringLiteral("导出到 Excel…")
                                                                          : QStringLiteral("导出为 CSV…"));
        QTRY_VERIFY(QFile::exists(file));
        window->close();
        vt::closeAllWindows();
    }

    // The preview that the grid's import command shows for the file.
    ImportPreview *previewOf(QTableView *grid, const QString &file)
    {
        vt::answerSaveDialog(file);
        vt::chooseContextText(grid, QStringLiteral("从 Excel/CSV 导入…"));
        return vt::topLevel<ImportPreview>();
    }

    RosterWindow *openRoster(const QString &course)
    {
        vt::setUser(QStringLiteral("Teacher"), QStringLiteral("1001"), QStringLiteral("教师"));
        auto *window = new RosterWindow;
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            qWarning("the roster was not shown");
        vt::chooseItem(window->findChild<QComboBox *>(QStringLiteral("ComboBox2")), course);
        vt::chooseItem(window->findChild<QComboBox *>(QStringLiteral("ComboBox3")), QStringLiteral("—全部班级—"));
        vt::clickWidget(window->findChild<QLabel *>(QStringLiteral("Label20")));
        return window;
    }

    // The score of the student's record of kind Spassed in C语言程序设计, 2008/2009(1).
    QString storedScore(const QString &student, const char *passed)
    {
        return db->scalar(QStringLiteral("SELECT Sscore FROM VOQ_Reports r, VOQ_Courses c WHERE r.Cno = c.Cno "
                                         "AND c.Cname = 'C语言程序设计' AND r.Sno = :a AND r.Spassed = :b "
                                         "AND r.Cyear = '2008/2009' AND r.Csemester = 1"),
                          {student, QString::fromLatin1(passed)});
    }

    static QStringList tableTexts(QTableWidget *table)
    {
        QStringList rows;
        for (int r = 0; r < table->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < table->columnCount(); ++c)
                cells << table->item(r, c)->text();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
};

QTEST_MAIN(TestImport)
#include "tst_import.moc"
