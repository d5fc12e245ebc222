#pragma once
// The windows each kind of person reaches from their home, as a data table
// (columns "which": 0 the student, 1 the teacher, 2 the administrator, and
// "kinds": the windows' WindowKind values) for the suites that open them all
// on one kind of database login, and the check that each opens cleanly.
#include <QList>

namespace vt {

class MessageScript;

void addEachPersonsWindows();
// Opens and closes each window; the test fails when one does not open or a
// box other than the login's "登录成功!" was shown (an error report or a
// refusal). The caller logged in and its boxes hold the login's box alone.
void openEachWindow(const QList<int> &kinds, const MessageScript &boxes);

}  // namespace vt
