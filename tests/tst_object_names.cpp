// The documented names of every window's controls, menus, models and
// statements (their objectName) stay as tests/data/object_names.txt lists
// them. Run with VARNELO_WRITE_OBJECT_NAMES=<file> to write the current list.
#include "shell/loginwindow.h"
#include "shell/navigation.h"
#include "support/fixture.h"

#include <QFile>
#include <QTest>

using namespace varnelo;

// Builds one sorted list of lines, each a window's label and an object name, and compares it with
// the stored list in both directions. The login window is constructed directly; the other windows
// are opened one after another through openWindow, each under a role set just before. namesIn
// turns each window's object tree into lines, and all windows add to the same list. When the
// environment variable is set, the list is written out instead of compared.
class TestObjectNames : public QObject {
    Q_OBJECT

    static QStringList namesIn(const QString &window, QObject *root)
    {
        QStringList names;
        QList<QObject *> objects = root->findChildren<QObject *>();
        // findChildren returns descendants only, so the window itself is put in to have its own
        // name listed.
        objects.prepend(root);
        // Unnamed objects are skipped, and so are names starting with qt_, the prefix Qt uses for
        // its internal children.
        for (QObject *o : objects)
            if (!o->objectName().isEmpty() && !o->objectName().startsWith(QLatin1String("qt_")))
                names << window + QLatin1Char(' ') + o->objectName();
        return names;
    }

private slots:
    void initTestCase() { vt::initTestProcess(); }

    void everyWindowKeepsItsNames()
    {
        vt::DbFixture db;
        db.addUsers();
        vt::MessageScript boxes;
        QStringList names;
        {
            LoginWindow login;
            names << namesIn(QStringLiteral("login"), &login);
        }
        const struct {
            WindowKind kind;
            const char *role;
        } windows[] = {
            {WindowKind::MainFrame, "Manager"},        {WindowKind::StudentHome, "Student"},
            {WindowKind::TeacherHome, "Teacher"},      {WindowKind::Hub, "Student"},
            {WindowKind::Compulsory, "Student"},       {WindowKind::Limited, "Student"},
            {WindowKind::Public, "Student"},           {WindowKind::PhysicalEducation, "Student"},
            {WindowKind::StudentRecords, "Manager"},   {WindowKind::TeacherRecords, "Manager"},
            {WindowKind::ScoreQuery, "Student"},       {WindowKind::Roster, "Teacher"},
            {WindowKind::About, "Manager"},            {WindowKind::ChangePassword, "Manager"},
            {WindowKind::CourseStatistics, "Manager"},
        };
        for (const auto &w : windows) {
            vt::setUser(QLatin1String(w.role), QStringLiteral("1"), QStringLiteral("某人"));
            QWidget *window = openWindow(w.kind, false);
            QVERIFY(window);
            // The label is the enum's number, so renumbering WindowKind changes the lines of the
            // windows it affects even when no object name changed.
            names << namesIn(QString::number(static_cast<int>(w.kind)), window);
            vt::closeAllWindows();
        }
        names.sort();
        // A name that several objects of one window share counts as one line.
        names.removeDuplicates();

        const QString out = qEnvironmentVariable("VARNELO_WRITE_OBJECT_NAMES");
        if (!out.isEmpty()) {
            QFile f(out);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write((names.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
            // A writing run ends here, before any comparison.
            return;
        }
        QFile expected(QStringLiteral(VARNELO_TEST_DATA "/object_names.txt"));
        QVERIFY(expected.open(QIODevice::ReadOnly));
        // Skipping empty parts drops the piece after the final newline that the writing branch
        // adds.
        const QStringList want = QString::fromUtf8(expected.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QStringList missing, added;
        for (const QString &n : want)
            if (!names.contains(n))
                missing << n;
        for (const QString &n : names)
            if (!want.contains(n))
                added << n;
        missing.sort();
        added.sort();
        QVERIFY2(missing.isEmpty() && added.isEmpty(),
                 qPrintable(QStringLiteral("missing: %1\nnew: %2").arg(missing.join(QLatin1String(", ")), added.join(QLatin1String(", ")))));
    }
};

QTEST_MAIN(TestObjectNames)
#include "tst_object_names.moc"
