#pragma once
// Teacher roster and grade entry: the students enrolled in the courses the
// logged-in teacher teaches in one term, by course and class, with counts; a
// click on a student loads them, and 录入/修改 writes the grade and the make-up
// flag of exactly that enrolment row.
#include "data/term.h"
#include "shell/chrome.h"

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QModelIndex;
class QPushButton;
class QTableView;

namespace varnelo {

class Query;
class ImageButton;
class RadioGroup;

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

    // Handlers.
    void FormCreate();
    void ComboBox1Select();
    void ComboBox2Select();
    void ComboBox3Select();
    void Label20Click();
    void DBGrid1CellClick(const QModelIndex &index);
    bool Edit4KeyPress(QKeyEvent *event);  // true: the key is dropped
    void Edit4Exit();
    void Button1Click();

    void openClassesOf(const QString &course);
    void openClassesOfAllCourses();
    void startClassList();
    void appendClassEntries();
    bool scoreInRange(double score);
    void showStatistics(bool oneClass);
    void reopenRoster();

    QString myid, myname;
    QString myyear, mysemester;  // the selected term
    QString mycourse;
    QString myspeciality, Stuyear, myclass;  // the chosen class entry
    Term listedTerm;  // the term of the roster on screen

    // The enrolment row loaded by the last grid click: what 录入/修改 changes.
    struct LoadedRow {
        QString sno, cno, spassed;
        Term term;
    } loaded;

    QLabel *Label19 = nullptr;
    QComboBox *ComboBox1 = nullptr;  // terms
    QComboBox *ComboBox2 = nullptr;  // courses
    QComboBox *ComboBox3 = nullptr;  // classes; each entry carries its speciality, year and class
    ImageButton *confirm = nullptr;  // Image7 + Label20 "确定"
    QLabel *Label10 = nullptr;       // listed course
    QLabel *Label17 = nullptr;       // listed class
    QLabel *Label9 = nullptr;        // row count
    QListWidget *ListBox1 = nullptr;
    QTableView *DBGrid1 = nullptr;
    QLineEdit *Edit1 = nullptr;  // student number
    QLineEdit *Edit2 = nullptr;  // name
    RadioGroup *RadioGroup1 = nullptr;  // sex
    QLineEdit *Edit3 = nullptr;  // course
    RadioGroup *RadioGroup2 = nullptr;  // make-up flag: 是 (0) / 否 (1)
    QLineEdit *Edit4 = nullptr;  // score
    QPushButton *Button1 = nullptr;
    Query *ADOQuery1 = nullptr;  // the roster
    Query *ADOQuery2 = nullptr;  // course and class lists, grade update
};

}  // namespace varnelo
