#include "shell/guard.h"

#include "data/dberror.h"
#include "shell/messagebox.h"

#include <exception>

namespace varnelo {

// As the original system's error report: a full stop after a text whose
// last character sorts after '.', unless the text already ends a Chinese
// sentence (。！？), which would read "。.".
QString errorReportText(const QString &text)
{
    if (text.isEmpty() || text.endsWith(u'。') || text.endsWith(u'！') || text.endsWith(u'？'))
        return text;
    if (text.at(text.size() - 1).unicode() > u'.')
        return text + QLatin1Char('.');
    return text;
}

void showErrorReport(QWidget *parent, const QString &text)
{
    showMessage(parent, {errorReportText(text), programTitle(), QMessageBox::Critical, QMessageBox::Ok,
                         QMessageBox::Ok, false});
}

bool guarded(QWidget *parent, const std::function<void()> &handler)
{
    try {
        handler();
        return true;
    } catch (const DbError &e) {
        showErrorReport(parent, e.message());
    } catch (const std::exception &e) {
        showErrorReport(parent, QString::fromLocal8Bit(e.what()));
    }
    return false;
}

}  // namespace varnelo
