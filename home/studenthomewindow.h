#pragma once
// Student home: the student's own record, read-only, the change-password entry
// and the feedback form; the function panel leads on to course selection and
// the score query. 学生管理 > 打印成绩单… (allowed with 查询系统) shows the
// student's transcript in a print preview.
#include "home/homewindow.h"

namespace varnelo {

class StudentHomeWindow : public HomeWindow {
    Q_OBJECT
public:
    explicit StudentHomeWindow(QWidget *parent = nullptr);

private:
    // The window's fixed layout and texts.
    static HomeLayout layout();
    void printTranscript();
};

}  // namespace varnelo
