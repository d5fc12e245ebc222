#pragma once
// Student score query: the logged-in student's grades for one term or one
// academic year, all courses or one, as normal exam results or as make-up and
// retake results, in a striped grid. Reads only.
#include "data/student.h"
#include "shell/chrome.h"

class QComboBox;
class QLabel;
class QRadioButton;
class QTableView;

namespace varnelo {

class Query;
class ImageButton;

class ScoreQueryWindow : public ChromeWindow {
    Q_OBJECT
public:
    explicit ScoreQueryWindow(QWidget *parent = nullptr);

private:
    // Building the window.
    void buildStudentColumn();
    QWidget *buildStudentGroup(QWidget *column);
    QWidget *buildPeriodGroup(QWidget *column);
    QWidget *buildCourseGroup(QWidget *column);
    void buildQueryButtons(QWidget *column);
    void buildGradeColumn();
    void connectHandlers();
    void finishCreation();

    // Handlers.
    void switchToTerms();
    void switchToYears();
    void onTermChosen();
    void onYearChosen();
    void queryNormalGrades();
    void queryMakeUpGrades();

    bool termMode() const;
    bool choiceComplete() const;
    void listCourses();
    void openGrades(const QString &course, const QString &recordKind);
    void bindChosenPeriod(Query &query) const;
    void narrowMenuForRole();
    void printTranscript();

    Student m_student;  // copied from the current-user record at creation

    QLabel *m_numberLabel = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_classLabel = nullptr;
    QRadioButton *m_termRadio = nullptr;  // 学期
    QRadioButton *m_yearRadio = nullptr;  // 学年
    QComboBox *m_termBox = nullptr;
    QComboBox *m_yearBox = nullptr;  // academic years
    QComboBox *m_courseBox = nullptr;
    ImageButton *m_normalQueryButton = nullptr;  // 普通考试查询
    ImageButton *m_makeUpQueryButton = nullptr;  // 补考/重修成绩查询
    QTableView *m_gradesGrid = nullptr;
    Query *m_gradesQuery = nullptr;   // what the grid shows
    Query *m_coursesQuery = nullptr;  // the course list
};

}  // namespace varnelo
