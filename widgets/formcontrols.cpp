#include "widgets/formcontrols.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QTextDocument>
#include <QVariant>

namespace varnelo {

namespace {

// A list without an editor: nothing can be typed, pasted, dropped or composed
// into it. Typed characters are dropped as well (they would otherwise pick an
// item by its first letters); the keys that open the list or move the choice
// work. A move of the choice by key is reported through activated() exactly
// once, whether or not the toolkit's own key handling reports it.
class ChoiceList : public QComboBox {
public:
    explicit ChoiceList(QWidget *parent) : QComboBox(parent)
    {
        // Connected before any handler, so it notes a report before the handler runs.
        connect(this, &QComboBox::activated, this, [this] { m_choiceReported = true; });
    }

    // The open list is as wide as its widest item, so that every entry is
    // read whole, however narrow the box.
    void showPopup() override
    {
        QAbstractItemView *items = view();
        const int widest = items->sizeHintForColumn(0) + 2 * items->frameWidth()
                           + items->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, items);
        items->setMinimumWidth(qMax(width(), widest));
        QComboBox::showPopup();
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (typesCharacter(*event)) {
            event->accept();
            return;
        }
        const int before = currentIndex();
        m_choiceReported = false;
        QComboBox::keyPressEvent(event);
        const int chosen = currentIndex();
        if (chosen != before && chosen >= 0 && !m_choiceReported) {
            emit activated(chosen);
            emit textActivated(itemText(chosen));
        }
    }

private:
    // Space opens the list; other printable characters would be typing.
    static bool typesCharacter(const QKeyEvent &event)
    {
        const QString text = event.text();
        return event.key() != Qt::Key_Space && !text.isEmpty() && text.at(0).isPrint();
    }

    bool m_choiceReported = false;
};

// The pixel size a fitted label was given before its first fitting.
const char kOwnPixelSize[] = "ownPixelSize";

QRect textRoom(const QLabel *label)
{
    const int m = label->margin();
    return label->contentsRect().adjusted(m, m, -m, -m);
}

bool fitsIn(const QLabel *label, const QFont &font, const QString &text)
{
    const QRect room = textRoom(label);
    const QFontMetrics metrics(font);
    if (!label->wordWrap())
        return metrics.horizontalAdvance(text) <= room.width();
    const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, text);
    return needed.width() <= room.width() && needed.height() <= room.height();
}

// The longest beginning of the text that fits with "…" after it.
QString shortened(const QLabel *label, const QFont &font, const QString &text)
{
    const QString ellipsis(QChar(0x2026));
    if (!label->wordWrap())
        return QFontMetrics(font).elidedText(text, Qt::ElideRight, textRoom(label).width());
    int fitting = 0;
    int tooLong = text.size();
    while (tooLong - fitting > 1) {
        const int middle = (fitting + tooLong) / 2;
        if (fitsIn(label, font, text.left(middle) + ellipsis))
            fitting = middle;
        else
            tooLong = middle;
    }
    if (fitting > 0 && text.at(fitting - 1).isHighSurrogate())
        --fitting;
    return text.left(fitting) + ellipsis;
}

}  // namespace

QLabel *fixedLabel(QWidget *parent, const QString &name, const QString &text, const QRect &geometry)
{
    auto *l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    l->setObjectName(name);
    l->setGeometry(geometry);
    return l;
}

void showFitted(QLabel *label, const QString &text, int smallestPixelSize)
{
    QFont font = label->font();
    QVariant own = label->property(kOwnPixelSize);
    if (!own.isValid()) {
        own = font.pixelSize();
        label->setProperty(kOwnPixelSize, own);
    }
    int size = own.toInt();
    if (size > 0) {  // a font given in points keeps its size
        font.setPixelSize(size);
        const int smallest = smallestPixelSize > 0 ? qMin(smallestPixelSize, size) : size;
        while (size > smallest && !fitsIn(label, font, text))
            font.setPixelSize(--size);
        label->setFont(font);
    }
    const bool whole = fitsIn(label, font, text);
    label->setText(whole ? text : shortened(label, font, text));
    label->setToolTip(whole ? QString() : plainToolTip(text));
}

QString plainToolTip(const QString &text)
{
    return text.isEmpty() ? QString() : Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

QComboBox *choiceList(QWidget *parent, const QString &name, const QStringList &items, const QRect &geometry)
{
    auto *list = new ChoiceList(parent);
    list->setObjectName(name);
    list->setGeometry(geometry);
    list->addItems(items);
    clearChoice(list);
    return list;
}

void clearChoice(QComboBox *list)
{
    list->setCurrentIndex(-1);
}

RadioGroup::RadioGroup(QWidget *parent, const QString &name, const QStringList &items, int columns,
                       const QRect &geometry)
    : QGroupBox(parent)
{
    setObjectName(name);
    setGeometry(geometry);
    m_group = new QButtonGroup(this);
    const int columnWidth = (geometry.width() - 8) / qMax(1, columns);
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items[i], this);
        b->setObjectName(name + QStringLiteral("Item%1").arg(i));
        b->setGeometry(6 + (i % columns) * columnWidth, 4 + (i / columns) * 20, columnWidth - 4, 20);
        m_group->addButton(b, i);
        m_items << b;
    }
}

int RadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    if (index >= 0 && index < m_items.size()) {
        m_items[index]->setChecked(true);
        return;
    }
    // An exclusive group never unchecks its last button by itself.
    m_group->setExclusive(false);
    for (QRadioButton *b : m_items)
        b->setChecked(false);
    m_group->setExclusive(true);
}

QRadioButton *RadioGroup::item(int index) const
{
    return m_items.value(index);
}

}  // namespace varnelo
