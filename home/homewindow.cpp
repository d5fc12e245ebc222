/*
 * Builds a home window from a HomeLayout: a column of picture buttons at the left, and three tabs
 * for the password, the user's own record and feedback. The constructor lays out the widgets,
 * creates the query and then calls showCurrentUser, which reads the record and fills its tab. The
 * layout supplies what varies, such as the record statement, its rows, the panel buttons and the
 * widths. m_recordControls runs parallel to the layout's rows, so values and controls are matched
 * by index. Panel clicks go through followPanelButton, which selects a tab or opens another
 * window.
 */
#include "home/homewindow.h"

#include "data/query.h"
#include "shell/currentuser.h"
#include "shell/guard.h"
#include "shell/messagebox.h"
#include "shell/navigation.h"
#include "widgets/fonts.h"
#include "widgets/imagebutton.h"
#include "widgets/linklabel.h"
#include "widgets/readonlyfilter.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>

namespace varnelo {

namespace {

const QColor kMaroon(128, 0, 0);
const QColor kGrey(192, 192, 192);
constexpr int kBannerHeight = 33;

void setTextColor(QWidget *w, const QColor &color)
{
    // The widget's palette is copied, changed in one role and set back, so its other colours stay
    // as they were.
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, color);
    w->setPalette(p);
}

QLabel *addLabel(QWidget *parent, const QString &text, const QRect &geometry, int px)
{
    auto *l = new QLabel(text, parent);
    // Captions and suffixes come from the layout, and plain text keeps any markup characters in
    // them literal.
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(geometry);
    l->setFont(pixelFont(QStringLiteral("宋体"), px));
    return l;
}

// The sex of a record: two items side by side; shows the item equal to the
// value, none for any other value.
QGroupBox *createSexGroup(QWidget *parent)
{
    auto *group = new QGroupBox(parent);
    // Owned by the group, so the filter lives as long as the buttons it is installed on.
    auto *readOnly = new ReadOnlyFilter(group);
    int x = 8;
    for (const QString &item : {QStringLiteral("男"), QStringLiteral("女")}) {
        auto *radio = new QRadioButton(item, group);
        radio->setGeometry(x, 4, 70, 22);
        // With exclusivity on, Qt would not let the checked button be unchecked by showValue, and
        // a record with neither value would keep showing the previous one.
        radio->setAutoExclusive(false);
        radio->setFocusPolicy(Qt::TabFocus);  // read by the keyboard, changed by nothing
        radio->installEventFilter(readOnly);
        // The two buttons start at 8 and 98, so each 70 wide button leaves a gap of 20.
        x += 90;
    }
    return group;
}

QWidget *createRecordControl(const RecordRow &row, QWidget *parent)
{
    switch (row.kind) {
    case RecordRow::Sex:
        return createSexGroup(parent);
    case RecordRow::Choice: {
        // Being editable is what lets showValue put in a text that is not among the items; the
        // read-only line edit then keeps the user from typing over it.
        auto *combo = new QComboBox(parent);  // no items: it only shows the value
        combo->setEditable(true);
        combo->lineEdit()->setReadOnly(true);
        return combo;
    }
    case RecordRow::Text:
        // Text rows share the plain line edit below, which also serves as the fallback after the
        // switch.
        break;
    }
    auto *edit = new QLineEdit(parent);
    edit->setReadOnly(true);
    return edit;
}

void showValue(QWidget *control, const QString &value)
{
    // The control's class tells how to show the value, so a new kind of control made by
    // createRecordControl needs its own branch here. Anything that is neither a line edit nor a
    // combo box is taken for a group of radio buttons.
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setText(value);
    else if (auto *combo = qobject_cast<QComboBox *>(control))
        combo->setEditText(value);
    else
        for (QRadioButton *radio : control->findChildren<QRadioButton *>())
            radio->setChecked(radio->text() == value);
}

}  // namespace

HomeWindow::HomeWindow(const HomeLayout &layout, QWidget *parent) : ChromeWindow(layout.kind, parent), m_layout(layout)
{
    setObjectName(layout.objectName);
    setClientSize(layout.clientSize.width(), layout.clientSize.height());
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client);
    // The order matters: buildTabs creates the record controls, the query comes next, and
    // showCurrentUser, which uses both, is last.
    buildFunctionPanel(client);
    buildTabs(client);
    m_ownRecordQuery = new Query(this, QStringLiteral("ADOQuery1"));
    showCurrentUser();
}

void HomeWindow::buildFunctionPanel(QWidget *client)
{
    auto *panel = new QGroupBox(tr("功能"), client);
    panel->setObjectName(QStringLiteral("GroupBox1"));
    panel->setGeometry(8, 8, 161, 397);
    // One set of looks is made here and shared by all the panel's buttons.
    const ImageButtonLooks looks =
        createLooks(this, QStringLiteral("Image4"), QStringLiteral("Image5"), QStringLiteral("Image6"));
    // The buttons stand 64 apart, at 40, 104, 168 and so on. The panel is 397 tall, which limits
    // how many a layout can list.
    int y = 40;
    for (const PanelButton &b : m_layout.panel) {
        auto *button = new ImageButton(panel, QPoint(16, y), b.pictureName, b.captionName, b.text, looks);
        // The lambda keeps its own copy of the button's description, as it runs long after the
        // loop variable is gone.
        connectGuarded(button, &ImageButton::clicked, this, [this, b] { followPanelButton(b); });
        y += 64;
    }
}

void HomeWindow::buildTabs(QWidget *client)
{
    m_tabs = new QTabWidget(client);
    m_tabs->setObjectName(QStringLiteral("PageControl1"));
    m_tabs->setGeometry(176, 16, m_layout.tabWidth, 385);
    m_tabs->setFont(pixelFont(QStringLiteral("宋体"), 14));
    // The order of these calls fixes the tab indexes that selectTab takes from the panel buttons:
    // 0 password, 1 record, 2 feedback.
    buildPasswordTab();
    buildRecordTab();
    buildFeedbackTab();
}

QWidget *HomeWindow::addTab(const QString &sheetName, const QString &tabCaption, const QString &bannerName,
                            const QString &title, const QString &titleName)
{
    // Needs no parent here, because addTab of the tab widget takes ownership of the page.
    auto *page = new QWidget;
    page->setObjectName(sheetName);
    m_tabs->addTab(page, tabCaption);
    // Picture and title share this rectangle. The title is created second and so lies over the
    // picture, with its text centred on it.
    const QRect bannerRect(0, 0, m_layout.tabWidth - 8, kBannerHeight);
    auto *picture = new QLabel(page);
    picture->setObjectName(bannerName);
    picture->setGeometry(bannerRect);
    picture->setPixmap(QPixmap(QStringLiteral(":/images/tab_banner.png")));
    picture->setScaledContents(true);
    QLabel *label = addLabel(page, title, bannerRect, 19);
    label->setObjectName(titleName);
    label->setAlignment(Qt::AlignCenter);
    setTextColor(label, kMaroon);
    return page;
}

void HomeWindow::buildPasswordTab()
{
    QWidget *page = addTab(QStringLiteral("TabSheet1"), tr(" 用户管理  "), QStringLiteral("Image1"),
                           tr("用户管理"), QStringLiteral("Label1"));
    auto *group = new QGroupBox(page);
    group->setObjectName(QStringLiteral("GroupBox2"));
    group->setGeometry(4, 44, 438, 154);

    // Created before the group's other children so that it lies beneath them; created later, it
    // would cover the button and the link.
    auto *backdrop = new QLabel(group);
    backdrop->setObjectName(QStringLiteral("Label15"));
    // Takes the group's size once, so it must follow the group's setGeometry.
    backdrop->setGeometry(group->rect());
    // A label does not fill its background by default, and the grey set below would not show
    // without this.
    backdrop->setAutoFillBackground(true);
    QPalette grey = backdrop->palette();
    grey.setColor(QPalette::Window, kGrey);
    backdrop->setPalette(grey);

    auto *button = new QPushButton(group);
    button->setObjectName(QStringLiteral("BitBtn1"));
    button->setGeometry(32, 24, 75, 65);
    button->setIcon(QIcon(QStringLiteral(":/images/change_password.png")));
    button->setIconSize(QSize(52, 52));
    button->setToolTip(tr("修改密码"));
    button->setAccessibleName(button->toolTip());  // a picture without a caption: named by its hint
    button->setCursor(Qt::PointingHandCursor);
    // The picture button and the link below it both lead to openPasswordDialog, so a change there
    // serves both.
    connectGuarded(button, &QPushButton::clicked, this, &HomeWindow::openPasswordDialog);

    // Any mouse button released on the link (or Enter on it) opens the
    // dialog. A longer caption than the Chinese one wraps onto a second line.
    auto *link = new LinkLabel(tr("修改密码"), Qt::black, group);
    link->setObjectName(QStringLiteral("lbchangepw"));
    link->setFont(pixelFont(QStringLiteral("宋体"), 17));
    link->setGeometry(36, 96, 96, 52);
    link->setWordWrap(true);
    link->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    link->setClickButtons(Qt::AllButtons);
    connectGuarded(link, &LinkLabel::clicked, this, &HomeWindow::openPasswordDialog);

    QLabel *note = addLabel(group, m_layout.passwordNote, QRect(136, 40, 273, 56), 14);
    note->setObjectName(QStringLiteral("Label2"));
    // The note's text depends on the layout, and wrapping lets a longer one use the full 56 pixels
    // of height.
    note->setWordWrap(true);
}

void HomeWindow::buildRecordTab()
{
    QWidget *page = addTab(QStringLiteral("TabSheet2"), tr(" 信息浏览 "), QStringLiteral("Image2"),
                           tr("信息浏览"), QStringLiteral("Label11"));
    auto *group = new QGroupBox(page);
    group->setObjectName(QStringLiteral("GroupBox3"));
    group->setGeometry(4, 36, m_layout.recordGroupWidth, 319);
    // Centres a block 300 wide in the group, with the controls 110 to the right of the captions. A
    // group 440 wide gives 70 for the captions and 180 for the controls.
    const int labelX = (m_layout.recordGroupWidth - 300) / 2;
    const int controlX = labelX + 110;
    int y = 20;
    for (const RecordRow &row : m_layout.rows) {
        QLabel *caption = addLabel(group, row.caption, QRect(labelX, y, 105, 26), 19);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QWidget *control = createRecordControl(row, group);
        caption->setBuddy(control);  // names the control for assistive technology
        control->setObjectName(row.objectName);
        control->setGeometry(controlX, y, row.width, row.kind == RecordRow::Sex ? 30 : 26);
        // One control is appended for each row, in the layout's order. showOwnRecord relies on
        // this, so skipping a row here would shift the values of those after it.
        m_recordControls << control;
        if (!row.suffix.isEmpty())
            addLabel(group, row.suffix, QRect(controlX + row.width + 6, y, 30, 26), 19)->setObjectName(row.suffixName);
        // Rows are 40 apart, which leaves room below even the sex group, the tallest control at
        // 30.
        y += 40;
    }
}

void HomeWindow::buildFeedbackTab()
{
    QWidget *page = addTab(QStringLiteral("TabSheet3"), tr(" 问题反馈 "), QStringLiteral("Image3"),
                           tr("问题反馈"), QStringLiteral("label14"));
    auto *group = new QGroupBox(page);
    group->setObjectName(QStringLiteral("GroupBox5"));
    group->setGeometry(2, 36, 443, 318);

    QLabel *titleCaption = addLabel(group, tr("标题："), QRect(6, 14, 60, 27), 19);
    m_feedbackTitleField = new QLineEdit(group);
    m_feedbackTitleField->setObjectName(QStringLiteral("Edit7"));
    m_feedbackTitleField->setGeometry(60, 14, 376, 27);
    m_feedbackTitleField->setFont(pixelFont(QStringLiteral("宋体"), 19));
    titleCaption->setBuddy(m_feedbackTitleField);  // names the field for assistive technology

    QLabel *textCaption = addLabel(group, tr("正文："), QRect(6, 48, 60, 27), 19);
    auto *reset = new QPushButton(tr("重置"), group);
    reset->setObjectName(QStringLiteral("Button2"));
    reset->setGeometry(280, 48, 75, 25);
    connectGuarded(reset, &QPushButton::clicked, this, &HomeWindow::resetFeedback);
    auto *send = new QPushButton(tr("发送"), group);
    send->setObjectName(QStringLiteral("Button1"));
    send->setGeometry(361, 48, 75, 25);
    connectGuarded(send, &QPushButton::clicked, this, &HomeWindow::sendFeedback);

    m_feedbackTextField = new QPlainTextEdit(group);
    m_feedbackTextField->setObjectName(QStringLiteral("Memo1"));
    m_feedbackTextField->setGeometry(6, 80, 430, 232);
    m_feedbackTextField->setFont(pixelFont(QStringLiteral("宋体"), 16));
    m_feedbackTextField->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Ties the caption to the text field, as is done for the title, so that the field has a name
    // for assistive technology.
    textCaption->setBuddy(m_feedbackTextField);
}

void HomeWindow::selectTab(int index)
{
    m_tabs->setCurrentIndex(index);
}

void HomeWindow::showCurrentUser()
{
    // Title and status bar are set before the record is read; the menu steps come after it.
    setWindowTitle(tr("欢迎您登录—") + currentUser().name);
    fillStatusBar();
    runCreationSteps([this] { openOwnRecord(); });
    applyMenuSteps();
}

// The user's own row; the record tab shows its first row, or nothing when the
// row no longer exists.
void HomeWindow::openOwnRecord()
{
    // The statement comes from the layout. It has to contain the :user placeholder bound below and
    // return every column that the layout's rows name.
    m_ownRecordQuery->setSql(m_layout.ownRecord);
    m_ownRecordQuery->bind(QStringLiteral("user"), currentUser().id);
    m_ownRecordQuery->open();
    showOwnRecord();
}

void HomeWindow::showOwnRecord()
{
    // Without a row each control is given an empty string, so no earlier value stays on show.
    const bool hasRow = m_ownRecordQuery->rowCount() > 0;
    m_ownRecordQuery->first();
    for (int i = 0; i < m_layout.rows.size(); ++i)
        showValue(m_recordControls[i], hasRow ? m_ownRecordQuery->field(m_layout.rows[i].column) : QString());
}

void HomeWindow::followPanelButton(const PanelButton &button)
{
    switch (button.action) {
    case PanelButton::SelectTab:
        selectTab(button.tab);
        return;
    case PanelButton::LeaveFor:
        // Asked before close(), because after closing there would be no window left to stay in if
        // the answer were no.
        if (!mayOpenWindow(button.target))
            return;  // this window stays
        close();
        openWindow(button.target, false);
        return;
    // Unlike LeaveFor, this leaves the home window open and passes true to openWindow.
    case PanelButton::OpenOver:
        openWindow(button.target, true);
        return;
    }
}

void HomeWindow::openPasswordDialog()
{
    m_passwordDialog.open();
}

// The form sends nothing: the user is told so, and what was typed stays.
void HomeWindow::sendFeedback()
{
    inform(this, tr("抱歉，邮件发送失败！"));
}

void HomeWindow::resetFeedback()
{
    m_feedbackTitleField->clear();
    m_feedbackTextField->clear();
    // Puts the cursor back in the title, so that a new message can be typed from its beginning.
    m_feedbackTitleField->setFocus();
}

}  // namespace varnelo
