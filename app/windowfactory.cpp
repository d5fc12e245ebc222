/*
 * Turns a window kind into a newly built window and hands that function to the navigation as a
 * plain pointer. The navigation can so open windows without including their classes. Registration
 * has to come before the navigation is first asked for a window.
 */
#include "app/windowfactory.h"

#include "grades/rosterwindow.h"
#include "grades/scorequerywindow.h"
#include "grades/scorestatisticswindow.h"
#include "home/studenthomewindow.h"
#include "home/teacherhomewindow.h"
#include "records/changepassworddialog.h"
#include "records/studentrecordswindow.h"
#include "records/teacherrecordswindow.h"
#include "selection/compulsoryselectionwindow.h"
#include "selection/limitedelectivewindow.h"
#include "selection/physicaleducationwindow.h"
#include "selection/publicelectivewindow.h"
#include "selection/selectionhubwindow.h"
#include "shell/aboutbox.h"
#include "shell/mainframe.h"
#include "shell/navigation.h"

namespace varnelo {

QWidget *createWindow(WindowKind kind)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a kind added without a case. No case passes a parent, so the caller has to see to the
    // window's lifetime.
    switch (kind) {
    case WindowKind::MainFrame: return new MainFrame();
    case WindowKind::StudentHome: return new StudentHomeWindow();
    case WindowKind::TeacherHome: return new TeacherHomeWindow();
    case WindowKind::Hub: return new SelectionHubWindow();
    case WindowKind::Compulsory: return new CompulsorySelectionWindow();
    case WindowKind::Limited: return new LimitedElectiveWindow();
    case WindowKind::Public: return new PublicElectiveWindow();
    case WindowKind::PhysicalEducation: return new PhysicalEducationWindow();
    case WindowKind::StudentRecords: return new StudentRecordsWindow();
    case WindowKind::TeacherRecords: return new TeacherRecordsWindow();
    case WindowKind::ScoreQuery: return new ScoreQueryWindow();
    case WindowKind::Roster: return new RosterWindow();
    case WindowKind::About: return new AboutBox();
    case WindowKind::ChangePassword: return new ChangePasswordDialog();
    case WindowKind::CourseStatistics: return new ScoreStatisticsWindow();
    }
    // Reached only by a value outside the cases, such as an integer cast to WindowKind.
    return nullptr;
}

void registerWindowFactory()
{
    setWindowFactory(&createWindow);
}

}  // namespace varnelo
