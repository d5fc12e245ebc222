#include "selection/compulsoryselectionwindow.h"

#include "data/connection.h"
#include "data/query.h"
#include "shell/guard.h"

#include <QSet>
#include <QTableView>

namespace varnelo {

namespace {

const QString kCompulsory = QStringLiteral("必修课");

SelectionLayout compulsoryLayout()
{
    SelectionLayout l{WindowKind::Compulsory,
                      QStringLiteral("Form7"),
                      QStringLiteral("选课系统>>必修课管理"),
                      QStringLiteral("必修课管理"),
                      QStringLiteral("已选课程浏览(选择授课教师)："),
                      QSize(666, 511),
                      false,
                      courseListingColumns(),
                      {{QStringLiteral("课程名称"), QStringLiteral("授课教师"), QStringLiteral("职称"),
                        QStringLiteral("教室"), QStringLiteral("容纳人数")},
                       {QStringLiteral("容纳人数")}}};
    return l;
}

}  // namespace

CompulsorySelectionWindow::CompulsorySelectionWindow(QWidget *parent) : SelectionWindow(compulsoryLayout(), parent)
{
    ADOQuery2 = new Query(this, QStringLiteral("ADOQuery2"));
    ADOQuery3 = new Query(this, QStringLiteral("ADOQuery3"));
    connect(DBGrid1, &QTableView::clicked, this,
            [this](const QModelIndex &index) { guarded(this, [this, index] { DBGrid1CellClick(index.row()); }); });
    FormCreate();
}

void CompulsorySelectionWindow::FormCreate()
{
    fillStatusBar();
    runCreationSteps([this] {
        copyStudent();
        showStudent();
        ComboBox1Select();  // opening the window enrols the student in the initial term
    });
    applyMenuSteps();
}

// A term choice enrols first; the listing, once shown, then shows the new term
// at once, and the offerings of the previous term's course are gone.
void CompulsorySelectionWindow::ComboBox1Select()
{
    takeTerm();
    emptyOfferings();
    ADOQuery4->close();
    enrolInTerm();
    if (listingShown())
        listCourses();
}

void CompulsorySelectionWindow::enrolInTerm()
{
    ADOQuery3->setSql(QStringLiteral(
        "select distinct VOQ_Arrangecourses.Cno  from VOQ_Arrangecourses ,VOQ_Courses  where  Acollege=:a AND "
        "Aspeciality=:b AND Ayear=:c AND Asemester=:d  AND VOQ_Arrangecourses.Cno=VOQ_Courses.Cno AND Ctype=:e"));
    ADOQuery3->bind(QStringLiteral("a"), mycollege);
    ADOQuery3->bind(QStringLiteral("b"), myspeciality);
    ADOQuery3->bind(QStringLiteral("c"), myyear);
    ADOQuery3->bind(QStringLiteral("d"), mysemester);
    ADOQuery3->bind(QStringLiteral("e"), kCompulsory);
    ADOQuery3->open();

    ADOQuery2->setSql(QStringLiteral(
        "select Cno from VOQ_Reports where Sno=:a AND Cno in (\tselect distinct VOQ_Arrangecourses.Cno from "
        "VOQ_Courses,VOQ_Arrangecourses where  Acollege=:b AND Aspeciality=:c AND Ayear=:d  AND Asemester=:e AND "
        "VOQ_Arrangecourses.Cno=VOQ_Courses.Cno AND Ctype=:f)"));
    ADOQuery2->bind(QStringLiteral("a"), myid);
    ADOQuery2->bind(QStringLiteral("b"), mycollege);
    ADOQuery2->bind(QStringLiteral("c"), myspeciality);
    ADOQuery2->bind(QStringLiteral("d"), myyear);
    ADOQuery2->bind(QStringLiteral("e"), mysemester);
    ADOQuery2->bind(QStringLiteral("f"), kCompulsory);
    ADOQuery2->open();

    // Compared as sets: a course the student has in several terms counts once.
    QSet<QString> enrolled;
    for (ADOQuery2->first(); !ADOQuery2->eof(); ADOQuery2->next())
        enrolled.insert(ADOQuery2->field(QStringLiteral("Cno")));
    for (ADOQuery3->first(); !ADOQuery3->eof(); ADOQuery3->next()) {
        const QString course = ADOQuery3->field(QStringLiteral("Cno"));
        if (enrolled.contains(course))
            continue;
        ADOQuery1->setSql(QStringLiteral(
            "insert into VOQ_Reports (Sno,Cno,Cyear,Csemester,Spassed)  Values(:a,:b,:c,:d,:e)"));
        ADOQuery1->bind(QStringLiteral("a"), myid);
        ADOQuery1->bind(QStringLiteral("b"), course);
        ADOQuery1->bind(QStringLiteral("c"), myyear);
        ADOQuery1->bindInt(QStringLiteral("d"), mysemester);
        ADOQuery1->bind(QStringLiteral("e"), QStringLiteral("1"));
        ADOQuery1->execute();
    }
}

void CompulsorySelectionWindow::Button1Click()
{
    emptyOfferings();
    DBGrid1->setEnabled(true);
    if (termText().isEmpty())
        return;
    listCourses();
}

void CompulsorySelectionWindow::listCourses()
{
    openListing(courseListingSql, kCompulsory);
}

void CompulsorySelectionWindow::DBGrid1CellClick(int row)
{
    ADOQuery5->setSql(QStringLiteral(
                          "select Cname 课程名称, Tname 授课教师,Ttitle 职称,%1 教室,  CLcontainer 容纳人数,"
                          "VOQ_Arrangecourses.Tno,VOQ_Arrangecourses.Clno from VOQ_Courses, "
                          "VOQ_Arrangecourses,VOQ_Classrooms,VOQ_Teachers  Where "
                          "VOQ_Arrangecourses.Cno=VOQ_Courses.Cno AND  VOQ_ArrangeCourses.Tno=VOQ_Teachers.Tno  AND "
                          "VOQ_Classrooms.Clno=VOQ_Arrangecourses.Clno  AND Acollege=:a AND Aspeciality=:b AND "
                          "Ayear=:c AND Asemester=:d AND Cname=:e")
                          .arg(connection().dialect().classroomLabel()));
    ADOQuery5->bind(QStringLiteral("a"), mycollege);
    ADOQuery5->bind(QStringLiteral("b"), myspeciality);
    ADOQuery5->bind(QStringLiteral("c"), myyear);
    ADOQuery5->bind(QStringLiteral("d"), mysemester);
    ADOQuery5->bind(QStringLiteral("e"), valueAt(ADOQuery4, row, QStringLiteral("课程名称")));
    ADOQuery5->open();
}

// The test and the update find the student's row of the course in the
// window's term only: a row of the same course in another term keeps its
// teacher and grade.
void CompulsorySelectionWindow::N9Click()
{
    const int row = actedRow(DBGrid2);
    if (row < 0)
        return;
    const QString course = valueAt(ADOQuery5, row, QStringLiteral("课程名称"));
    ADOQuery1->setSql(QStringLiteral(
        "SELECT * FROM VOQ_Reports WHERE Sno=:a AND Cno= (SELECT Cno FROM VOQ_Courses WHERE Cname=:b ) "
        "AND Cyear=:c AND Csemester=:d"));
    ADOQuery1->bind(QStringLiteral("a"), myid);
    ADOQuery1->bind(QStringLiteral("b"), course);
    ADOQuery1->bind(QStringLiteral("c"), myyear);
    ADOQuery1->bind(QStringLiteral("d"), mysemester);
    ADOQuery1->open();
    if (ADOQuery1->rowCount() > 0 && !ADOQuery1->field(QStringLiteral("Tno")).isEmpty()) {
        showRefusal(QStringLiteral("对不起，您已经选择该课程，要重新选择，请删除原记录！"));
        return;
    }
    ADOQuery1->setSql(QStringLiteral(
        "UPDATE VOQ_Reports SET Tno=:a, Tname=:b, Clno=:c, Clname=:d WHERE Sno=:e AND "
        "Cno=(SELECT Cno FROM VOQ_Courses WHERE Cname=:f) AND Cyear=:g AND Csemester=:h"));
    ADOQuery1->bind(QStringLiteral("a"), valueAt(ADOQuery5, row, QStringLiteral("Tno")));
    ADOQuery1->bind(QStringLiteral("b"), valueAt(ADOQuery5, row, QStringLiteral("授课教师")));
    ADOQuery1->bind(QStringLiteral("c"), valueAt(ADOQuery5, row, QStringLiteral("Clno")));
    ADOQuery1->bind(QStringLiteral("d"), valueAt(ADOQuery5, row, QStringLiteral("教室")));
    ADOQuery1->bind(QStringLiteral("e"), myid);
    ADOQuery1->bind(QStringLiteral("f"), course);
    ADOQuery1->bind(QStringLiteral("g"), myyear);
    ADOQuery1->bind(QStringLiteral("h"), mysemester);
    ADOQuery1->execute();
    refreshGrids();
}

void CompulsorySelectionWindow::N7Click()
{
    changeListedCourse(QStringLiteral("确定删除记录，重新选择 ?"),
                       QStringLiteral("UPDATE VOQ_Reports SET Tno=NULL, Tname=NULL, Clno=NULL, Clname=NULL, Sscore=NULL "
                                      "WHERE Sno=:a AND Cno=(SELECT Cno FROM VOQ_Courses WHERE Cname=:b) AND Cyear=:c "
                                      "AND Csemester=:d"));
}

}  // namespace varnelo
