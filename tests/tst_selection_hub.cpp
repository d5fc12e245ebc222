// The course selection hub: its texts, the four kind buttons opening their
// windows modally with one window per kind application-wide, and the function
// panel.
#include "grades/scorequerywindow.h"
#include "home/studenthomewindow.h"
#include "selection/physicaleducationwindow.h"
#include "selection/selectionhubwindow.h"
#include "selection/compulsoryselectionwindow.h"
#include "selection/limitedelectivewindow.h"
#include "selection/publicelectivewindow.h"
#include "shell/chrome.h"
#include "support/dbsuite.h"
#include "support/school.h"

#include <QGroupBox>
#include <QMenu>
#include <QTabWidget>

using namespace varnelo;

namespace {

// Drives the hub by its widget object names and then checks which top-level windows are on screen.
// An index from 0 to 3 ties everything together: it selects a name here, a window class in
// windowsOfKind() and a row in addButtons(), so all of them must keep one order. A kind test opens
// a hub, presses a button, lets events settle and only then looks for the window. Nothing is kept
// between tests except through the database, which is opened and seeded before each one and closed
// after it.
const char *const kButtons[] = {"BitBtn1", "BitBtn2", "BitBtn3", "BitBtn4"};

// The windows of the selection kinds on screen (buttons 1 to 4).
QList<QWidget *> windowsOfKind(int button)
{
    QList<QWidget *> list;
    // The application's whole list is searched, not the hub's children, so a window counts
    // whichever hub opened it.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        // The index is zero-based, so 0 stands for BitBtn1 and 3 for BitBtn4; any other index
        // matches nothing and gives an empty list.
        const bool match = (button == 0 && qobject_cast<CompulsorySelectionWindow *>(w)) || (button == 1 && qobject_cast<LimitedElectiveWindow *>(w))
                           || (button == 2 && qobject_cast<PublicElectiveWindow *>(w)) || (button == 3 && qobject_cast<PhysicalEducationWindow *>(w));
        if (match)
            list << w;
    }
    return list;
}

}  // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name. The helpers stay outside that section so that they are not run as tests
// themselves.
class TestHub : public vt::DbSuite {
    Q_OBJECT


    SelectionHubWindow *openHub()
    {
        auto *hub = new SelectionHubWindow;
        // The hub has no owner here and is deleted by its own close, which is what lets
        // functionPanel() recognise a closed hub by a null QPointer.
        hub->setAttribute(Qt::WA_DeleteOnClose);
        hub->show();
        return hub;
    }

    static void press(QWidget *window, int button)
    {
        // The index is not checked, so it must lie between 0 and 3.
        vt::click(window->findChild<QPushButton *>(QLatin1String(kButtons[button])));
        vt::settle();
    }

    static void addButtons()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("必修课") << 0;
        QTest::newRow("限选课") << 1;
        QTest::newRow("公选课") << 2;
        QTest::newRow("体育课") << 3;
    }

private slots:
    void initTestCase() { vt::initTestProcess(); }

    void init()
    {
        // The database must be open first, because the seeding writes through db.
        openDatabase();
        seed::school(*db);
        seed::loginAsMe();
    }

    void cleanup()
    {
        closeDatabase();
    }

    void captionAndDescriptions()
    {
        SelectionHubWindow *hub = openHub();
        QCOMPARE(hub->windowTitle(), QStringLiteral("选课系统 >> 2006010101"));
        const QStringList compulsory{
            "对于挂牌上课课程，本功能将配合学生普通课程选课进程控制功能", "完成普通课选课。它包括：",
            "1、选课志愿填写：选择课程和自己喜欢的老师，填写好志愿；",
            "2、选课志愿查询：对选课志愿进行查询，若不满意，可以删除；",
            "3、选课结果查询：以课表形式查询选课处理结果，", "   如授课时间，授课地点等"};
        const QString text = hub->findChild<QLabel *>(QStringLiteral("Label6"))->text();
        // The lines are separated by a carriage return alone, so the six lines here hold five of
        // them and a line feed would fail the comparison.
        QCOMPARE(text, compulsory.join(QLatin1Char('\r')));
        const QStringList physical{"对于体育课课程，本功能将配合体育课进程控制功能", "完成体育课选课。它包括：",
                                   "1、选课志愿填写：选择自己喜欢的体育课项目和老师，填好志愿；",
                                   "2、选课结果查询：志愿处理后，可查询到自己的选课最后结果。"};
        QCOMPARE(hub->findChild<QLabel *>(QStringLiteral("Label9"))->text(), physical.join(QLatin1Char('\r')));
        for (const char *name : {"Label6", "Label7", "Label8", "Label9"}) {
            const QString t = hub->findChild<QLabel *>(QLatin1String(name))->text();
            QVERIFY2(!t.contains(QLatin1Char('\n')), name);
            // Three separators mean at least four lines; Label9, with its four lines, just meets
            // this.
            QVERIFY2(t.count(QLatin1Char('\r')) >= 3, name);
        }
        const QStringList hints{"必修课", "限选课", "公选课", "体育课"};
        const QStringList groups{"必修课选课管理", "限选课选课管理", "公选课选课管理", "体育课选课管理"};
        for (int i = 0; i < 4; ++i) {
            auto *button = hub->findChild<QPushButton *>(QLatin1String(kButtons[i]));
            QCOMPARE(button->toolTip(), hints[i]);
            QVERIFY(button->text().isEmpty());
            // The title is read from the direct parent, so each button must sit immediately inside
            // its group box.
            QCOMPARE(qobject_cast<QGroupBox *>(button->parentWidget())->title(), groups[i]);
        }
        QCOMPARE(hub->findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("学生管理>>选课系统"));
    }

    void kindButtonOpensItsWindowModally_data() { addButtons(); }

    void kindButtonOpensItsWindowModally()
    {
        QFETCH(int, button);
        SelectionHubWindow *hub = openHub();
        press(hub, button);
        const QList<QWidget *> opened = windowsOfKind(button);
        // A failed QCOMPARE leaves the test function, so first() below is not reached with an
        // empty list.
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first()->windowModality(), Qt::ApplicationModal);
        QVERIFY(hub->isVisible());
        // Same order as kButtons: button 2 is BitBtn3 and gives WindowKind::Public.
        const WindowKind kinds[] = {WindowKind::Compulsory, WindowKind::Limited, WindowKind::Public,
                                    WindowKind::PhysicalEducation};
        QCOMPARE(SelectionHubWindow::openSelection(kinds[button]), opened.first());

        // Closed, it is gone for good; the next click opens a new one.
        QPointer<QWidget> first = opened.first();
        first->close();
        // Deletion on close is deferred to the event loop, so events must run before the pointer
        // can be null.
        vt::settle();
        QVERIFY(first.isNull());
        QCOMPARE(SelectionHubWindow::openSelection(kinds[button]), nullptr);
        press(hub, button);
        QCOMPARE(windowsOfKind(button).size(), 1);
    }

    // From an open selection window, 选课系统 in its menu opens a second hub;
    // that hub opens every kind but the one already open.
    void secondHubCannotOpenAnOpenKind_data() { addButtons(); }

    void secondHubCannotOpenAnOpenKind()
    {
        QFETCH(int, button);
        SelectionHubWindow *hub = openHub();
        press(hub, button);
        // value(0) yields a null pointer for an empty list, so a window that did not open fails
        // the check below instead of crashing.
        auto *selection = qobject_cast<ChromeWindow *>(windowsOfKind(button).value(0));
        QVERIFY(selection);
        QCOMPARE(selection->command(Command::CourseSelection)->objectName(), QStringLiteral("MenuItem2"));
        selection->command(Command::CourseSelection)->trigger();
        vt::settle();
        SelectionHubWindow *second = nullptr;
        // The second hub is known only by not being the first; if none was opened, the pointer
        // stays null.
        for (SelectionHubWindow *h : vt::topLevels<SelectionHubWindow>())
            if (h != hub)
                second = h;
        QVERIFY(second);

        press(second, button);
        // The count is still one because the window opened from the first hub is the one found.
        // For button 1 the loop below then tries 0, 2 and 3.
        QCOMPARE(windowsOfKind(button).size(), 1);
        for (int other = 0; other < 4; ++other) {
            if (other == button)
                continue;
            press(second, other);
            QCOMPARE(windowsOfKind(other).size(), 1);
            windowsOfKind(other).first()->close();  // modal: the hub responds again once it is closed
            vt::settle();
        }
    }

    // The selection windows name four items of their menu bar MenuItem1 to
    // MenuItem4, so that N7 to N10 are their popup commands alone.
    void selectionWindowNames_data() { addButtons(); }

    void selectionWindowNames()
    {
        QFETCH(int, button);
        press(openHub(), button);
        QWidget *w = windowsOfKind(button).value(0);
        QVERIFY(w);
        for (const char *name : {"MenuItem1", "MenuItem2", "MenuItem3"})
            QVERIFY2(w->findChild<QAction *>(QLatin1String(name)), name);
        // Looked up apart from the other three because this one is a submenu, a QMenu and not a
        // plain QAction.
        QVERIFY(w->findChild<QMenu *>(QStringLiteral("MenuItem4")));
        const struct {
            const char *popup;
            const char *command;
            const char *caption;
        } popups[] = {{"PopupMenu1", "N7", "删除"}, {"PopupMenu1", "N8", "取消"}, {"PopupMenu2", "N9", "选择"},
                      {"PopupMenu2", "N10", "取消"}};
        for (const auto &p : popups) {
            const QList<QAction *> found = w->findChildren<QAction *>(QLatin1String(p.command));
            // The search covers all descendants, so a menu bar item sharing the name would make
            // this two.
            QCOMPARE(found.size(), 1);
            QCOMPARE(found.first()->text(), QString::fromUtf8(p.caption));
            // Membership settles which popup owns the command, since N8 and N10 carry the same
            // caption.
            QVERIFY(w->findChild<QMenu *>(QLatin1String(p.popup))->actions().contains(found.first()));
        }
    }

    // The function panel: a click on the picture or on the caption closes the
    // hub and shows the student home on a tab, or the score query, not modal.
    void functionPanel_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("tab");  // -1: the score query
        QTest::newRow("用户管理 picture") << "Image2" << 0;
        QTest::newRow("用户管理 caption") << "Label2" << 0;
        QTest::newRow("信息浏览 picture") << "Image7" << 1;
        QTest::newRow("信息浏览 caption") << "Label20" << 1;
        QTest::newRow("查询系统 picture") << "Image8" << -1;
        QTest::newRow("查询系统 caption") << "Label4" << -1;
    }

    void functionPanel()
    {
        QFETCH(QString, control);
        QFETCH(int, tab);
        // A plain pointer would dangle here, as the click is expected to close and so delete the
        // hub.
        QPointer<SelectionHubWindow> hub = openHub();
        vt::clickWidget(hub->findChild<QGroupBox *>(QStringLiteral("GroupBox1"))->findChild<QLabel *>(control));
        vt::settle();
        QVERIFY(hub.isNull());
        QWidget *opened = nullptr;
        if (tab >= 0) {
            auto *home = vt::topLevel<StudentHomeWindow>();
            QVERIFY(home);
            QCOMPARE(home->findChild<QTabWidget *>(QStringLiteral("PageControl1"))->currentIndex(), tab);
            opened = home;
        } else {
            opened = vt::topLevel<ScoreQueryWindow>();
            QVERIFY(opened);
        }
        QCOMPARE(opened->windowModality(), Qt::NonModal);
    }

    void selectionButtonOfThePanelDoesNothing()
    {
        SelectionHubWindow *hub = openHub();
        // Counts hidden top-level widgets too, unlike windowsOfKind(), so a window created but not
        // shown would also be noticed.
        const int windows = QApplication::topLevelWidgets().size();
        vt::clickWidget(hub->findChild<QLabel *>(QStringLiteral("Image3")));
        vt::clickWidget(hub->findChild<QLabel *>(QStringLiteral("Label3")));
        vt::settle();
        QVERIFY(hub->isVisible());
        QCOMPARE(QApplication::topLevelWidgets().size(), windows);
    }
};

QTEST_MAIN(TestHub)
#include "tst_selection_hub.moc"
