/*
 * Builds the roster grid's context menu and opens the statistics and history windows from it.
 * Opening the menu on a row loads that row, remembers its number and enables the history command
 * to match; the commands then ask the roster's functions for what is listed at the moment they are
 * triggered.
 */
#include "grades/rostercommands.h"

#include "grades/scorehistorywindow.h"
#include "grades/scorestatisticswindow.h"
#include "shell/guard.h"
#include "shell/messagebox.h"
#include "shell/navigation.h"
#include "widgets/resultgrid.h"

#include <QAction>
#include <QMenu>
#include <QTableView>

namespace varnelo::grades {

RosterCommands::RosterCommands(QWidget *window, QTableView *grid, ListedScope listedScope, EnrolmentAt enrolmentAt,
                               LoadRow loadRow)
    : QObject(window), m_window(window), m_grid(grid), m_listedScope(std::move(listedScope)),
      m_enrolmentAt(std::move(enrolmentAt)), m_loadRow(std::move(loadRow))
{
    setObjectName(QStringLiteral("RosterCommands"));
    // Menu and commands are both children of the window and are deleted with it.
    m_menu = new QMenu(window);
    m_menu->setObjectName(QStringLiteral("RosterMenu"));
    m_statisticsAction = m_menu->addAction(tr("成绩统计"));
    m_statisticsAction->setObjectName(QStringLiteral("StatisticsAction"));
    m_historyAction = m_menu->addAction(tr("成绩修改记录"));
    m_historyAction->setObjectName(QStringLiteral("HistoryAction"));
    setRowMenu(m_grid, m_menu, [this](const QModelIndex &row) { return openOn(row); });
    connect(m_statisticsAction, &QAction::triggered, this, [this] { guarded(m_window, [this] { openStatistics(); }); });
    connect(m_historyAction, &QAction::triggered, this, [this] { guarded(m_window, [this] { openHistory(); }); });
}

bool RosterCommands::openOn(const QModelIndex &row)
{
    // The row is loaded before the enrolment is asked for. When loading fails, m_row and the
    // history action keep their earlier state.
    if (row.isValid() && !m_loadRow(row))
        return false;
    // An invalid index, a menu opened on no row, is passed on as -1.
    m_row = row.isValid() ? row.row() : -1;
    m_historyAction->setEnabled(m_enrolmentAt(m_row).has_value());
    return true;
}

void RosterCommands::openStatistics()
{
    const StatisticsScope scope = m_listedScope();
    if (scope.course.isEmpty() || scope.term.semester.isEmpty()) {
        inform(m_window, tr("请先选择一门课程，点击“确定”列出学生后再统计！"));
        return;
    }
    showWindow(new ScoreStatisticsWindow(scope), false);
}

void RosterCommands::openHistory()
{
    // Asked again on triggering; without an enrolment no window opens.
    if (const std::optional<EnrolmentKey> enrolment = m_enrolmentAt(m_row))
        showWindow(new ScoreHistoryWindow(*enrolment), false);
}

}  // namespace varnelo::grades
