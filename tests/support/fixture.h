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
// Suites that use DbFixture are registered with varnelo_add_db_suite
// (tests/CMakeLists.txt), so that CTest runs them on every configured backend.
#include "data/databasesettings.h"
#include "shell/currentuser.h"
#include "shell/messagebox.h"
#include "support/driving.h"

#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>
#include <utility>

namespace vt {

// One-time set-up of a test process: fonts, names, cheap password hashing,
// no fade-out. Call from initTestCase(). A run on PostgreSQL without its
// server (VARNELO_TEST_PG unset, or the server not answering) skips the whole
// suite: the skip is recorded in initTestCase, so Qt Test runs none of the
// suite's tests, and CTest counts the run as skipped. Returns false then, for
// an initTestCase that goes on to use the database.
bool initTestProcess();

bool onPostgres();
QString backendName();  // "sqlite" or "postgres"

// The database of this run's backend for a suite that has varnelo-admin
// make it: the test server's (VARNELO_TEST_PG), or the SQLite file at the path.
varnelo::DatabaseSettings backendDatabase(const QString &sqlitePath);

// A connection of Qt's own driver to the database of the settings, under
// that name, not opened yet: beside the shared connection, as another desk
// has it. The caller closes it and removes it (QSqlDatabase::removeDatabase).
QSqlDatabase separateConnection(const varnelo::DatabaseSettings &settings, const QString &name);

class DbFixture {
public:
    DbFixture();   // creates the database and the schema
    ~DbFixture();  // closes the connection, removes the SQLite file

    const varnelo::DatabaseSettings &settings() const { return m_settings; }

    // Runs one statement with values for :a, :b, ... in the order given.
    void exec(const QString &sql, const QVariantList &values = {});
    // Runs one statement with a value for each named placeholder (:course, :term, ...).
    using NamedValues = QList<std::pair<QString, QVariant>>;
    void execNamed(const QString &sql, const NamedValues &values);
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

// Deletes every top-level window (end of a test).
void closeAllWindows();

}  // namespace vt
