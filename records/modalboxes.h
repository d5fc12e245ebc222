#pragma once
// The records windows and the change-password dialog show their boxes
// system-modal, unlike the shorthands of shell/messagebox.h: an OK box with the
// given title and icon, and a Yes/No question under 提示 with No preselected.
#include "shell/messagebox.h"

namespace varnelo {

inline void tellModally(QWidget *parent, const QString &text, const QString &title, QMessageBox::Icon icon)
{
    showMessage(parent, {text, title, icon, QMessageBox::Ok, QMessageBox::Ok, true});
}

inline bool askModally(QWidget *parent, const QString &question)
{
    return showMessage(parent, {question, noticeTitle(), QMessageBox::Question,
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No, true})
           == QMessageBox::Yes;
}

}  // namespace varnelo
