#pragma once
// The roster and grade entry window (RosterWindow, "TForm13"): a teacher
// chooses a term, a course and a class, lists the students with 确定, clicks
// a student's row, types the score and enters it with 录入.
#include "support/pages/page.h"

#include <QStringList>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableView;

namespace vt {

struct RosterPage : Page {
    using Page::Page;

    QComboBox *termBox() const;
    QComboBox *courseBox() const;
    QComboBox *classBox() const;
    QLabel *okLabel() const;  // 确定
    QTableView *rosterGrid() const;
    QLineEdit *scoreField() const;
    QPushButton *enterButton() const;  // 录入 (修改 once graded)
    QLabel *teacherLabel() const;
    QLabel *listedCourseLabel() const;
    QLabel *listedClassLabel() const;
    QLabel *countLabel() const;
    QListWidget *classesList() const;
    // The loaded student: number, name, course, sex and make-up choice.
    QLineEdit *numberField() const;
    QLineEdit *nameField() const;
    QLineEdit *courseField() const;
    QGroupBox *sexGroup() const;
    QGroupBox *makeUpGroup() const;
    QRadioButton *sexItem(int index) const;     // 男 0, 女 1
    QRadioButton *makeUpItem(int index) const;  // 是 0 (make-up), 否 1

    void chooseTerm(const QString &term) const;  // "2008/2009(1)"
    void chooseCourse(const QString &course) const;
    void chooseClass(const QString &className) const;
    // 确定: lists the students of the chosen term, course and class.
    void listRoster() const;

    // The grid as the user reads it: student numbers, scores, and the rows
    // as 学号|课程名称, sorted.
    QStringList studentNumbers() const;
    QStringList scores() const;
    QStringList rosterRows() const;
    // The row of the student in the course with the score ("*": any course,
    // any score; "" is the score of a row not graded yet); -1 when none.
    int rowOf(const QString &student, const QString &course = QStringLiteral("*"),
              const QString &score = QStringLiteral("*")) const;
    // Clicks that row (fails the test when there is none): the student is loaded.
    void clickStudent(const QString &student, const QString &course = QStringLiteral("*"),
                      const QString &score = QStringLiteral("*")) const;
    // Types the score into the loaded student's field (a make-up when asked)
    // and presses 录入.
    void enterScore(const QString &score, bool makeUp = false) const;
};

}  // namespace vt
