#pragma once
// The frame the four course selection windows share: the header band with the
// window's title, the student's name and number, the term box with 确定, the
// student's courses of the term (the courses grid with the popup 删除/取消), the
// offerings (the offerings grid with the popup 选择/取消), the student and the
// chosen term.
//
// Each window states its own steps: the creation order, what a term choice
// does, what 确定 lists, and how 选择 and 删除 change the enrolment rows.
// Whatever a term choice changes, the student's listing, once shown, always
// shows the window's term: 选择 and 删除 act on the rows the student sees.
//
// The windows list, choose and remove only a student's regular enrolment
// rows, and never clear, remove or choose again a row that holds a score.
// The term box offers only its list (it has no editor): the term it shows is
// always the window's term.
// Names and data are shown as plain text.
// The course name column takes the grids' spare width, and a cell too narrow
// for its text shows the whole text as its tooltip.
#include "data/student.h"
#include "data/term.h"
#include "selection/choicerules.h"
#include "shell/chrome.h"
#include "widgets/resultgrid.h"

#include <QList>
#include <QSize>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTableView;

namespace varnelo {

class Query;

// The columns of the student's listing with the classroom, as the compulsory,
// limited and public windows show it.
QList<GridColumn> courseListingColumns();
// The offerings of the limited and public windows.
QList<GridColumn> electiveOfferingColumns();
// 已选人数, the seats taken in the window's term, the last column of every
// offerings grid (shown whether or not the site enforces seat limits).
GridColumn takenSeatsColumn();

struct SelectionLayout {
    WindowKind kind;
    QString objectName;          // "Form7"
    QString caption;             // window caption
    QString title;               // title on the header band
    QString coursesCaption;      // above the courses grid
    QSize clientSize;            // below the menu bar, status bar included
    bool resizable = false;      // otherwise fixed at clientSize
    QList<GridColumn> courses;   // the courses grid
    QList<GridColumn> offerings; // the offerings grid
    QString courseType;          // the Ctype the window selects ("必修课", ...)
    QString listingSql;          // the student's courses of the term (selection/statements.h)
};

class SelectionWindow : public ChromeWindow {
    Q_OBJECT
protected:
    SelectionWindow(const SelectionLayout &layout, QWidget *parent);

    // The window's handlers (connected by this class, guarded).
    virtual void onTermChosen() = 0;        // a term picked from the term box
    virtual void listCourses() = 0;         // 确定
    virtual void deleteListedCourse() = 0;  // 删除 on the courses grid
    virtual void chooseOffering() = 0;      // 选择 on the offerings grid

    void showStudent();          // "name [number]"
    void takeChosenTerm();       // m_term from the term box's text
    QString termText() const;    // the term box's text

    // The student's courses of the window's term and type in the courses grid.
    void showListing();
    bool listingShown() const;   // 确定 has loaded the listing
    bool offeringsShown() const; // the offerings query holds a statement
    void emptyOfferings();       // the offerings query without a statement: the grid is empty
    // Runs the query's statement again with its parameters (nothing when it has none).
    static void reopen(Query *query);
    void refreshGrids();         // the listing and the offerings again

    // The row a popup command acts on: the grid's current row, the first one
    // when none is current, -1 when the grid lists nothing.
    static int actedRow(QTableView *grid);
    // A trimmed value of a result row by column name.
    static QString valueAt(const Query *query, int row, const QString &column);
    // The offering of a row of the offerings grid (its Cno, Tno, 授课教师, Clno, 教室).
    using Offering = selection::Offering;
    Offering offeringAt(int row) const;

    // :courseType, the window's type of course.
    void bindCourseType(Query &query) const;

    // Enrolment rows are written for a logged-in student only, whatever the
    // permission string let open the window: any other role is told so
    // before anything is written. The writing handlers ask it first.
    bool writerIsStudent();

    // The window's boxes are system-modal, with the information icon (the
    // question too), titled 提示.
    void showRefusal(const QString &text);
    bool confirmDeletion(const QString &question);
    // 删除 on the student's listing: refused outside the term's registration
    // period and when the course holds a score; otherwise, after the
    // question, runs the statement on the acted row's course of the window's
    // term (:student, :courseName, :year, :semester) and lists again. The
    // statement itself holds both rules: when it changes nothing because the
    // period ended or the row was graded meanwhile, the student is told.
    void changeListedCourse(const QString &question, const QString &sql);

    // The rules a site sets for every desk, tested against the database as
    // it stands; each shows its refusal and returns true when it refuses.
    // Outside the window's term's registration period nothing is chosen or
    // removed; a full offering is not chosen while seat limits are enforced.
    bool refuseClosedRegistration();
    bool refuseFullOffering(const Offering &offering);

    // The student's regular enrolment row of a course in the window's term,
    // read afresh (by course name, or by course number).
    struct Enrolment {
        bool exists = false;
        bool hasTeacher = false;
        bool graded = false;  // holds a score
    };
    Enrolment enrolmentNamed(const QString &courseName);
    Enrolment enrolmentOf(const QString &course);

    // The refusals of the windows.
    static QString alreadyChosenText();  // a second choice of a chosen course
    static QString gradedChangeText();   // a graded course chosen again
    static QString gradedDeletionText(); // a graded course deleted

    void resizeEvent(QResizeEvent *event) override;

    const Student m_student;  // the logged-in student, read at creation
    const QString m_courseType;
    Term m_term;               // the last chosen term

    Query *m_enrolmentQuery = nullptr;  // tests and changes of enrolment rows
    Query *m_listingQuery = nullptr;    // the courses grid
    Query *m_offeringsQuery = nullptr;  // the offerings grid

    QComboBox *m_termBox = nullptr;
    QPushButton *m_listButton = nullptr;
    QTableView *m_coursesGrid = nullptr;
    QTableView *m_offeringsGrid = nullptr;

private:
    void buildHeader(QWidget *client, const SelectionLayout &layout);
    void buildCourses(QWidget *client, const SelectionLayout &layout, const QRect &box);
    void buildOfferings(QWidget *client, const SelectionLayout &layout, const QRect &box);
    void addPopup(QTableView *grid, const QString &menuName, const QString &commandName, const QString &command,
                    const QString &cancelName, void (SelectionWindow::*handler)());
    Enrolment readEnrolment();  // the state of the row m_enrolmentQuery has just been given

    const QString m_listingSql;
    QFrame *m_band = nullptr;
    QLabel *m_studentLabel = nullptr;
};

}  // namespace varnelo
