#pragma once
// The login window: the program's main window and the holder of the
// current-user record. It checks role, account number and password, fills the
// record, marks the role as logged in and opens a main frame.
#include "shell/currentuser.h"
#include "data/loginthrottle.h"

#include <QWidget>

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace varnelo {

class Query;
class LinkLabel;
class StatusPanel;

class LoginWindow : public QWidget {
    Q_OBJECT
public:
    explicit LoginWindow(QWidget *parent = nullptr);
    ~LoginWindow() override;

    // The one login window of the program (nullptr before it is created).
    static LoginWindow *instance();

    // Shown again after a logout: role and account kept, password emptied.
    void showAfterLogout();

    // Pause of each of the 256 fade-out steps (5 ms; tests set 0).
    static void setFadeStepMs(int ms);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    friend CurrentUser &currentUser();

    void buildInputs(QWidget *group);
    void buildStatusBar();
    void fillStatusPanels();
    void updateClock();

    void tryLogin();
    bool checkInput();     // role chosen, account and password not blank
    void refuseThrottled(const LoginThrottle::Attempt &attempt);
    bool authenticate(const RoleTable &role);  // throws DbError; fills the record on success
    void readAccountRows(Role role, bool withPassword);
    bool connectAsPerson(const RoleTable &role);
    bool findVerifiedAccount(const RoleTable &role);
    void renewStoredPassword(const RoleTable &role);
    void readPermissions();
    void resetInputs();
    void openPartnerSite();
    bool passwordKeyPressed(QKeyEvent *event);  // true: swallowed
    bool accountKeyPressed(QKeyEvent *event);   // true: swallowed
    void fadeOut();

    CurrentUser m_currentUser;
    LoginThrottle m_throttle;
    QComboBox *m_roleBox = nullptr;
    QLineEdit *m_accountField = nullptr;
    QLineEdit *m_passwordField = nullptr;
    QPushButton *m_loginButton = nullptr;
    QPushButton *m_resetButton = nullptr;
    LinkLabel *m_partnerLink = nullptr;
    StatusPanel *m_creditPanel = nullptr;
    StatusPanel *m_clockPanel = nullptr;
    StatusPanel *m_versionPanel = nullptr;
    QTimer *m_clockTimer = nullptr;
    Query *m_accountQuery = nullptr;
    Query *m_roleQuery = nullptr;
};

}  // namespace varnelo
