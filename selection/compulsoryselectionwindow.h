#pragma once
// Compulsory course selection. A term choice enrols the student in every
// compulsory course offered to the student's college and speciality in that
// term; the student then picks, per course, one offering (teacher and room),
// and may clear that choice to pick another.
#include "selection/selectionwindow.h"

namespace varnelo {

class CompulsorySelectionWindow : public SelectionWindow {
    Q_OBJECT
public:
    explicit CompulsorySelectionWindow(QWidget *parent = nullptr);

private:
    void FormCreate();
    void ComboBox1Select() override;
    void Button1Click() override;
    void DBGrid1CellClick(int row);
    void N9Click() override;  // 选择: the offering becomes the course's teacher and room
    void N7Click() override;  // 删除: teacher, room and score of the course are cleared

    void enrolInTerm();
    void listCourses();

    Query *ADOQuery2 = nullptr;  // the student's enrolments among the term's compulsory offerings
    Query *ADOQuery3 = nullptr;  // the term's compulsory courses of the college and speciality
};

}  // namespace varnelo
