#pragma once
// Teacher roster and grade entry: the students enrolled in the courses the
// logged-in teacher teaches in one term, by course and class, with counts; a
// click on a student loads them, and 录入/修改 writes the grade and the make-up
// flag of exactly that enrolment row, with its history row (grades/gradewriter).
// The grid's context menu (grades/rostercommands) opens the statistics of the
// listed course and class and a row's grade history; 从 Excel/CSV 导入成绩…
// reads a file of the listed course's grades (grades/rosterimport), shows
// each change (old and new score) and writes them all in one transaction.
#include "data/pagedsource.h"
#include "data/term.h"
#include "grades/classname.h"
#include "grades/scorestatistics.h"
#include "reports/gradesheet.h"
#include "shell/chrome.h"
#include "widgets/numberkeys.h"

#include <optional>

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QModelIndex;
class QPushButton;
class QTableView;

namespace varnelo {

class PagedModel;
class Query;
class ImageButton;
class RadioGroup;
namespace grades {
class RosterCommands;
class RosterImport;
struct ListedGrade;
}

class RosterWindow : public ChromeWindow {
    Q_OBJECT
public:
    explicit RosterWindow(QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;  // the score field's keys and leaving

private:
    // Building the window.
    void buildChoicePanel();
    void buildStatistics(QWidget *panel);
    void buildRoster();
    void buildEditGroup();
    void connectHandlers();
    void finishCreation();

    // Handlers.
    void onTermChosen();
    void onCourseChosen();
    void onClassChosen();
    void listRoster();
    void loadStudent(const QModelIndex &index);
    bool refuseScoreKey(QKeyEvent *event);  // true: the key is dropped
    void onScoreFieldLeft();
    void enterGrade();

    void readClassesOfTerm();
    QList<grades::ClassEntry> classesOf(const QString &course) const;
    QList<grades::ClassEntry> classesOfAllCourses() const;
    void startClassList();
    void appendClassEntries(const QList<grades::ClassEntry> &classes);
    bool scoreAccepted(const QString &typed);
    bool otherRecordHolds(const QString &flag);
    void showStatistics(bool oneClass);
    void showCount();  // 选课人数: the rows listed
    QString rosterField(int row, const char *column) const;
    void refreshLoadedRow(const RowKey &listedKey);
    void addMenuCommands();
    void printGradeSheet();
    void importGrades();  // 从 Excel/CSV 导入成绩…
    QVector<grades::ListedGrade> listedGrades() const;
    void writeGrades(const grades::RosterImport &import);
    grades::StatisticsScope listedScope() const;
    std::optional<grades::EnrolmentKey> enrolmentAt(int row) const;

    const NumberRule m_scoreRule;  // what the score field takes
    QString m_teacher;  // the logged-in teacher's number
    Term m_term;  // the chosen term
    QString m_course;  // the chosen course, or the all-courses entry
    // The classes of the teacher's students in the term, course by course
    // (course name, class), read with the term.
    QList<QPair<QString, grades::ClassEntry>> m_termClasses;
    grades::ClassEntry m_class;  // the chosen class
    Term m_listedTerm;  // the term of the roster on screen
    std::optional<GradeSheetChoice> m_listedChoice;  // what the roster on screen lists, for its grade sheet
    QString m_listedCourse;  // its course, empty for every course
    std::optional<grades::ClassEntry> m_listedClass;  // its class, none for every class

    // The enrolment row loaded by the last grid click: what 录入/修改 changes.
    struct Enrolment {
        QString student, courseNumber, passed;
        Term term;
        RowKey rowKey;  // the grid's key of its row
    } m_loaded;

    QLabel *m_teacherLabel = nullptr;
    QComboBox *m_termBox = nullptr;
    QComboBox *m_courseBox = nullptr;
    QComboBox *m_classBox = nullptr;  // each entry carries its speciality, year of entry and class number
    ImageButton *m_listButton = nullptr;  // 确定
    QLabel *m_listedCourseLabel = nullptr;
    QLabel *m_listedClassLabel = nullptr;
    QLabel *m_countLabel = nullptr;
    QListWidget *m_classesList = nullptr;  // 全部班级统计
    QTableView *m_rosterGrid = nullptr;
    QLineEdit *m_numberField = nullptr;
    QLineEdit *m_nameField = nullptr;
    RadioGroup *m_sexGroup = nullptr;
    QLineEdit *m_courseField = nullptr;
    RadioGroup *m_makeUpGroup = nullptr;  // 是 (0) / 否 (1)
    QLineEdit *m_scoreField = nullptr;
    QPushButton *m_enterButton = nullptr;  // 录入 or 修改
    PagedModel *m_rosterModel = nullptr;  // what the grid shows, read a page at a time
    Query *m_listsQuery = nullptr;   // the course and class lists
    grades::RosterCommands *m_commands = nullptr;  // 成绩统计, 成绩修改记录
    Query *m_recordCheck = nullptr;  // another record with the flag about to be written
};

}  // namespace varnelo
