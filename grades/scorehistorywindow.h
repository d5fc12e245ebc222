#pragma once
// 成绩修改记录: every write of one student's score in a course and term
// (normal and make-up record), newest first: when (the database server's
// clock, shown in local time), which record, the score before and after, who
// wrote it and from which desk. Reads only.
#include "grades/scorestatistics.h"

#include <QWidget>

class QLabel;
class QTableWidget;

namespace varnelo {

class ScoreHistoryWindow : public QWidget {
    Q_OBJECT
public:
    explicit ScoreHistoryWindow(const grades::EnrolmentKey &enrolment, QWidget *parent = nullptr);

private:
    void listChanges(const grades::EnrolmentKey &enrolment);

    QLabel *m_captionLabel = nullptr;
    QTableWidget *m_changesTable = nullptr;
};

}  // namespace varnelo
