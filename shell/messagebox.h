#pragma once
// Every message box of the system goes through showMessage(). Tests install a
// script (setMessageHandler) that records each box and answers it, so that no
// test ever blocks on a dialog.
#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

namespace varnelo {

struct MessageRequest {
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    bool systemModal = false;
};

using MessageHandler = std::function<QMessageBox::StandardButton(const MessageRequest &)>;

QMessageBox::StandardButton showMessage(QWidget *parent, const MessageRequest &request);

// Whether a box keeps the user from the program's other windows only
// (Program), or is system-modal as well (System), where a window's rules ask
// for that.
enum class BoxModality { Program, System };

// The usual title of a box: 提示 in the interface's language.
QString noticeTitle();

// Shorthands for the kinds of box the windows use.
void inform(QWidget *parent, const QString &text, const QString &title = noticeTitle());  // information icon, OK
void warn(QWidget *parent, const QString &text, const QString &title = noticeTitle());    // exclamation icon, OK
void plainMessage(QWidget *parent, const QString &text);                                                   // no icon, OK, program title
bool askYesNo(QWidget *parent, const QString &text, const QString &title = noticeTitle(),
              QMessageBox::Icon icon = QMessageBox::Question);                                             // Yes/No, No preselected
// The same with the icon and the modality given.
void notify(QWidget *parent, const QString &text, const QString &title, QMessageBox::Icon icon,
            BoxModality modality = BoxModality::Program);                                                  // OK
bool askYesNo(QWidget *parent, const QString &text, const QString &title, QMessageBox::Icon icon,
              BoxModality modality);                                                                       // Yes/No, No preselected

// The program's title, used by the general error report and plain boxes.
QString programTitle();

// Replaces the interactive dialog (tests); an empty handler restores it.
void setMessageHandler(MessageHandler handler);

}  // namespace varnelo
