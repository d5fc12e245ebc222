/*
 * Builds the hub from which a student reaches the four selection windows and the other functions.
 * One table of course kinds drives the group boxes, picture buttons and descriptions, and its
 * order ties them together by index. A kind's button leaves the hub open and opens at most one
 * visible window of that kind, tracked in references shared by all hub instances. The working
 * buttons of the function panel instead close the hub and open another window, once that window is
 * known to be permitted.
 */
#include "selection/selectionhubwindow.h"

#include "shell/currentuser.h"
#include "shell/guard.h"
#include "shell/navigation.h"
#include "widgets/fonts.h"
#include "widgets/imagebutton.h"
#include "widgets/returnlineslabel.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <algorithm>

namespace varnelo {

namespace {

// A course kind as the hub shows it: its group, picture button and description.
struct Kind {
    WindowKind window;
    const char *groupName;
    // Kept as the untranslated source text, because the table is built once; each use looks the
    // translation up again.
    const char *groupCaption;  // texts in the context "SelectionHubWindow"
    const char *buttonName;
    const char *hint;  // the button's tooltip
    const char *picture;  // what its picture reads: the kind's first character, or a short word
    const char *descriptionName;
    // The lower end of the tile's gradient; the upper end is a lighter shade derived from it.
    QColor colour;
    const char *description;  // its lines separated by "\n"
};

// The order of the entries is the order on screen, and the same index is used for the picture
// captions and for m_descriptions. A new kind also needs its own case in selectionReference, or it
// would share the compulsory window's reference.
const QList<Kind> &kinds()
{
    static const QList<Kind> list{
        {WindowKind::Compulsory, "GroupBox7", QT_TRANSLATE_NOOP("SelectionHubWindow", "必修课选课管理"), "BitBtn1",
         QT_TRANSLATE_NOOP("SelectionHubWindow", "必修课"), QT_TRANSLATE_NOOP("SelectionHubWindow", "必"), "Label6", QColor(40, 90, 170),
         QT_TRANSLATE_NOOP("SelectionHubWindow",
                           "对于挂牌上课课程，本功能将配合学生普通课程选课进程控制功能\n"
                           "完成普通课选课。它包括：\n"
                           "1、选课志愿填写：选择课程和自己喜欢的老师，填写好志愿；\n"
                           "2、选课志愿查询：对选课志愿进行查询，若不满意，可以删除；\n"
                           "3、选课结果查询：以课表形式查询选课处理结果，\n"
                           "   如授课时间，授课地点等")},
        {WindowKind::Limited, "GroupBox8", QT_TRANSLATE_NOOP("SelectionHubWindow", "限选课选课管理"), "BitBtn2",
         QT_TRANSLATE_NOOP("SelectionHubWindow", "限选课"), QT_TRANSLATE_NOOP("SelectionHubWindow", "限"), "Label7", QColor(30, 130, 90),
         QT_TRANSLATE_NOOP("SelectionHubWindow",
                           "对于专业限选课课程，本功能将配合学生限选课选课进程控制功能\n"
                           "完成全校公选课选课。它包括：\n"
                           "1、选课志愿填写：选择自己喜欢的限选课课程，填好志愿；\n"
                           "2、选课志愿查询：对选课志愿进行查询，若不满意，可以删除；\n"
                           "3、选课结果查询：志愿处理后，可查询到自己的选课最后结果；\n"
                           "   如授课时间，授课地点等")},
        {WindowKind::Public, "GroupBox9", QT_TRANSLATE_NOOP("SelectionHubWindow", "公选课选课管理"), "BitBtn3",
         QT_TRANSLATE_NOOP("SelectionHubWindow", "公选课"), QT_TRANSLATE_NOOP("SelectionHubWindow", "公"), "Label8", QColor(170, 100, 30),
         QT_TRANSLATE_NOOP("SelectionHubWindow",
                           "对于全校公选课课程，本功能将配合公选课进程控制功能\n"
                           "完成普通课选课。它包括：\n"
                           "1、选课志愿填写：选择自己喜欢的公选课课程，填好志愿；\n"
                           "2、选课志愿查询：对选课志愿进行查询，若不满意，可以删除；\n"
                           "3、选课结果查询：志愿处理后，可查询到自己的选课最后结果；\n"
                           "   如授课时间，授课地点等")},
        {WindowKind::PhysicalEducation, "GroupBox10", QT_TRANSLATE_NOOP("SelectionHubWindow", "体育课选课管理"), "BitBtn4",
         QT_TRANSLATE_NOOP("SelectionHubWindow", "体育课"), QT_TRANSLATE_NOOP("SelectionHubWindow", "体"), "Label9", QColor(150, 40, 60),
         QT_TRANSLATE_NOOP("SelectionHubWindow",
                           "对于体育课课程，本功能将配合体育课进程控制功能\n"
                           "完成体育课选课。它包括：\n"
                           "1、选课志愿填写：选择自己喜欢的体育课项目和老师，填好志愿；\n"
                           "2、选课结果查询：志愿处理后，可查询到自己的选课最后结果。")},
    };
    return list;
}

constexpr int kTileSize = 52;
// 52 - 8 = 44 pixels, which leaves 4 on each side of a centred caption.
constexpr int kTileRoom = kTileSize - 8;  // the caption's width on the tile

// The pictures' type: as large as 30 pixels, or as large as lets every
// picture's caption fit its tile.
QFont pictureFont(const QStringList &captions)
{
    // The size goes down a pixel at a time until the widest caption fits, so all the tiles share
    // one size. A single full-width character of about 30 pixels passes at once; a translation two
    // such characters wide needs about 60 at first and comes down to about 22, where 2 * 22 = 44.
    for (int px = 30;; --px) {
        const QFont font = pixelFont(QStringLiteral("宋体"), px, true);
        const QFontMetrics fm(font);
        // The floor of 9 pixels ends the loop even when a caption is still too wide; such a
        // caption is drawn at that size.
        if (px <= 9 || std::all_of(captions.begin(), captions.end(),
                                   [&](const QString &c) { return fm.horizontalAdvance(c) <= kTileRoom; }))
            return font;
    }
}

// The picture of a kind's button: its caption on a coloured tile.
QPixmap kindPicture(const QString &caption, const QFont &font, const QColor &colour)
{
    QPixmap pm(kTileSize, kTileSize);
    // A new pixmap has undefined content, so it is cleared before painting; the area outside the
    // rounded corners then stays transparent.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, kTileSize);
    g.setColorAt(0, colour.lighter(150));
    g.setColorAt(1, colour);
    QPainterPath tile;
    // The inset of one pixel on every side keeps the antialiased edge inside the 52-pixel pixmap.
    tile.addRoundedRect(QRectF(1, 1, 50, 50), 9, 9);
    p.fillPath(tile, g);
    p.setPen(Qt::white);
    p.setFont(font);
    p.drawText(QRect(0, 0, kTileSize, kTileSize), Qt::AlignCenter, caption);
    return pm;
}

// The selection window open for each kind, application-wide.
QPointer<QWidget> &selectionReference(WindowKind kind)
{
    // Static, so the references outlive any one hub: a hub opened later still finds the selection
    // window that an earlier one opened. They are returned by reference because openKind assigns
    // to them.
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
    setWindowTitle(tr("选课系统"));
    setClientSize(724, 532);
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client);
    buildFunctionPanel(client);
    buildKinds(client);
    // Has to come after buildKinds, since its steps write into the labels that buildKinds puts in
    // m_descriptions.
    initialise();
}

void SelectionHubWindow::buildFunctionPanel(QWidget *client)
{
    auto *panel = new QGroupBox(tr("功能"), client);
    panel->setObjectName(QStringLiteral("GroupBox1"));
    panel->setGeometry(8, 6, 165, 496);
    const ImageButtonLooks looks = createLooks(this, QStringLiteral("Image4"), QStringLiteral("Image5"),
                                               QStringLiteral("Image6"));
    // The index sets the place in the column, 48 pixels apart: 0 gives y = 30 and 3 gives y = 174.
    auto add = [&](int index, const char *picture, const char *caption, const QString &text) {
        return new ImageButton(panel, QPoint(18, 30 + index * 48), QLatin1String(picture), QLatin1String(caption),
                               text, looks);
    };
    ImageButton *users = add(0, "Image2", "Label2", tr("用户管理", "picture button"));
    ImageButton *browse = add(1, "Image7", "Label20", tr("信息浏览", "picture button"));
    add(2, "Image3", "Label3", tr("选课系统", "picture button"));  // this window: hover effect only
    ImageButton *scores = add(3, "Image8", "Label4", tr("查询系统", "picture button"));
    connectGuarded(users, &ImageButton::clicked, this, &SelectionHubWindow::openUserManagement);
    connectGuarded(browse, &ImageButton::clicked, this, &SelectionHubWindow::openInformationBrowsing);
    connectGuarded(scores, &ImageButton::clicked, this, &SelectionHubWindow::openScoreQuery);
}

void SelectionHubWindow::buildKinds(QWidget *client)
{
    auto *area = new QGroupBox(tr("选课系统"), client);
    area->setObjectName(QStringLiteral("GroupBox2"));
    area->setGeometry(180, 6, 536, 496);

    auto *banner = new QLabel(area);
    banner->setObjectName(QStringLiteral("Image1"));
    banner->setGeometry(8, 18, 520, 28);
    banner->setPixmap(QPixmap(QStringLiteral(":/images/tab_banner.png")));
    banner->setScaledContents(true);
    // Created after the banner under the same parent, so it is stacked above it; the transparent
    // background lets the picture show through.
    auto *title = new QLabel(area);
    title->setObjectName(QStringLiteral("Label1"));
    title->setTextFormat(Qt::PlainText);
    title->setText(tr("学生管理>>选课系统"));
    title->setFont(pixelFont(QStringLiteral("宋体"), 16, true));
    title->setStyleSheet(QStringLiteral("color: maroon; background: transparent;"));
    title->setGeometry(20, 22, 300, 20);

    const QFont textFont = pixelFont(QStringLiteral("宋体"), 12);
    // All captions are gathered before any button is made, because the common font size depends on
    // the widest of them.
    QStringList pictureCaptions;
    for (const Kind &k : kinds())
        pictureCaptions << QCoreApplication::translate("SelectionHubWindow", k.picture);
    const QFont captionFont = pictureFont(pictureCaptions);
    for (int i = 0; i < kinds().size(); ++i) {
        const Kind &k = kinds()[i];
        auto *group = new QGroupBox(QCoreApplication::translate("SelectionHubWindow", k.groupCaption), area);
        group->setObjectName(QLatin1String(k.groupName));
        // The tops are 48, 159, 270 and 381, so the last group ends at 491, inside the area's
        // height of 496. A fifth entry would need a taller area.
        group->setGeometry(8, 48 + i * 111, 520, 110);

        auto *button = new QPushButton(group);
        button->setObjectName(QLatin1String(k.buttonName));
        button->setGeometry(10, 30, 62, 62);
        const QString hint = QCoreApplication::translate("SelectionHubWindow", k.hint);
        button->setIcon(kindPicture(pictureCaptions[i], captionFont, k.colour));
        button->setIconSize(QSize(kTileSize, kTileSize));
        // The button shows only an icon and has no text, so assistive tools need the caption given
        // here.
        button->setAccessibleName(pictureCaptions[i]);
        button->setCursor(Qt::PointingHandCursor);
        button->setToolTip(hint);
        const WindowKind kind = k.window;
        connectGuarded(button, &QPushButton::clicked, this, [this, kind] { openKind(kind); });

        auto *description = new ReturnLinesLabel(group);
        description->setObjectName(QLatin1String(k.descriptionName));
        description->setGeometry(82, 16, 432, 92);
        description->setFont(textFont);
        description->setWordWrap(true);
        description->setStyleSheet(QStringLiteral("color: blue;"));
        // Appended in table order; initialise relies on entry i being the label of kind i.
        m_descriptions << description;
    }
}

void SelectionHubWindow::initialise()
{
    fillStatusBar();
    runCreationSteps([this] {
        // The line breaks are replaced after the translation: the lookup key must keep its "\n" to
        // match the marked source text, and a translation's own breaks are converted as well.
        for (int i = 0; i < kinds().size(); ++i)
            m_descriptions[i]->setText(QCoreApplication::translate("SelectionHubWindow", kinds()[i].description)
                                           .replace(QLatin1Char('\n'), QLatin1Char('\r')));
        // Replaces the plain title set in the constructor with one that carries the user's id.
        setWindowTitle(tr("选课系统 >> ") + currentUser().id);
    });
    applyMenuSteps();
}

QWidget *SelectionHubWindow::openSelection(WindowKind kind)
{
    // Null when no window of the kind was opened or when it has been destroyed. Visibility is not
    // tested, so a hidden window that still exists is returned.
    return selectionReference(kind).data();
}

// The kind's window is opened only when none of that kind is open anywhere;
// the reference empties itself when the window is gone.
void SelectionHubWindow::openKind(WindowKind kind)
{
    QPointer<QWidget> &open = selectionReference(kind);
    // A window that still exists but is hidden does not block a new one; the reference then moves
    // on to the new window.
    if (open && open->isVisible())
        return;
    open = openWindow(kind, true);
}

void SelectionHubWindow::openUserManagement()
{
    // Asked before close(), so that a refusal leaves the user with the hub instead of with no
    // window.
    if (!mayOpenWindow(WindowKind::StudentHome))
        return;  // the hub stays
    close();
    openWindow(WindowKind::StudentHome, false, 0);
}

void SelectionHubWindow::openInformationBrowsing()
{
    if (!mayOpenWindow(WindowKind::StudentHome))
        return;  // the hub stays
    close();
    // The same window as for user management; only the last argument differs, 1 here and 0 there.
    openWindow(WindowKind::StudentHome, false, 1);
}

void SelectionHubWindow::openScoreQuery()
{
    // The same order as above: permission first, then closing the hub, then opening the next
    // window.
    if (!mayOpenWindow(WindowKind::ScoreQuery))
        return;  // the hub stays
    close();
    openWindow(WindowKind::ScoreQuery, false);
}

}  // namespace varnelo
