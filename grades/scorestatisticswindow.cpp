/*
 * Shows the figures of one scope in a table and as bars, normal records beside make-up ones, and
 * saves a picture of the chart. One constructor is given its scope and shows it at once; the other
 * adds a choice of term and course, loads the courses of the preselected term and waits for the
 * button. Both ways end in showScope, which reads both record kinds before it fills the table, the
 * bars and the count axis. buildWindow has to run first, since the other methods use its widgets.
 */
#include "grades/scorestatisticswindow.h"

#include "data/standbyreads.h"
#include "grades/statements.h"
#include "shell/guard.h"
#include "shell/messagebox.h"
#include "widgets/standbylagnotice.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>

namespace varnelo {

namespace {

// The figures' row titles, in the order of the table.
QStringList figureNames()
{
    // showFigures fills the rows by position, so a title added or moved here needs the same change
    // in its list of texts. The table's row count and height follow this list by themselves.
    return {QCoreApplication::translate("ScoreStatisticsWindow", "选课人数"),
            QCoreApplication::translate("ScoreStatisticsWindow", "已录成绩"),
            QCoreApplication::translate("ScoreStatisticsWindow", "平均分"),
            QCoreApplication::translate("ScoreStatisticsWindow", "中位数"),
            QCoreApplication::translate("ScoreStatisticsWindow", "标准差"),
            QCoreApplication::translate("ScoreStatisticsWindow", "最高分"),
            QCoreApplication::translate("ScoreStatisticsWindow", "最低分"),
            QCoreApplication::translate("ScoreStatisticsWindow", "及格率")};
}
// These columns have to agree with the order of the horizontal header labels set in buildWindow.
const int kNormalColumn = 0;
const int kMakeUpColumn = 1;

QString score(double value)
{
    return QString::number(value, 'f', 2);
}

}  // namespace

ScoreStatisticsWindow::ScoreStatisticsWindow(const grades::StatisticsScope &scope, QWidget *parent) : QWidget(parent)
{
    // Without the choice row, the term box, the course box and the show button stay null, so
    // onTermChosen and showChosenCourse must not be called on such a window.
    buildWindow(false);
    guarded(this, [&] { showScope(scope); });
}

ScoreStatisticsWindow::ScoreStatisticsWindow(QWidget *parent) : QWidget(parent)
{
    buildWindow(true);
    // Filling the term box does not emit activated, so the first course list has to be asked for
    // here.
    guarded(this, [this] { onTermChosen(); });
}

void ScoreStatisticsWindow::buildWindow(bool withChoice)
{
    setWindowFlags(Qt::Window);
    // Closing deletes the window, so it has to be created with new, and a pointer to it must not
    // be used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("ScoreStatisticsWindow"));
    setWindowTitle(tr("成绩统计"));
    resize(640, 560);
    auto *layout = new QVBoxLayout(this);
    if (withChoice) {
        auto *row = new QWidget(this);
        buildChoiceRow(row);
        layout->addWidget(row);
    }
    m_captionLabel = new QLabel(this);
    m_captionLabel->setObjectName(QStringLiteral("StatisticsCaption"));
    m_captionLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(m_captionLabel);
    m_lagNotice = new StandbyLagNotice(this);
    layout->addWidget(m_lagNotice);

    m_figuresTable = new QTableWidget(int(figureNames().size()), 2, this);
    m_figuresTable->setObjectName(QStringLiteral("StatisticsTable"));
    m_figuresTable->setHorizontalHeaderLabels({tr("正常考试"), tr("补考")});
    m_figuresTable->setVerticalHeaderLabels(figureNames());
    m_figuresTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_figuresTable->setSelectionMode(QAbstractItemView::NoSelection);
    m_figuresTable->setAccessibleName(windowTitle());
    m_figuresTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Header, all rows and both frame edges: the table is exactly as tall as its content, and
    // extra height goes to the chart, which has the stretch factor.
    m_figuresTable->setFixedHeight(m_figuresTable->horizontalHeader()->sizeHint().height()
                                   + int(figureNames().size()) * m_figuresTable->verticalHeader()->defaultSectionSize()
                                   + 2 * m_figuresTable->frameWidth());
    layout->addWidget(m_figuresTable);

    // Each set starts with one zero per band because showScope later uses replace, which needs a
    // value already at that index.
    m_normalBars = new QBarSet(tr("正常考试"));
    m_makeUpBars = new QBarSet(tr("补考"));
    for (int band = 0; band < int(grades::kScoreBands.size()); ++band) {
        *m_normalBars << 0;
        *m_makeUpBars << 0;
    }
    auto *series = new QBarSeries;
    series->append(m_normalBars);
    series->append(m_makeUpBars);
    auto *chart = new QChart;
    chart->setTitle(tr("成绩分布（人数）"));
    // The series and an axis must both be in the chart before attachAxis can join them. The chart
    // then owns the series and axes, the series owns its bar sets, and the view owns the chart.
    chart->addSeries(series);
    auto *bands = new QBarCategoryAxis;
    bands->append(grades::kScoreBands);
    chart->addAxis(bands, Qt::AlignBottom);
    series->attachAxis(bands);
    auto *counts = new QValueAxis;
    counts->setLabelFormat(QStringLiteral("%d"));
    counts->setMin(0);
    chart->addAxis(counts, Qt::AlignLeft);
    series->attachAxis(counts);
    chart->legend()->setAlignment(Qt::AlignBottom);
    m_chartView = new QChartView(chart, this);
    m_chartView->setObjectName(QStringLiteral("StatisticsChart"));
    m_chartView->setRenderHint(QPainter::Antialiasing);
    m_chartView->setMinimumHeight(260);
    layout->addWidget(m_chartView, 1);

    m_saveButton = new QPushButton(tr("保存图表"), this);
    m_saveButton->setObjectName(QStringLiteral("SaveChartButton"));
    layout->addWidget(m_saveButton, 0, Qt::AlignRight);
    connectGuarded(m_saveButton, &QPushButton::clicked, this, &ScoreStatisticsWindow::askWhereToSave);
}

void ScoreStatisticsWindow::buildChoiceRow(QWidget *row)
{
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // Each caption names the list beside it for assistive technology.
    auto *termCaption = new QLabel(tr("学期："), row);
    layout->addWidget(termCaption);
    m_termBox = new QComboBox(row);
    m_termBox->setObjectName(QStringLiteral("StatisticsTermBox"));
    m_termBox->addItems(standardTerms());
    termCaption->setBuddy(m_termBox);
    layout->addWidget(m_termBox);
    auto *courseCaption = new QLabel(tr("课程："), row);
    layout->addWidget(courseCaption);
    m_courseBox = new QComboBox(row);
    courseCaption->setBuddy(m_courseBox);
    m_courseBox->setObjectName(QStringLiteral("StatisticsCourseBox"));
    m_courseBox->setMinimumWidth(200);
    layout->addWidget(m_courseBox, 1);
    m_showButton = new QPushButton(tr("统计"), row);
    m_showButton->setObjectName(QStringLiteral("StatisticsButton"));
    layout->addWidget(m_showButton);
    // activated comes only from a choice by the user, not from changes made in code.
    connectGuarded(m_termBox, &QComboBox::activated, this, &ScoreStatisticsWindow::onTermChosen);
    connectGuarded(m_showButton, &QPushButton::clicked, this, &ScoreStatisticsWindow::showChosenCourse);
}

void ScoreStatisticsWindow::onTermChosen()
{
    // Cleared before the read, so that if the read fails the box is empty instead of offering
    // another term's courses.
    m_courseBox->clear();
    m_courseBox->addItems(grades::coursesOfTerm(splitTerm(m_termBox->currentText())));
}

void ScoreStatisticsWindow::showChosenCourse()
{
    // The box has no current text when the chosen term has no enrolments.
    if (m_courseBox->currentText().isEmpty()) {
        inform(this, tr("请选择课程！"));
        return;
    }
    // No teacher and no class: the statements then leave out both conditions and cover every class
    // of the course.
    showScope(grades::StatisticsScope{m_courseBox->currentText(), splitTerm(m_termBox->currentText()), std::nullopt,
                                      std::nullopt});
}

void ScoreStatisticsWindow::showScope(const grades::StatisticsScope &scope)
{
    m_captionLabel->setText(scope.caption());
    // Both kinds are read before the table or the bars change, so a failed second read cannot
    // leave one column new and the other old.
    const grades::ScoreFigures normal = grades::readScoreFigures(scope, grades::kNormalRecord);
    const grades::ScoreFigures makeUp = grades::readScoreFigures(scope, grades::kMakeUpRecord);
    m_lagNotice->showLag(standbyReads().lagSeconds());
    showFigures(kNormalColumn, normal);
    showFigures(kMakeUpColumn, makeUp);
    int highest = 0;
    for (int band = 0; band < int(grades::kScoreBands.size()); ++band) {
        m_normalBars->replace(band, normal.bands[band]);
        m_makeUpBars->replace(band, makeUp.bands[band]);
        // One maximum over both kinds, since the two bar sets share the count axis.
        highest = std::max({highest, normal.bands[band], makeUp.bands[band]});
    }
    // Whole numbers on the count axis: a tick per student up to ten.
    const QList<QAbstractAxis *> axes = m_chartView->chart()->axes(Qt::Vertical);
    if (auto *counts = qobject_cast<QValueAxis *>(axes.value(0))) {
        // At least 1, so the axis keeps a height when all bands are empty: 0 to 1 with two ticks.
        // A fullest band of 7 gives 0 to 7 with eight ticks, one apart.
        const int top = std::max(highest, 1);
        counts->setRange(0, top);
        counts->setTickCount(std::min(top, 10) + 1);
    }
}

void ScoreStatisticsWindow::showFigures(int column, const grades::ScoreFigures &f)
{
    // Without a graded row the figures after the two counts are only defaults, and a dash keeps
    // them from being read as real zeros. With 5 passes among 6 graded, the last row shows 83.3%
    // and the 5.
    const bool graded = f.graded > 0;
    const QString none = tr("—");
    const QStringList texts = {
        QString::number(f.enrolled),
        QString::number(f.graded),
        graded ? score(f.mean) : none,
        graded ? score(f.median) : none,
        graded ? score(f.deviation) : none,
        graded ? score(f.highest) : none,
        graded ? score(f.lowest) : none,
        graded ? tr("%1%（%2人）").arg(QString::number(f.passRate() * 100, 'f', 1)).arg(f.passes) : none,
    };
    for (int row = 0; row < texts.size(); ++row) {
        auto *item = new QTableWidgetItem(texts[row]);
        item->setTextAlignment(Qt::AlignCenter);
        // The table takes ownership of the item and deletes the one it replaces, so showing
        // another scope does not pile up items.
        m_figuresTable->setItem(row, column, item);
    }
}

// A save dialog of Qt's own (the same on every desktop), not a nested event
// loop: the picture is written when a file is chosen.
void ScoreStatisticsWindow::askWhereToSave()
{
    // Built at the first use and kept, so its signal is connected once and a choice writes one
    // file.
    if (!m_saveDialog) {
        m_saveDialog = new QFileDialog(this, tr("保存图表"));
        m_saveDialog->setObjectName(QStringLiteral("SaveChartDialog"));
        m_saveDialog->setOption(QFileDialog::DontUseNativeDialog);
        m_saveDialog->setAcceptMode(QFileDialog::AcceptSave);
        m_saveDialog->setNameFilter(tr("PNG 图片 (*.png)"));
        m_saveDialog->setDefaultSuffix(QStringLiteral("png"));
        connectGuarded(m_saveDialog, &QFileDialog::fileSelected, this, &ScoreStatisticsWindow::saveChart);
    }
    // Proposes the standard name at every opening, whatever was chosen the last time.
    m_saveDialog->selectFile(tr("成绩统计.png"));
    m_saveDialog->open();
}

void ScoreStatisticsWindow::saveChart(const QString &file)
{
    // The picture is the chart view as it is drawn at its present size, so a larger window gives a
    // larger picture. The format is PNG whatever suffix the name has.
    if (!m_chartView->grab().save(file, "PNG"))
        warn(this, tr("图表未能保存到 %1").arg(file));
}

}  // namespace varnelo
