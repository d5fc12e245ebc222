#pragma once
// The frame the four course selection windows share: the header band with the
// window's title, the student's name and number, the term box with 确定, the
// student's courses of the term (DBGrid1 with the popup 删除/取消), the
// offerings (DBGrid2 with the popup 选择/取消), and the student and term fields.
//
// Each window states its own steps: the creation order, what a term choice
// does, what 确定 lists, and how 选择 and 删除 change the enrolment rows.
// Whatever a term choice changes, the student's listing, once shown, always
// shows the window's term: 选择 and 删除 act on the rows the student sees.
#include "shell/chrome.h"

#include <QSize>
#include <QStringList>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;

namespace varnelo {

class Query;
class ResultModel;

struct GridColumns {
    QStringList titles;   // the statement's Chinese aliases, in grid order
    QStringList centred;  // titles whose cells are centred
};

// The columns of the student's course listing (DBGrid1) with the classroom,
// as the compulsory, limited and public windows show it.
GridColumns courseListingColumns();
// The offerings of the limited and public windows (DBGrid2).
GridColumns electiveOfferingColumns();

struct SelectionLayout {
    WindowKind kind;
    QString objectName;      // "Form7"
    QString caption;         // window caption
    QString title;           // title on the header band
    QString coursesCaption;  // Label5, above DBGrid1
    QSize clientSize;        // below the menu bar, status bar included
    bool resizable = false;  // otherwise fixed at clientSize
    GridColumns courses;     // DBGrid1
    GridColumns offerings;   // DBGrid2
};

class SelectionWindow : public ChromeWindow {
    Q_OBJECT
public:
    // The listing of the student's courses of a term, with teacher and room
    // (binds :a student, :b year, :c semester, :d course kind).
    static const QString courseListingSql;

protected:
    SelectionWindow(const SelectionLayout &layout, QWidget *parent);

    // The window's handlers (connected by this class, guarded).
    virtual void ComboBox1Select() = 0;
    virtual void Button1Click() = 0;
    virtual void N7Click() = 0;  // 删除 on DBGrid1
    virtual void N9Click() = 0;  // 选择 on DBGrid2

    // Creation steps.
    void copyStudent();          // myid, myname, mycollege, myspeciality
    void showStudent();          // Label2: "name [number]"
    void takeTerm();             // myyear, mysemester from the term box's text
    QString termText() const;    // the term box's text

    // The student's courses of the window's term on ADOQuery4 (DBGrid1).
    void openListing(const QString &sql, const QString &courseType);
    bool listingShown() const;   // 确定 has loaded the listing
    void emptyOfferings();       // ADOQuery5 without a statement: DBGrid2 empty
    // Runs the query's statement again with its parameters (nothing when it has none).
    static void reopen(Query *query);
    void refreshGrids();         // ADOQuery4 and ADOQuery5 again

    // The row a popup command acts on: the grid's current row, the first one
    // when none is current, -1 when the grid lists nothing.
    static int actedRow(QTableView *grid);
    // A trimmed value of a result row by column name.
    static QString valueAt(const Query *query, int row, const QString &column);

    void showRefusal(const QString &text);
    bool confirmDeletion(const QString &text);
    // 删除 on the student's listing: after the question, runs the statement
    // on the acted row's course of the window's term (binds :a student,
    // :b course name, :c year, :d semester) and lists again.
    void changeListedCourse(const QString &question, const QString &sql);

    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Fields of the student and of the last chosen term.
    QString myid, myname, mycollege, myspeciality;
    QString myyear;      // "2008/2009"
    QString mysemester;  // "1" or "2"

    Query *ADOQuery1 = nullptr;  // tests and changes of enrolment rows
    Query *ADOQuery4 = nullptr;  // DBGrid1
    Query *ADOQuery5 = nullptr;  // DBGrid2

    QLabel *Label2 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QPushButton *Button1 = nullptr;
    QTableView *DBGrid1 = nullptr;
    QTableView *DBGrid2 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QMenu *PopupMenu2 = nullptr;

private:
    void buildHeader(QWidget *client, const SelectionLayout &layout);
    void buildCourses(QWidget *client, const SelectionLayout &layout, const QRect &box);
    void buildOfferings(QWidget *client, const SelectionLayout &layout, const QRect &box);
    QTableView *makeGrid(QWidget *parent, const QString &name, Query *query, const GridColumns &columns);
    QMenu *makePopup(QTableView *grid, const QString &menuName, const QString &commandName, const QString &command,
                     const QString &cancelName, void (SelectionWindow::*handler)());
    bool ComboBox1KeyPress(QEvent *event);

    QFrame *Shape1 = nullptr;
};

}  // namespace varnelo
