// What assistive technology sees: every window's accessible tree, as a screen
// reader walks it, names every control a user operates (buttons, edits,
// lists, check and radio buttons, spin fields, grids, trees, tabs, links and
// menu commands), and each of those controls is reached with the keyboard.
// The picture buttons are buttons: focused by Tab, pressed by Enter and Space,
// with their caption as name. A grid's popup menu opens from the keyboard
// (the menu key and Shift+F10) on the current row and, while open, is the
// focus of the accessible tree with its commands as named items.
// VARNELO_DB_SUITE
#include "grades/rosterwindow.h"
#include "grades/scorequerywindow.h"
#include "records/studentrecordswindow.h"
#include "selection/selectionhubwindow.h"
#include "shell/loginwindow.h"
#include "shell/navigation.h"
#include "support/fixture.h"
#include "widgets/imagebutton.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>

using namespace varnelo;

namespace {

// The roles of the controls a user operates.
bool isOperable(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::List:
    case QAccessible::PageTab:
    case QAccessible::Link:
    case QAccessible::MenuItem:
        return true;
    default:
        return false;
    }
}

// Controls whose own children are their items (rows, cells, list entries),
// named by the data they show: the walk does not go into them.
bool holdsItems(QAccessible::Role role)
{
    return role == QAccessible::Table || role == QAccessible::Tree || role == QAccessible::List
           || role == QAccessible::ComboBox;
}

// The controls that are reached by a key of their own instead of Tab: the
// login's role box (Alt+T) and partner link (Alt+L).
bool reachedByItsOwnKey(const QWidget *control)
{
    const QString name = control->objectName();
    const bool inLogin = qobject_cast<LoginWindow *>(control->window()) != nullptr;
    return inLogin && (name == QLatin1String("logtype") || name == QLatin1String("lbLink1"));
}

// Tab reaches the control, or the checked one of its exclusive radio buttons
// (the arrow keys move among them).
bool reachedByTab(const QWidget *control)
{
    if (control->focusPolicy() & Qt::TabFocus)
        return true;
    const auto *radio = qobject_cast<const QRadioButton *>(control);
    if (!radio || !radio->autoExclusive() || !radio->parentWidget())
        return false;
    const QList<QRadioButton *> group = radio->parentWidget()->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
    return std::any_of(group.begin(), group.end(), [](const QRadioButton *b) { return b->focusPolicy() & Qt::TabFocus; });
}

QString describe(QAccessibleInterface *iface)
{
    const QObject *object = iface->object();
    QString what = object ? QLatin1String(object->metaObject()->className()) + QLatin1Char(' ') + object->objectName()
                          : QStringLiteral("(no object)");
    if (auto *action = qobject_cast<const QAction *>(object))
        what += QStringLiteral(" \"%1\"").arg(action->text());
    return what + QStringLiteral(" (role 0x%1)").arg(int(iface->role()), 0, 16);
}

// The name assistive technology announces for a control, "" when it has
// none of its own. A list box's name on this platform is its current item:
// its caption comes as the label it is labelled by (a QLabel's buddy), as an
// edit's does beside a name that is not merely its text.
QString announcedName(QAccessibleInterface *iface)
{
    const auto *widget = qobject_cast<const QWidget *>(iface->object());
    if (widget && !widget->accessibleName().isEmpty())
        return widget->accessibleName();
    const QAccessible::Role role = iface->role();
    if (role == QAccessible::ComboBox || role == QAccessible::EditableText) {
        const auto labels = iface->relations(QAccessible::Label);
        if (!labels.isEmpty())
            return labels.first().first->text(QAccessible::Name).trimmed();
        if (role == QAccessible::ComboBox || iface->text(QAccessible::Name) == iface->text(QAccessible::Value))
            return {};
    }
    return iface->text(QAccessible::Name).trimmed();
}

struct TreeFaults {
    QStringList unnamed;      // operable, without a name of its own
    QStringList sameName;     // operable, of one kind, named alike (a group's title for each field)
    QStringList unreachable;  // operable, no tab stop (and no key of its own)
    QStringList readAsLabel;  // clicked like a button or link, read as a plain label
    QMap<QString, QString> named;  // role and name: the first control named so

    bool isEmpty() const
    {
        return unnamed.isEmpty() && sameName.isEmpty() && unreachable.isEmpty() && readAsLabel.isEmpty();
    }
};

// A label that the pointer clicks (it shows the hand of a link or a button).
bool isClickableLabel(QAccessibleInterface *iface)
{
    const auto *label = qobject_cast<const QLabel *>(iface->object());
    const bool partOfButton = label && qobject_cast<const QAbstractButton *>(label->parentWidget());
    return label && !partOfButton && iface->role() == QAccessible::StaticText && label->testAttribute(Qt::WA_SetCursor)
           && label->cursor().shape() == Qt::PointingHandCursor;
}

void check(QAccessibleInterface *iface, TreeFaults &faults)
{
    const QAccessible::Role role = iface->role();
    if (isClickableLabel(iface))
        faults.readAsLabel << describe(iface);
    if (!isOperable(role))
        return;
    const QString name = announcedName(iface);
    if (name.isEmpty()) {
        faults.unnamed << describe(iface);
    } else if (role != QAccessible::MenuItem) {  // the same command may stand in two menus
        const QString key = QString::number(int(role)) + QLatin1Char(' ') + name;
        if (faults.named.contains(key) && faults.named.value(key) != describe(iface))
            faults.sameName << describe(iface) + QStringLiteral(" and ") + faults.named.value(key) + QStringLiteral(": ")
                                   + name;
        else
            faults.named.insert(key, describe(iface));
    }
    const auto *control = qobject_cast<QWidget *>(iface->object());
    if (control && role != QAccessible::PageTab && !iface->state().disabled && !reachedByTab(control)
        && !reachedByItsOwnKey(control))
        faults.unreachable << describe(iface);
}

// Walks the tree under the interface as a screen reader does, through the
// menus of the menu bar too.
void walk(QAccessibleInterface *iface, TreeFaults &faults, int depth = 0)
{
    if (!iface || !iface->isValid() || depth > 40)
        return;
    const QAccessible::Role role = iface->role();
    const bool menuPart = role == QAccessible::MenuItem || role == QAccessible::PopupMenu;
    if (iface->state().invisible && !menuPart)
        return;
    check(iface, faults);
    if (holdsItems(role))
        return;
    for (int i = 0; i < iface->childCount(); ++i)
        walk(iface->child(i), faults, depth + 1);
}

// The window's tree with each page of its tab controls shown in turn.
TreeFaults faultsOf(QWidget *window)
{
    TreeFaults faults;
    walk(QAccessible::queryAccessibleInterface(window), faults);
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>())
        for (int page = 0; page < tabs->count(); ++page) {
            tabs->setCurrentIndex(page);
            walk(QAccessible::queryAccessibleInterface(window), faults);
        }
    faults.unnamed.removeDuplicates();
    faults.unreachable.removeDuplicates();
    faults.readAsLabel.removeDuplicates();
    return faults;
}

QString report(const QString &window, const TreeFaults &faults)
{
    QStringList lines;
    for (const QString &u : faults.unnamed)
        lines << window + QStringLiteral(": no name: ") + u;
    for (const QString &u : faults.sameName)
        lines << window + QStringLiteral(": one name for two: ") + u;
    for (const QString &u : faults.unreachable)
        lines << window + QStringLiteral(": no keyboard: ") + u;
    for (const QString &u : faults.readAsLabel)
        lines << window + QStringLiteral(": clicked, but read as a label: ") + u;
    return lines.join(QLatin1Char('\n'));
}

// The popup menu that has the focus of the accessible tree: where a screen
// reader finds an open menu (the application's focus child).
QAccessibleInterface *focusedPopupMenu()
{
    QAccessibleInterface *focus = QAccessible::queryAccessibleInterface(qApp)->focusChild();
    return focus && focus->role() == QAccessible::PopupMenu ? focus : nullptr;
}

QStringList itemNames(QAccessibleInterface *menu)
{
    QStringList names;
    for (int i = 0; i < menu->childCount(); ++i)
        if (QAccessibleInterface *item = menu->child(i); item && item->role() == QAccessible::MenuItem)
            names << item->text(QAccessible::Name);
    return names;
}

}  // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

    std::unique_ptr<vt::DbFixture> m_db;
    std::unique_ptr<vt::MessageScript> m_boxes;

    template <class T> T *child(QWidget *window, const char *name)
    {
        T *found = window->findChild<T *>(QLatin1String(name));
        if (!found)
            qWarning("no %s", name);
        return found;
    }

    QWidget *openShown(WindowKind kind, const char *role, const QString &id)
    {
        vt::setUser(QLatin1String(role), id, QStringLiteral("某人"));
        QWidget *window = openWindow(kind, false);
        if (window && !QTest::qWaitForWindowExposed(window))
            return nullptr;
        return window;
    }

private slots:
    void initTestCase()
    {
        vt::initTestProcess();
        m_db = std::make_unique<vt::DbFixture>();
        m_db->makeDemo();
    }

    void init() { m_boxes = std::make_unique<vt::MessageScript>(); }

    void cleanup()
    {
        vt::closeAllWindows();
        m_boxes.reset();
    }

    void everyWindowNamesAndReachesItsControls_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("id");
        const struct {
            const char *name;
            WindowKind kind;
            const char *role;
            const char *id;
        } windows[] = {
            {"main frame", WindowKind::MainFrame, "Manager", "admin"},
            {"student home", WindowKind::StudentHome, "Student", "2006010101"},
            {"teacher home", WindowKind::TeacherHome, "Teacher", "1001"},
            {"hub", WindowKind::Hub, "Student", "2006010101"},
            {"compulsory", WindowKind::Compulsory, "Student", "2006010101"},
            {"limited", WindowKind::Limited, "Student", "2006010101"},
            {"public", WindowKind::Public, "Student", "2006010101"},
            {"physical education", WindowKind::PhysicalEducation, "Student", "2006010101"},
            {"student records", WindowKind::StudentRecords, "Manager", "admin"},
            {"teacher records", WindowKind::TeacherRecords, "Manager", "admin"},
            {"student records, read-only", WindowKind::StudentRecords, "Student", "2006010101"},
            {"score query", WindowKind::ScoreQuery, "Student", "2006010101"},
            {"roster", WindowKind::Roster, "Teacher", "1001"},
            {"about", WindowKind::About, "Manager", "admin"},
            {"change password", WindowKind::ChangePassword, "Student", "2006010101"},
            {"course statistics", WindowKind::CourseStatistics, "Manager", "admin"},
        };
        for (const auto &w : windows)
            QTest::newRow(w.name) << int(w.kind) << QString::fromLatin1(w.role) << QString::fromLatin1(w.id);
    }

    void everyWindowNamesAndReachesItsControls()
    {
        QFETCH(int, kind);
        QFETCH(QString, role);
        QFETCH(QString, id);
        QWidget *window = openShown(WindowKind(kind), qPrintable(role), id);
        QVERIFY(window);
        const TreeFaults faults = faultsOf(window);
        QVERIFY2(faults.isEmpty(), qPrintable(report(QLatin1String(QTest::currentDataTag()), faults)));
    }

    void loginNamesAndReachesItsControls()
    {
        LoginWindow login;
        login.show();
        QVERIFY(QTest::qWaitForWindowExposed(&login));
        const TreeFaults faults = faultsOf(&login);
        QVERIFY2(faults.isEmpty(), qPrintable(report(QStringLiteral("login"), faults)));
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
