#include "shell/messagebox.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace varnelo {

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
    if (handler())
        return handler()(r);
    QMessageBox box(r.icon, r.title, r.text, r.buttons, parent);
    if (r.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(r.defaultButton);
    if (r.systemModal)
        box.setWindowModality(Qt::ApplicationModal);
    return QMessageBox::StandardButton(box.exec());
}

void inform(QWidget *parent, const QString &text, const QString &title)
{
    showMessage(parent, {text, title, QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok, false});
}

void warn(QWidget *parent, const QString &text, const QString &title)
{
    showMessage(parent, {text, title, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok, false});
}

void plainMessage(QWidget *parent, const QString &text)
{
    showMessage(parent, {text, programTitle(), QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok, false});
}

bool askYesNo(QWidget *parent, const QString &text, const QString &title, QMessageBox::Icon icon)
{
    return showMessage(parent, {text, title, icon, QMessageBox::Yes | QMessageBox::No, QMessageBox::No, false})
           == QMessageBox::Yes;
}

}  // namespace varnelo
