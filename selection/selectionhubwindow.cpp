#include "selection/selectionhubwindow.h"

#include "shell/currentuser.h"
#include "shell/guard.h"
#include "widgets/imagebutton.h"
#include "shell/navigation.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextLayout>

namespace varnelo {

namespace {

// A label whose text holds its lines separated by carriage returns: each line
// is shown on a line of its own, and wrapped when it is too long. Lines stand
// closer than the font's own spacing so that a whole description fits its box.
class ReturnLinesLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        const QRect area = contentsRect();
        const int step = font().pixelSize() + 3;
        qreal y = area.top();
        for (const QString &line : text().split(QLatin1Char('\r'))) {
            QTextLayout layout(line, font());
            layout.beginLayout();
            for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
                row.setLineWidth(area.width());
                row.setPosition(QPointF(0, y));
                y += step;
            }
            layout.endLayout();
            layout.draw(&p, QPointF(area.left(), 0));
        }
    }
};

struct Kind {
    WindowKind window;
    const char *group;
    const char *groupCaption;
    const char *button;
    const char *hint;
    const char *label;
    QColor colour;
    QStringList lines;
};

const QList<Kind> &kinds()
{
    static const QList<Kind> list{
        {WindowKind::Compulsory, "GroupBox7", "必修课选课管理", "BitBtn1", "必修课", "Label6", QColor(40, 90, 170),
         {QStringLiteral("对于挂牌上课课程，本功能将配合学生普通课程选课进程控制功能"),
          QStringLiteral("完成普通课选课。它包括："),
          QStringLiteral("1、选课志愿填写：选择课程和自己喜欢的老师，填写好志愿；"),
          QStringLiteral("2、选课志愿查询：对选课志愿进行查询，若不满意，可以删除；"),
          QStringLiteral("3、选课结果查询：以课表形式查询选课处理结果，"), QStringLiteral("   如授课时间，授课地点等")}},
        {WindowKind::Limited, "GroupBox8", "限选课选课管理", "BitBtn2", "限选课", "Label7", QColor(30, 130, 90),
         {QStringLiteral("对于专业限选课课程，本功能将配合学生限选课选课进程控制功能"),
          QStringLiteral("完成全校公选课选课。它包括："),
          QStringLiteral("1、选课志愿填写：选择自己喜欢的限选课课程，填好志愿；"),
          QStringLiteral("2、选课志愿查询：对选课志愿进行查询，若不满意，可以删除；"),
          QStringLiteral("3、选课结果查询：志愿处理后，可查询到自己的选课最后结果；"),
          QStringLiteral("   如授课时间，授课地点等")}},
        {WindowKind::Public, "GroupBox9", "公选课选课管理", "BitBtn3", "公选课", "Label8", QColor(170, 100, 30),
         {QStringLiteral("对于全校公选课课程，本功能将配合公选课进程控制功能"), QStringLiteral("完成普通课选课。它包括："),
          QStringLiteral("1、选课志愿填写：选择自己喜欢的公选课课程，填好志愿；"),
          QStringLiteral("2、选课志愿查询：对选课志愿进行查询，若不满意，可以删除；"),
          QStringLiteral("3、选课结果查询：志愿处理后，可查询到自己的选课最后结果；"),
          QStringLiteral("   如授课时间，授课地点等")}},
        {WindowKind::PhysicalEducation, "GroupBox10", "体育课选课管理", "BitBtn4", "体育课", "Label9",
         QColor(150, 40, 60),
         {QStringLiteral("对于体育课课程，本功能将配合体育课进程控制功能"), QStringLiteral("完成体育课选课。它包括："),
          QStringLiteral("1、选课志愿填写：选择自己喜欢的体育课项目和老师，填好志愿；"),
          QStringLiteral("2、选课结果查询：志愿处理后，可查询到自己的选课最后结果。")}},
    };
    return list;
}

// The picture of a kind's button: the kind's first character on a coloured tile.
QPixmap kindPicture(const QString &name, const QColor &colour)
{
    QPixmap pm(52, 52);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 52);
    g.setColorAt(0, colour.lighter(150));
    g.setColorAt(1, colour);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(1, 1, 50, 50), 9, 9);
    p.fillPath(tile, g);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("宋体"));
    f.setPixelSize(30);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, 52, 52), Qt::AlignCenter, name.left(1));
    return pm;
}

// The selection window open for each kind, application-wide.
QPointer<QWidget> &selectionReference(WindowKind kind)
{
    static QPointer<QWidget> compulsory, limited, publicElective, physical;
    switch (kind) {
    case WindowKind::Limited: return limited;
    case WindowKind::Public: return publicElective;
    case WindowKind::PhysicalEducation: return physical;
    default: return compulsory;
    }
}

}  // namespace

SelectionHubWindow::SelectionHubWindow(QWidget *parent) : ChromeWindow(WindowKind::Hub, parent)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("选课系统"));
    setClientSize(724, 532);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client);
    buildFunctionPanel(client);
    buildKinds(client);
    FormCreate();
}

void SelectionHubWindow::buildFunctionPanel(QWidget *client)
{
    auto *panel = new QGroupBox(QStringLiteral("功能"), client);
    panel->setObjectName(QStringLiteral("GroupBox1"));
    panel->setGeometry(8, 6, 165, 496);
    const ImageButtonLooks looks = createLooks(this, QStringLiteral("Image4"), QStringLiteral("Image5"),
                                               QStringLiteral("Image6"));
    auto add = [&](int index, const char *picture, const char *caption, const char *text) {
        return new ImageButton(panel, QPoint(18, 30 + index * 48), QLatin1String(picture), QLatin1String(caption),
                               QString::fromUtf8(text), looks);
    };
    ImageButton *users = add(0, "Image2", "Label2", "用户管理");
    ImageButton *browse = add(1, "Image7", "Label20", "信息浏览");
    add(2, "Image3", "Label3", "选课系统");  // this window: hover effect only
    ImageButton *scores = add(3, "Image8", "Label4", "查询系统");
    connect(users, &ImageButton::clicked, this, [this] { guarded(this, [this] { Image2Click(); }); });
    connect(browse, &ImageButton::clicked, this, [this] { guarded(this, [this] { Image7Click(); }); });
    connect(scores, &ImageButton::clicked, this, [this] { guarded(this, [this] { Image8Click(); }); });
}

void SelectionHubWindow::buildKinds(QWidget *client)
{
    auto *area = new QGroupBox(QStringLiteral("选课系统"), client);
    area->setObjectName(QStringLiteral("GroupBox2"));
    area->setGeometry(180, 6, 536, 496);

    auto *banner = new QLabel(area);
    banner->setObjectName(QStringLiteral("Image1"));
    banner->setGeometry(8, 18, 520, 28);
    banner->setPixmap(QPixmap(QStringLiteral(":/images/tab_banner.png")));
    banner->setScaledContents(true);
    auto *title = new QLabel(QStringLiteral("学生管理>>选课系统"), area);
    title->setObjectName(QStringLiteral("Label1"));
    QFont titleFont(QStringLiteral("宋体"));
    titleFont.setPixelSize(16);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setStyleSheet(QStringLiteral("color: maroon; background: transparent;"));
    title->setGeometry(20, 22, 300, 20);

    QFont textFont(QStringLiteral("宋体"));
    textFont.setPixelSize(12);
    const QList<void (SelectionHubWindow::*)()> handlers{&SelectionHubWindow::BitBtn1Click, &SelectionHubWindow::BitBtn2Click, &SelectionHubWindow::BitBtn3Click,
                                             &SelectionHubWindow::BitBtn4Click};
    for (int i = 0; i < kinds().size(); ++i) {
        const Kind &k = kinds()[i];
        auto *group = new QGroupBox(QString::fromUtf8(k.groupCaption), area);
        group->setObjectName(QLatin1String(k.group));
        group->setGeometry(8, 48 + i * 111, 520, 110);

        auto *button = new QPushButton(group);
        button->setObjectName(QLatin1String(k.button));
        button->setGeometry(10, 30, 62, 62);
        button->setIcon(kindPicture(QString::fromUtf8(k.hint), k.colour));
        button->setIconSize(QSize(52, 52));
        button->setCursor(Qt::PointingHandCursor);
        button->setToolTip(QString::fromUtf8(k.hint));
        const auto handler = handlers[i];
        connect(button, &QPushButton::clicked, this, [this, handler] { guarded(this, [this, handler] { (this->*handler)(); }); });

        auto *label = new ReturnLinesLabel(group);
        label->setObjectName(QLatin1String(k.label));
        label->setGeometry(82, 16, 432, 92);
        label->setFont(textFont);
        label->setWordWrap(true);
        label->setStyleSheet(QStringLiteral("color: blue;"));
    }
}

void SelectionHubWindow::FormCreate()
{
    fillStatusBar();
    runCreationSteps([this] {
        for (const Kind &k : kinds())
            findChild<QLabel *>(QLatin1String(k.label))->setText(k.lines.join(QLatin1Char('\r')));
        setWindowTitle(QStringLiteral("选课系统 >> ") + currentUser().id);
    });
    applyMenuSteps();
}

QWidget *SelectionHubWindow::openSelection(WindowKind kind)
{
    return selectionReference(kind).data();
}

// The kind's window is opened only when none of that kind is open anywhere;
// the reference empties itself when the window is gone.
void SelectionHubWindow::openKind(WindowKind kind)
{
    QPointer<QWidget> &open = selectionReference(kind);
    if (open && open->isVisible())
        return;
    open = openWindow(kind, true);
}

void SelectionHubWindow::Image2Click()
{
    close();
    openWindow(WindowKind::StudentHome, false, 0);
}

void SelectionHubWindow::Image7Click()
{
    close();
    openWindow(WindowKind::StudentHome, false, 1);
}

void SelectionHubWindow::Image8Click()
{
    close();
    openWindow(WindowKind::ScoreQuery, false);
}

}  // namespace varnelo
