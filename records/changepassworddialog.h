#pragma once
// The change-password dialog of the logged-in user, whatever the role: the old
// password once, the new one twice. The old password is verified here against
// the user's row; the new one is stored as an Argon2id string by an update
// that still requires the stored value it verified, so a password changed
// meanwhile elsewhere is not overwritten. A new password with a blank, or one
// whose hash the database's password column cannot hold (an older database
// not yet upgraded), is refused with a message and nothing is written.
#include "data/roles.h"

#include <QDialog>
#include <optional>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace varnelo {

class Query;

class ChangePasswordDialog : public QDialog {
    Q_OBJECT
public:
    explicit ChangePasswordDialog(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;  // the background gradient
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;   // Esc does not close the dialog
    void moveEvent(QMoveEvent *event) override;      // snaps to the screen's edges

private:
    void buildFields();
    void buildStatusBar();
    void showAccount();
    void showClock();
    bool enterRunsChange(QKeyEvent *event);  // true: Enter, the change ran

    void changePassword();
    // The stored value of the account's row that the typed old password matches.
    void changeDatabasePassword(const QString &roleName, const QString &oldPassword, const QString &newPassword);
    std::optional<QString> verifiedPassword(Role role, const QString &account, const QString &typed);
    int replacePassword(Role role, const QString &account, const QString &passwordHash, const QString &verified);

    QLineEdit *m_accountField = nullptr;
    QLineEdit *m_oldPasswordField = nullptr;
    QLineEdit *m_newPasswordField = nullptr;
    QLineEdit *m_repetitionField = nullptr;
    QPushButton *m_changeButton = nullptr;  // 确认修改
    QPushButton *m_cancelButton = nullptr;  // 取消
    QLabel *m_creditPanel = nullptr;
    QLabel *m_clockPanel = nullptr;
    QLabel *m_versionPanel = nullptr;
    QTimer *m_clockTimer = nullptr;
    Query *m_passwordQuery = nullptr;
};

}  // namespace varnelo
