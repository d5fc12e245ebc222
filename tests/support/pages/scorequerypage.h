#pragma once
// The score query window (ScoreQueryWindow, "TForm6"): a student chooses a
// term or a whole year and the courses, then lists the scores with 确定 or
// the make-up scores with 补考查询.
#include "support/pages/page.h"

#include <QStringList>

class QComboBox;
class QLabel;
class QRadioButton;
class QTableView;

namespace vt {

struct ScoreQueryPage : Page {
    using Page::Page;

    QComboBox *termBox() const;
    QComboBox *yearBox() const;
    QComboBox *courseBox() const;
    QRadioButton *termRadio() const;
    QRadioButton *yearRadio() const;
    QLabel *okLabel() const;      // 确定
    QLabel *makeUpLabel() const;  // 补考查询
    QTableView *gradesGrid() const;
    QLabel *numberLabel() const;
    QLabel *nameLabel() const;
    QLabel *classLabel() const;

    // By term ("2008/2009(1)") or by year ("2008/2009"): the radio button, then the list.
    void chooseTerm(const QString &term) const;
    void chooseYear(const QString &year) const;
    void chooseCourses(const QString &courses) const;  // "全部课程", or a kind of course
    void listScores() const;                           // 确定
    void listMakeUps() const;                          // 补考查询
};

}  // namespace vt
