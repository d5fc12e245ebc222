#pragma once
// Qt does not let exceptions cross its event loop, so every event handler runs
// inside guarded(): a DbError (or any other exception) stops the handler at the
// failing step and shows the general error report; the window stays.
#include <QString>
#include <functional>

class QWidget;

namespace varnelo {

// The general error report: error icon, OK, the program's title, the text with
// a full stop appended when its last character's code is above the full stop's.
void showErrorReport(QWidget *parent, const QString &text);
QString errorReportText(const QString &text);

// Runs the handler; returns false when it failed (and was reported).
bool guarded(QWidget *parent, const std::function<void()> &handler);

}  // namespace varnelo
