// The English interface: the language comes from [display] language of the
// user's settings file ($XDG_CONFIG_HOME/Varnelo/varnelo.conf), which this
// suite writes before the program's start-up steps run. Every window opens in
// English, keeps its fixed size and shows every text whole (font metrics
// against each control's rectangle); grid titles, exports, printouts and
// message boxes follow the language, stored values stay as stored; the
// translation file has no unfinished or dropped entries.
#include "app/startup.h"
#include "app/translations.h"
#include "data/gridmodel.h"
#include "data/settingsfiles.h"
#include "records/studentrecordswindow.h"
#include "reports/gradesheet.h"
#include "reports/transcript.h"
#include "shell/loginwindow.h"
#include "shell/navigation.h"
#include "support/fixture.h"
#include "support/pages/loginpage.h"
#include "support/seed.h"
#include "widgets/imagebutton.h"
#include "widgets/statuspanel.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QFontInfo>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTreeWidget>
#include <QXmlStreamReader>

using namespace varnelo;

namespace {

// One Han character anywhere in the text is enough. The pattern is static, so it is compiled once
// and not for every text a window shows.
bool holdsChinese(const QString &text)
{
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    return text.contains(han);
}

// A button's or tab's text as drawn: "&" marks the shortcut, "&&" is one "&".
QString withoutMnemonic(const QString &text)
{
    // The marker and the character after it are matched as a pair, so "&File" becomes "File" and
    // "Save && Close" becomes "Save & Close"; removing every "&" by itself would lose the second
    // one's ampersand. The text is copied first because replace() works in place.
    static const QRegularExpression marker(QStringLiteral("&(.)"));
    return QString(text).replace(marker, QStringLiteral("\\1"));
}

// The widest line of a text in a font.
int textWidth(const QFontMetrics &fm, const QString &text)
{
    // The widest line decides, not the sum: "Name\nSex" needs the width of "Name" if that is the
    // wider word. An empty text has one empty line and gives 0.
    int width = 0;
    for (const QString &line : text.split(QRegularExpression(QStringLiteral("[\\n\\r]"))))
        width = qMax(width, fm.horizontalAdvance(line));
    return width;
}

// Counts the pieces between line breaks, so "A\nB" gives 2 and an empty text gives 1. It has to
// split at the same characters as textWidth(), or a label's width and height would be judged on
// different lines.
int lineCount(const QString &text)
{
    return int(text.split(QRegularExpression(QStringLiteral("[\\n\\r]"))).size());
}

// Builds one failure line for the checkers: class, object name, text, then need and room in
// pixels. Where a height was measured, the caller appends " (height)", since the numbers alone do
// not tell which side is short.
QString describe(const QWidget *w, const QString &text, int needed, int room)
{
    return QStringLiteral("%1 %2 \"%3\": needs %4 px, has %5").arg(QLatin1String(w->metaObject()->className()),
                                                                     w->objectName(), text).arg(needed).arg(room);
}

// A picture button's arrow ends 13 pixels into the picture; its caption keeps
// 6 pixels off it, and as far from the picture's other end.
constexpr int kPictureButtonPadding = 13 + 6;

// A label's text against its contents rectangle (less margin and indent),
// one line or wrapped.
void checkLabel(const QLabel *label, QStringList &overflows)
{
    // Empty texts, pictures and rich text are left out: font metrics measure plain characters, so
    // the markup's own letters would be counted as drawn text. AutoText labels are judged by the
    // test Qt offers for guessing markup.
    const QString text = label->text();
    if (text.isEmpty() || !label->pixmap().isNull() || label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
        return;
    const QFontMetrics fm = label->fontMetrics();
    QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    // A negative indent, the QLabel default, means Qt works it out itself, so only an indent set
    // explicitly is taken off. It is taken off the left side whatever the alignment.
    if (label->indent() > 0)
        room.adjust(label->indent(), 0, 0, 0);
    // What the parent clips away is not room.
    if (const QWidget *parent = label->parentWidget())
        room = room.intersected(parent->rect().translated(-label->pos()));
    // Wrapped text adapts to the width it is given, so the height is what shows a lack of room:
    // the text is laid out in the room's width and its height compared. The room was cut to the
    // parent above; for a label at x = 10 in a parent 100 wide, it ends at x = 90.
    if (label->wordWrap()) {
        const QRect needed = fm.boundingRect(room, int(label->alignment()) | Qt::TextWordWrap, text);
        if (needed.height() > room.height())
            overflows << describe(label, text, needed.height(), room.height()) + QStringLiteral(" (height)");
        return;
    }
    // One finding for each label: the height is looked at only if the width fits. The height may
    // exceed the room by one descent; with a line height of 16 and a descent of 4, two lines need
    // 32 and still pass in a room of 28.
    if (const int needed = textWidth(fm, text); needed > room.width())
        overflows << describe(label, text, needed, room.width());
    else if (const int height = lineCount(text) * fm.height(); height > room.height() + fm.descent())
        overflows << describe(label, text, height, room.height()) + QStringLiteral(" (height)");
}

// A button's text beside its icon, or a radio button's or check box's text
// beside its indicator.
void checkButton(const QAbstractButton *button, QStringList &overflows)
{
    // The shortcut marker is removed before measuring, because "&" takes no room when the button
    // is drawn. Only the width is checked; a button without text has nothing to cut off.
    const QString text = withoutMnemonic(button->text());
    if (text.isEmpty())
        return;
    // The indicator sizes and margins are asked of the button's own style, so the sum follows
    // whichever style the test runs under.
    const QStyle *style = button->style();
    const int textNeeded = textWidth(button->fontMetrics(), text);
    int needed = textNeeded;
    if (qobject_cast<const QRadioButton *>(button))
        needed += style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, button)
                  + style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, button);
    else if (qobject_cast<const QCheckBox *>(button))
        needed += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button)
                  + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
    else {
        // Push buttons and the like: a text of 40 pixels with an icon 16 wide and a style margin
        // of 4 needs 40 + 16 + 4 + 2 * 4 = 68 pixels. The 4 beside the icon is the gap between
        // icon and text.
        if (!button->icon().isNull())
            needed += button->iconSize().width() + 4;
        needed += 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    }
    if (needed > button->width())
        overflows << describe(button, text, needed, button->width());
}

// A picture button's caption, where it is drawn, keeps off the picture's
// arrow and rounded ends.
void checkPictureButton(const ImageButton *button, QStringList &overflows)
{
    // Caption and picture positions are compared directly, so both must be in the same parent's
    // coordinates. Example: a picture at x = 10, 120 wide, leaves room from 29 to 110; a caption
    // label at x = 20, 100 wide, with a text of 60 draws it from 40 to 100, which fits.
    const QLabel *caption = button->caption();
    const QRect room = button->picture()->geometry().adjusted(kPictureButtonPadding, 0, -kPictureButtonPadding, 0);
    const int needed = caption->fontMetrics().horizontalAdvance(caption->text());
    const int left = caption->x() + (caption->width() - needed) / 2;  // the text is centred in its label
    // QRect::right() is the last pixel inside, hence the + 1 to compare it with the position just
    // after the text.
    if (left < room.left() || left + needed > room.right() + 1)
        overflows << describe(caption, caption->text(), needed, room.width())
                         + QStringLiteral(" (from %1, room from %2)").arg(left).arg(room.left());
}

// A list box's items beside its arrow button.
void checkComboBox(const QComboBox *box, QStringList &overflows)
{
    // The option carries the box's rectangle and state, from which the style works out the field
    // that is left beside the arrow. Every item is measured, not just the current one, since the
    // user can choose any of them.
    QStyleOptionComboBox option;
    option.initFrom(box);
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    for (int i = 0; i < box->count(); ++i)
        if (const int needed = box->fontMetrics().horizontalAdvance(box->itemText(i)); needed > field.width())
            overflows << describe(box, box->itemText(i), needed, field.width());
}

// A status panel shortens a text that does not fit (with "…").
void checkStatusPanel(const StatusPanel *panel, QStringList &overflows)
{
    // Compares the full text with the one on display: if they differ, the panel has shortened it.
    // The widths are worked out only for the message and do not decide the result.
    if (!panel->panelText().isEmpty() && panel->text() != panel->panelText())
        overflows << describe(panel, panel->panelText(), panel->fontMetrics().horizontalAdvance(panel->panelText()),
                              panel->contentsRect().width());
}

// The titles of a grid's columns against their widths.
void checkHeader(const QHeaderView *header, QStringList &overflows)
{
    // The style's header margin is counted on both sides of the title. A title of 50 with a margin
    // of 4 needs a column of 58.
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int i = 0; i < header->count(); ++i) {
        // A hidden column has size 0 and would be reported for a title nobody sees.
        if (header->isSectionHidden(i))
            continue;
        const QString text = header->model()->headerData(i, Qt::Horizontal).toString();
        const int needed = header->fontMetrics().horizontalAdvance(text) + 2 * margin;
        if (needed > header->sectionSize(i))
            overflows << describe(header, text, needed, header->sectionSize(i));
    }
}

// Looks at the title alone. The controls inside the box are widgets of their own and reach their
// checkers through overflowsIn().
void checkGroupBox(const QGroupBox *group, QStringList &overflows)
{
    const QString text = withoutMnemonic(group->title());
    if (text.isEmpty())
        return;
    const int needed = group->fontMetrics().horizontalAdvance(text) + 16;  // the frame's corner and the title's gaps
    if (needed > group->width())
        overflows << describe(group, text, needed, group->width());
}

// A tab fails if its text is wider than the tab or if the tab runs past the bar's end. For a bar
// 200 wide and a tab at x = 150 that is 80 wide, the room reported is the visible part, min(80,
// 50) = 50.
void checkTabBar(const QTabBar *bar, QStringList &overflows)
{
    for (int i = 0; i < bar->count(); ++i) {
        const QString text = withoutMnemonic(bar->tabText(i));
        const QRect tab = bar->tabRect(i);
        const int needed = bar->fontMetrics().horizontalAdvance(text);
        if (needed > tab.width() || tab.right() >= bar->width())
            overflows << describe(bar, text, needed, qMin(tab.width(), bar->width() - tab.left()));
    }
}

// The placeholder is checked even while the edit holds a text, because it comes into view as soon
// as the edit is emptied.
void checkPlaceholder(const QLineEdit *edit, QStringList &overflows)
{
    const QString text = edit->placeholderText();
    if (text.isEmpty())
        return;
    const int needed = edit->fontMetrics().horizontalAdvance(text) + 8;  // the frame and the text margins
    if (needed > edit->width())
        overflows << describe(edit, text, needed, edit->width());
}

// The menu bar shows every menu without the extension button.
void checkMenuBar(const QMenuBar *bar, QStringList &overflows)
{
    // Hidden menus take no place and are passed over. For a shown one, an empty rectangle or one
    // that ends beyond the bar counts as not fitting; right() + 1 is the bar width needed up to
    // the end of that menu.
    for (QAction *action : bar->actions()) {
        if (!action->isVisible())
            continue;
        const QRect r = bar->actionGeometry(action);
        if (r.isEmpty() || r.right() >= bar->width())
            overflows << describe(bar, withoutMnemonic(action->text()), r.right() + 1, bar->width());
    }
}

// Where a one-line label draws its text, in its parent's coordinates: across,
// as wide as the text and placed by the label's alignment; down, the label's
// own height (a line's leading may reach past it, its letters do not).
QRect drawnText(const QLabel *label)
{
    // In a room of 100 pixels, a right-aligned text of 40 starts at 60, a centred one at 30. The
    // size is as high as the room, so the vertical alignment has nothing to decide and is masked
    // out. The layout direction is passed because it mirrors left and right.
    QRect room = label->contentsRect().adjusted(label->margin(), 0, -label->margin(), 0);
    if (label->indent() > 0)
        room.adjust(label->indent(), 0, 0, 0);
    const QSize size(textWidth(label->fontMetrics(), label->text()), room.height());
    return QStyle::alignedRect(label->layoutDirection(), label->alignment() & Qt::AlignHorizontal_Mask, size, room)
        .translated(label->pos());
}

// True only for a plain one-line label with a text, the kind drawnText() can place.
// touchingTextsIn() also relies on it as a type check: a widget that is not a QLabel gives false.
bool showsText(const QWidget *w)
{
    const auto *label = qobject_cast<const QLabel *>(w);
    return label && !label->text().isEmpty() && !label->wordWrap() && label->pixmap().isNull();
}

// Labels whose text runs into another control beside it, or into another
// label's text (or comes within 2 pixels of it). A control the label lies on
// (a banner, a backdrop, a picture under its caption) is no neighbour.
QStringList touchingTextsIn(QWidget *window)
{
    // The gap is added on the left and right only, so texts on neighbouring lines may stand close.
    // A text on pixels 10 to 49 grows to 8 to 51: a neighbour starting at 52 passes, one starting
    // at 51 is reported.
    constexpr int kGap = 2;
    QStringList touching;
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        if (!label->isVisibleTo(window) || !showsText(label) || !label->parentWidget())
            continue;
        // The drawn text is used instead of the label's rectangle, since labels are often wider
        // than their words and may overlap where nothing is drawn.
        const QRect text = drawnText(label).adjusted(-kGap, 0, kGap, 0);
        // Only siblings are compared, as their rectangles share the parent's coordinates with
        // drawnText(). Two labels that touch are each visited as the label in turn, so one pair
        // can give two lines.
        for (const QObject *child : label->parentWidget()->children()) {
            const auto *other = qobject_cast<const QWidget *>(child);
            // The cast drops children that are no widgets, such as layouts. A sibling that
            // encloses the label completely is taken as its background; one that covers it only
            // partly is still a neighbour.
            if (!other || other == label || !other->isVisibleTo(window) || other->geometry().contains(label->geometry()))
                continue;
            // showsText() is true for a QLabel only, which makes the static_cast valid. Other
            // widgets, wrapped labels and pictures count with their whole rectangle.
            const QRect occupied = showsText(other) ? drawnText(static_cast<const QLabel *>(other)) : other->geometry();
            if (text.intersects(occupied))
                touching << QStringLiteral("%1 \"%2\" runs into %3 %4")
                                .arg(label->objectName(), label->text(),
                                     QLatin1String(other->metaObject()->className()), other->objectName());
        }
    }
    return touching;
}

// Every shown control of a window whose text does not fit its rectangle:
// labels (status panels, picture buttons' captions), buttons, group titles,
// tabs, line edits' placeholders, list boxes' items, the menu bar and the
// grids' titles.
QStringList overflowsIn(QWidget *window)
{
    QStringList overflows;
    // Picture buttons go first and are remembered with their captions. Without this list the loop
    // below would measure them again by the rules for ordinary labels and buttons, which know
    // nothing of the picture's arrow.
    QList<QWidget *> captions;
    for (ImageButton *button : window->findChildren<ImageButton *>())
        if (button->isVisibleTo(window)) {
            checkPictureButton(button, overflows);
            captions << button << button->caption();  // the button's text is its caption's
        }
    // findChildren() returns descendants only, so the window itself is added by hand.
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *w : std::as_const(widgets)) {
        if (!w->isVisibleTo(window) || captions.contains(w))
            continue;
        // The first type that matches decides, and each widget goes to one checker at most.
        // StatusPanel is asked before QLabel so that its shortened text is noticed; as a plain
        // label the shortened text would seem to fit. A vertical header fails the orientation test
        // and then matches no other branch.
        if (auto *panel = qobject_cast<StatusPanel *>(w))
            checkStatusPanel(panel, overflows);
        else if (auto *label = qobject_cast<QLabel *>(w))
            checkLabel(label, overflows);
        else if (auto *header = qobject_cast<QHeaderView *>(w); header && header->orientation() == Qt::Horizontal)
            checkHeader(header, overflows);
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            checkButton(button, overflows);
        else if (auto *group = qobject_cast<QGroupBox *>(w))
            checkGroupBox(group, overflows);
        else if (auto *bar = qobject_cast<QTabBar *>(w))
            checkTabBar(bar, overflows);
        else if (auto *edit = qobject_cast<QLineEdit *>(w))
            checkPlaceholder(edit, overflows);
        else if (auto *box = qobject_cast<QComboBox *>(w))
            checkComboBox(box, overflows);
        else if (auto *menuBar = qobject_cast<QMenuBar *>(w))
            checkMenuBar(menuBar, overflows);
    }
    return overflows;
}

// Every text the window shows: title, labels, buttons, group titles, tabs,
// menus and grid titles.
QStringList shownTexts(QWidget *window)
{
    // Texts are taken as they are set, with markup and shortcut markers, since the caller only
    // looks for Chinese characters in them. Tool tips are included although they appear only under
    // the mouse. Of the menus only the titles in the bar are read, not the commands inside.
    QStringList texts{window->windowTitle()};
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window))
            continue;
        if (auto *label = qobject_cast<QLabel *>(w))
            texts << label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            texts << button->text() << button->toolTip();
        else if (auto *group = qobject_cast<QGroupBox *>(w))
            texts << group->title();
        else if (auto *bar = qobject_cast<QTabBar *>(w))
            for (int i = 0; i < bar->count(); ++i)
                texts << bar->tabText(i);
        else if (auto *menuBar = qobject_cast<QMenuBar *>(w))
            for (QAction *menu : menuBar->actions())
                texts << menu->text();
        else if (auto *view = qobject_cast<QTableView *>(w))
            texts << vt::headerTexts(view);
    }
    // Controls without a text or tool tip leave empty entries. A null QString compares equal to an
    // empty one, so this removes both.
    texts.removeAll(QString());
    return texts;
}

// The faces a window's shown controls are drawn in, each with the controls
// that use it.
QMap<QString, QStringList> facesIn(QWidget *window)
{
    // QFontInfo names the family the system really found, where the widget's QFont only names the
    // one asked for. A missing font that was replaced for some controls therefore shows up as a
    // second face.
    QMap<QString, QStringList> faces;
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *w : std::as_const(widgets))
        if (w->isVisibleTo(window) || w == window)
            faces[QFontInfo(w->font()).family()] << QLatin1String(w->metaObject()->className()) + QLatin1Char(' ')
                                                      + w->objectName();
    return faces;
}

// One face in the whole window: no serif letters beside sans ones.
QString mixedFaces(QWidget *window)
{
    // An empty result means the window passes; otherwise there is one line for each face, ready
    // for a test message.
    const QMap<QString, QStringList> faces = facesIn(window);
    if (faces.size() <= 1)
        return {};
    QStringList lines;
    // At most five controls are named for each face, enough to find the odd one without listing
    // the whole window.
    for (auto it = faces.cbegin(); it != faces.cend(); ++it)
        lines << it.key() + QStringLiteral(": ") + it.value().mid(0, 5).join(QLatin1String(", "));
    return lines.join(QLatin1Char('\n'));
}

// One window to open, the role to open it as, and a few texts to compare word for word. An empty
// list of texts is allowed: the window then gets the general checks alone.
struct WindowCase {
    WindowKind kind;
    const char *role;
    QList<QPair<QString, QString>> texts;  // objectName, text shown
};

// windowsOpenInEnglish_data() hands out indexes into this list and windowsOpenInEnglish() reads
// the entry back by index. The list is built once and not changed, so both see the same order.
const QList<WindowCase> &windowCases()
{
    // The row names come from the window kinds' numbers, so a kind listed twice would give two
    // rows of the same name. The names in the inner pairs are object names and may belong to a
    // menu action as well as to a widget.
    static const QList<WindowCase> cases{
        {WindowKind::MainFrame, "Manager", {{"N1", "File"}, {"N4", "Exit"}, {"N15", "Administration"}}},
        {WindowKind::StudentHome, "Student", {{"Label20", "Account"}, {"Label21", "Courses"}}},
        {WindowKind::TeacherHome, "Teacher", {{"Label20", "Account"}, {"Label22", "Students"}}},
        {WindowKind::Hub, "Student", {{"GroupBox7", "Compulsory course selection"}, {"GroupBox10", "Physical education selection"}}},
        {WindowKind::Compulsory, "Student", {{"Label3", "Term:"}, {"Button1", "OK"}}},
        {WindowKind::Limited, "Student", {{"Label3", "Term:"}}},
        {WindowKind::Public, "Student", {{"Label3", "Term:"}}},
        {WindowKind::PhysicalEducation, "Student", {{"Label3", "Term:"}}},
        {WindowKind::StudentRecords, "Manager", {{"Label4", "ID:"}, {"Button1", "New"}, {"Button5", "Save"}}},
        {WindowKind::TeacherRecords, "Manager", {{"Label3", "Name:"}, {"Label7", "Salary:"}}},
        {WindowKind::ScoreQuery, "Student", {{"Label4", "ID:"}, {"Label3", "Course"}}},
        {WindowKind::Roster, "Teacher", {{"Label1", "Term:"}, {"Label18", "Make-up?"}, {"Label14", "Course:"}}},
        {WindowKind::About, "Manager", {{"ProductName", "Product: Varnelo"}}},
        {WindowKind::ChangePassword, "Manager", {{"Label3", "Current:"}, {"Label5", "Confirm:"}}},
        {WindowKind::CourseStatistics, "Manager", {}},
    };
    return cases;
}

}  // namespace

// Qt Test calls initTestCase() once, then init() and cleanup() around every test function and
// every row of its data, so no test sees another's records. The settings folder and the loaded
// language, in contrast, are shared by the whole run, and a test that changes the language has to
// put English back.
class TestLanguage : public QObject {
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_systemConfig;  // no system-wide settings
    std::unique_ptr<vt::DbFixture> m_db;

private slots:
    // The order matters: the environment and the settings file must be in place before
    // vt::initTestProcess() runs the start-up steps, or these would read the settings of whoever
    // runs the test. The folder is made before the file because QFile::open() does not create
    // folders.
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_systemConfig.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_systemConfig.path()));
        qputenv("XDG_STATE_HOME", QFile::encodeName(m_config.filePath(QStringLiteral("state"))));  // the export's folder
        QDir(m_config.path()).mkpath(QStringLiteral("Varnelo"));
        QFile settings(m_config.filePath(QLatin1String(SettingsFileName)));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("[display]\nlanguage=en\n");
        // Closing writes the buffered text to disk, so that the start-up steps find the complete
        // file.
        settings.close();
        vt::initTestProcess();
        // Set before the first window is created, so that each window starts from this font and
        // the widths measured are those of the program.
        QApplication::setFont(interfaceFont());  // as the program shows its windows
    }

    // Runs before every test row: a new fixture with its users, and nothing else. Students,
    // teachers and courses are added by the tests that need them.
    void init()
    {
        m_db = std::make_unique<vt::DbFixture>();
        m_db->addUsers();
    }

    // Also runs after a failed test. The windows are closed first, while the database they show
    // still exists; only then is the fixture dropped.
    void cleanup()
    {
        vt::closeAllWindows();
        m_db.reset();
    }

    // The rows settle who decides. With an empty setting the result is Chinese whatever the
    // locale, "en" and "zh_CN" override the locale, and only "auto" asks it. A value that is not
    // known gives Chinese even under an English locale.
    void languageComesFromTheSettingThenTheLocale_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("english");
        QTest::newRow("Chinese locale") << "" << "zh_CN" << false;
        QTest::newRow("Taiwan locale") << "" << "zh_TW" << false;
        QTest::newRow("no locale (C)") << "" << "C" << false;
        QTest::newRow("English locale: Chinese all the same") << "" << "en_GB" << false;
        QTest::newRow("other locale") << "" << "de_DE" << false;
        QTest::newRow("en over a Chinese locale") << "en" << "zh_CN" << true;
        QTest::newRow("zh_CN over an English locale") << "zh_CN" << "en_US" << false;
        // Blanks around the value and its letter case are ignored, here for "en" and below for
        // "Auto".
        QTest::newRow("letter case and blanks") << " EN " << "zh_CN" << true;
        QTest::newRow("auto, English locale") << "auto" << "en_US" << true;
        QTest::newRow("auto, other locale") << "Auto" << "de_DE" << false;
        QTest::newRow("auto, Chinese locale") << "auto" << "zh_CN" << false;
        QTest::newRow("unknown value: Chinese") << "fr" << "en_US" << false;
    }
    void languageComesFromTheSettingThenTheLocale()
    {
        QFETCH(QString, setting);
        QFETCH(QString, locale);
        QFETCH(bool, english);
        // Only English or not English is compared; all rows expecting false accept any other
        // language value.
        QCOMPARE(chooseLanguage(setting, QLocale(locale)) == InterfaceLanguage::English, english);
    }

    // The settings file of this run says en: the program's English and Qt's
    // own English are loaded, the installed layout's folder is searched first.
    void theSettingsFileChoseEnglish()
    {
        QCOMPARE(configuredLanguage(SettingsFiles::client()), InterfaceLanguage::English);
        QVERIFY(installTranslations(InterfaceLanguage::English));  // both files found
        // The program's source texts are Chinese, and translate() returns the source text if no
        // translator knows it. "File" therefore proves that the English file is loaded, and "文件"
        // further down proves that it is gone again.
        QCOMPARE(QCoreApplication::translate("ChromeWindow", "文件"), QStringLiteral("File"));
        // A change of language replaces both translators: Qt's own Chinese
        // and no English left over, then English again.
        QVERIFY(installTranslations(InterfaceLanguage::Chinese));
        // With Qt's own texts it is the other way round: their source is English, so "取消" proves
        // that the Chinese file is loaded and "Cancel" after the switch back proves that it was
        // removed.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
        QCOMPARE(QCoreApplication::translate("ChromeWindow", "文件"), QStringLiteral("文件"));
        // Translators belong to the whole process. The tests that follow expect English windows,
        // so the last switch has to end here.
        QVERIFY(installTranslations(InterfaceLanguage::English));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
        QCOMPARE(QCoreApplication::translate("ChromeWindow", "文件"), QStringLiteral("File"));
        // The first folder is found relative to the program's own: from /opt/x/bin one level up
        // and into share.
        QCOMPARE(translationFolders(QStringLiteral("/opt/x/bin")).value(0), QStringLiteral("/opt/x/share/varnelo/translations"));
    }

    void windowsOpenInEnglish_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < windowCases().size(); ++i)
            QTest::newRow(qPrintable(QString::number(int(windowCases()[i].kind)))) << i;
    }
    // First compares the listed texts, then runs the general checks on everything the window
    // shows. The window is opened for the entry's role and must be exposed before measuring,
    // because only then are its controls laid out and visible.
    void windowsOpenInEnglish()
    {
        QFETCH(int, index);
        const WindowCase &c = windowCases()[index];
        // Created before the window, so that a message box raised while it opens is recorded too.
        // The last line of the test demands that there was none.
        vt::MessageScript boxes;
        vt::setUser(QLatin1String(c.role), QStringLiteral("1"), QStringLiteral("Li"));
        QWidget *window = openWindow(c.kind, false);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Taken once the window is on screen and compared again at the end, so a window that
        // changes its size during the checks fails.
        const QSize size = window->size();
        for (const auto &[name, text] : c.texts) {
            // Searched as QObject, since a menu command is a QAction and no widget.
            QObject *w = window->findChild<QObject *>(name);
            QVERIFY2(w, qPrintable(name));
            QString shown;
            // An object of none of these types leaves the text empty, and the comparison below
            // fails, as every text expected in the list is non-empty.
            if (auto *action = qobject_cast<QAction *>(w))
                shown = action->text();
            else if (auto *label = qobject_cast<QLabel *>(w))
                shown = label->text();
            else if (auto *button = qobject_cast<QAbstractButton *>(w))
                shown = button->text();
            else if (auto *group = qobject_cast<QGroupBox *>(w))
                shown = group->title();
            else if (auto *menu = qobject_cast<QMenu *>(w))
                shown = menu->title();
            QCOMPARE(shown, text);
        }
        // All offending texts are collected first, so one run reports the complete list instead of
        // stopping at the first.
        QStringList chinese;
        for (const QString &text : shownTexts(window))
            if (holdsChinese(text))
                chinese << text;
        QVERIFY2(chinese.isEmpty(), qPrintable(chinese.join(QLatin1String(" | "))));
        QVERIFY2(overflowsIn(window).isEmpty(), qPrintable(overflowsIn(window).join(QLatin1Char('\n'))));
        QVERIFY2(mixedFaces(window).isEmpty(), qPrintable(mixedFaces(window)));
        QVERIFY2(touchingTextsIn(window).isEmpty(), qPrintable(touchingTextsIn(window).join(QLatin1Char('\n'))));
        QCOMPARE(window->size(), size);
        QVERIFY(boxes.shown().isEmpty());
    }

    // The grid's titles, the exported file's header row and the transcript
    // are English; the stored values in them are as stored.
    void gridExportAndPrintoutInEnglish()
    {
        // Follows one student through the grid, the CSV file and the printouts. At each station
        // the titles must be English while college, major and name stay in the Chinese they were
        // stored in.
        vt::MessageScript boxes;
        m_db->addStudent(QStringLiteral("2006010101"), QStringLiteral("张伟"), QStringLiteral("计算机学院"),
                         QStringLiteral("软件工程"), QStringLiteral("2006"), QStringLiteral("1"));
        vt::setUser(QStringLiteral("Manager"), QStringLiteral("1"), QStringLiteral("Admin"));
        auto *window = new StudentRecordsWindow;
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto *grid = window->findChild<QTableView *>(QStringLiteral("DBGrid1"));
        auto *tree = window->findChild<QTreeWidget *>();
        QVERIFY(grid && tree);
        // The college is found under its Chinese name: it is a stored value and must not be
        // translated in the tree either.
        QTreeWidgetItem *college = tree->findItems(QStringLiteral("计算机学院"), Qt::MatchExactly).value(0);
        QVERIFY(college);
        // visualItemRect() gives viewport coordinates, so the events go to the viewport and not to
        // the tree widget. The row count is then waited for, as the grid need not be filled at
        // once.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(college).center());
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(college).center());
        QTRY_COMPARE(grid->model()->rowCount(), 1);
        // These titles serve twice, for the grid and for the header row of the exported file, so
        // both must also agree in the order of the columns.
        const QStringList titles{QStringLiteral("Student ID"), QStringLiteral("Name"), QStringLiteral("Sex"),
                                 QStringLiteral("College"), QStringLiteral("Major"), QStringLiteral("Year"),
                                 QStringLiteral("Cls"), QStringLiteral("Age")};
        QCOMPARE(vt::headerTexts(grid), titles);
        // The display role gives the English title, while the alias role still gives the Chinese
        // column name. Code that looks up columns by alias therefore works in both languages.
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal, GridModel::AliasRole).toString(), QStringLiteral("学号"));
        QCOMPARE(vt::columnTexts(grid, 3), QStringList{QStringLiteral("计算机学院")});

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("students.csv"));
        // The answer must be prepared before the menu command is chosen, because the command opens
        // the dialog that waits for it.
        vt::answerSaveDialog(file);
        vt::chooseContextText(grid, QStringLiteral("Export as CSV…"));
        QTRY_VERIFY(QFile::exists(file));
        QCOMPARE(boxes.last(), QStringLiteral("Rows exported to %1: 1").arg(QDir::toNativeSeparators(file)));
        QFile csv(file);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(csv.readAll());
        // The byte order mark at the start of the file would otherwise stick to "Student ID" and
        // make the first comparison fail.
        text.remove(QChar(0xFEFF));
        // Lines end in CR LF; the last line's ending would leave an empty piece, which is skipped.
        const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.value(0), titles.join(QLatin1Char(',')));
        // "男" and "20" are not passed to addStudent() above, so this line depends on what the
        // fixture fills in for sex and age.
        QCOMPARE(lines.value(1), QStringLiteral("2006010101,张伟,男,计算机学院,软件工程,2006,1,20"));

        // The printouts: a make-up record and its remark, the stored course kind as stored.
        m_db->addTeacher(QStringLiteral("1001"), QStringLiteral("李娜"), QStringLiteral("计算机学院"), QStringLiteral("软件教研室"));
        vt::addCourse(*m_db, {"C01", "高等数学", "必修课", 4});
        vt::addEnrolment(*m_db, {.student = "2006010101", .course = "C01", .year = "2008/2009", .semester = 1,
                                 .teacher = "1001", .teacherName = "李娜", .score = 75, .passed = "0"});
        // toPlainText() keeps the words and drops the layout. It also returns non-breaking spaces
        // as ordinary ones, so the patterns with four spaces below match either kind.
        const QString transcript = transcriptDocument(QStringLiteral("2006010101"))->toPlainText();
        for (const QString &expected : {QStringLiteral("Transcript"), QStringLiteral("Student ID: 2006010101"),
                                        QStringLiteral("College: 计算机学院"), QStringLiteral("Academic year 2008/2009, term 1"),
                                        QStringLiteral("Make-up score"), QStringLiteral("必修课")})
            QVERIFY2(transcript.contains(expected), qPrintable(transcript));
        // The figures of a totals line stand apart, as the translation spaces them.
        QVERIFY2(transcript.contains(QRegularExpression(QStringLiteral("This term: Credits earned: \\S+ {4}Credit-weighted average: "))),
                 qPrintable(transcript));
        // Only teacher and term are chosen, the remaining fields stay empty. The course name
        // expected below must then come from the enrolment stored above.
        const GradeSheetChoice choice{QStringLiteral("1001"), QStringLiteral("李娜"),
                                      Term{QStringLiteral("2008/2009"), QStringLiteral("1")}, {}, {}, {}, {}};
        const QString sheet = gradeSheetDocument(choice)->toPlainText();
        for (const QString &expected : {QStringLiteral("Grade Sheet"), QStringLiteral("Teacher: 李娜"),
                                        QStringLiteral("Course: 高等数学"), QStringLiteral("Make-up exam"),
                                        QStringLiteral("Teacher's signature: ________________        Date:")})
            QVERIFY2(sheet.contains(expected), qPrintable(sheet));
        QVERIFY2(sheet.contains(QRegularExpression(QStringLiteral("Students: \\S+ {4}Average: \\S+ {4}Highest: "))),
                 qPrintable(sheet));
    }

    // Every entry of the translation file is finished, none is kept for a
    // text that is gone, and no English text still holds Chinese.
    void translationFileIsComplete()
    {
        // The path leads from the test data folder to the source tree's translation file, so the
        // sources must be present where the test runs.
        QFile ts(QStringLiteral(VARNELO_TEST_DATA "/../../translations/varnelo_en.ts"));
        QVERIFY(ts.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&ts);
        QStringList faults;
        QString source;
        int entries = 0;
        while (!xml.atEnd()) {
            // Only opening tags matter. A source is remembered until the translation that follows
            // it in the same message, so a fault can be reported by its source text.
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("source")) {
                source = xml.readElementText();
            } else if (xml.name() == QLatin1String("translation")) {
                // The attribute is read before the text, because readElementText() moves the
                // reader on to the closing tag. A finished entry has no type; any type at all,
                // such as "unfinished" or "vanished", is a fault.
                const QString type = xml.attributes().value(QLatin1String("type")).toString();
                const QString text = xml.readElementText();
                ++entries;
                if (!type.isEmpty())
                    faults << type + QStringLiteral(": ") + source;
                else if (text.isEmpty() || holdsChinese(text))
                    faults << QStringLiteral("not English: ") + source;
            }
        }
        // The loop also ends at a syntax error, so a broken file could otherwise pass on the part
        // read so far. The count below does the same for a file without entries.
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QVERIFY(entries > 0);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Checks the window as windowsOpenInEnglish() does, then clicks through two refusals. The user
    // type is asked for before the account, so the second message can appear only after a role is
    // chosen.
    void loginWindowInEnglish()
    {
        vt::MessageScript boxes;
        LoginWindow login;
        login.show();
        QVERIFY(QTest::qWaitForWindowExposed(&login));
        const vt::LoginPage page{&login};
        QComboBox *roleBox = page.roleBox();
        QVERIFY(roleBox);
        QCOMPARE(roleBox->itemText(1), QStringLiteral("Student"));
        QCOMPARE(login.windowTitle(), QStringLiteral("Varnelo — Log in"));
        QVERIFY2(overflowsIn(&login).isEmpty(), qPrintable(overflowsIn(&login).join(QLatin1Char('\n'))));
        QVERIFY2(mixedFaces(&login).isEmpty(), qPrintable(mixedFaces(&login)));
        QVERIFY2(touchingTextsIn(&login).isEmpty(), qPrintable(touchingTextsIn(&login).join(QLatin1Char('\n'))));
        // A message box in English; the chosen role is found by its English item.
        vt::click(page.loginButton());
        QCOMPARE(boxes.last(), QStringLiteral("Please choose the user type"));
        vt::chooseItem(roleBox, QStringLiteral("Student"));
        vt::click(page.loginButton());
        QCOMPARE(boxes.last(), QStringLiteral("Please enter the account."));
    }

    // A space typed in the login's password box: the message is about spaces.
    void spaceInTheLoginPasswordInEnglish()
    {
        // The space must raise exactly one message and must not stay in the box: after "ab" and a
        // space the text is still "ab".
        vt::MessageScript boxes;
        LoginWindow login;
        login.show();
        auto *password = login.findChild<QLineEdit *>(QStringLiteral("logpassword"));
        password->setFocus();
        QTest::keyClicks(password, QStringLiteral("ab"));
        QTest::keyClick(password, Qt::Key_Space);
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("The password must not contain spaces.")});
        QCOMPARE(password->text(), QStringLiteral("ab"));
    }

    // The sex buttons speak English (M and F where the records windows leave
    // little room, Male and Female in the roster); a change stores the value
    // itself.
    void sexButtonsInEnglishStoreTheStoredValue()
    {
        // The buttons show translated words but the database must receive the stored Chinese
        // value, so the test changes a student from "男" to "女" through the window and reads the
        // table directly.
        vt::MessageScript boxes;
        m_db->addStudent(QStringLiteral("2006010101"), QStringLiteral("张伟"), QStringLiteral("计算机学院"),
                         QStringLiteral("软件工程"), QStringLiteral("2006"), QStringLiteral("1"), QStringLiteral("男"));
        vt::setUser(QStringLiteral("Manager"), QStringLiteral("1"), QStringLiteral("Admin"));
        auto *window = new StudentRecordsWindow;
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto *grid = window->findChild<QTableView *>(QStringLiteral("DBGrid1"));
        QTRY_COMPARE(grid->model()->rowCount(), 1);
        // findChildren() returns siblings in the order they were added to the group, so index 0 is
        // M and index 1 is F. The lines below depend on that order.
        const QList<QRadioButton *> sexes =
            window->findChild<QGroupBox *>(QStringLiteral("RadioGroup1"))->findChildren<QRadioButton *>();
        QCOMPARE(sexes.size(), 2);
        QCOMPARE((QStringList{sexes[0]->text(), sexes[1]->text()}), (QStringList{QStringLiteral("M"), QStringLiteral("F")}));
        // Selecting the row loads the record into the form; the stored "男" must check the button
        // labelled M.
        vt::clickCell(grid, 0);
        QVERIFY(sexes[0]->isChecked());
        vt::click(window->findChild<QPushButton *>(QStringLiteral("Button3")));  // Edit
        vt::click(sexes[1]);
        vt::click(window->findChild<QPushButton *>(QStringLiteral("Button5")));  // Save
        QCOMPARE(boxes.last(), QStringLiteral("Changes saved."));
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT Ssex FROM VOQ_Students WHERE Sno='2006010101'")), QStringLiteral("女"));
        // Column 2 is the sex. The grid shows the Chinese value, unlike the buttons, which
        // translate it.
        QCOMPARE(vt::columnTexts(grid, 2), QStringList{QStringLiteral("女")});  // the grid shows what is stored
        window->close();

        vt::setUser(QStringLiteral("Teacher"), QStringLiteral("1001"), QStringLiteral("Li"));
        QWidget *roster = openWindow(WindowKind::Roster, false);
        QVERIFY(roster);
        QStringList rosterSexes;
        for (QRadioButton *b : roster->findChild<QGroupBox *>(QStringLiteral("RadioGroup1"))->findChildren<QRadioButton *>())
            rosterSexes << b->text();
        QCOMPARE(rosterSexes, (QStringList{QStringLiteral("Male"), QStringLiteral("Female")}));
    }

    // The hub's four course kinds: each picture reads a word, not a letter.
    void hubPicturesReadWords()
    {
        // The word on a picture is read through the button's accessible name, and the full course
        // kind through its tool tip. Both lists keep the order of the four buttons, so exchanged
        // pictures fail as well.
        vt::MessageScript boxes;
        vt::setUser(QStringLiteral("Student"), QStringLiteral("1"), QStringLiteral("Li"));
        QWidget *hub = openWindow(WindowKind::Hub, false);
        QVERIFY(hub);
        QStringList pictures;
        QStringList hints;
        for (const char *name : {"BitBtn1", "BitBtn2", "BitBtn3", "BitBtn4"}) {
            auto *button = hub->findChild<QPushButton *>(QLatin1String(name));
            QVERIFY2(button, name);
            pictures << button->accessibleName();
            hints << button->toolTip();
        }
        QCOMPARE(pictures, (QStringList{QStringLiteral("Core"), QStringLiteral("Major"), QStringLiteral("Public"),
                                        QStringLiteral("PE")}));
        QCOMPARE(hints, (QStringList{QStringLiteral("Compulsory course"), QStringLiteral("Restricted elective"),
                                     QStringLiteral("Public elective"), QStringLiteral("Physical education")}));
    }

    // One function, one name: the menu command, the picture buttons, the tab
    // and the dialog that do the same thing say the same words.
    void oneNamePerFunction()
    {
        // Reads the same function's name at each place that offers it and compares all of them
        // with one literal, so a translation changed in one place only is noticed.
        vt::MessageScript boxes;
        vt::setUser(QStringLiteral("Student"), QStringLiteral("2006010101"), QStringLiteral("Li"));
        QWidget *home = openWindow(WindowKind::StudentHome, false);
        QVERIFY(home);
        // Looks up a menu command or a label by object name. If there is neither, the returned
        // "(no …)" text makes the comparison fail with the missing name in its message, where a
        // null pointer would stop the run.
        const auto text = [](QWidget *window, const char *name) {
            QObject *o = window->findChild<QObject *>(QLatin1String(name));
            if (auto *action = qobject_cast<QAction *>(o))
                return withoutMnemonic(action->text());
            if (auto *label = qobject_cast<QLabel *>(o))
                return label->text();
            return QStringLiteral("(no %1)").arg(QLatin1String(name));
        };
        // Blanks around a tab's title are ignored, since only the words have to agree.
        const auto tabText = [](QWidget *window, int index) {
            return window->findChild<QTabWidget *>()->tabText(index).trimmed();
        };
        QCOMPARE(text(home, "N7"), QStringLiteral("My details"));
        QCOMPARE(text(home, "Label22"), QStringLiteral("My details"));
        QCOMPARE(tabText(home, 1), QStringLiteral("My details"));
        QCOMPARE(text(home, "N8"), QStringLiteral("Courses"));
        QCOMPARE(text(home, "Label21"), QStringLiteral("Courses"));
        QCOMPARE(text(home, "N9"), QStringLiteral("Grade query"));
        QCOMPARE(text(home, "N6"), QStringLiteral("Account"));
        QCOMPARE(tabText(home, 0), QStringLiteral("Account"));
        QCOMPARE(text(home, "lbchangepw"), QStringLiteral("Change password"));
        QCOMPARE(home->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->toolTip(), QStringLiteral("Change password"));
        QWidget *dialog = openWindow(WindowKind::ChangePassword, false);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Change password"));
        QCOMPARE(text(dialog, "Label1"), QStringLiteral("Change password"));
    }
};

// Creates the QApplication and runs the private slots. The moc file is included below because the
// class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
