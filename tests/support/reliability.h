#pragma once
// Support for the reliability suites:
//
// - Desk2: a second connection to the database the shared connection uses,
//   playing another desk (its own statements, outside the shared connection);
// - StatementLog: records every statement the windows run (text, values) and
//   can run an action just before a chosen statement, so that another desk or
//   a lost connection strikes at exactly that moment;
// - killConnection(): ends the shared connection's server session (PostgreSQL), as a
//   server restart or a dropped link would;
// - snapshots of every table, to prove that no other row changed;
// - shownTexts(): every text a window shows, for the secret checks;
// - openRecords(): an administrator's records window (its page);
// - hostileValues(): the values of the bad-input sweep.
#include "data/connection.h"
#include "data/query.h"
#include "data/schema.h"
#include "records/studentrecordswindow.h"
#include "records/teacherrecordswindow.h"
#include "shell/chrome.h"
#include "support/fixture.h"
#include "support/pages/recordspage.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>
#include <functional>

namespace rel {

// The connection password the tests put in the settings, as a site with a
// server login has it: the test server's own where it asks for one (./test),
// otherwise a made-up one that a server trusting the connection never needs.
inline QString connectionSecret(const vt::DbFixture &db)
{
    const QString real = db.settings().password;
    return real.isEmpty() ? QStringLiteral("Cx-9f2Lq-conn-secret") : real;
}


// --- desk 2 ---

class Desk2 {
public:
    explicit Desk2(const varnelo::DatabaseSettings &s, const QString &name = QStringLiteral("desk2")) : m_name(name)
    {
        QSqlDatabase db = vt::separateConnection(s, m_name);
        if (!db.open())
            qWarning("desk 2 cannot connect: %s", qPrintable(db.lastError().text()));
    }
    ~Desk2()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    Desk2(const Desk2 &) = delete;
    Desk2 &operator=(const Desk2 &) = delete;

    // Runs one statement with :a, :b, ... in order; false (and the error in
    // lastError) when the database refused it.
    bool exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        bool ok;
        if (values.isEmpty()) {
            ok = q.exec(sql);
        } else {
            ok = q.prepare(sql);
            for (int i = 0; ok && i < values.size(); ++i)
                q.bindValue(QLatin1Char(':') + QChar(u'a' + i), values[i]);
            ok = ok && q.exec();
        }
        m_error = ok ? QString() : q.lastError().text();
        if (ok && q.isSelect() && q.next())
            m_value = q.value(0);
        else
            m_value = QVariant();
        return ok;
    }
    QVariant value() const { return m_value; }  // first column of the first row of the last statement
    QString lastError() const { return m_error; }

private:
    QString m_name;
    QString m_error;
    QVariant m_value;
};

// --- the statement log ---

class StatementLog {
public:
    struct Entry {
        QString sql;
        QVector<varnelo::Connection::Binding> binds;
    };

    StatementLog()
    {
        varnelo::connection().setStatementRecorder(
            [this](const QString &sql, const QVector<varnelo::Connection::Binding> &binds, bool) {
                m_entries.append({sql, binds});
                for (Hook &h : m_hooks)
                    if (h.remaining > 0 && h.pattern.match(sql).hasMatch() && --h.remaining == 0)
                        h.action();
            });
    }
    ~StatementLog() { varnelo::connection().setStatementRecorder({}); }
    StatementLog(const StatementLog &) = delete;
    StatementLog &operator=(const StatementLog &) = delete;

    // Runs the action just before the occurrence-th statement (from now) whose
    // text matches the pattern (case-insensitive), then never again.
    void before(const QString &pattern, std::function<void()> action, int occurrence = 1)
    {
        m_hooks.append({QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption),
                        std::move(action), occurrence});
    }
    bool hooksFired() const
    {
        for (const Hook &h : m_hooks)
            if (h.remaining > 0)
                return false;
        return true;
    }
    const QList<Entry> &entries() const { return m_entries; }
    void clear() { m_entries.clear(); }

    // The statements that insert, update or delete rows of one of the tables.
    QStringList writesTo(const QStringList &tables) const
    {
        QStringList found;
        for (const Entry &e : m_entries)
            for (const QString &t : tables)
                if (isWriteTo(e.sql, t))
                    found << e.sql;
        return found;
    }
    static bool isWriteTo(const QString &sql, const QString &table)
    {
        const QRegularExpression re(
            QStringLiteral("^\\s*(insert\\s+into|update|delete\\s+from)\\s+%1\\b").arg(QRegularExpression::escape(table)),
            QRegularExpression::CaseInsensitiveOption);
        return re.match(sql).hasMatch();
    }

private:
    struct Hook {
        QRegularExpression pattern;
        std::function<void()> action;
        int remaining;
    };
    QList<Entry> m_entries;
    QList<Hook> m_hooks;
};

// --- losing the connection (PostgreSQL) ---

// The server process of the shared connection's session (opening it when needed).
inline int sharedConnectionBackendPid()
{
    QSqlQuery query(varnelo::connection().database());
    if (!query.exec(QStringLiteral("SELECT pg_backend_pid()")) || !query.next())
        return 0;
    return query.value(0).toInt();
}

// Ends the shared connection's server session from desk 2 and waits until it
// is gone; the connection does not know yet. A role may end its own sessions,
// so this needs no superuser.
inline bool killConnection(Desk2 &desk2)
{
    const int pid = sharedConnectionBackendPid();
    if (pid == 0)
        return false;
    return desk2.exec(QStringLiteral("SELECT pg_terminate_backend(:a, 5000)"), {pid}) && desk2.value().toBool();
}

// --- snapshots ---

using Snapshot = QMap<QString, QStringList>;

// Every row of every table ("|"-joined columns), sorted per table.
inline Snapshot snapshot(vt::DbFixture &db)
{
    Snapshot s;
    for (const QString &t : varnelo::tableNames()) {
        QStringList rows = db.rows(QStringLiteral("SELECT * FROM %1").arg(t));
        rows.sort();
        s.insert(t, rows);
    }
    return s;
}

// The rows that differ between two snapshots: "-table: row" for a row gone,
// "+table: row" for a row that came.
inline QStringList changes(const Snapshot &before, const Snapshot &after)
{
    QStringList out;
    for (const QString &t : varnelo::tableNames()) {
        const QStringList a = before.value(t);
        const QStringList b = after.value(t);
        for (const QString &r : a)
            if (!b.contains(r))
                out << QStringLiteral("-%1: %2").arg(t, r);
        for (const QString &r : b)
            if (!a.contains(r))
                out << QStringLiteral("+%1: %2").arg(t, r);
    }
    return out;
}

// The changes that do not concern the row of that key in that table (the
// key is the table's first column).
inline QStringList changesBesides(const QStringList &changes, const QString &table, const QString &key)
{
    QStringList out;
    const QString minus = QStringLiteral("-%1: %2|").arg(table, key);
    const QString plus = QStringLiteral("+%1: %2|").arg(table, key);
    for (const QString &c : changes)
        if (!c.startsWith(minus) && !c.startsWith(plus))
            out << c;
    return out;
}

// --- texts on screen ---

inline void addModelTexts(QStringList &out, QAbstractItemModel *model, const QModelIndex &parent = QModelIndex())
{
    if (!model)
        return;
    for (int c = 0; c < model->columnCount(parent); ++c)
        out << model->headerData(c, Qt::Horizontal).toString();
    for (int r = 0; r < model->rowCount(parent); ++r)
        for (int c = 0; c < model->columnCount(parent); ++c) {
            const QModelIndex i = model->index(r, c, parent);
            out << i.data(Qt::DisplayRole).toString() << i.data(Qt::ToolTipRole).toString();
            if (c == 0 && model->hasChildren(i))
                addModelTexts(out, model, i);
        }
}

// Every text the window and its children show or hold for showing: captions,
// labels, buttons, group titles, plain edits (password edits hold what the
// user typed and show only "*"), list items, grid cells and titles, tree
// nodes, tabs, status bars, menus, tool tips.
inline QStringList shownTexts(QWidget *window)
{
    QStringList out;
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *w : widgets) {
        out << w->windowTitle() << w->toolTip() << w->statusTip() << w->whatsThis();
        if (auto *l = qobject_cast<QLabel *>(w))
            out << l->text();
        else if (auto *e = qobject_cast<QLineEdit *>(w)) {
            if (e->echoMode() == QLineEdit::Normal)
                out << e->text() << e->placeholderText();
        } else if (auto *b = qobject_cast<QAbstractButton *>(w))
            out << b->text();
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            out << g->title();
        else if (auto *c = qobject_cast<QComboBox *>(w)) {
            out << c->currentText();
            for (int i = 0; i < c->count(); ++i)
                out << c->itemText(i);
        } else if (auto *p = qobject_cast<QPlainTextEdit *>(w))
            out << p->toPlainText();
        else if (auto *t = qobject_cast<QTextEdit *>(w))
            out << t->toPlainText();
        else if (auto *v = qobject_cast<QAbstractItemView *>(w))
            addModelTexts(out, v->model());
        else if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                out << tabs->tabText(i) << tabs->tabToolTip(i);
        } else if (auto *s = qobject_cast<QStatusBar *>(w))
            out << s->currentMessage();
    }
    for (QAction *a : window->findChildren<QAction *>())
        out << a->text() << a->toolTip() << a->statusTip();
    out.removeAll(QString());
    return out;
}

// The texts of every window on screen.
inline QStringList shownTextsOfAllWindows()
{
    QStringList out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->parentWidget())
            out << shownTexts(w);
    return out;
}

// The texts that contain one of the secrets (case-sensitive), for a failure message.
inline QStringList leaks(const QStringList &texts, const QStringList &secrets)
{
    QStringList found;
    for (const QString &t : texts)
        for (const QString &s : secrets)
            if (!s.isEmpty() && t.contains(s))
                found << QStringLiteral("\"%1\" in \"%2\"").arg(s, t.left(200));
    return found;
}

// --- reports and menus ---

// The general error report (error icon, title Varnelo), as opposed to a
// window's own message.
inline bool isGeneralErrorReport(const varnelo::MessageRequest &box)
{
    return box.icon == QMessageBox::Critical && box.title == QStringLiteral("Varnelo");
}

// The general error report of a statement that found the connection gone: it
// says first, in the program's words, that the connection was lost and will
// be opened again at the next action; the server's own text follows.
inline bool isConnectionLostReport(const varnelo::MessageRequest &box)
{
    const QString notice = QStringLiteral("与数据库的连接已断开，下次操作时将重新连接。\n");
    return isGeneralErrorReport(box) && box.text.startsWith(notice) && !box.text.mid(notice.size()).trimmed().isEmpty();
}

// Chooses a command from a window's menu bar as a user does: a click on the
// menu's title, then on the command.
inline void chooseFromMenus(varnelo::ChromeWindow *window, varnelo::Command command)
{
    QAction *action = window->command(command);
    QVERIFY(action);
    QMenuBar *bar = window->menuBar();
    for (QAction *title : bar->actions()) {
        QMenu *menu = title->menu();
        if (!menu || !menu->actions().contains(action))
            continue;
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(title).center());
        QVERIFY2(menu->isVisible(), qPrintable(menu->title()));
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
        return;
    }
    QFAIL("the command is in no menu");
}

// --- the records windows (the page: support/pages/recordspage.h) ---

// An administrator's records window of students or of teachers, shown and active.
inline vt::RecordsPage openRecords(bool students)
{
    vt::setUser(QStringLiteral("Manager"), QStringLiteral("admin"), QStringLiteral("王强"));
    QWidget *window = students ? static_cast<QWidget *>(new varnelo::StudentRecordsWindow)
                               : new varnelo::TeacherRecordsWindow;
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        qWarning("records window not active");
    return vt::RecordsPage{window};
}

// --- hostile input ---

struct Hostile {
    const char *name;
    QString value;
};

inline QList<Hostile> hostileValues()
{
    return {
        {"quotes", QStringLiteral("O'Brien \"the\" `x`")},
        {"statement", QStringLiteral("'; DROP TABLE VOQ_Students; --")},
        {"wildcards", QStringLiteral("%_%")},
        {"10000 characters", QString(10000, QLatin1Char('9'))},
        {"emoji and combining", QStringLiteral("\U0001F600\U0001F469\u200D\U0001F469\u200D\U0001F467 e\u0301 \u0627\u0644")},
        {"control characters", QStringLiteral("a\u0001b\tc\u001bd\u007fe")},
        {"NUL and line breaks", QStringLiteral("a\u0000b\nc\r\nd")},
        {"direction overrides", QStringLiteral("abc\u202Edef\u2066g\u2069")},
        {"leading and trailing blanks", QStringLiteral("  padded  ")},
    };
}

}  // namespace rel
