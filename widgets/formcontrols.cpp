#include "widgets/formcontrols.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>

namespace varnelo {

namespace {

// Swallows the key presses of the lists it watches; Tab still moves on.
class KeyDiscarder : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key != Qt::Key_Tab && key != Qt::Key_Backtab)
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

QLabel *fixedLabel(QWidget *parent, const QString &name, const QString &text, const QRect &geometry)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(geometry);
    return l;
}

QComboBox *choiceList(QWidget *parent, const QString &name, const QStringList &items, const QRect &geometry)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(name);
    list->setGeometry(geometry);
    list->addItems(items);
    clearChoice(list);
    list->installEventFilter(new KeyDiscarder(list));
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
