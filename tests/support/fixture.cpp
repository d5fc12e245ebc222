#include "support/fixture.h"

#include "data/connection.h"
#include "data/passwords.h"
#include "data/query.h"
#include "data/resources.h"
#include "data/schema.h"
#include "shell/loginwindow.h"
#include "shell/navigation.h"
#include "app/startup.h"
#include "app/windowfactory.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QPointer>
#include <QTest>
#include <sodium.h>

namespace vt {

void initTestProcess()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Varnelo"));
    QCoreApplication::setApplicationName(QStringLiteral("varnelo-test"));
    qApp->setQuitOnLastWindowClosed(false);
    varnelo::installFontSubstitutions();
    varnelo::registerWindowFactory();
    varnelo::initResources();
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

static const char *const kTables[] = {"VOQ_Reports", "VOQ_Arrangecourses", "VOQ_Classrooms", "VOQ_Courses",
                                      "VOQ_Users",   "VOQ_Managers",       "VOQ_Teachers",   "VOQ_Students"};

DbFixture::DbFixture()
{
    auto &module = varnelo::Connection::instance();
    if (onPostgres()) {
        const QString conninfo = qEnvironmentVariable("VARNELO_TEST_PG");
        if (conninfo.isEmpty())
            qFatal("VARNELO_TEST_PG is not set");
        m_settings = varnelo::postgresSettingsFromConninfo(conninfo);
        module.configure(m_settings);
        for (const char *t : kTables)
            exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(t)));
    } else {
        m_dir = std::make_unique<QTemporaryDir>();
        m_settings.driver = varnelo::Driver::Sqlite;
        m_settings.path = m_dir->filePath(QStringLiteral("test.db"));
        QFile f(m_settings.path);
        f.open(QIODevice::WriteOnly);
        f.close();
        module.configure(m_settings);
    }
    varnelo::createSchema();
}

DbFixture::~DbFixture()
{
    varnelo::Connection::instance().close();
}

static void prepare(varnelo::Query &q, const QString &sql, const QVariantList &values)
{
    q.setSql(sql);
    for (int i = 0; i < values.size(); ++i) {
        const QString name(QChar(u'a' + i));
        const QVariant &v = values[i];
        if (v.isNull())
            q.bindNull(name);
        else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
            q.bindInt(name, v.toString());
        else if (v.typeId() == QMetaType::Double)
            q.bindDouble(name, v.toString());
        else
            q.bind(name, v.toString());
    }
}

void DbFixture::exec(const QString &sql, const QVariantList &values)
{
    varnelo::Query q;
    prepare(q, sql, values);
    q.execute();
}

QString DbFixture::scalar(const QString &sql, const QVariantList &values)
{
    varnelo::Query q;
    prepare(q, sql, values);
    q.open();
    return q.rowCount() > 0 ? q.text(0) : QString();
}

int DbFixture::count(const QString &sql, const QVariantList &values)
{
    return scalar(sql, values).toInt();
}

QStringList DbFixture::rows(const QString &sql, const QVariantList &values)
{
    varnelo::Query q;
    prepare(q, sql, values);
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next()) {
        QStringList cols;
        for (int c = 0; c < q.columnCount(); ++c)
            cols << q.text(c);
        out << cols.join(QLatin1Char('|'));
    }
    return out;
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

void setUser(const QString &usertype, const QString &myid, const QString &myname, const QString &power)
{
    varnelo::CurrentUser &u = varnelo::currentUser();
    u = varnelo::CurrentUser();
    u.role = varnelo::roleFromCode(usertype);
    u.id = myid;
    u.name = myname;
    u.permissions = power;
    if (usertype == QLatin1String("Student"))
        u.roleName = QStringLiteral("学生");
    else if (usertype == QLatin1String("Teacher"))
        u.roleName = QStringLiteral("教师");
    else
        u.roleName = QStringLiteral("管理员");
}

MessageScript::MessageScript()
{
    varnelo::setMessageHandler([this](const varnelo::MessageRequest &r) {
        m_shown << r;
        if (!(r.buttons & QMessageBox::Yes))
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
    QStringList t;
    for (const auto &r : m_shown)
        t << r.text;
    return t;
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
    const int i = combo->findText(text);
    QVERIFY2(i >= 0, qPrintable(QStringLiteral("no item \"%1\" in %2").arg(text, combo->objectName())));
    combo->setCurrentIndex(i);
    emit combo->activated(i);
}

void click(QAbstractButton *button)
{
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

void clickWidget(QWidget *widget, Qt::MouseButton button)
{
    QVERIFY(widget);
    const QPoint p = widget->rect().center();
    QTest::mousePress(widget, button, Qt::NoModifier, p);
    QTest::mouseRelease(widget, button, Qt::NoModifier, p);
}

void clickCell(QTableView *view, int row, int column)
{
    QVERIFY(view);
    const QModelIndex index = view->model()->index(row, column);
    QVERIFY(index.isValid());
    view->scrollTo(index);
    const QRect r = view->visualRect(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
}

QStringList columnTexts(QTableView *view, int column)
{
    QStringList out;
    for (int r = 0; r < view->model()->rowCount(); ++r)
        out << view->model()->index(r, column).data().toString();
    return out;
}

QStringList headerTexts(QTableView *view)
{
    QStringList out;
    for (int c = 0; c < view->model()->columnCount(); ++c)
        out << view->model()->headerData(c, Qt::Horizontal).toString();
    return out;
}

}  // namespace vt
