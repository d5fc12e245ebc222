#include "records/changepassworddialog.h"

#include "data/connection.h"
#include "data/logging.h"
#include "data/personalaccounts.h"
#include "data/roles.h"

#include "data/passwords.h"
#include "data/query.h"
#include "data/displaysettings.h"
#include "records/passwordrules.h"
#include "records/statements.h"
#include "shell/clock.h"
#include "shell/currentuser.h"
#include "shell/guard.h"
#include "shell/messagebox.h"
#include "widgets/screensnap.h"
#include "widgets/textcheck.h"
#include "shell/version.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace varnelo {

namespace {

constexpr int kClientWidth = 314;
// At this height each of the 256 bands drawn by paintEvent() is exactly one pixel high.
constexpr int kClientHeight = 256;
constexpr int kStatusHeight = 20;
constexpr int kPanelIndent = 3;  // the text's distance from a panel's frame

// The log line of a change of password of the current user's role: whose,
// never what.
void logPasswordChange(const QString &account, bool changed)
{
    const QString role = currentUser().roleCode();
    if (changed)
        qCInfo(loginLog).nospace() << "password changed: " << qUtf8Printable(role) << " account " << account;
    else
        qCWarning(loginLog).nospace() << "password change refused: " << qUtf8Printable(role) << " account " << account
                                      << " (the old password is wrong)";
}

}  // namespace

ChangePasswordDialog::ChangePasswordDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(tr("修改密码"));
    // CustomizeWindowHint turns off the default title bar hints, so the listed ones are all there
    // is: minimize and close, but no maximize, which suits the fixed size.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(kClientWidth, kClientHeight);
    buildFields();
    buildStatusBar();
    m_passwordQuery = new Query(this, QStringLiteral("ADOQuery1"));
    m_clockTimer = new QTimer(this);
    m_clockTimer->setObjectName(QStringLiteral("Timer1"));
    // Ten ticks a second keep the shown second from lagging visibly behind the real one. The timer
    // is a child of the dialog and ends with it.
    m_clockTimer->setInterval(100);
    connect(m_clockTimer, &QTimer::timeout, this, &ChangePasswordDialog::showClock);
    m_clockTimer->start();
    // Must come after both build steps, since it writes into the account field and the panels they
    // create.
    showAccount();
}

void ChangePasswordDialog::buildFields()
{
    auto *title = new QLabel(this);
    title->setObjectName(QStringLiteral("Label1"));
    title->setTextFormat(Qt::PlainText);
    title->setText(tr("修 改 密 码"));
    QFont titleFont = title->font();
    titleFont.setPixelSize(16);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setStyleSheet(QStringLiteral("color: maroon;"));
    title->setGeometry(0, 14, kClientWidth, 22);
    title->setAlignment(Qt::AlignCenter);

    auto addRow = [this](const char *labelName, const QString &caption, const char *fieldName, int y) {
        auto *label = new QLabel(this);
        label->setObjectName(QLatin1String(labelName));
        label->setTextFormat(Qt::PlainText);
        label->setText(caption);
        label->setGeometry(40, y, 80, 22);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *field = new QLineEdit(this);
        field->setObjectName(QLatin1String(fieldName));
        field->setGeometry(124, y, 140, 22);
        label->setBuddy(field);  // names the field for assistive technology
        return field;
    };
    m_accountField = addRow("Label2", tr("用户名："), "edname", 52);
    m_accountField->setFocusPolicy(Qt::NoFocus);
    m_oldPasswordField = addRow("Label3", tr("原密码："), "edoldpw", 84);
    m_newPasswordField = addRow("Label4", tr("新密码："), "ednewpw", 116);
    m_repetitionField = addRow("Label5", tr("确认密码："), "edtestpw", 148);
    for (QLineEdit *field : {m_oldPasswordField, m_newPasswordField, m_repetitionField}) {
        field->setEchoMode(QLineEdit::Password);
        field->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // one "*" per character
        field->installEventFilter(this);
    }

    m_changeButton = new QPushButton(tr("确认修改"), this);
    m_changeButton->setObjectName(QStringLiteral("Button1"));
    m_changeButton->setGeometry(70, 190, 75, 26);
    m_cancelButton = new QPushButton(tr("取消"), this);
    m_cancelButton->setObjectName(QStringLiteral("Button2"));
    m_cancelButton->setGeometry(170, 190, 75, 26);
    for (QPushButton *b : {m_changeButton, m_cancelButton})
        b->setAutoDefault(false);  // Enter acts only in the password fields
    connectGuarded(m_changeButton, &QPushButton::clicked, this, &ChangePasswordDialog::changePassword);
    connect(m_cancelButton, &QPushButton::clicked, this, &QWidget::close);

    setTabOrder(m_oldPasswordField, m_newPasswordField);
    setTabOrder(m_newPasswordField, m_repetitionField);
    setTabOrder(m_repetitionField, m_changeButton);
    setTabOrder(m_changeButton, m_cancelButton);
    m_oldPasswordField->setFocus();
}

// Three panels side by side, the last up to the dialog's edge. They are
// placed, not laid out: a box layout squeezes panels that do not fit into
// one another. The credit panel is 90 pixels wide; the clock panel 120, or
// as wide as the clock's longest text (morning or evening, in the locale's
// format), so that the time is never cut; the version takes the rest.
void ChangePasswordDialog::buildStatusBar()
{
    auto *bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    bar->setGeometry(0, kClientHeight - kStatusHeight, kClientWidth, kStatusHeight);
    auto addPanel = [bar](int index) {
        auto *panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(index));
        panel->setTextFormat(Qt::PlainText);  // the credit text comes from the settings
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setIndent(kPanelIndent);
        return panel;
    };
    m_creditPanel = addPanel(0);
    m_clockPanel = addPanel(1);
    m_versionPanel = addPanel(2);

    // Both times have two-digit hours. In a 12-hour format they differ only in the morning or
    // evening marker, so the wider marker decides.
    int longestTime = 0;
    for (const QTime &time : {QTime(11, 58, 58), QTime(23, 58, 58)})
        longestTime = std::max(longestTime, m_clockPanel->fontMetrics().horizontalAdvance(clockText(time)));
    // The text needs room for frame and indent on both sides. With a frame of 1, a text of 100
    // pixels needs 100 + 2 * (1 + 3) = 108, so the panel stays at 120; a text of 130 needs 138 and
    // leaves 314 - 90 - 138 = 86 for the version.
    const int clockWidth = std::max(120, longestTime + 2 * (m_clockPanel->frameWidth() + kPanelIndent));
    QLabel *const panels[] = {m_creditPanel, m_clockPanel, m_versionPanel};
    const int widths[] = {90, clockWidth, kClientWidth - 90 - clockWidth};
    int x = 0;
    for (int i = 0; i < 3; ++i) {
        panels[i]->setGeometry(x, 2, widths[i], kStatusHeight - 3);
        x += widths[i];
    }
}

void ChangePasswordDialog::showAccount()
{
    m_accountField->setText(currentUser().id);
    m_creditPanel->setText(displaySettings().credit);
    m_creditPanel->setToolTip(displaySettings().credit);  // whole, should the panel cut it
    m_versionPanel->setText(versionLabel(VersionForm::FourParts));
    m_accountField->setEnabled(false);
    showClock();
}

void ChangePasswordDialog::showClock()
{
    m_clockPanel->setText(clockText(QTime::currentTime()));
}

// 256 bands from a light grey-blue at the top to near-white at the bottom.
void ChangePasswordDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const double step = height() / 256.0;
    double y = 0;
    for (int k = 0; k < 256; ++k) {
        // n falls from 255 to 0 down the dialog. Integer division gives the first band 245 - 51 =
        // 194 for red and green and 245 - 42 = 203 for blue; the last band is 245 in all three.
        const int n = 255 - k;
        const int grey = 245 - n / 5;
        const int top = int(std::nearbyint(y));  // halves to the even neighbour
        // Rounded from the same sum that becomes the next band's top, so neighbouring bands meet
        // without gap or overlap at other heights too.
        const int bottom = int(std::nearbyint(y + step));
        painter.fillRect(QRect(0, top, width(), bottom - top), QColor(grey, grey, 245 - n / 6));
        y += step;
    }
}

bool ChangePasswordDialog::eventFilter(QObject *watched, QEvent *event)
{
    const bool passwordField =
        watched == m_oldPasswordField || watched == m_newPasswordField || watched == m_repetitionField;
    // The type is tested first because the cast holds only for key events. Returning true keeps
    // the key press from the field and from the dialog's own handling of Enter.
    if (event->type() == QEvent::KeyPress && passwordField && enterRunsChange(static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

// The dialog has no cancel key: Esc keeps it open with what was typed (取消
// and the system menu close it).
void ChangePasswordDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ChangePasswordDialog::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    snapToScreenEdges(this);
}

// Enter in any of the three password fields, whatever the shift state, runs
// the change.
bool ChangePasswordDialog::enterRunsChange(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    // The key counts as handled whatever came of the change, even when it was refused.
    guarded(this, [this] { changePassword(); });
    return true;
}

void ChangePasswordDialog::changePassword()
{
    // Passwords are taken exactly as typed. A new one holding a blank is
    // refused: the login could never take it.
    const QString account = m_accountField->text();
    const QString oldPassword = m_oldPasswordField->text();
    const QString newPassword = m_newPasswordField->text();
    const QString repetition = m_repetitionField->text();
    if (newPassword.isEmpty()) {
        notify(this, tr("新密码不能为空！"), tr("警告"), QMessageBox::Warning, BoxModality::System);
        return;
    }
    if (holdsControlCharacter(newPassword) || holdsControlCharacter(account)) {
        notify(this, controlCharacterRefusedText(), tr("警告"), QMessageBox::Warning, BoxModality::System);
        return;
    }
    if (records::holdsBlank(newPassword)) {
        notify(this, records::blankInPasswordText(), tr("警告"), QMessageBox::Warning, BoxModality::System);
        return;
    }
    if (newPassword != repetition) {
        notify(this, tr("您输入的两次密码不同，请检查！"), tr("警告"), QMessageBox::Warning, BoxModality::System);
        return;
    }
    const std::optional<Role> role = currentUser().role;
    if (!role)
        return;
    if (connection().personalAccounts()) {
        changeDatabasePassword(personRoleName(*role, account), oldPassword, newPassword);
        return;
    }
    const std::optional<QString> verified = verifiedPassword(*role, account, oldPassword);
    if (!verified) {
        logPasswordChange(account, false);
        notify(this, tr("对不起，您输入的原密码错误，请重新输入！"), tr("提示"), QMessageBox::Warning, BoxModality::System);
        return;
    }
    const QString newHash = passwords::hash(newPassword);
    if (!passwords::columnHoldsHashes(*role)) {
        notify(this, records::passwordColumnTooShortText(), tr("警告"), QMessageBox::Warning, BoxModality::System);
        return;
    }
    if (!askYesNo(this, tr("确认修改密码?")))
        return;
    if (replacePassword(*role, account, newHash, *verified) == 0) {
        // The stored password changed after it was verified: nothing was written.
        notify(this, tr("密码修改失败，原密码已被更改！"), tr("提示"), QMessageBox::Warning, BoxModality::System);
        return;
    }
    logPasswordChange(account, true);
    notify(this, tr("密码修改成功！"), tr("提示"), QMessageBox::NoIcon, BoxModality::System);
}

// Personal database accounts: the password is the one the server checks at
// the login, so the old one is checked by the server (a connection of its
// own) and the new one is set on the person's own role.
void ChangePasswordDialog::changeDatabasePassword(const QString &roleName, const QString &oldPassword,
                                                  const QString &newPassword)
{
    if (!connection().acceptsLogin(roleName, oldPassword)) {
        logPasswordChange(m_accountField->text(), false);
        notify(this, tr("对不起，您输入的原密码错误，请重新输入！"), tr("提示"), QMessageBox::Warning, BoxModality::System);
        return;
    }
    if (!askYesNo(this, tr("确认修改密码?")))
        return;
    setRolePassword(roleName, newPassword);
    logPasswordChange(m_accountField->text(), true);
    notify(this, tr("密码修改成功！"), tr("提示"), QMessageBox::NoIcon, BoxModality::System);
}

// Returns the stored value that the typed password matches. The typed text cannot simply be
// compared in SQL, because the column holds hashes; each returned row is tried until one verifies.
// An account without a row gives nullopt just like a wrong password, and the caller shows the same
// message for both.
std::optional<QString> ChangePasswordDialog::verifiedPassword(Role role, const QString &account, const QString &typed)
{
    const QString passwordColumn = QLatin1String(roleTable(role).password);
    m_passwordQuery->setSql(records::passwordStatement(records::kStoredPassword, role));
    records::bindAccount(*m_passwordQuery, account);
    m_passwordQuery->open();
    for (m_passwordQuery->first(); !m_passwordQuery->eof(); m_passwordQuery->next())
        if (passwords::verify(typed, m_passwordQuery->text(passwordColumn)))
            return m_passwordQuery->text(passwordColumn);
    return std::nullopt;
}

// Returns the number of rows written. The question box may stay open for long after the check: if
// another session replaces the verified value meanwhile, the update matches no row, returns 0 and
// leaves the newer password alone.
int ChangePasswordDialog::replacePassword(Role role, const QString &account, const QString &passwordHash,
                                          const QString &verified)
{
    // Replaces the statement verifiedPassword() left in the shared query, so the values are bound
    // only after this. The verified value was copied out before and is not affected.
    m_passwordQuery->setSql(records::passwordStatement(records::kReplacePassword, role));
    records::bindReplacement(*m_passwordQuery, passwordHash, verified);
    records::bindAccount(*m_passwordQuery, account);
    return m_passwordQuery->execute();
}

}  // namespace varnelo
