#pragma once
// The shared chrome every working window derives from: the menu bar of five
// menus and fourteen commands switched by the permission string, the
// role-dependent captions of the fourth menu, the status bar panels with the
// 100 ms clock, and the navigation of the menu commands.
//
// A window builds its own content in its constructor and calls, in the order
// its creation rules give: fillStatusBar(), then its own steps, then
// applyMenuSteps() (permission string, captions, disabled log-in commands of
// child windows). Use runCreationSteps() to run the own steps under the
// failure guard so that the menu steps still apply after a failure.
#include "data/command.h"
#include "shell/windowkind.h"
#include "widgets/statuspanel.h"

#include <QMainWindow>
#include <QVector>
#include <functional>

class QLabel;
class QMenu;
class QAction;
class QTimer;

namespace varnelo {

class ChromeWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit ChromeWindow(WindowKind kind, QWidget *parent = nullptr);
    WindowKind kind() const { return m_kind; }

    QAction *command(Command command) const;
    // The five menus (0..4).
    QMenu *menu(int index) const;
    StatusPanel *statusPanel(int index) const;

    // Windows with tabs select the one given by their opener.
    virtual void selectTab(int index) { Q_UNUSED(index); }

    // The item names of the menu bar for a window kind (tests and tools).
    static QString menuName(WindowKind kind, int menuIndex);
    static QString commandName(WindowKind kind, Command command);

protected:
    void fillStatusBar();
    void applyMenuSteps();
    void runCreationSteps(const std::function<void()> &steps);  // guarded
    // Fixed outer size given as the client area (below the menu bar, status bar included).
    void setClientSize(int width, int height);
    // What a command does; the main frame overrides the 文件 commands.
    virtual void commandTriggered(Command command);
    void updateClock();

private:
    void buildMenuBar();
    void buildStatusBar();

    WindowKind m_kind;
    QVector<QMenu *> m_menus;
    QVector<QAction *> m_commands;  // index 0 = position 1
    QAction *m_courseStatistics = nullptr;  // 公共管理 > 课程成绩统计, administrators only
    QVector<StatusPanel *> m_panels;
    QTimer *m_clockTimer = nullptr;
};

}  // namespace varnelo
