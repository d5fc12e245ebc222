#include "shell/loginwindow.h"

#include "data/connection.h"
#include "data/displaysettings.h"
#include "data/logging.h"
#include "data/passwords.h"
#include "data/query.h"
#include "data/roles.h"
#include "data/schema.h"
#include "shell/clock.h"
#include "shell/guard.h"
#include "shell/messagebox.h"
#include "shell/navigation.h"
#include "shell/statements.h"
#include "widgets/focusmark.h"
#include "widgets/fonts.h"
#include "widgets/linklabel.h"
#include "widgets/statuspanel.h"
#include "widgets/textcheck.h"
#include "shell/version.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QThread>
#include <QTimer>

namespace varnelo {

namespace {

// Set by the constructor and reset by the destructor; it does not own the window.
LoginWindow *s_login = nullptr;
int s_fadeStepMs = 5;

}  // namespace

// Callers get a reference into the login window and change the record in place, so the reference
// must not be kept beyond that window's life.
CurrentUser &currentUser()
{
    // Stands in while no login window exists; being static, it is one record shared by all such
    // calls.
    static CurrentUser standalone;
    return s_login ? s_login->m_currentUser : standalone;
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
    setWindowTitle(tr("Varnelo—登陆"));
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
    buildInputs(group);

    auto *linkCaption = new QLabel(tr("友情链接："), this);
    linkCaption->setObjectName(QStringLiteral("Label1"));
    linkCaption->setGeometry(300, 309, 80, 14);
    m_partnerLink = new LinkLabel(displaySettings().partnerName, QColor(0, 0, 128), this);
    m_partnerLink->setObjectName(QStringLiteral("lbLink1"));
    m_partnerLink->setGeometry(380, 309, 73, 14);
    m_partnerLink->setFocusPolicy(Qt::ClickFocus);  // not a tab stop: Alt+L
    auto *linkKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_L), this);
    connect(linkKey, &QShortcut::activated, m_partnerLink,
            [this] { m_partnerLink->setFocus(Qt::ShortcutFocusReason); });
    connectGuarded(m_partnerLink, &LinkLabel::clicked, this, &LoginWindow::openPartnerSite);

    buildStatusBar();

    m_accountQuery = new Query(this, QStringLiteral("ADOQuery1"));
    m_roleQuery = new Query(this, QStringLiteral("ADOQuery2"));

    m_clockTimer = new QTimer(this);
    m_clockTimer->setObjectName(QStringLiteral("Timer1"));
    m_clockTimer->setInterval(100);
    connect(m_clockTimer, &QTimer::timeout, this, &LoginWindow::updateClock);
    m_clockTimer->start();

    centreOnScreen(this);
    m_roleBox->setCurrentIndex(0);
    fillStatusPanels();
}

LoginWindow::~LoginWindow()
{
    // Only the registered window clears the pointer, so destroying an earlier one would not
    // unregister its successor.
    if (s_login == this)
        s_login = nullptr;
}

// Title, the three captioned inputs and the two buttons.
void LoginWindow::buildInputs(QWidget *group)
{
    auto *title = new QLabel(tr("用户登录"), group);
    title->setObjectName(QStringLiteral("Label2"));
    title->setFont(pixelFont(QStringLiteral("宋体"), 24, true));
    title->setStyleSheet(QStringLiteral("color: maroon;"));
    title->setGeometry(170, 10, 140, 32);

    const QFont rowFont = pixelFont(QStringLiteral("宋体"), 14);
    auto addRow = [&](const char *captionName, const QString &caption, QWidget *field, int y) {
        auto *label = new QLabel(caption, group);
        label->setObjectName(QLatin1String(captionName));
        label->setFont(rowFont);
        label->setGeometry(100, y, 90, 24);
        label->setBuddy(field);  // names the field for assistive technology
        field->setParent(group);
        field->setGeometry(190, y, 170, 24);
    };
    m_roleBox = new QComboBox;
    m_roleBox->setObjectName(QStringLiteral("logtype"));
    m_roleBox->addItem(tr("――用户类型――"));
    for (const RoleTable &r : kRoleTables)
        m_roleBox->addItem(roleText(r.item));
    m_roleBox->setFocusPolicy(Qt::ClickFocus);  // not a tab stop: Alt+T, or the arrow keys in the account box
    markFocus(m_roleBox);
    m_accountField = new QLineEdit;
    m_accountField->setObjectName(QStringLiteral("logname"));
    m_passwordField = new QLineEdit;
    m_passwordField->setObjectName(QStringLiteral("logpassword"));
    m_passwordField->setEchoMode(QLineEdit::Password);
    m_passwordField->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // one "*" per character
    addRow("Label4", tr("用户类型："), m_roleBox, 56);
    addRow("Label5", tr("用 户 名："), m_accountField, 92);
    addRow("Label6", tr("密  码："), m_passwordField, 128);
    m_passwordField->installEventFilter(this);
    m_accountField->installEventFilter(this);
    auto *roleKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_T), this);
    connect(roleKey, &QShortcut::activated, m_roleBox, [this] { m_roleBox->setFocus(Qt::ShortcutFocusReason); });

    m_loginButton = new QPushButton(tr("登录"), group);
    m_loginButton->setObjectName(QStringLiteral("btnlogin"));
    m_loginButton->setGeometry(150, 166, 75, 28);
    m_resetButton = new QPushButton(tr("重置"), group);
    m_resetButton->setObjectName(QStringLiteral("Button5"));
    m_resetButton->setGeometry(250, 166, 75, 28);
    connectGuarded(m_loginButton, &QPushButton::clicked, this, &LoginWindow::tryLogin);
    connectGuarded(m_resetButton, &QPushButton::clicked, this, &LoginWindow::resetInputs);
}

// Credit, clock and version, side by side.
void LoginWindow::buildStatusBar()
{
    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    status->setGeometry(0, 344 - 20, 470, 20);
    m_creditPanel = new StatusPanel(status, QStringLiteral("StatusPanel0"), 120, false);
    m_clockPanel = new StatusPanel(status, QStringLiteral("StatusPanel1"), 122, false);
    m_versionPanel = new StatusPanel(status, QStringLiteral("StatusPanel2"), 200, true);  // takes the rest
}

void LoginWindow::fillStatusPanels()
{
    m_creditPanel->setPanelText(displaySettings().credit);
    m_versionPanel->setPanelText(versionLabel(VersionForm::Release) + displaySettings().versionNotice);
    updateClock();
}

void LoginWindow::updateClock()
{
    m_clockPanel->setText(clockText(QTime::currentTime()));
}

void LoginWindow::tryLogin()
{
    if (!checkInput())
        return;
    const RoleTable *role = roleByItem(m_roleBox->currentText());
    if (!role)
        return;
    m_currentUser.role = role->role;
    m_currentUser.roleName = roleText(role->display);
    // The attempt is counted before the password is looked at, and refused
    // while this desk must wait or the account has had its checks of the
    // minute. (With personal database accounts the server checks the
    // password and nothing can be read before it has.)
    const bool throttled = !connection().personalAccounts();
    // A database of older tools (the eight tables alone) is refused, naming
    // its upgrade, before the count of failed logins is read. (Personal
    // accounts' privileges cannot be granted without the tables.)
    if (throttled)
        requireAddedTables();
    const LoginThrottle::Attempt attempt =
        throttled ? m_throttle.reserve(m_currentUser.roleCode(), m_accountField->text()) : LoginThrottle::Attempt{};
    if (!attempt.reserved()) {
        refuseThrottled(attempt);
        return;
    }
    if (authenticate(*role)) {
        if (throttled)
            m_throttle.clear(m_currentUser.roleCode(), m_accountField->text());
        qCInfo(loginLog).nospace() << "login succeeded: " << qUtf8Printable(m_currentUser.roleCode()) << " account "
                                   << m_accountField->text();
        warn(this, tr("登录成功!"));
        m_passwordField->clear();
        hide();
        openWindow(WindowKind::MainFrame, false);
    } else {
        qCWarning(loginLog).nospace() << "login refused: " << qUtf8Printable(m_currentUser.roleCode()) << " account "
                                      << m_accountField->text() << " (wrong account or password)";
        warn(this, tr("账户或密码错误，请检查……!"));
    }
}

// The attempt was held before its password was looked at.
void LoginWindow::refuseThrottled(const LoginThrottle::Attempt &attempt)
{
    const QString cause = attempt.heldBy == LoginThrottle::Hold::Desk
                              ? QStringLiteral("%1 failed logins from desk %2").arg(attempt.failures).arg(m_throttle.desk())
                              : QStringLiteral("%1 password checks from every desk in %2 s")
                                    .arg(attempt.checks)
                                    .arg(LoginThrottle::AccountWindowSeconds);
    qCWarning(loginLog).nospace() << "login throttled: " << qUtf8Printable(m_currentUser.roleCode()) << " account "
                                  << m_accountField->text() << " after " << qUtf8Printable(cause) << ", next attempt in "
                                  << attempt.secondsToWait << " s";
    warn(this, tr("密码错误次数过多，请 %1 秒后再试。").arg(attempt.secondsToWait));
}

// Stops at the first problem, so one message is shown at a time, and for a text field the focus
// moves there.
bool LoginWindow::checkInput()
{
    if (m_roleBox->currentIndex() == 0) {
        inform(this, tr("请选择登录类型"));
        return false;
    }
    // Trimming serves this test only; the queries get the account as typed, with any outer spaces.
    if (m_accountField->text().trimmed().isEmpty()) {
        inform(this, tr("请输入账号！"));
        m_accountField->setFocus();
        return false;
    }
    if (holdsControlCharacter(m_accountField->text())) {
        warn(this, controlCharacterRefusedText(), tr("提醒"));
        m_accountField->setFocus();
        return false;
    }
    if (m_passwordField->text().trimmed().isEmpty()) {
        inform(this, tr("请输入密码！"));
        m_passwordField->setFocus();
        return false;
    }
    return true;
}

bool LoginWindow::authenticate(const RoleTable &role)
{
    if (connection().personalAccounts()) {
        if (!connectAsPerson(role))
            return false;
    } else {
        if (!findVerifiedAccount(role))
            return false;
        renewStoredPassword(role);
    }
    readPermissions();
    if (shell::roleStateDiffers(*m_accountQuery, shell::RoleState::LoggedIn))
        shell::setRoleState(*m_roleQuery, m_currentUser.roleCode(), shell::RoleState::LoggedIn);
    m_currentUser.fillFrom(*m_accountQuery);
    return true;
}

// The account query on the rows of the typed account number, with the stored
// password or without.
void LoginWindow::readAccountRows(Role role, bool withPassword)
{
    m_accountQuery->setSql(shell::accountStatement(role, withPassword));
    m_accountQuery->bind(QStringLiteral("account"), m_accountField->text());
    m_accountQuery->bind(QStringLiteral("role"), roleCode(role));
    m_accountQuery->open();
}

// Personal database accounts: the server checks the typed password of the
// person's own role, then the account query reads the person's row on that
// connection. False (and no connection) when either refuses.
bool LoginWindow::connectAsPerson(const RoleTable &role)
{
    const QString account = m_accountField->text();
    if (!connection().logInAs(personRoleName(role.role, account), m_passwordField->text()))
        return false;
    readAccountRows(role.role, false);
    if (m_accountQuery->rowCount() > 0)
        return true;
    // The server accepted the password but this role's table has no such person, so the connection
    // just opened is ended again.
    connection().logOutPerson();
    return false;
}

// Positions the account query on the first row of the typed account whose
// stored password the typed one verifies against. When no hash was checked
// (no such account, or only clear values) the typed password is checked
// against a dummy hash, so an unknown account is refused no sooner than a
// known one.
bool LoginWindow::findVerifiedAccount(const RoleTable &role)
{
    readAccountRows(role.role, true);
    const QString passwordColumn = QString::fromUtf8(role.password);
    const QString typed = m_passwordField->text();
    bool hashChecked = false;
    // Returning from inside the loop keeps the query on the matching row; running to the end means
    // that no row matched.
    for (m_accountQuery->first(); !m_accountQuery->eof(); m_accountQuery->next()) {
        const QString stored = m_accountQuery->text(passwordColumn);
        if (passwords::verify(typed, stored))
            return true;
        // Matters only for a refusal: one row with a hash gives true and no dummy check, while one
        // row with a clear value, or no row, leaves false and the dummy check runs.
        hashChecked = hashChecked || passwords::isHash(stored);
    }
    if (!hashChecked)
        passwords::verifyAgainstDummy(typed);
    return false;
}

// A legacy clear value, or a hash weaker than the current cost, is replaced
// by a new hash on this successful login, where the password column can hold
// a hash; an older database's narrow column keeps the clear value (its tool
// `varnelo-admin upgrade` widens it).
void LoginWindow::renewStoredPassword(const RoleTable &role)
{
    const QString stored = m_accountQuery->text(QString::fromUtf8(role.password));
    if (!passwords::needsRehash(stored) || !passwords::columnHoldsHashes(role.role))
        return;
    Query upgrade;
    upgrade.setSql(shell::passwordUpgradeStatement(role.role));
    upgrade.bind(QStringLiteral("hash"), passwords::hash(m_passwordField->text()));
    upgrade.bind(QStringLiteral("account"), m_accountQuery->text(QString::fromUtf8(role.number)));
    upgrade.bind(QStringLiteral("stored"), stored);
    upgrade.execute();
    qCInfo(loginLog).nospace() << "stored password of " << qUtf8Printable(roleCode(role.role)) << " account "
                               << m_accountQuery->text(QString::fromUtf8(role.number)) << " hashed again at the current cost";
}

// The permission string, read with the account row. No role row: an empty
// string, so every command is disabled.
void LoginWindow::readPermissions()
{
    m_currentUser.permissions = m_accountQuery->field(QStringLiteral("Userpower"));
}

// Unlike showAfterLogout, this drops the role and account as well.
void LoginWindow::resetInputs()
{
    m_roleBox->setCurrentIndex(0);
    m_accountField->clear();
    m_passwordField->clear();
    m_accountField->setFocus();
}

void LoginWindow::openPartnerSite()
{
    openAddress(displaySettings().partnerUrl);
}

// Enter logs in; a space is refused.
bool LoginWindow::passwordKeyPressed(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Qt calls the event filter directly and not through connectGuarded, so the guard is
        // needed here. The key counts as handled even when the login fails.
        guarded(this, [this] { tryLogin(); });
        return true;
    }
    if (event->text() == QLatin1String(" ")) {
        warn(this, tr("密码不能为空格!"));
        return true;
    }
    return false;
}

// Up and Down choose the role above or below, as they do in the role box.
bool LoginWindow::accountKeyPressed(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Up && event->key() != Qt::Key_Down)
        return false;
    QCoreApplication::sendEvent(m_roleBox, event);
    return true;
}

bool LoginWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_passwordField && event->type() == QEvent::KeyPress)
        return passwordKeyPressed(static_cast<QKeyEvent *>(event));
    if (watched == m_accountField && event->type() == QEvent::KeyPress)
        return accountKeyPressed(static_cast<QKeyEvent *>(event));
    return QWidget::eventFilter(watched, event);
}

void LoginWindow::showAfterLogout()
{
    m_passwordField->clear();
    show();
    raise();
    activateWindow();
}

void LoginWindow::closeEvent(QCloseEvent *event)
{
    // The program is already ending, so neither the question nor the fade may hold it up.
    if (programExiting()) {
        event->accept();
        return;
    }
    if (!askYesNo(this, tr("确认要退出本系统吗?"), tr("系统提示"))) {
        event->ignore();
        return;
    }
    // Runs before the event is accepted, while the window is still visible.
    fadeOut();
    event->accept();
    QCoreApplication::quit();
}

// Blocks the GUI thread, so no clock tick or input is handled meanwhile. At 5 ms a step the 256
// steps take at least 1280 ms.
void LoginWindow::fadeOut()
{
    if (s_fadeStepMs <= 0)
        return;  // tests: no pause, no animation
    for (int step = 255; step >= 0; --step) {
        QThread::msleep(s_fadeStepMs);
        // Opacity runs from 255 / 255.0 = 1.0 down to 0.0; the floating divisor prevents an
        // integer division, which would give 0 from the second step on.
        setWindowOpacity(step / 255.0);
    }
}

}  // namespace varnelo
