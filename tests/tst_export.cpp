// The export of the grids: the files written (read back by readers of their
// own: openpyxl for the workbooks, a strict RFC 4180 parser for CSV, cell by
// cell), a cancelled or failed export leaving no file, a written one readable
// by its owner only, the folder remembered in the user's state file (never in
// the settings file), and the commands of a records window driven through its
// context menu, the save dialog and the progress dialog.
#include "data/uservalues.h"
#include "data/tableexport.h"
#include "records/studentrecordswindow.h"
#include "records/teacherrecordswindow.h"
#include "shell/gridexport.h"
#include "support/fixedrows.h"
#include "support/files.h"
#include "support/fixture.h"
#include "support/programs.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLineEdit>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProgressDialog>
#include <QSettings>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

using namespace varnelo;

namespace {

using Rows = QVector<QStringList>;

using vt::FixedRows;
// The export's rows come in batches of this many.
constexpr int kBatch = 700;

// A strict RFC 4180 reader: records end with CRLF (a bare CR or LF outside
// quotes fails), a quoted field doubles its quotes and is followed by a comma
// or the record's end. The UTF-8 byte-order mark must lead.
bool parseCsv(const QByteArray &bytes, Rows *rows, QString *error)
{
    // Looked for in the raw bytes, before decoding; the three bytes are then cut off so that they
    // don't become part of the first field.
    if (!bytes.startsWith("\xEF\xBB\xBF")) {
        *error = QStringLiteral("no byte-order mark");
        return false;
    }
    const QString text = QString::fromUtf8(bytes.mid(3));
    QStringList record;
    QString field;
    int i = 0;
    const int n = text.size();
    // Each pass reads one field, quoted or not, and then what ends it: a comma keeps the record
    // open, a CRLF hands it to rows. Anything else is an error. Records finished before an error
    // stay in rows, so the caller must look at the result first.
    while (i < n) {
        if (text[i] == QLatin1Char('"')) {
            ++i;
            // Inside quotes commas, CR and LF are plain data; the loop is left at the closing
            // quote or at the end of the text, which is an error.
            for (;;) {
                if (i >= n) {
                    *error = QStringLiteral("unterminated quote");
                    return false;
                }
                if (text[i] == QLatin1Char('"')) {
                    // Two quotes in a row stand for one and the field goes on; a single one closes
                    // it. The field 他说"好" is written as "他说""好""": of the three quotes at the end,
                    // the first two give the quote after 好 and the third closes the field.
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
        } else {
            // May take no character at all: in 1,,3 the second pass stops at once on the comma and
            // adds an empty field. An empty line therefore reads as a record of one empty field.
            while (i < n && text[i] != QLatin1Char(',') && text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n')) {
                if (text[i] == QLatin1Char('"')) {
                    *error = QStringLiteral("quote inside an unquoted field at %1").arg(i);
                    return false;
                }
                field += text[i++];
            }
        }
        record << field;
        field.clear();
        if (i < n && text[i] == QLatin1Char(',')) {
            ++i;
            // A comma promises another field. At the end of the text the loop would stop here and
            // that last, empty field would be missing from the record.
            if (i == n) {
                *error = QStringLiteral("comma at the end");
                return false;
            }
            continue;
        }
        // Near the end of the text mid gives fewer than two characters, so a lone CR, or no line
        // end at all, does not match and falls through to the error below.
        if (i + 1 < n + 1 && text.mid(i, 2) == QLatin1String("\r\n")) {
            i += 2;
            *rows << record;
            record.clear();
            continue;
        }
        *error = QStringLiteral("a record not ended by CRLF at %1").arg(i);
        return false;
    }
    if (!record.isEmpty()) {
        *error = QStringLiteral("last record without CRLF");
        return false;
    }
    // A file of nothing but the byte-order mark also gets here, with no rows; the callers notice
    // it by comparing the number of records.
    return true;
}

using vt::pythonWithOpenpyxl;

// The workbook as openpyxl reads it: {"rows": [[{"t": "s"|"n"|null, "v": ...}]],
// "bold": [header cells bold], "freeze": "A2", "widths": [...]}.
const char *const kReadWorkbook = R"py(
import json, re, sys, openpyxl
# A workbook holds a control character as _xHHHH_ (XML cannot hold a CR as it
# is); spreadsheets decode it, openpyxl 3.0 leaves it as written.
def text(value):
    return re.sub(r"_x([0-9A-Fa-f]{4})_", lambda m: chr(int(m.group(1), 16)), value) if isinstance(value, str) else value
book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[0]
rows = []
for row in sheet.iter_rows():
    rows.append([{"t": (None if c.value is None else ("n" if isinstance(c.value, (int, float)) else "s")),
                  "v": text(c.value)} for c in row])
letters = [openpyxl.utils.get_column_letter(i + 1) for i in range(sheet.max_column)]
print(json.dumps({"rows": rows, "bold": [bool(c.font.b) for c in sheet[1]], "freeze": sheet.freeze_panes,
                  "widths": [sheet.column_dimensions[l].width for l in letters]}))
)py";

QJsonObject readWorkbook(const QString &path)
{
    static const QString python = pythonWithOpenpyxl();
    if (python.isEmpty())
        return {};
    const vt::ProgramRun reader =
        vt::runProgram(python, {QStringLiteral("-c"), QString::fromLatin1(kReadWorkbook), path}, {.timeoutMs = 120000});
    if (reader.status != 0) {
        qWarning() << reader.err;
        return {};
    }
    return QJsonDocument::fromJson(reader.out.toUtf8()).object();
}

using vt::fileBytes;

QStringList titlesOf(const QVector<ExportColumn> &columns)
{
    QStringList titles;
    for (const ExportColumn &c : columns)
        titles << c.title;
    return titles;
}

// What a CSV field reads back as: a text a spreadsheet would run gets its
// apostrophe, a number of a numeric column stays as it is.
QString csvExpected(const QString &text, bool numeric)
{
    double number = 0;
    // Both tests come from the program's headers, so the expected text follows the program's own
    // idea of a formula and of a number. This helper checks that the export applies them, not that
    // they draw the line in the right place.
    if (looksLikeFormula(text) && !(numeric && exportNumber(text, &number)))
        return QLatin1Char('\'') + text;
    return text;
}

// Compares the workbook with the rows, cell by cell: the header, then each
// cell a number where the column is numeric and the text one, else a text.
void compareWorkbook(const QJsonObject &book, const QVector<ExportColumn> &columns, const Rows &rows)
{
    // A failed check in a helper leaves the helper alone: the test is marked as failed, but the
    // caller carries on with its next line.
    QVERIFY2(!book.isEmpty(), "openpyxl could not read the workbook");
    const QJsonArray read = book.value(QStringLiteral("rows")).toArray();
    // One more than the rows, for the header. Compared before the loop, which reads index r + 1
    // for every row.
    QCOMPARE(read.size(), rows.size() + 1);
    for (int c = 0; c < columns.size(); ++c) {
        QCOMPARE(read[0].toArray()[c].toObject().value(QStringLiteral("v")).toString(), columns[c].title);
        QVERIFY(book.value(QStringLiteral("bold")).toArray()[c].toBool());
    }
    // A pane frozen at A2 keeps row 1, the header, in view while the rest scrolls.
    QCOMPARE(book.value(QStringLiteral("freeze")).toString(), QStringLiteral("A2"));
    for (int r = 0; r < rows.size(); ++r) {
        const QJsonArray cells = read[r + 1].toArray();
        for (int c = 0; c < columns.size(); ++c) {
            const QString text = rows[r].value(c);
            const QJsonObject cell = cells.at(c).toObject();
            // Names the cell in the failure messages. Rows count from 0 without the header, so row
            // 0 here is row 2 of the sheet.
            const QString where = QStringLiteral("row %1 column %2 (%3)").arg(r).arg(c).arg(text);
            double number = 0;
            // Comes before the numeric case: an empty score must be a cell without a value,
            // neither a 0 nor an empty text.
            if (text.isEmpty()) {
                QVERIFY2(cell.value(QStringLiteral("v")).isNull(), qPrintable(where));
            } else if (columns[c].numeric && exportNumber(text, &number)) {
                // The type is checked as well as the value, so a score of 85 stored as text fails
                // here.
                QVERIFY2(cell.value(QStringLiteral("t")).toString() == QLatin1String("n"), qPrintable(where));
                QCOMPARE(cell.value(QStringLiteral("v")).toDouble(), number);
            } else {
                // Texts that look like numbers belong here too when their column is not numeric:
                // the student number 2006010101 must be stored as text. So does 缺考 in the score
                // column, as it is no number.
                QVERIFY2(cell.value(QStringLiteral("t")).toString() == QLatin1String("s"), qPrintable(where));
                QCOMPARE(cell.value(QStringLiteral("v")).toString(), text);
            }
        }
    }
}

// Parses the file strictly, then compares it field by field. The titles must come back exactly as
// they are, while the rows go through csvExpected for the added apostrophe.
void compareCsv(const QByteArray &bytes, const QVector<ExportColumn> &columns, const Rows &rows)
{
    Rows read;
    QString error;
    QVERIFY2(parseCsv(bytes, &read, &error), qPrintable(error));
    QCOMPARE(read.size(), rows.size() + 1);
    QCOMPARE(read[0], titlesOf(columns));
    for (int r = 0; r < rows.size(); ++r) {
        // Every record must have a field for each column, empty ones included: a row of four empty
        // texts still reads back as four fields. The check also keeps the index below in range.
        QCOMPARE(read[r + 1].size(), columns.size());
        for (int c = 0; c < columns.size(); ++c)
            QCOMPARE(read[r + 1][c], csvExpected(rows[r].value(c), columns[c].numeric));
    }
}

// Clicks 取消 of the export's progress dialog as soon as it shows.
void cancelProgressDialog(bool *seen)
{
    // Made on the heap because this function returns before the dialog exists; the timer deletes
    // itself once it has clicked. Call it before the command that starts the export, and keep the
    // flag behind seen alive as long as the timer may run.
    auto *timer = new QTimer;
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [timer, seen] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *progress = qobject_cast<QProgressDialog *>(w);
            // A QProgressDialog can exist for a while before it shows, so hidden ones are passed
            // over and the next tick looks again.
            if (!progress || !progress->isVisible())
                continue;
            for (QPushButton *b : progress->findChildren<QPushButton *>())
                if (b->text() == QStringLiteral("取消")) {
                    *seen = true;
                    // Stopped before the click, as the click may run the event loop and fire the
                    // timer again. deleteLater and not delete, because this code runs inside the
                    // timer's own signal.
                    timer->stop();
                    timer->deleteLater();
                    QTest::mouseClick(b, Qt::LeftButton);
                    // Leaves both loops at once: the click may have closed the dialog, so the
                    // widgets listed before it must not be touched again.
                    return;
                }
        }
    });
    timer->start();
}

// The order of the fields in the test rows below. 成绩 alone is numeric; the same digits in another
// column must stay text.
const QVector<ExportColumn> kColumns = {{QStringLiteral("学号")}, {QStringLiteral("姓名")},
                                        {QStringLiteral("成绩"), true}, {QStringLiteral("备注")}};

}  // namespace

class TestExport : public QObject {
    Q_OBJECT

    QTemporaryDir m_config;  // the user's settings folder of this run
    QTemporaryDir m_state;   // and the user's state folder

    QString settingsFile() const { return vt::settingsFileIn(m_config.path()); }
    QString stateFile() const { return m_state.filePath(QStringLiteral("Varnelo/state.ini")); }

    // Writes the file (its folder made), or removes it when the text is empty.
    static void putFile(const QString &path, const QByteArray &text)
    {
        if (text.isEmpty())
            QFile::remove(path);
        else
            vt::writeFile(path, text);
    }

private slots:
    void initTestCase()
    {
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        qputenv("XDG_STATE_HOME", m_state.path().toUtf8());
        vt::initTestProcess();
        if (pythonWithOpenpyxl().isEmpty())
            QFAIL("python3 with openpyxl (Debian python3-openpyxl) is needed to read the workbooks back");
    }
    void cleanup() { vt::closeAllWindows(); }

    void filesReadBackCellByCell_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::newRow("plain rows") << Rows{{"2006010101", "张三", "85", ""}, {"2006010102", "李四", "92.5", "补考"}};
        Rows many;
        for (int i = 0; i < 10000; ++i)
            many << QStringList{QStringLiteral("2006%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("学生%1").arg(i),
                                QString::number(i % 101), i % 7 == 0 ? QStringLiteral("补考") : QString()};
        QTest::newRow("10,000 rows") << many;
        QTest::newRow("commas, quotes, newlines")
            << Rows{{"1", "王,五", "60", "他说\"好\""}, {"2", "两\n行", "", "回车\r\n换行"}, {"3", "\"", "0", ",\"\n"}};
        QTest::newRow("formula-like texts")
            << Rows{{"=1+1", "+86 10", "-3", "@SUM(A1)"}, {"-1", "\tTab", "+5", "\rCR"}, {"=HYPERLINK(\"x\")", "a=b", "100", "-"}};
        QTest::newRow("leading zeros stay") << Rows{{"0012345678", "007", "05", "000"}};
        // (A workbook has no trace of an empty row at its end: one in the middle.)
        QTest::newRow("empty scores") << Rows{{"2006010101", "张三", "", ""}, {"", "", "", ""}, {"1", "", "", ""}};
        QTest::newRow("a score that is no number") << Rows{{"1", "x", "缺考", "1e400"}};
    }
    void filesReadBackCellByCell()
    {
        QFETCH(Rows, rows);
        QTemporaryDir dir;
        const QString xlsx = dir.filePath(QStringLiteral("成绩.xlsx"));
        const QString csv = dir.filePath(QStringLiteral("成绩.csv"));
        FixedRows forExcel(rows, kBatch), forCsv(rows, kBatch);
        ExportOutcome outcome = exportTable(xlsx, ExportFormat::Excel, kColumns, forExcel);
        QCOMPARE(outcome.status, ExportOutcome::Written);
        QCOMPARE(outcome.rows, rows.size());
        outcome = exportTable(csv, ExportFormat::Csv, kColumns, forCsv);
        QCOMPARE(outcome.status, ExportOutcome::Written);
        compareWorkbook(readWorkbook(xlsx), kColumns, rows);
        compareCsv(fileBytes(csv), kColumns, rows);
        // Nothing else is left in the folder (no temporary file).
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    void workbookColumnsFitTheirTexts()
    {
        QTemporaryDir dir;
        const QString xlsx = dir.filePath(QStringLiteral("w.xlsx"));
        FixedRows rows(Rows{{"1", "计算机科学与技术学院软件工程专业", "1", ""}}, kBatch);
        QCOMPARE(exportTable(xlsx, ExportFormat::Excel, kColumns, rows).status, ExportOutcome::Written);
        const QJsonArray widths = readWorkbook(xlsx).value(QStringLiteral("widths")).toArray();
        QCOMPARE(widths.size(), kColumns.size());
        QVERIFY(widths[1].toDouble() > 30);                  // sixteen wide characters
        QVERIFY(widths[2].toDouble() < widths[1].toDouble());  // a short number
    }

    // A cancel or a failure leaves the folder as it was: no new file, no
    // temporary one, and a file of the same name untouched.
    void cancelledOrFailedExportLeavesNoFile_data()
    {
        QTest::addColumn<ExportFormat>("format");
        QTest::addColumn<bool>("existing");
        QTest::newRow("excel") << ExportFormat::Excel << false;
        QTest::newRow("csv") << ExportFormat::Csv << false;
        QTest::newRow("excel over a file") << ExportFormat::Excel << true;
        QTest::newRow("csv over a file") << ExportFormat::Csv << true;
    }
    void cancelledOrFailedExportLeavesNoFile()
    {
        QFETCH(ExportFormat, format);
        QFETCH(bool, existing);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("out"));
        if (existing) {
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        Rows many(5000, QStringList{"1", "2", "3", "4"});
        FixedRows rows(many, kBatch);
        int calls = 0;
        const ExportOutcome outcome = exportTable(target, format, kColumns, rows, [&](int written) {
            ++calls;
            return written < 1400;  // cancelled at the second batch
        });
        QCOMPARE(outcome.status, ExportOutcome::Cancelled);
        QCOMPARE(calls, 2);
        const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(left, existing ? QStringList{QStringLiteral("out")} : QStringList());
        if (existing)
            QCOMPARE(fileBytes(target), QByteArray("old"));

        // The complete export takes the name, readable and writable by its
        // owner only (over an existing file of another mode too), and leaves
        // no temporary file.
        if (existing)
            QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        FixedRows whole(many, kBatch);
        QCOMPARE(exportTable(target, format, kColumns, whole).status, ExportOutcome::Written);
        QVERIFY(fileBytes(target) != QByteArray("old"));
        QCOMPARE(QFileInfo(target).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("out")});

        // A folder that does not exist: a failure, told in words.
        FixedRows again(many, kBatch);
        const ExportOutcome failed = exportTable(dir.filePath(QStringLiteral("missing/out")), format, kColumns, again);
        QCOMPARE(failed.status, ExportOutcome::Failed);
        QVERIFY(!failed.error.isEmpty());
    }

    // The folder of the last export is kept in the user's state file
    // ($XDG_STATE_HOME/Varnelo/state.ini) and read back whole; a folder that
    // older versions kept in the user's settings file is read while the state
    // file holds none; the settings file is never written.
    void rememberedFolderGoesToTheStateFile_data()
    {
        QTest::addColumn<QByteArray>("settings");  // the settings file before ("": none)
        QTest::addColumn<QByteArray>("state");     // the state file before ("": none)
        QTest::addColumn<QString>("before");       // the folder remembered before
        QTest::addColumn<QString>("folder");       // the folder kept then
        const QByteArray site("; site settings\n[database]\ndriver=sqlite\n");
        QTest::newRow("no file") << QByteArray() << QByteArray() << "" << "/srv/导出";
        QTest::newRow("settings without a folder") << site << QByteArray() << "" << "/a,b";
        QTest::newRow("a folder of an older version in the settings file")
            << site + "\n[export]\n# last folder\nfolder=\"/old\"\n" << QByteArray() << "/old" << "/new \"quoted\" @x";
        QTest::newRow("the state file before the settings file")
            << site + "[export]\nfolder=/old\n" << QByteArray("[export]\nfolder=/newer\n[print]\nfolder=/pdf\n") << "/newer"
            << "C:\\导出";
    }
    void rememberedFolderGoesToTheStateFile()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QByteArray, state);
        QFETCH(QString, before);
        QFETCH(QString, folder);
        putFile(settingsFile(), settings);
        putFile(stateFile(), state);
        const QString group = QStringLiteral("export");
        const QString key = QStringLiteral("folder");
        QCOMPARE(userValue(group, key), before);
        QVERIFY(setUserValue(group, key, folder));
        QCOMPARE(userValue(group, key), folder);
        QCOMPARE(fileBytes(settingsFile()), settings);
        QCOMPARE(QFileInfo::exists(settingsFile()), !settings.isEmpty());
        // The state file holds it, beside what it held.
        QSettings written(stateFile(), QSettings::IniFormat);
        QCOMPARE(written.value(QStringLiteral("export/folder")).toString(), folder);
        if (!state.isEmpty())
            QCOMPARE(written.value(QStringLiteral("print/folder")).toString(), QStringLiteral("/pdf"));
        putFile(settingsFile(), {});
        putFile(stateFile(), {});
    }

    // The state file's place: XDG_STATE_HOME, or ~/.local/state when it is
    // unset, empty or relative (the XDG base directories' rule).
    void stateFileFollowsXdgStateHome_data()
    {
        QTest::addColumn<QByteArray>("value");  // "-": unset
        QTest::addColumn<QString>("folder");    // "~": the home folder
        QTest::newRow("set") << QByteArray("/srv/state") << "/srv/state";
        QTest::newRow("unset") << QByteArray("-") << "~/.local/state";
        QTest::newRow("empty") << QByteArray("") << "~/.local/state";
        QTest::newRow("relative") << QByteArray("state") << "~/.local/state";
    }
    void stateFileFollowsXdgStateHome()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, folder);
        const QByteArray kept = qgetenv("XDG_STATE_HOME");
        if (value == "-")
            qunsetenv("XDG_STATE_HOME");
        else
            qputenv("XDG_STATE_HOME", value);
        const QString file = userStateFile();
        qputenv("XDG_STATE_HOME", kept);
        QCOMPARE(file, QString(folder).replace(QLatin1Char('~'), QDir::homePath()) + QStringLiteral("/Varnelo/state.ini"));
    }

    // Whatever a grid shows, no export holds a password, nor a wage for the
    // users who see the records read-only.
    void passwordsAndWagesAreWithheld_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("exported");
        QTest::newRow("manager") << "Manager" << QStringList{"工号", "工资"};
        QTest::newRow("teacher") << "Teacher" << QStringList{"工号"};
        QTest::newRow("student") << "Student" << QStringList{"工号"};
    }
    void passwordsAndWagesAreWithheld()
    {
        QFETCH(QString, role);
        QFETCH(QStringList, exported);
        vt::setUser(role, QStringLiteral("1"), QStringLiteral("某人"));
        // Titles without any cell values are enough, since the test looks at the choice of
        // columns. No expected list holds 密码, not even the manager's.
        QStandardItemModel model(1, 3);
        model.setHorizontalHeaderLabels({QStringLiteral("工号"), QStringLiteral("密码"), QStringLiteral("工资")});
        QTableView grid;
        grid.setModel(&model);
        QStringList titles;
        for (const ExportColumn &c : exportedColumns(&grid))
            titles << c.title;
        QCOMPARE(titles, exported);
    }

    // The student records grid reads its rows a page at a time; the export
    // writes every student under the chosen node, in the grid's order, with
    // leading zeros kept.
    void recordsGridExportsItsWholeResultThroughTheContextMenu()
    {
        vt::DbFixture db;
        db.addUsers();
        vt::MessageScript boxes;
        // 1,000 students of one class, one with leading zeros, and one of another college.
        db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                               "INSERT INTO VOQ_Students SELECT CAST(2006000000 + i AS VARCHAR(20)), 'S' || CAST(i AS VARCHAR(20)), "
                               "'计算机学院', '软件工程', '2006', '1', '男', 20, 'x' FROM n"));
        db.addStudent(QStringLiteral("0012345678"), QStringLiteral("零号"), QStringLiteral("计算机学院"),
                      QStringLiteral("软件工程"), QStringLiteral("2006"), QStringLiteral("1"));
        db.addStudent(QStringLiteral("2007000001"), QStringLiteral("别院"), QStringLiteral("外语学院"),
                      QStringLiteral("英语"), QStringLiteral("2007"), QStringLiteral("1"));
        vt::setUser(QStringLiteral("Manager"), QStringLiteral("1"), QStringLiteral("管理员"));
        auto *window = new StudentRecordsWindow;
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto *grid = window->findChild<QTableView *>(QStringLiteral("DBGrid1"));
        QVERIFY(grid);
        // The college's node filters the grid.
        auto *tree = window->findChild<QTreeWidget *>();
        QVERIFY(tree);
        QTreeWidgetItem *college = tree->findItems(QStringLiteral("计算机学院"), Qt::MatchExactly).value(0);
        QVERIFY(college);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(college).center());
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(college).center());
        QCOMPARE(grid->model()->rowCount(), 1001);

        const QByteArray siteSettings("; the college's desks\n[display]\ncredit=\"教务处\"\n\n[export]\nfolder=/old\n");
        putFile(settingsFile(), siteSettings);
        putFile(stateFile(), {});
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("学生.csv"));
        vt::answerSaveDialog(file);
        vt::chooseContextText(grid, QStringLiteral("导出为 CSV…"));
        QTRY_VERIFY(QFile::exists(file));
        QVERIFY2(boxes.last().contains(QStringLiteral("1001")), qPrintable(boxes.last()));

        Rows read;
        QString error;
        QVERIFY2(parseCsv(fileBytes(file), &read, &error), qPrintable(error));
        QCOMPARE(read.value(0), vt::headerTexts(grid));
        const QStringList stored = db.rows(QStringLiteral(
            "SELECT Sno, Sname, Ssex, Scollege, Sspeciality, Syear, Sclass, Sage FROM VOQ_Students "
            "WHERE Scollege = '计算机学院' ORDER BY Sno"));
        QCOMPARE(read.size(), stored.size() + 1);
        for (int r = 0; r < stored.size(); ++r)
            QCOMPARE(read[r + 1].join(QLatin1Char('|')), stored[r]);
        QCOMPARE(read[1].value(0), QStringLiteral("0012345678"));
        // The folder is remembered in the user's state file; the settings
        // file stays as the site wrote it, to the byte.
        QCOMPARE(fileBytes(settingsFile()), siteSettings);
        QCOMPARE(QSettings(stateFile(), QSettings::IniFormat).value(QStringLiteral("export/folder")).toString(), dir.path());
    }

    // A read-only user exports what the grid shows but the wage; more than a
    // few thousand rows show a progress dialog whose 取消 leaves no file.
    void readOnlyExportWithoutWageAndCancelledFromItsProgress()
    {
        vt::DbFixture db;
        db.addUsers();
        vt::MessageScript boxes;
        // Teacher i gets number 100000 + i and wage 5000 + i, so the last one is 110000 with
        // 15000, the wage the final check looks for.
        db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
                               "INSERT INTO VOQ_Teachers SELECT CAST(100000 + i AS VARCHAR(20)), 'T' || CAST(i AS VARCHAR(20)), "
                               "'男', 40, '计算机学院', '软件教研室', '讲师', 5000 + i, 'x' FROM n"));
        vt::setUser(QStringLiteral("Student"), QStringLiteral("2006010101"), QStringLiteral("张三"));
        auto *window = new TeacherRecordsWindow;
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto *grid = window->findChild<QTableView *>(QStringLiteral("DBGrid1"));
        QVERIFY(grid);
        QVERIFY(!vt::headerTexts(grid).contains(QStringLiteral("工资")));

        QTemporaryDir dir;
        const QString cancelled = dir.filePath(QStringLiteral("教师.xlsx"));
        bool progressSeen = false;
        vt::answerSaveDialog(cancelled);
        // The dialog's answer and the canceller must both be waiting before the command starts,
        // since the test has no other turn until the command returns.
        cancelProgressDialog(&progressSeen);
        vt::chooseContextText(grid, QStringLiteral("导出到 Excel…"));
        // Read straight after the command, without waiting: the whole cancelled export has to run
        // within that call. The message texts are printed to show what came up instead.
        QVERIFY2(progressSeen, qPrintable(boxes.texts().join(QLatin1Char('\n'))));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());

        // Another name than the cancelled export's, so the file waited for below can come from
        // this second run alone. The canceller has deleted itself by now, and the export runs to
        // its end.
        const QString file = dir.filePath(QStringLiteral("全部教师.xlsx"));
        vt::answerSaveDialog(file);
        vt::chooseContextText(grid, QStringLiteral("导出到 Excel…"));
        QTRY_VERIFY2(QFile::exists(file), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
        const QJsonArray rows = readWorkbook(file).value(QStringLiteral("rows")).toArray();
        QCOMPARE(rows.size(), 10001);
        QStringList header;
        for (const QJsonValue &cell : rows[0].toArray())
            header << cell.toObject().value(QStringLiteral("v")).toString();
        // Neither 工资 nor 密码 is among the titles.
        QCOMPARE(header, QStringList({"工号", "姓名", "性别", "年龄", "学院", "办公室", "称谓"}));
        // Index 0 is the header, so index 10000 is the last teacher. All the numbers have six
        // digits, so sorting them as text or as numbers gives the same order.
        const QJsonArray last = rows[10000].toArray();
        QCOMPARE(last[0].toObject().value(QStringLiteral("v")).toString(), QStringLiteral("110000"));
        QCOMPARE(last[3].toObject().value(QStringLiteral("t")).toString(), QStringLiteral("n"));  // the age, a number
        // Going through QVariant turns number cells and text cells alike into text, so the wage
        // would be found in either form, under whatever title.
        for (const QJsonValue &cell : last)
            QVERIFY(cell.toObject().value(QStringLiteral("v")).toVariant().toString() != QLatin1String("15000"));
    }
};

QTEST_MAIN(TestExport)
#include "tst_export.moc"
