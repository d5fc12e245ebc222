// What assistive technology sees: every window's accessible tree, as a screen
// reader walks it, names every control a user operates (buttons, edits,
// lists, check and radio buttons, spin fields, grids, trees, tabs, links and
// menu commands), and each of those controls is reached with the keyboard
// (the menu bar by Alt). The picture buttons are buttons: focused by Tab,
// pressed by Enter and Space, with their caption as name; the links open by
// Enter. A grid's popup menu opens from the keyboard (the menu key and
// Shift+F10) on the current row and, while open, is the focus of the
// accessible tree with its commands as named items. The windows are those of
// the demo database that varnelo-admin makes.
#include "shell/loginwindow.h"
#include "shell/navigation.h"
#include "support/fixture.h"
#include "widgets/imagebutton.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFocusFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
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
    return std::any_of(group.begin(), group.end(),
                       [](const QRadioButton *b) { return b->focusPolicy() & Qt::TabFocus; });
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
            faults.sameName << describe(iface) + QStringLiteral(" and ") + faults.named.value(key)
                                   + QStringLiteral(": ") + name;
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

// The menu's items in the focus state: the command a screen reader announces.
QStringList focusedItemNames(QAccessibleInterface *menu)
{
    QStringList names;
    for (int i = 0; i < menu->childCount(); ++i)
        if (QAccessibleInterface *item = menu->child(i); item && item->state().focused)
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

    // Tab from the window's first control until the button has the focus,
    // then the key, as a keyboard user presses it.
    static void pressPictureButton(ImageButton *button, Qt::Key key)
    {
        QVERIFY(button);
        QVERIFY(focusReachedByTab(button));
        QTest::keyClick(button, key);
    }

    // Tab, from wherever the focus is, until the control has it.
    static bool focusReachedByTab(QWidget *target)
    {
        QWidget *window = target->window();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            return false;
        for (int i = 0; i < 100; ++i) {
            if (QApplication::focusWidget() == target)
                return true;
            QWidget *from = QApplication::focusWidget();
            QTest::keyClick(from && from->window() == window ? from : window, Qt::Key_Tab);
        }
        return false;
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

    // The windows the roster's popup menu opens, opened from the keyboard:
    // Shift+F10 on the listed roster, the arrow keys to the command, Enter.
    void rosterCommandsOpenWindowsThatNameTheirControls_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("window");
        QTest::newRow("statistics") << "成绩统计" << "ScoreStatisticsWindow";
        QTest::newRow("history") << "成绩修改记录" << "ScoreHistoryWindow";
    }

    void rosterCommandsOpenWindowsThatNameTheirControls()
    {
        QFETCH(QString, command);
        QFETCH(QString, window);
        QWidget *roster = openShown(WindowKind::Roster, "Teacher", QStringLiteral("1001"));
        QVERIFY(roster);
        for (const char *list : {"ComboBox2", "ComboBox3"}) {  // the teacher's first course, its first class
            auto *box = child<QComboBox>(roster, list);
            QVERIFY(focusReachedByTab(box));
            QTest::keyClick(box, Qt::Key_Down);
            QVERIFY2(!box->currentText().isEmpty(), list);
        }
        pressPictureButton(child<ImageButton>(roster, "groupBoxBtn"), Qt::Key_Return);  // 确定
        auto *grid = child<QTableView>(roster, "DBGrid1");
        QVERIFY(grid->model()->rowCount() > 0);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_F10, Qt::ShiftModifier);
        QAccessibleInterface *menu = nullptr;
        QTRY_VERIFY((menu = focusedPopupMenu()) != nullptr);
        auto *popup = qobject_cast<QMenu *>(menu->object());
        while (popup->activeAction() && popup->activeAction()->text() != command)
            QTest::keyClick(popup, Qt::Key_Down);
        QVERIFY(popup->activeAction());
        QTest::keyClick(popup, Qt::Key_Return);
        QWidget *opened = nullptr;
        QTRY_VERIFY((opened = [&]() -> QWidget * {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->objectName() == window)
                    return w;
            return nullptr;
        }()) != nullptr);
        QVERIFY(m_boxes->shown().isEmpty());
        const TreeFaults faults = faultsOf(opened);
        QVERIFY2(faults.isEmpty(), qPrintable(report(window, faults)));
    }

    // The function panel's picture buttons: reached by Tab, shown focused,
    // pressed by Space (the pressed look while the key is down) and by Enter,
    // read and pressed by assistive technology as buttons.
    void pictureButtonsArePressedByTheKeyboard()
    {
        QWidget *home = openShown(WindowKind::StudentHome, "Student", QStringLiteral("2006010101"));
        QVERIFY(home);
        auto *tabs = child<QTabWidget>(home, "PageControl1");
        const struct {
            const char *box;
            const char *caption;
            int tab;
        } buttons[] = {{"Image9Box", "信息浏览", 1}, {"Image10Box", "问题反馈", 2}, {"Image7Box", "用户管理", 0}};
        for (const auto &b : buttons) {
            auto *button = child<ImageButton>(home, b.box);
            QVERIFY2(focusReachedByTab(button), b.box);
            const auto marks = home->findChildren<QFocusFrame *>();
            QVERIFY2(std::any_of(marks.begin(), marks.end(),
                                 [button](const QFocusFrame *f) { return f->widget() == button && f->isVisible(); }),
                     "no focus mark");
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(button);
            QCOMPARE(iface->role(), QAccessible::PushButton);
            QCOMPARE(iface->text(QAccessible::Name), QString::fromUtf8(b.caption));
            QVERIFY(iface->state().focused);
        }

        auto *browse = child<ImageButton>(home, "Image9Box");
        const QImage normal = child<QLabel>(home, "Image4")->pixmap().toImage();
        const QImage pressed = child<QLabel>(home, "Image6")->pixmap().toImage();
        QVERIFY(focusReachedByTab(browse));
        QTest::keyPress(browse, Qt::Key_Space);
        QCOMPARE(browse->picture()->pixmap().toImage(), pressed);
        QCOMPARE(tabs->currentIndex(), 0);  // not yet: on the key's release
        QTest::keyRelease(browse, Qt::Key_Space);
        QCOMPARE(browse->picture()->pixmap().toImage(), normal);
        QCOMPARE(tabs->currentIndex(), 1);

        pressPictureButton(child<ImageButton>(home, "Image10Box"), Qt::Key_Enter);
        QCOMPARE(tabs->currentIndex(), 2);

        QAccessibleInterface *users = QAccessible::queryAccessibleInterface(child<ImageButton>(home, "Image7Box"));
        QVERIFY(users->actionInterface());
        users->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(tabs->currentIndex(), 0);
    }

    // The score query's buttons run their queries from the keyboard, though
    // the mouse runs them on the caption only.
    void captionOnlyButtonsRunFromTheKeyboard()
    {
        QWidget *query = openShown(WindowKind::ScoreQuery, "Student", QStringLiteral("2006010101"));
        QVERIFY(query);
        vt::chooseItem(child<QComboBox>(query, "ComboBox1"), QStringLiteral("2008/2009(1)"));
        vt::chooseItem(child<QComboBox>(query, "ComboBox3"), QStringLiteral("全部课程"));
        auto *grid = child<QTableView>(query, "DBGrid1");
        QCOMPARE(grid->model()->rowCount(), 0);
        pressPictureButton(child<ImageButton>(query, "groupBoxBtn"), Qt::Key_Return);  // 普通考试查询
        QVERIFY(grid->model()->rowCount() > 0);
        QVERIFY(m_boxes->shown().isEmpty());
    }

    // The links: Enter opens them, assistive technology reads and presses
    // them as links; the login's partner link is reached by Alt+L (no tab stop).
    void linksOpenFromTheKeyboard()
    {
        QWidget *home = openShown(WindowKind::StudentHome, "Student", QStringLiteral("2006010101"));
        QVERIFY(home);
        auto *link = child<QLabel>(home, "lbchangepw");
        QVERIFY(focusReachedByTab(link));
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(link);
        QCOMPARE(iface->role(), QAccessible::Link);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("修改密码"));
        QTest::keyClick(link, Qt::Key_Return);
        QTRY_VERIFY(vt::topLevel<QDialog>() && vt::topLevel<QDialog>()->objectName() == QLatin1String("Form3"));
        vt::topLevel<QDialog>()->close();
        vt::settle();
        QVERIFY(!vt::topLevel<QDialog>());
        QVERIFY(iface->actionInterface());
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(vt::topLevel<QDialog>());
        vt::closeAllWindows();

        LoginWindow login;
        login.show();
        QVERIFY(QTest::qWaitForWindowActive(&login));
        auto *partner = child<QLabel>(&login, "lbLink1");
        QTest::keyClick(child<QLineEdit>(&login, "logname"), Qt::Key_L, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), partner);
        QCOMPARE(QAccessible::queryAccessibleInterface(partner)->role(), QAccessible::Link);
    }

    // The menu bar's commands are reached from the keyboard: Alt alone puts
    // the focus on the menu bar, the arrow keys go through the menus.
    void menuBarByTheAltKey()
    {
        QWidget *frame = openShown(WindowKind::MainFrame, "Manager", QStringLiteral("admin"));
        QVERIFY(frame);
        frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame));
        QWidget *from = QApplication::focusWidget() ? QApplication::focusWidget() : frame;
        QTest::keyPress(from, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(from, Qt::Key_Alt);
        auto *bar = qobject_cast<QMenuBar *>(QApplication::focusWidget());
        QVERIFY(bar);
        QVERIFY(bar->activeAction());
        QCOMPARE(bar->activeAction()->text(), QStringLiteral("文件"));
    }

    // The home window's sex, which only shows the record, is read by Tab but
    // not changed by the keyboard (nor by the mouse).
    void recordSexIsReachedButNotChanged()
    {
        QWidget *home = openShown(WindowKind::StudentHome, "Student", QStringLiteral("2006010101"));
        QVERIFY(home);
        child<QTabWidget>(home, "PageControl1")->setCurrentIndex(1);
        const QList<QRadioButton *> items = child<QWidget>(home, "DBRadioGroup1")->findChildren<QRadioButton *>();
        QCOMPARE(items.size(), 2);
        const QList<bool> shown{items[0]->isChecked(), items[1]->isChecked()};
        QVERIFY(shown.contains(true));
        for (QRadioButton *item : items) {
            QVERIFY(focusReachedByTab(item));
            QCOMPARE(bool(QAccessible::queryAccessibleInterface(item)->state().checked), item->isChecked());
            QTest::keyClick(item, Qt::Key_Space);
            vt::clickWidget(item);
        }
        QCOMPARE((QList<bool>{items[0]->isChecked(), items[1]->isChecked()}), shown);
        QTest::keyClick(items[1], Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != items[1]);
    }

    // The records windows' grid and tree are reached by Tab, in the window's
    // order (the student records: the grid, the tree, then the fields);
    // Enter on a college filters the grid as a double-click does.
    void recordsTreeAndGridByTheKeyboard()
    {
        QWidget *records = openShown(WindowKind::StudentRecords, "Manager", QStringLiteral("admin"));
        QVERIFY(records);
        auto *grid = child<QTableView>(records, "DBGrid1");
        auto *tree = child<QTreeWidget>(records, "TreeView1");
        QVERIFY(focusReachedByTab(grid));
        QTest::keyClick(grid, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), tree);
        auto *group = child<QGroupBox>(records, "GroupBox1");
        const QString allRecords = group->title();
        const int all = grid->model()->rowCount();
        QTest::keyClick(tree, Qt::Key_Down);
        QVERIFY(tree->currentItem());
        QTest::keyClick(tree, Qt::Key_Return);
        QVERIFY(group->title() != allRecords);
        QVERIFY(grid->model()->rowCount() < all);
    }

    // A grid's popup menu from the keyboard: on the current row, held by the
    // grid, the accessible tree's focus while open, with its commands as
    // named items and the first one marked; Escape closes it.
    void gridMenusOpenFromTheKeyboard_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<int>("key");
        const QString excel = QStringLiteral("导出到 Excel…");
        const QString csv = QStringLiteral("导出为 CSV…");
        const struct {
            const char *name;
            WindowKind kind;
            const char *role;
            const char *id;
            const char *grid;
            QStringList commands;
        } grids[] = {
            {"student records", WindowKind::StudentRecords, "Manager", "admin", "DBGrid1",
             {QStringLiteral("修改"), QStringLiteral("删除"), QStringLiteral("从 Excel/CSV 导入…"), excel, csv}},
            {"roster", WindowKind::Roster, "Teacher", "1001", "DBGrid1",
             {QStringLiteral("成绩统计"), QStringLiteral("成绩修改记录"), QStringLiteral("从 Excel/CSV 导入成绩…"), excel, csv,
              QStringLiteral("打印成绩单…")}},
            {"score query", WindowKind::ScoreQuery, "Student", "2006010101", "DBGrid1",
             {excel, csv, QStringLiteral("打印成绩单…")}},
            {"compulsory offerings", WindowKind::Compulsory, "Student", "2006010101", "DBGrid2",
             {QStringLiteral("选择"), QStringLiteral("取消"), excel, csv}},
        };
        for (const auto &g : grids)
            for (const auto &[keyName, key] :
                 {std::pair{"menu key", int(Qt::Key_Menu)}, std::pair{"Shift+F10", int(Qt::Key_F10)}})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(g.name), QLatin1String(keyName))))
                    << int(g.kind) << QString::fromLatin1(g.role) << QString::fromLatin1(g.id)
                    << QString::fromLatin1(g.grid) << g.commands << key;
    }

    void gridMenusOpenFromTheKeyboard()
    {
        QFETCH(int, kind);
        QFETCH(QString, role);
        QFETCH(QString, id);
        QFETCH(QString, grid);
        QFETCH(QStringList, commands);
        QFETCH(int, key);
        QWidget *window = openShown(WindowKind(kind), qPrintable(role), id);
        QVERIFY(window);
        auto *view = child<QTableView>(window, qPrintable(grid));
        QVERIFY(focusReachedByTab(view));
        QVERIFY(!focusedPopupMenu());
        const Qt::KeyboardModifiers modifiers = key == Qt::Key_F10 ? Qt::ShiftModifier : Qt::NoModifier;
        QTest::keyClick(view, Qt::Key(key), modifiers);

        QAccessibleInterface *menu = nullptr;
        QTRY_VERIFY2((menu = focusedPopupMenu()) != nullptr, "no popup menu has the focus");
        auto *popup = qobject_cast<QMenu *>(menu->object());
        QVERIFY(popup && popup->isVisible());
        QCOMPARE(popup->parentWidget(), view);
        QCOMPARE(itemNames(menu), commands);
        QCOMPARE(focusedItemNames(menu), QStringList{commands.first()});

        QTest::keyClick(popup, Qt::Key_Escape);
        QTRY_VERIFY(!popup->isVisible());
        QVERIFY(m_boxes->shown().isEmpty());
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
