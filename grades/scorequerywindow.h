#pragma once
// Student score query: the logged-in student's grades for one term or one
// academic year, all courses or one, as normal exam results or as make-up and
// retake results, in a striped grid. Reads only.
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

    // Handlers.
    void FormCreate();
    void RadioButton1Click();
    void RadioButton2Click();
    void ComboBox1Select();
    void ComboBox2Select();
    void Label20Click();
    void Label11Click();

    bool termMode() const;
    bool choiceComplete() const;
    void fillCourseList();
    void narrowMenuForRole();

    // Copied from the current-user record at creation.
    QString myid, myname, myspeciality, myyear, myclass;

    QLabel *Label7 = nullptr;  // student number
    QLabel *Label8 = nullptr;  // name
    QLabel *Label9 = nullptr;  // class name
    QRadioButton *RadioButton1 = nullptr;  // 学期
    QRadioButton *RadioButton2 = nullptr;  // 学年
    QComboBox *ComboBox1 = nullptr;  // terms
    QComboBox *ComboBox2 = nullptr;  // academic years
    QComboBox *ComboBox3 = nullptr;  // courses
    ImageButton *normalQuery = nullptr;  // Image7 + Label20
    ImageButton *makeUpQuery = nullptr;  // Image4 + Label11
    QTableView *DBGrid1 = nullptr;
    Query *ADOQuery1 = nullptr;  // grades shown by the grid
    Query *ADOQuery2 = nullptr;  // course list
};

}  // namespace varnelo
