/*
 * Shows the stored changes of one student's score in one course and term as a read-only table. The
 * constructor builds the caption and an empty table, then listChanges runs one query and turns
 * each result row into a row of text cells. The column titles and the cells are two separate lists
 * that must keep the same order.
 */
#include "grades/scorehistorywindow.h"

#include "data/query.h"
#include "data/roles.h"
#include "grades/statements.h"
#include "shell/guard.h"

#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QCoreApplication>

namespace varnelo {

namespace {

// The number of titles also sets the table's column count, so a new column needs a title here and
// a cell at the same position in listChanges.
QStringList columnTitles()
{
    return {QCoreApplication::translate("ScoreHistoryWindow", "时间"),
            QCoreApplication::translate("ScoreHistoryWindow", "记录"),
            QCoreApplication::translate("ScoreHistoryWindow", "原成绩"),
            QCoreApplication::translate("ScoreHistoryWindow", "新成绩"),
            QCoreApplication::translate("ScoreHistoryWindow", "修改人"),
            QCoreApplication::translate("ScoreHistoryWindow", "计算机")};
}

// A stored score as the roster shows it; "（无）" for none.
QString scoreText(const QString &stored)
{
    return stored.isEmpty() ? QCoreApplication::translate("ScoreHistoryWindow", "（无）") : QString::number(stored.toDouble());
}

QString writerText(const QString &roleCode, const QString &account)
{
    // A role code that roleFromCode does not know is shown as stored, so the row still tells who
    // wrote it.
    const std::optional<Role> role = roleFromCode(roleCode);
    return (role ? roleText(roleTable(*role).display) : roleCode) + QLatin1Char(' ') + account;
}

}  // namespace

ScoreHistoryWindow::ScoreHistoryWindow(const grades::EnrolmentKey &enrolment, QWidget *parent) : QWidget(parent)
{
    // The window flag makes this a top-level window even when it has a parent.
    setWindowFlags(Qt::Window);
    // Closing deletes the object, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("ScoreHistoryWindow"));
    setWindowTitle(tr("成绩修改记录"));
    resize(620, 300);
    auto *layout = new QVBoxLayout(this);
    m_captionLabel = new QLabel(this);
    m_captionLabel->setObjectName(QStringLiteral("HistoryCaption"));
    // Plain text keeps Qt from reading markup characters in a name or course title as rich text.
    m_captionLabel->setTextFormat(Qt::PlainText);
    // One arg call with all five strings fills the places in a single pass, so a "%2" inside a
    // name stays as it is.
    m_captionLabel->setText(QStringLiteral("%1 %2  %3  %4(%5)")
                                .arg(enrolment.student, enrolment.studentName, enrolment.courseName,
                                     enrolment.term.year, enrolment.term.semester));
    layout->addWidget(m_captionLabel);
    m_changesTable = new QTableWidget(0, int(columnTitles().size()), this);
    m_changesTable->setObjectName(QStringLiteral("HistoryTable"));
    m_changesTable->setAccessibleName(windowTitle());
    m_changesTable->setHorizontalHeaderLabels(columnTitles());
    m_changesTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_changesTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_changesTable->verticalHeader()->hide();
    m_changesTable->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_changesTable);
    // Comes last because listChanges sizes and fills the table created above.
    guarded(this, [&] { listChanges(enrolment); });
}

void ScoreHistoryWindow::listChanges(const grades::EnrolmentKey &enrolment)
{
    // A local query is enough: the cells hold their own text, and nothing refers to the query
    // after the loop.
    Query query;
    query.setSql(grades::kScoreHistoryOfEnrolment);
    grades::bindStudent(query, enrolment.student);
    query.bind(QStringLiteral("courseNumber"), enrolment.courseNumber);
    grades::bindTerm(query, enrolment.term);
    query.open();
    // The rows must exist before setItem is called. An empty result leaves the table with its
    // header and no rows.
    m_changesTable->setRowCount(query.rowCount());
    for (int row = 0; !query.eof(); query.next(), ++row) {
        // Hwhen counts milliseconds since 1970-01-01 UTC, hence the 64-bit conversion. For
        // example, 0 shows as 1970-01-01 08:00:00 on a desk set to UTC+8.
        const QDateTime when = QDateTime::fromMSecsSinceEpoch(query.field(QStringLiteral("Hwhen")).toLongLong());
        const QStringList cells = {
            when.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
            query.field(QStringLiteral("Spassed")) == grades::kMakeUpRecord ? tr("补考")
                                                                            : tr("正常考试"),
            scoreText(query.field(QStringLiteral("Hold"))),
            scoreText(query.field(QStringLiteral("Hnew"))),
            writerText(query.field(QStringLiteral("Hrole")), query.field(QStringLiteral("Haccount"))),
            query.field(QStringLiteral("Hhost")),
        };
        // The table takes ownership of each item.
        for (int column = 0; column < cells.size(); ++column)
            m_changesTable->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    // Runs after the fill because the widths are measured from the cell contents.
    m_changesTable->resizeColumnsToContents();
}

}  // namespace varnelo
