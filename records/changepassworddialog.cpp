#include "records/changepassworddialog.h"

#include "data/roles.h"

#include "data/passwords.h"
#include "data/query.h"
#include "data/settings.h"
#include "shell/clock.h"
#include "shell/currentuser.h"
#include "shell/guard.h"
#include "shell/messagebox.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <cmath>

namespace varnelo {

namespace {
constexpr int kClientWidth = 314;
constexpr int kClientHeight = 256;
constexpr int kStatusHeight = 20;

}  // namespace

ChangePasswordDialog::ChangePasswordDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("修改密码"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(kClientWidth, kClientHeight);
    buildFields();
    buildStatusBar();
    ADOQuery1 = new Query(this, QStringLiteral("ADOQuery1"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();
    FormCreate();
}

void ChangePasswordDialog::buildFields()
{
    auto *title = new QLabel(QStringLiteral("修 改 密 码"), this);
    title->setObjectName(QStringLiteral("Label1"));
    QFont titleFont = title->font();
    titleFont.setPixelSize(16);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setStyleSheet(QStringLiteral("color: maroon;"));
    title->setGeometry(0, 14, kClientWidth, 22);
    title->setAlignment(Qt::AlignCenter);

    auto addRow = [this](const char *labelName, const QString &caption, const char *editName, int y) {
        auto *label = new QLabel(caption, this);
        label->setObjectName(QLatin1String(labelName));
        label->setGeometry(40, y, 80, 22);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(editName));
        edit->setGeometry(124, y, 140, 22);
        return edit;
    };
    edname = addRow("Label2", QStringLiteral("用户名："), "edname", 52);
    edname->setFocusPolicy(Qt::NoFocus);
    edoldpw = addRow("Label3", QStringLiteral("原密码："), "edoldpw", 84);
    ednewpw = addRow("Label4", QStringLiteral("新密码："), "ednewpw", 116);
    edtestpw = addRow("Label5", QStringLiteral("确认密码："), "edtestpw", 148);
    for (QLineEdit *edit : {edoldpw, ednewpw, edtestpw}) {
        edit->setEchoMode(QLineEdit::Password);
        edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // one "*" per character
        edit->installEventFilter(this);
    }

    Button1 = new QPushButton(QStringLiteral("确认修改"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(70, 190, 75, 26);
    Button2 = new QPushButton(QStringLiteral("取消"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(170, 190, 75, 26);
    for (QPushButton *b : {Button1, Button2})
        b->setAutoDefault(false);  // Enter acts only in the password fields
    connect(Button1, &QPushButton::clicked, this, [this] { guarded(this, [this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });

    setTabOrder(edoldpw, ednewpw);
    setTabOrder(ednewpw, edtestpw);
    setTabOrder(edtestpw, Button1);
    setTabOrder(Button1, Button2);
    edoldpw->setFocus();
}

void ChangePasswordDialog::buildStatusBar()
{
    auto *bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    bar->setGeometry(0, kClientHeight - kStatusHeight, kClientWidth, kStatusHeight);
    const int widths[3] = {90, 120, 1500};
    for (int i = 0; i < 3; ++i) {
        panels[i] = new QLabel(bar);
        panels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panels[i]->setFixedWidth(widths[i]);
        panels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        bar->addWidget(panels[i]);
    }
}

void ChangePasswordDialog::FormCreate()
{
    edname->setText(currentUser().id);
    panels[0]->setText(displaySettings().credit);
    panels[2]->setText(QStringLiteral("版本号：1.0.0.0"));
    edname->setEnabled(false);
    Timer1Timer();
}

void ChangePasswordDialog::Timer1Timer()
{
    panels[1]->setText(clockText(QTime::currentTime()));
}

// 256 bands from a light grey-blue at the top to near-white at the bottom.
void ChangePasswordDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const double step = height() / 256.0;
    double y = 0;
    for (int k = 0; k < 256; ++k) {
        const int n = 255 - k;
        const int grey = 245 - n / 5;
        const int top = int(std::nearbyint(y));  // halves to the even neighbour
        const int bottom = int(std::nearbyint(y + step));
        painter.fillRect(QRect(0, top, width(), bottom - top), QColor(grey, grey, 245 - n / 6));
        y += step;
    }
}

bool ChangePasswordDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == edoldpw || watched == ednewpw || watched == edtestpw))
        if (passwordKeyDown(static_cast<QKeyEvent *>(event)))
            return true;
    return QDialog::eventFilter(watched, event);
}

// edoldpwKeyDown, ednewpwKeyDown, edtestpwKeyDown: Enter, whatever the shift
// state, runs the change.
bool ChangePasswordDialog::passwordKeyDown(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    guarded(this, [this] { SubmitChange(); });
    return true;
}

void ChangePasswordDialog::Button1Click()
{
    SubmitChange();
}

void ChangePasswordDialog::Button2Click()
{
    close();
}

void ChangePasswordDialog::alarm(const QString &text, const QString &title, QMessageBox::Icon icon)
{
    showMessage(this, {text, title, icon, QMessageBox::Ok, QMessageBox::Ok, true});
}

void ChangePasswordDialog::SubmitChange()
{
    // Passwords are taken exactly as typed, blanks included.
    const QString account = edname->text();
    const QString oldPassword = edoldpw->text();
    const QString newPassword = ednewpw->text();
    const QString repetition = edtestpw->text();
    if (newPassword.isEmpty()) {
        alarm(QStringLiteral("新密码不能为空！"), QStringLiteral("警告"), QMessageBox::Warning);
        return;
    }
    if (newPassword != repetition) {
        alarm(QStringLiteral("您输入的两次密码不同，请检查！"), QStringLiteral("警告"), QMessageBox::Warning);
        return;
    }
    if (!currentUser().role)
        return;
    const RoleTable &columns = roleTable(*currentUser().role);
    const std::optional<QString> verified = verifiedPassword(columns, account, oldPassword);
    if (!verified) {
        alarm(QStringLiteral("对不起，您输入的原密码错误，请重新输入！"), QStringLiteral("提示"), QMessageBox::Warning);
        return;
    }
    if (!askYesNo(this, QStringLiteral("确认修改密码?")))
        return;
    if (writePassword(columns, account, newPassword, *verified) == 0) {
        // The stored password changed after it was verified: nothing was written.
        alarm(QStringLiteral("密码修改失败，原密码已被更改！"), QStringLiteral("提示"), QMessageBox::Warning);
        return;
    }
    alarm(QStringLiteral("密码修改成功！"), QStringLiteral("提示"), QMessageBox::NoIcon);
}

std::optional<QString> ChangePasswordDialog::verifiedPassword(const RoleTable &columns, const QString &account,
                                                const QString &typed)
{
    const QString password = QLatin1String(columns.password);
    ADOQuery1->setSql(QStringLiteral("SELECT %1 FROM %2 WHERE %3=:a")
                          .arg(password, QLatin1String(columns.table), QLatin1String(columns.number)));
    ADOQuery1->bind(QStringLiteral("a"), account);
    ADOQuery1->open();
    for (ADOQuery1->first(); !ADOQuery1->eof(); ADOQuery1->next())
        if (passwords::verify(typed, ADOQuery1->text(password)))
            return ADOQuery1->text(password);
    return std::nullopt;
}

int ChangePasswordDialog::writePassword(const RoleTable &columns, const QString &account, const QString &password,
                          const QString &verified)
{
    ADOQuery1->setSql(QStringLiteral("UPDATE %1 SET %2=:a WHERE %3=:b AND %2=:c")
                          .arg(QLatin1String(columns.table), QLatin1String(columns.password),
                               QLatin1String(columns.number)));
    ADOQuery1->bind(QStringLiteral("a"), passwords::hash(password));
    ADOQuery1->bind(QStringLiteral("b"), account);
    ADOQuery1->bind(QStringLiteral("c"), verified);
    return ADOQuery1->execute();
}

}  // namespace varnelo
