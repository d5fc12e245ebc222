#include "shell/loginwindow.h"

#include "data/query.h"
#include "data/roles.h"
#include "data/passwords.h"
#include "data/settings.h"
#include "shell/clock.h"
#include "shell/guard.h"
#include "widgets/linklabel.h"
#include "shell/messagebox.h"
#include "shell/navigation.h"
#include "widgets/fonts.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QThread>
#include <QTimer>

namespace varnelo {

namespace {

LoginWindow *s_login = nullptr;
int s_fadeStepMs = 5;

}  // namespace

CurrentUser &currentUser()
{
    static CurrentUser standalone;
    return s_login ? s_login->record : standalone;
}

LoginWindow *LoginWindow::instance()
{
    return s_login;
}

void LoginWindow::setFadeStepMs(int ms)
{
    s_fadeStepMs = ms;
}

LoginWindow::LoginWindow(QWidget *parent) : QWidget(parent)
{
    s_login = this;
    setObjectName(QStringLiteral("login"));
    setWindowTitle(QStringLiteral("Varnelo—登陆"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(470, 344);
    setWindowOpacity(1.0);

    auto *banner = new QLabel(this);
    banner->setObjectName(QStringLiteral("Image1"));
    banner->setGeometry(0, 0, 471, 98);
    banner->setPixmap(QPixmap(QStringLiteral(":/images/login_banner.png")));
    banner->setScaledContents(true);

    auto *group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    group->setGeometry(4, 100, 461, 207);

    auto *title = new QLabel(QStringLiteral("用户登录"), group);
    title->setObjectName(QStringLiteral("Label2"));
    title->setFont(pixelFont(QStringLiteral("宋体"), 24, true));
    title->setStyleSheet(QStringLiteral("color: maroon;"));
    title->setGeometry(170, 10, 140, 32);

    const QFont rowFont = pixelFont(QStringLiteral("宋体"), 14);
    auto addRow = [&](const char *labelName, const QString &caption, QWidget *field, int y) {
        auto *l = new QLabel(caption, group);
        l->setObjectName(QLatin1String(labelName));
        l->setFont(rowFont);
        l->setGeometry(100, y, 90, 24);
        field->setParent(group);
        field->setGeometry(190, y, 170, 24);
    };
    logtype = new QComboBox;
    logtype->setObjectName(QStringLiteral("logtype"));
    logtype->addItems({QStringLiteral("――用户类型――"), QStringLiteral("学生"), QStringLiteral("教师"),
                       QStringLiteral("管理员")});
    logtype->setFocusPolicy(Qt::ClickFocus);  // not a tab stop
    logname = new QLineEdit;
    logname->setObjectName(QStringLiteral("logname"));
    logpassword = new QLineEdit;
    logpassword->setObjectName(QStringLiteral("logpassword"));
    logpassword->setEchoMode(QLineEdit::Password);
    logpassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // one "*" per character
    addRow("Label4", QStringLiteral("用户类型："), logtype, 56);
    addRow("Label5", QStringLiteral("用 户 名："), logname, 92);
    addRow("Label6", QStringLiteral("密  码："), logpassword, 128);
    logpassword->installEventFilter(this);

    btnlogin = new QPushButton(QStringLiteral("登录"), group);
    btnlogin->setObjectName(QStringLiteral("btnlogin"));
    btnlogin->setGeometry(150, 166, 75, 28);
    Button5 = new QPushButton(QStringLiteral("重置"), group);
    Button5->setObjectName(QStringLiteral("Button5"));
    Button5->setGeometry(250, 166, 75, 28);
    connect(btnlogin, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnloginClick(); }); });
    connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });

    auto *linkCaption = new QLabel(QStringLiteral("友情链接："), this);
    linkCaption->setObjectName(QStringLiteral("Label1"));
    linkCaption->setGeometry(300, 309, 80, 14);
    lbLink1 = new LinkLabel(displaySettings().partnerName, QColor(0, 0, 128), this);
    lbLink1->setObjectName(QStringLiteral("lbLink1"));
    lbLink1->setGeometry(380, 309, 73, 14);
    connect(lbLink1, &LinkLabel::clicked, this, [this] { lbLink1Click(); });

    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    status->setGeometry(0, 344 - 20, 470, 20);
    const int widths[3] = {120, 122, 200};
    for (int i = 0; i < 3; ++i) {
        panels[i] = new QLabel(status);
        panels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panels[i]->setFixedWidth(widths[i]);
        panels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        status->addWidget(panels[i]);
    }

    ADOQuery1 = new Query(this, QStringLiteral("ADOQuery1"));
    ADOQuery2 = new Query(this, QStringLiteral("ADOQuery2"));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();

    centreOnScreen(this);
    FormCreate();
}

LoginWindow::~LoginWindow()
{
    if (s_login == this)
        s_login = nullptr;
}

void LoginWindow::FormCreate()
{
    logtype->setCurrentIndex(0);
    panels[0]->setText(displaySettings().credit);
    panels[2]->setText(QStringLiteral("版本号：1.0.0") + displaySettings().versionNotice);
    Timer1Timer();
}

void LoginWindow::Timer1Timer()
{
    panels[1]->setText(clockText(QTime::currentTime()));
}

bool LoginWindow::judgeLeg()
{
    if (logtype->currentIndex() == 0) {
        inform(this, QStringLiteral("请选择登录类型"));
        return false;
    }
    if (logname->text().trimmed().isEmpty()) {
        inform(this, QStringLiteral("请输入账号！"));
        logname->setFocus();
        return false;
    }
    if (logpassword->text().trimmed().isEmpty()) {
        inform(this, QStringLiteral("请输入密码！"));
        logpassword->setFocus();
        return false;
    }
    return true;
}

bool LoginWindow::login()
{
    const RoleTable *role = roleByItem(logtype->currentText());
    if (!role)
        return false;
    record.role = role->role;
    record.roleName = QString::fromUtf8(role->display);

    // The row is found by account number alone (bound as typed); the password
    // is verified here against the stored Argon2id string.
    const QString table = QString::fromUtf8(role->table);
    const QString account = QString::fromUtf8(role->number);
    const QString passwordColumn = QString::fromUtf8(role->password);
    ADOQuery1->setSql(QStringLiteral("SELECT * FROM %1 WHERE %2=:a").arg(table, account));
    ADOQuery1->bind(QStringLiteral("a"), logname->text());
    ADOQuery1->open();
    const QString typed = logpassword->text();
    int match = -1;
    for (ADOQuery1->first(); !ADOQuery1->eof(); ADOQuery1->next())
        if (passwords::verify(typed, ADOQuery1->text(passwordColumn))) {
            match = ADOQuery1->position();
            break;
        }
    if (match < 0)
        return false;
    ADOQuery1->setPosition(match);

    // A legacy clear value is replaced by its hash on this successful login.
    const QString stored = ADOQuery1->text(passwordColumn);
    if (!passwords::isHash(stored)) {
        Query upgrade;
        upgrade.setSql(QStringLiteral("UPDATE %1 SET %2=:a WHERE %3=:b AND %2=:c").arg(table, passwordColumn, account));
        upgrade.bind(QStringLiteral("a"), passwords::hash(typed));
        upgrade.bind(QStringLiteral("b"), ADOQuery1->text(account));
        upgrade.bind(QStringLiteral("c"), stored);
        upgrade.execute();
    }

    ADOQuery2->setSql(QStringLiteral("SELECT * FROM VOQ_Users WHERE Usertype=:a"));
    ADOQuery2->bind(QStringLiteral("a"), record.roleCode());
    ADOQuery2->open();
    // No row: an empty permission string, so every command is disabled.
    record.permissions = ADOQuery2->rowCount() > 0 ? ADOQuery2->field(QStringLiteral("Userpower")) : QString();

    ADOQuery2->setSql(QStringLiteral("UPDATE VOQ_Users SET Userstate=:b WHERE Usertype=:c"));
    ADOQuery2->bind(QStringLiteral("b"), QStringLiteral("1"));
    ADOQuery2->bind(QStringLiteral("c"), record.roleCode());
    ADOQuery2->execute();

    record.fillFrom(*ADOQuery1);
    return true;
}

void LoginWindow::btnloginClick()
{
    if (!judgeLeg())
        return;
    if (login()) {
        showMessage(this, {QStringLiteral("登录成功!"), QStringLiteral("提示"), QMessageBox::Warning, QMessageBox::Ok,
                           QMessageBox::Ok, false});
        logpassword->clear();
        hide();
        openWindow(WindowKind::MainFrame, false);
    } else {
        warn(this, QStringLiteral("账户或密码错误，请检查……!"));
    }
}

void LoginWindow::Button5Click()
{
    logtype->setCurrentIndex(0);
    logname->clear();
    logpassword->clear();
    logname->setFocus();
}

void LoginWindow::lbLink1Click()
{
    openAddress(displaySettings().partnerUrl);
}

bool LoginWindow::logpasswordKeyPress(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        guarded(this, [this] { btnloginClick(); });
        return true;
    }
    if (event->text() == QLatin1String(" ")) {
        warn(this, QStringLiteral("密码不能为空格!"));
        return true;
    }
    return false;
}

bool LoginWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == logpassword && event->type() == QEvent::KeyPress)
        return logpasswordKeyPress(static_cast<QKeyEvent *>(event));
    return QWidget::eventFilter(watched, event);
}

void LoginWindow::showAfterLogout()
{
    logpassword->clear();
    show();
    raise();
    activateWindow();
}

void LoginWindow::closeEvent(QCloseEvent *event)
{
    if (programExiting()) {
        event->accept();
        return;
    }
    if (!askYesNo(this, QStringLiteral("确认要退出本系统吗?"), QStringLiteral("系统提示"))) {
        event->ignore();
        return;
    }
    fadeOut();
    event->accept();
    QCoreApplication::quit();
}

void LoginWindow::fadeOut()
{
    if (s_fadeStepMs <= 0)
        return;  // tests: no pause, no animation
    for (int step = 255; step >= 0; --step) {
        if (s_fadeStepMs > 0)
            QThread::msleep(s_fadeStepMs);
        setWindowOpacity(step / 255.0);
    }
}

}  // namespace varnelo
