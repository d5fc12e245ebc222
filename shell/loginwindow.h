#pragma once
// The login window: the program's main window and the holder of the
// current-user record. It checks role, account number and password, fills the
// record, marks the role as logged in and opens a main frame.
#include "shell/currentuser.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QLabel;
class QPushButton;
class QTimer;

namespace varnelo {

class Query;
class LinkLabel;

class LoginWindow : public QWidget {
    Q_OBJECT
public:
    explicit LoginWindow(QWidget *parent = nullptr);
    ~LoginWindow() override;

    // The one login window of the program (nullptr before it is created).
    static LoginWindow *instance();

    CurrentUser record;

    bool judgeLeg();
    bool login();  // throws DbError

    // Shown again after a logout: role and account kept, password emptied.
    void showAfterLogout();

    // Pause of each of the 256 fade-out steps (5 ms; tests set 0).
    static void setFadeStepMs(int ms);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void btnloginClick();
    void Button5Click();
    void Timer1Timer();
    void lbLink1Click();
    bool logpasswordKeyPress(QKeyEvent *event);  // true: swallowed
    void fadeOut();

    QComboBox *logtype = nullptr;
    QLineEdit *logname = nullptr;
    QLineEdit *logpassword = nullptr;
    QPushButton *btnlogin = nullptr;
    QPushButton *Button5 = nullptr;
    LinkLabel *lbLink1 = nullptr;
    QLabel *panels[3] = {};
    QTimer *Timer1 = nullptr;
    Query *ADOQuery1 = nullptr;
    Query *ADOQuery2 = nullptr;
};

}  // namespace varnelo
