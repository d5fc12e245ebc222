#pragma once
// The roster grid's own context-menu commands: 成绩统计 (the statistics of
// the listed course, class and term) and 成绩修改记录 (the history of the
// row under the pointer). The roster hands over what is listed through two
// functions, so the commands know nothing else of the window.
#include "grades/scorestatistics.h"

#include <QObject>
#include <functional>
#include <optional>

class QAction;
class QMenu;
class QTableView;
class QWidget;

namespace varnelo::grades {

class RosterCommands : public QObject {
    Q_OBJECT
public:
    using ListedScope = std::function<StatisticsScope()>;
    using EnrolmentAt = std::function<std::optional<EnrolmentKey>(int row)>;

    RosterCommands(QWidget *window, QTableView *grid, ListedScope listedScope, EnrolmentAt enrolmentAt);

    QMenu *menu() const { return m_menu; }

private:
    void popUp(const QPoint &position);
    void openStatistics();
    void openHistory();

    QWidget *m_window;
    QTableView *m_grid;
    ListedScope m_listedScope;
    EnrolmentAt m_enrolmentAt;
    QMenu *m_menu = nullptr;
    QAction *m_statisticsAction = nullptr;
    QAction *m_historyAction = nullptr;
    int m_row = -1;  // the grid row under the pointer when the menu opened
};

}  // namespace varnelo::grades
