#include "home/homewindow.h"

#include "data/query.h"
#include "shell/currentuser.h"
#include "shell/guard.h"
#include "widgets/imagebutton.h"
#include "widgets/linklabel.h"
#include "shell/messagebox.h"
#include "shell/navigation.h"
#include "widgets/fonts.h"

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
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, color);
    w->setPalette(p);
}

QLabel *addLabel(QWidget *parent, const QString &text, const QRect &geometry, int px)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(geometry);
    l->setFont(pixelFont(QStringLiteral("宋体"), px));
    return l;
}

// Swallows the mouse and key events of the widgets it watches: a read-only
// radio group looks like any other but its items cannot be changed.
class ReadOnlyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return true;
        default:
            return false;
        }
    }
};

// The sex of a record: two items side by side; shows the item equal to the
// value, none for any other value.
QGroupBox *createSexGroup(QWidget *parent)
{
    auto *group = new QGroupBox(parent);
    auto *readOnly = new ReadOnlyFilter(group);
    int x = 8;
    for (const QString &item : {QStringLiteral("男"), QStringLiteral("女")}) {
        auto *radio = new QRadioButton(item, group);
        radio->setGeometry(x, 4, 70, 22);
        radio->setAutoExclusive(false);
        radio->setFocusPolicy(Qt::NoFocus);
        radio->installEventFilter(readOnly);
        x += 90;
    }
    return group;
}

QWidget *createRecordControl(const RecordRow &row, QWidget *parent)
{
    switch (row.kind) {
    case RecordRow::RadioGroup:
        return createSexGroup(parent);
    case RecordRow::ComboBox: {
        auto *combo = new QComboBox(parent);  // no items: it only shows the value
        combo->setEditable(true);
        combo->lineEdit()->setReadOnly(true);
        return combo;
    }
    case RecordRow::Edit:
        break;
    }
    auto *edit = new QLineEdit(parent);
    edit->setReadOnly(true);
    return edit;
}

void showValue(QWidget *control, const QString &value)
{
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
    buildFunctionPanel(client);
    buildTabs(client);
    ADOQuery1 = new Query(this, QStringLiteral("ADOQuery1"));
    FormCreate();
}

void HomeWindow::buildFunctionPanel(QWidget *client)
{
    auto *panel = new QGroupBox(QStringLiteral("功能"), client);
    panel->setObjectName(QStringLiteral("GroupBox1"));
    panel->setGeometry(8, 8, 161, 397);
    const ImageButtonLooks looks =
        createLooks(this, QStringLiteral("Image4"), QStringLiteral("Image5"), QStringLiteral("Image6"));
    int y = 40;
    for (const PanelButton &b : m_layout.panel) {
        auto *button = new ImageButton(panel, QPoint(16, y), b.picture, b.caption, b.text, looks);
        connect(button, &ImageButton::clicked, this, [this, b] { guarded(this, [this, b] { panelButtonClick(b); }); });
        y += 64;
    }
}

void HomeWindow::buildTabs(QWidget *client)
{
    PageControl1 = new QTabWidget(client);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(176, 16, m_layout.tabWidth, 385);
    PageControl1->setFont(pixelFont(QStringLiteral("宋体"), 14));
    buildPasswordTab();
    buildRecordTab();
    buildFeedbackTab();
}

QWidget *HomeWindow::addTab(const QString &sheet, const QString &tabCaption, const QString &banner,
                            const QString &title, const QString &titleLabel)
{
    auto *page = new QWidget;
    page->setObjectName(sheet);
    PageControl1->addTab(page, tabCaption);
    const QRect bannerRect(0, 0, m_layout.tabWidth - 8, kBannerHeight);
    auto *picture = new QLabel(page);
    picture->setObjectName(banner);
    picture->setGeometry(bannerRect);
    picture->setPixmap(QPixmap(QStringLiteral(":/images/tab_banner.png")));
    picture->setScaledContents(true);
    QLabel *label = addLabel(page, title, bannerRect, 19);
    label->setObjectName(titleLabel);
    label->setAlignment(Qt::AlignCenter);
    setTextColor(label, kMaroon);
    return page;
}

void HomeWindow::buildPasswordTab()
{
    QWidget *page = addTab(QStringLiteral("TabSheet1"), QStringLiteral(" 用户管理  "), QStringLiteral("Image1"),
                           QStringLiteral("用户管理"), QStringLiteral("Label1"));
    auto *group = new QGroupBox(page);
    group->setObjectName(QStringLiteral("GroupBox2"));
    group->setGeometry(4, 44, 438, 154);

    auto *backdrop = new QLabel(group);
    backdrop->setObjectName(QStringLiteral("Label15"));
    backdrop->setGeometry(group->rect());
    backdrop->setAutoFillBackground(true);
    QPalette grey = backdrop->palette();
    grey.setColor(QPalette::Window, kGrey);
    backdrop->setPalette(grey);

    auto *button = new QPushButton(group);
    button->setObjectName(QStringLiteral("BitBtn1"));
    button->setGeometry(32, 24, 75, 65);
    button->setIcon(QIcon(QStringLiteral(":/images/change_password.png")));
    button->setIconSize(QSize(52, 52));
    button->setToolTip(QStringLiteral("修改密码"));
    button->setCursor(Qt::PointingHandCursor);
    connect(button, &QPushButton::clicked, this, [this] { guarded(this, [this] { BitBtn1Click(); }); });

    lbchangepw = new LinkLabel(QStringLiteral("修改密码"), Qt::black, group);
    lbchangepw->setObjectName(QStringLiteral("lbchangepw"));
    lbchangepw->setFont(pixelFont(QStringLiteral("宋体"), 17));
    lbchangepw->setGeometry(36, 98, 80, 22);
    connect(lbchangepw, &LinkLabel::released, this, [this] { guarded(this, [this] { lbchangepwMouseUp(); }); });

    QLabel *note = addLabel(group, m_layout.passwordNote, QRect(136, 40, 273, 56), 14);
    note->setObjectName(QStringLiteral("Label2"));
    note->setWordWrap(true);
}

void HomeWindow::buildRecordTab()
{
    QWidget *page = addTab(QStringLiteral("TabSheet2"), QStringLiteral(" 信息浏览 "), QStringLiteral("Image2"),
                           QStringLiteral("信息浏览"), QStringLiteral("Label11"));
    auto *group = new QGroupBox(page);
    group->setObjectName(QStringLiteral("GroupBox3"));
    group->setGeometry(4, 36, m_layout.recordGroupWidth, 319);
    const int labelX = (m_layout.recordGroupWidth - 300) / 2;
    const int controlX = labelX + 110;
    int y = 20;
    for (const RecordRow &row : m_layout.rows) {
        addLabel(group, row.caption, QRect(labelX, y, 105, 26), 19)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QWidget *control = createRecordControl(row, group);
        control->setObjectName(row.control);
        control->setGeometry(controlX, y, row.width, row.kind == RecordRow::RadioGroup ? 30 : 26);
        m_recordControls << control;
        if (!row.suffix.isEmpty())
            addLabel(group, row.suffix, QRect(controlX + row.width + 6, y, 30, 26), 19)->setObjectName(row.suffixName);
        y += 40;
    }
}

void HomeWindow::buildFeedbackTab()
{
    QWidget *page = addTab(QStringLiteral("TabSheet3"), QStringLiteral(" 问题反馈 "), QStringLiteral("Image3"),
                           QStringLiteral("问题反馈"), QStringLiteral("label14"));
    auto *group = new QGroupBox(page);
    group->setObjectName(QStringLiteral("GroupBox5"));
    group->setGeometry(2, 36, 443, 318);

    addLabel(group, QStringLiteral("标题："), QRect(6, 14, 60, 27), 19);
    Edit7 = new QLineEdit(group);
    Edit7->setObjectName(QStringLiteral("Edit7"));
    Edit7->setGeometry(60, 14, 376, 27);
    Edit7->setFont(pixelFont(QStringLiteral("宋体"), 19));

    addLabel(group, QStringLiteral("正文："), QRect(6, 48, 60, 27), 19);
    auto *reset = new QPushButton(QStringLiteral("重置"), group);
    reset->setObjectName(QStringLiteral("Button2"));
    reset->setGeometry(280, 48, 75, 25);
    connect(reset, &QPushButton::clicked, this, [this] { guarded(this, [this] { Button2Click(); }); });
    auto *send = new QPushButton(QStringLiteral("发送"), group);
    send->setObjectName(QStringLiteral("Button1"));
    send->setGeometry(361, 48, 75, 25);
    connect(send, &QPushButton::clicked, this, [this] { guarded(this, [this] { Button1Click(); }); });

    Memo1 = new QPlainTextEdit(group);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(6, 80, 430, 232);
    Memo1->setFont(pixelFont(QStringLiteral("宋体"), 16));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void HomeWindow::selectTab(int index)
{
    PageControl1->setCurrentIndex(index);
}

void HomeWindow::FormCreate()
{
    myid = currentUser().id;
    myname = currentUser().name;
    setWindowTitle(QStringLiteral("欢迎您登录—") + myname);
    fillStatusBar();
    runCreationSteps([this] { openOwnRecord(); });
    applyMenuSteps();
}

// The user's own row; the record tab shows its first row, or nothing when the
// row no longer exists.
void HomeWindow::openOwnRecord()
{
    ADOQuery1->setSql(QStringLiteral("SELECT * FROM %1 WHERE %2=:a").arg(m_layout.table, m_layout.keyColumn));
    ADOQuery1->bind(QStringLiteral("a"), myid);
    ADOQuery1->open();
    showRecord();
}

void HomeWindow::showRecord()
{
    const bool hasRow = ADOQuery1->rowCount() > 0;
    ADOQuery1->first();
    for (int i = 0; i < m_layout.rows.size(); ++i)
        showValue(m_recordControls[i], hasRow ? ADOQuery1->field(m_layout.rows[i].column) : QString());
}

void HomeWindow::panelButtonClick(const PanelButton &button)
{
    switch (button.action) {
    case PanelButton::SelectTab:
        selectTab(button.tab);
        return;
    case PanelButton::LeaveFor:
        close();
        openWindow(button.target, false);
        return;
    case PanelButton::OpenOver:
        openWindow(button.target, true);
        return;
    }
}

void HomeWindow::BitBtn1Click()
{
    m_passwordDialog.open();
}

void HomeWindow::lbchangepwMouseUp()
{
    m_passwordDialog.open();
}

void HomeWindow::Button1Click()
{
    inform(this, QStringLiteral("抱歉，邮件发送失败！"));
}

void HomeWindow::Button2Click()
{
    Edit7->clear();
    Memo1->clear();
    Edit7->setFocus();
}

}  // namespace varnelo
