#pragma once
// The roster grid's own context-menu commands: 成绩统计 (the statistics of
// the listed course, class and term) and 成绩修改记录 (the history of the
// row the menu is opened on, which the roster loads first, as a click does).
// The roster hands over what is listed through functions, so the commands
// know nothing else of the window.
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
    using LoadRow = std::function<bool(const QModelIndex &row)>;  // false: not loaded

    RosterCommands(QWidget *window, QTableView *grid, ListedScope listedScope, EnrolmentAt enrolmentAt,
                   LoadRow loadRow);

    QMenu *menu() const { return m_menu; }

private:
    bool openOn(const QModelIndex &row);
    void openStatistics();
    void openHistory();

    QWidget *m_window;
    QTableView *m_grid;
    ListedScope m_listedScope;
    EnrolmentAt m_enrolmentAt;
    LoadRow m_loadRow;
    QMenu *m_menu = nullptr;
    QAction *m_statisticsAction = nullptr;
    QAction *m_historyAction = nullptr;
    int m_row = -1;  // the grid row the menu was opened on
};

}  // namespace varnelo::grades
