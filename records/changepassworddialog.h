#pragma once
// The change-password dialog of the logged-in user, whatever the role: the old
// password once, the new one twice. The old password is verified here against
// the user's row; the new one is stored as an Argon2id string by an update
// that still requires the stored value it verified, so a password changed
// meanwhile elsewhere is not overwritten.
#include <QDialog>
#include <QMessageBox>
#include <optional>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace varnelo {

class Query;
struct RoleTable;

class ChangePasswordDialog : public QDialog {
    Q_OBJECT
public:
    explicit ChangePasswordDialog(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;  // FormPaint
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildFields();
    void buildStatusBar();
    void FormCreate();
    void Timer1Timer();
    void Button1Click();
    void Button2Click();
    bool passwordKeyDown(QKeyEvent *event);  // true: Enter, the change ran

    void SubmitChange();
    // The stored value of the user's row that the typed old password matches.
    std::optional<QString> verifiedPassword(const RoleTable &columns, const QString &account, const QString &typed);
    int writePassword(const RoleTable &columns, const QString &account, const QString &password,
                      const QString &verified);
    void alarm(const QString &text, const QString &title, QMessageBox::Icon icon);

    QLineEdit *edname = nullptr;
    QLineEdit *edoldpw = nullptr;
    QLineEdit *ednewpw = nullptr;
    QLineEdit *edtestpw = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QLabel *panels[3] = {};
    QTimer *Timer1 = nullptr;
    Query *ADOQuery1 = nullptr;
};

}  // namespace varnelo
