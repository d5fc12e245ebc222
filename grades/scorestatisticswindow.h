#pragma once
// 成绩统计: the figures of a course in a term (normal and make-up records side
// by side) and their distribution over the score bands as a bar chart, which
// can be saved as a PNG picture. Opened by the roster for its listed course,
// class and term (the teacher's own rows), or by an administrator for a
// whole course in a term across all its classes, chosen in the window.
#include "grades/scorestatistics.h"

#include <QWidget>

class QBarSet;
class QChartView;
class QComboBox;
class QFileDialog;
class QLabel;
class QPushButton;
class QTableWidget;

namespace varnelo {

class StandbyLagNotice;

class ScoreStatisticsWindow : public QWidget {
    Q_OBJECT
public:
    // The statistics of a fixed scope (the roster's).
    explicit ScoreStatisticsWindow(const grades::StatisticsScope &scope, QWidget *parent = nullptr);
    // A whole course in a term, both chosen in the window (administrators).
    explicit ScoreStatisticsWindow(QWidget *parent = nullptr);

private:
    void buildWindow(bool withChoice);
    void buildChoiceRow(QWidget *row);
    void onTermChosen();
    void showChosenCourse();
    void showScope(const grades::StatisticsScope &scope);
    void showFigures(int column, const grades::ScoreFigures &figures);
    void askWhereToSave();
    void saveChart(const QString &file);

    QComboBox *m_termBox = nullptr;    // course-wide only
    QComboBox *m_courseBox = nullptr;  // course-wide only
    QPushButton *m_showButton = nullptr;
    QLabel *m_captionLabel = nullptr;
    StandbyLagNotice *m_lagNotice = nullptr;  // the figures came from a standby that is behind
    QTableWidget *m_figuresTable = nullptr;  // rows: the figures; columns: normal, make-up
    QChartView *m_chartView = nullptr;
    QBarSet *m_normalBars = nullptr;
    QBarSet *m_makeUpBars = nullptr;
    QPushButton *m_saveButton = nullptr;
    QFileDialog *m_saveDialog = nullptr;
};

}  // namespace varnelo
