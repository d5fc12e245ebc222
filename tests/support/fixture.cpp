#include "support/fixture.h"

#include "data/connection.h"
#include "data/connectionstrings.h"
#include "data/passwords.h"
#include "data/query.h"
#include "data/resources.h"
#include "data/roles.h"
#include "data/schema.h"
#include "shell/loginwindow.h"
#include "shell/navigation.h"
#include "shell/serverwaitindicator.h"
#include "app/startup.h"
#include "app/translations.h"
#include "app/windowfactory.h"
#include "widgets/pictures.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <QTimer>
#include <functional>
#include <memory>
#include <sodium.h>

namespace vt {

void initTestProcess()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Varnelo"));
    QCoreApplication::setApplicationName(QStringLiteral("varnelo-test"));
    qApp->setQuitOnLastWindowClosed(false);
    // The settings files, as the program's start hands them on (the language first).
    const varnelo::SettingsFiles settings = varnelo::SettingsFiles::client();
    varnelo::applyClientSettings(settings);
    varnelo::installFontSubstitutions(varnelo::configuredLanguage(settings));
    varnelo::registerWindowFactory();
    varnelo::installServerWaitIndicator();
    varnelo::initResources();
    varnelo::initPictures();
    varnelo::passwords::setCost({crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN});
    varnelo::LoginWindow::setFadeStepMs(0);
}

bool onPostgres()
{
    return qEnvironmentVariable("VARNELO_TEST_BACKEND") == QLatin1String("postgres");
}

QString backendName()
{
    return onPostgres() ? QStringLiteral("postgres") : QStringLiteral("sqlite");
}

DbFixture::DbFixture()
{
    varnelo::Connection &connection = varnelo::connection();
    if (onPostgres()) {
        const QString conninfo = qEnvironmentVariable("VARNELO_TEST_PG");
        if (conninfo.isEmpty())
            qFatal("VARNELO_TEST_PG is not set");
        m_settings = varnelo::postgresSettingsFromConninfo(conninfo);
        connection.configure(m_settings);
        for (const QString &table : varnelo::tableNames())
            exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table));
    } else {
        m_dir = std::make_unique<QTemporaryDir>();
        m_settings.driver = varnelo::Driver::Sqlite;
        m_settings.path = m_dir->filePath(QStringLiteral("test.db"));
        QFile f(m_settings.path);
        f.open(QIODevice::WriteOnly);
        f.close();
        connection.configure(m_settings);
    }
    varnelo::createSchema();
    // Opened again with its tables, an SQLite file takes the client's journal mode.
    connection.close();
}

DbFixture::~DbFixture()
{
    varnelo::connection().close();
}

void DbFixture::makeDemo()
{
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("config/Varnelo"));
    QFile conf(home.filePath(QStringLiteral("config/Varnelo/varnelo.conf")));
    QVERIFY(conf.open(QIODevice::WriteOnly));
    conf.write("[security]\nhash_ops=1\nhash_mem_kib=8\n");
    conf.close();
    QStringList arguments;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.remove(QStringLiteral("XDG_CONFIG_DIRS"));
    if (m_settings.driver == varnelo::Driver::Sqlite) {
        arguments = {QStringLiteral("--sqlite"), m_settings.path};
    } else {
        arguments = {QStringLiteral("--postgres"), QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
                                                       .arg(m_settings.host)
                                                       .arg(m_settings.port)
                                                       .arg(m_settings.name, m_settings.user)};
        env.insert(QStringLiteral("PGPASSWORD"), m_settings.password);
    }
    varnelo::connection().close();
    QProcess admin;
    admin.setProcessEnvironment(env);
    admin.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../varnelo-admin")),
                arguments + QStringList{QStringLiteral("--force"), QStringLiteral("demo")});
    QVERIFY(admin.waitForFinished(300000));
    QVERIFY2(admin.exitCode() == 0, admin.readAllStandardError().constData());
    varnelo::connection().configure(m_settings);
}

// The statement with its values bound to :a, :b, ... in order, each as its type.
static void prepare(varnelo::Query &query, const QString &sql, const QVariantList &values)
{
    query.setSql(sql);
    for (int i = 0; i < values.size(); ++i) {
        const QString name(QChar(u'a' + i));
        const QVariant &value = values[i];
        if (value.isNull())
            query.bindNull(name);
        else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong)
            query.bindInt(name, value.toString());
        else if (value.typeId() == QMetaType::Double)
            query.bindDouble(name, value.toString());
        else
            query.bind(name, value.toString());
    }
}

void DbFixture::exec(const QString &sql, const QVariantList &values)
{
    varnelo::Query query;
    prepare(query, sql, values);
    query.execute();
}

QString DbFixture::scalar(const QString &sql, const QVariantList &values)
{
    varnelo::Query query;
    prepare(query, sql, values);
    query.open();
    return query.rowCount() > 0 ? query.text(0) : QString();
}

int DbFixture::count(const QString &sql, const QVariantList &values)
{
    return scalar(sql, values).toInt();
}

QStringList DbFixture::rows(const QString &sql, const QVariantList &values)
{
    varnelo::Query query;
    prepare(query, sql, values);
    query.open();
    QStringList rows;
    for (query.first(); !query.eof(); query.next()) {
        QStringList cells;
        for (int c = 0; c < query.columnCount(); ++c)
            cells << query.text(c);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

void DbFixture::addUsers(const QString &studentPower, const QString &teacherPower, const QString &managerPower)
{
    const QString sql = QStringLiteral("INSERT INTO VOQ_Users (Usertype, Userpower, Userstate) VALUES (:a,:b,:c)");
    exec(sql, {QStringLiteral("Student"), studentPower, QStringLiteral("0")});
    exec(sql, {QStringLiteral("Teacher"), teacherPower, QStringLiteral("0")});
    exec(sql, {QStringLiteral("Manager"), managerPower, QStringLiteral("0")});
}

void DbFixture::addStudent(const QString &sno, const QString &name, const QString &college, const QString &speciality,
                           const QString &year, const QString &klass, const QString &sex, int age,
                           const QString &password)
{
    exec(QStringLiteral("INSERT INTO VOQ_Students VALUES (:a,:b,:c,:d,:e,:f,:g,:h,:i)"),
         {sno, name, college, speciality, year, klass, sex, age, varnelo::passwords::hash(password)});
}

void DbFixture::addTeacher(const QString &tno, const QString &name, const QString &college, const QString &dept,
                           const QString &title, double wages, const QString &sex, int age, const QString &password)
{
    exec(QStringLiteral("INSERT INTO VOQ_Teachers VALUES (:a,:b,:c,:d,:e,:f,:g,:h,:i)"),
         {tno, name, sex, age, college, dept, title, wages, varnelo::passwords::hash(password)});
}

void DbFixture::addManager(const QString &mno, const QString &name, const QString &password)
{
    exec(QStringLiteral("INSERT INTO VOQ_Managers (Mno, Mname, Mpassword) VALUES (:a,:b,:c)"),
         {mno, name, varnelo::passwords::hash(password)});
}

varnelo::CurrentUser &user()
{
    return varnelo::currentUser();
}

void setUser(const QString &roleCode, const QString &id, const QString &name, const QString &permissions)
{
    const std::optional<varnelo::Role> role = varnelo::roleFromCode(roleCode);
    QVERIFY2(role, qPrintable(roleCode));
    varnelo::CurrentUser &record = varnelo::currentUser();
    record = varnelo::CurrentUser();
    record.role = role;
    record.id = id;
    record.name = name;
    record.permissions = permissions;
    record.roleName = varnelo::roleText(varnelo::roleTable(*role).display);
}

MessageScript::MessageScript()
{
    varnelo::setMessageHandler([this](const varnelo::MessageRequest &box) {
        m_shown << box;
        if (!(box.buttons & QMessageBox::Yes))
            return QMessageBox::Ok;
        return m_answers.isEmpty() ? QMessageBox::Yes : m_answers.takeFirst();
    });
}

MessageScript::~MessageScript()
{
    varnelo::setMessageHandler({});
}

QStringList MessageScript::texts() const
{
    QStringList texts;
    for (const varnelo::MessageRequest &box : m_shown)
        texts << box.text;
    return texts;
}

QString MessageScript::last() const
{
    return m_shown.isEmpty() ? QString() : m_shown.last().text;
}

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

void closeAllWindows()
{
    // Only windows without a parent: menus and the like go with their window.
    QList<QPointer<QWidget>> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (!w->parentWidget())
            windows << w;
    for (const QPointer<QWidget> &w : windows)
        delete w.data();
    varnelo::resetProgramExiting();
    settle();
}

void typeText(QLineEdit *edit, const QString &text)
{
    QVERIFY(edit);
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, text);
}

void chooseItem(QComboBox *combo, const QString &text)
{
    QVERIFY(combo);
    const int item = combo->findText(text);
    QVERIFY2(item >= 0, qPrintable(QStringLiteral("no item \"%1\" in %2").arg(text, combo->objectName())));
    combo->setCurrentIndex(item);
    emit combo->activated(item);
}

void click(QAbstractButton *button)
{
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

void clickWidget(QWidget *widget, Qt::MouseButton button)
{
    QVERIFY(widget);
    const QPoint middle = widget->rect().center();
    QTest::mousePress(widget, button, Qt::NoModifier, middle);
    QTest::mouseRelease(widget, button, Qt::NoModifier, middle);
}

void clickCell(QTableView *view, int row, int column)
{
    QVERIFY(view);
    const QModelIndex index = view->model()->index(row, column);
    QVERIFY(index.isValid());
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
}

// Clicks the action of the open popup menu that find gives (named by what
// for the failure).
static void clickShownMenuAction(const std::function<QAction *(QMenu *)> &find, const QString &what)
{
    QMenu *menu = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *m = qobject_cast<QMenu *>(w); m && m->isVisible())
            menu = m;
    QVERIFY2(menu, "no context menu");
    QAction *chosen = find(menu);
    QVERIFY2(chosen, qPrintable(what));
    QVERIFY2(chosen->isEnabled(), qPrintable(what + QStringLiteral(" is disabled")));
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(chosen).center());
    QTRY_VERIFY(!menu->isVisible());
}

// Opens the view's context menu at the place and clicks the action found
// there (named by what for the failure).
static void clickContextAction(QTableView *view, QPoint place, const std::function<QAction *(QMenu *)> &find,
                               const QString &what)
{
    QContextMenuEvent press(QContextMenuEvent::Mouse, place, view->viewport()->mapToGlobal(place));
    QApplication::sendEvent(view->viewport(), &press);
    clickShownMenuAction(find, what);
}

void chooseContextCommand(QTableView *view, int row, const QString &action)
{
    QVERIFY(view);
    QPoint place(view->viewport()->width() / 2, view->viewport()->height() - 2);  // below the rows
    if (row >= 0) {
        const QModelIndex index = view->model()->index(row, 1);
        QVERIFY(index.isValid());
        view->scrollTo(index);
        place = view->visualRect(index).center();
    }
    clickContextAction(view, place, [&action](QMenu *menu) { return menu->findChild<QAction *>(action); }, action);
}

// The menu's action shown with that text (none: nullptr).
static QAction *actionWithText(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

void chooseContextText(QTableView *view, const QString &text)
{
    QVERIFY(view);
    clickContextAction(
        view, view->viewport()->rect().center(), [&text](QMenu *menu) { return actionWithText(menu, text); }, text);
}

void rightClickCell(QTableView *view, int row, int column)
{
    QVERIFY(view);
    const QModelIndex index = view->model()->index(row, column);
    QVERIFY(index.isValid());
    view->scrollTo(index);
    const QPoint place = view->visualRect(index).center();
    QTest::mousePress(view->viewport(), Qt::RightButton, Qt::NoModifier, place);
    QContextMenuEvent request(QContextMenuEvent::Mouse, place, view->viewport()->mapToGlobal(place));
    QApplication::sendEvent(view->viewport(), &request);
    QTest::mouseRelease(view->viewport(), Qt::RightButton, Qt::NoModifier, place);
}

void chooseMenuText(const QString &text)
{
    clickShownMenuAction([&text](QMenu *menu) { return actionWithText(menu, text); }, text);
}

void answerSaveDialog(const QString &file)
{
    auto *timer = new QTimer;
    timer->setInterval(100);
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, file, ticks] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || ++*ticks < 3)
            return;
        timer->stop();
        timer->deleteLater();
        if (file.isEmpty()) {
            dialog->reject();
            return;
        }
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(file);
        QTest::keyClick(name, Qt::Key_Return);
    });
    timer->start();
}

QStringList columnTexts(QTableView *view, int column)
{
    QStringList texts;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        texts << view->model()->index(row, column).data().toString();
    return texts;
}

QStringList headerTexts(QTableView *view)
{
    QStringList texts;
    for (int column = 0; column < view->model()->columnCount(); ++column)
        texts << view->model()->headerData(column, Qt::Horizontal).toString();
    return texts;
}

QString shownToolTip()
{
    if (!QToolTip::isVisible())
        return {};
    const QString text = QToolTip::text();
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

}  // namespace vt
