#pragma once
// Shared test support.
//
// DbFixture makes a fresh, empty database with the schema for each test: a new
// SQLite file in a temporary folder, or, when the suite runs on PostgreSQL
// (VARNELO_TEST_BACKEND=postgres, server from VARNELO_TEST_PG), the tables of
// the test server dropped and created again. The shared connection is pointed at it.
//
// MessageScript replaces every message box: it records each one and answers
// from a queue (OK boxes get OK; questions get the next queued answer, or Yes).
//
// Suites that use DbFixture mention VARNELO_DB_SUITE so that CTest runs them on
// every configured backend.
#include "data/databasesettings.h"
#include "shell/currentuser.h"
#include "shell/messagebox.h"

#include <QApplication>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QTableView;
class QWidget;

namespace vt {

// One-time set-up of a test process: fonts, names, cheap password hashing,
// no fade-out. Call from initTestCase().
void initTestProcess();

bool onPostgres();
QString backendName();  // "sqlite" or "postgres"

class DbFixture {
public:
    DbFixture();   // creates the database and the schema
    ~DbFixture();  // closes the connection, removes the SQLite file

    const varnelo::DatabaseSettings &settings() const { return m_settings; }

    // Runs one statement with values for :a, :b, ... in the order given.
    void exec(const QString &sql, const QVariantList &values = {});
    // First column of the first row as text ("" when there is no row or NULL).
    QString scalar(const QString &sql, const QVariantList &values = {});
    int count(const QString &sql, const QVariantList &values = {});  // scalar as a number
    // All rows, each row's columns joined with "|" (NULL as "").
    QStringList rows(const QString &sql, const QVariantList &values = {});

    // The three role rows of VOQ_Users (permission strings of fourteen "1").
    void addUsers(const QString &studentPower = QStringLiteral("11111111111111"),
                  const QString &teacherPower = QStringLiteral("11111111111111"),
                  const QString &managerPower = QStringLiteral("11111111111111"));
    // Inserts in the positional column order of the tables; the password is
    // stored as its hash.
    void addStudent(const QString &sno, const QString &name, const QString &college, const QString &speciality,
                    const QString &year, const QString &klass, const QString &sex = QStringLiteral("男"),
                    int age = 20, const QString &password = QStringLiteral("123456"));
    void addTeacher(const QString &tno, const QString &name, const QString &college, const QString &dept,
                    const QString &title = QStringLiteral("讲师"), double wages = 5000, const QString &sex = QStringLiteral("男"),
                    int age = 40, const QString &password = QStringLiteral("123456"));
    void addManager(const QString &mno, const QString &name, const QString &password = QStringLiteral("admin123"));

    // Makes this database again as a site makes it: the varnelo-admin beside
    // the tests runs `--force demo` on it (at a cheap hash cost; the server's
    // password in PGPASSWORD). The shared connection points at it afterwards.
    void makeDemo();

private:
    varnelo::DatabaseSettings m_settings;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Sets the current-user record as a login of that role would (no window):
// the role by its VOQ_Users code ("Student", "Teacher", "Manager").
void setUser(const QString &roleCode, const QString &id, const QString &name,
             const QString &permissions = QStringLiteral("11111111111111"));
varnelo::CurrentUser &user();

class MessageScript {
public:
    MessageScript();   // installs itself
    ~MessageScript();  // restores the interactive boxes

    void answer(QMessageBox::StandardButton button) { m_answers << button; }
    const QList<varnelo::MessageRequest> &shown() const { return m_shown; }
    QStringList texts() const;
    QString last() const;  // text of the last box ("" when none)
    void clear() { m_shown.clear(); }

private:
    QList<varnelo::MessageRequest> m_shown;
    QList<QMessageBox::StandardButton> m_answers;
};

// Window helpers: find, type, choose, click, as a user would.
template <class T> T *topLevel()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *t = qobject_cast<T *>(w); t && w->isVisible())
            return t;
    return nullptr;
}
template <class T> QList<T *> topLevels()
{
    QList<T *> list;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *t = qobject_cast<T *>(w); t && w->isVisible())
            list << t;
    return list;
}
// Deletes every top-level window (end of a test).
void closeAllWindows();
// Lets deleteLater() and queued events run.
void settle();

void typeText(QLineEdit *edit, const QString &text);  // focus, clear, type each key
void chooseItem(QComboBox *combo, const QString &text);  // pick the list item (fails the test if missing)
void click(QAbstractButton *button);
void clickWidget(QWidget *widget, Qt::MouseButton button = Qt::LeftButton);  // press and release in the middle
void clickCell(QTableView *view, int row, int column = 0);
// Opens the view's context menu over a row (or below the rows: -1) and
// clicks the action of that objectName; fails the test when it is missing
// or disabled.
void chooseContextCommand(QTableView *view, int row, const QString &action);
// The same with a right click in the middle of the view, for the command
// shown with that text.
void chooseContextText(QTableView *view, const QString &text);
// A right click on a cell as the windowing system reports it: the press, the
// context-menu request at the same place, the release. The grid's popup menu
// is then open.
void rightClickCell(QTableView *view, int row, int column = 0);
// Clicks the command shown with that text in the open popup menu; fails the
// test when there is none or it is disabled.
void chooseMenuText(const QString &text);
// Answers the next save dialog with the file (or cancels it when file is
// ""): types the name once the dialog has shown its folder for a moment (its
// list, read in the background, may still select a name before).
void answerSaveDialog(const QString &file);
QStringList columnTexts(QTableView *view, int column);
QStringList headerTexts(QTableView *view);
// The text the tooltip shows as the user reads it (a rich text as drawn), ""
// when no tooltip is shown.
QString shownToolTip();

}  // namespace vt
