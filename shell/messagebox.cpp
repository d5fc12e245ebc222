/*
 * Turns a box's text, title, icon and buttons into a MessageRequest and gets an answer for it. The
 * shorthands all end in showMessage(), which asks the installed handler if there is one and
 * otherwise blocks in a modal QMessageBox. The handler is shared by the whole process, so
 * replacing it changes the outcome of later calls from any window.
 */
#include "shell/messagebox.h"

#include <QCoreApplication>

namespace varnelo {

QString noticeTitle()
{
    return QCoreApplication::translate("MessageBox", "提示");
}

// A local static is built on first use, so a handler can be set even while other static objects
// are still being initialised.
static MessageHandler &handler()
{
    static MessageHandler h;
    return h;
}

void setMessageHandler(MessageHandler h)
{
    handler() = std::move(h);
}

QString programTitle()
{
    // The executable's name without folder and extension, every letter after
    // the first in lower case ("Varnelo").
    QString name = QStringLiteral("varnelo");
    if (!name.isEmpty())
        name = name.left(1).toUpper() + name.mid(1).toLower();
    return name;
}

QMessageBox::StandardButton showMessage(QWidget *parent, const MessageRequest &r)
{
    // An empty std::function tests false, so clearing the handler brings the dialog back. A
    // handler gets no parent widget.
    if (handler())
        return handler()(r);
    QMessageBox box(r.icon, r.title, r.text, r.buttons, parent);
    box.setTextFormat(Qt::PlainText);  // a name or a server's text is never markup
    if (r.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(r.defaultButton);
    if (r.systemModal)
        box.setWindowModality(Qt::ApplicationModal);
    return QMessageBox::StandardButton(box.exec());
}

void notify(QWidget *parent, const QString &text, const QString &title, QMessageBox::Icon icon, BoxModality modality)
{
    showMessage(parent, {text, title, icon, QMessageBox::Ok, QMessageBox::Ok, modality == BoxModality::System});
}

void inform(QWidget *parent, const QString &text, const QString &title)
{
    notify(parent, text, title, QMessageBox::Information);
}

void warn(QWidget *parent, const QString &text, const QString &title)
{
    notify(parent, text, title, QMessageBox::Warning);
}

void plainMessage(QWidget *parent, const QString &text)
{
    notify(parent, text, programTitle(), QMessageBox::NoIcon);
}

// Only Yes gives true. Escape or closing the box counts as No, the same as the preselected button.
bool askYesNo(QWidget *parent, const QString &text, const QString &title, QMessageBox::Icon icon, BoxModality modality)
{
    return showMessage(parent, {text, title, icon, QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
                                modality == BoxModality::System})
           == QMessageBox::Yes;
}

bool askYesNo(QWidget *parent, const QString &text, const QString &title, QMessageBox::Icon icon)
{
    return askYesNo(parent, text, title, icon, BoxModality::Program);
}

}  // namespace varnelo
