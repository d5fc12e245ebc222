#pragma once
// Form controls at fixed places: labels that show data as plain text, lists
// that can only be chosen from, radio groups in columns.
#include "widgets/fonts.h"

#include <QGroupBox>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class QButtonGroup;
class QComboBox;
class QLabel;
class QRadioButton;
class QWidget;

namespace varnelo {

// A label with the given name and text at a fixed place. Its text is plain
// text: a name holding markup is shown as typed, never as formatting.
QLabel *fixedLabel(QWidget *parent, const QString &name, const QString &text, const QRect &geometry);

// Shows a text in a label of fixed size so that it can be read whole: at the
// label's own font; when that is too wide, at a smaller pixel size down to
// smallestPixelSize (the label's own size when 0); when even that does not fit
// (within the label's lines, for a word-wrapped label), cut short with "…"
// and the whole text in the tooltip.
void showFitted(QLabel *label, const QString &text, int smallestPixelSize = 0);
// A tooltip that shows the text as it is (markup in it stays visible text).
QString plainToolTip(const QString &text);

// A drop-down list with fixed items whose text starts empty. Its text comes
// only from its list: nothing can be typed or pasted into it. The keyboard
// chooses as the mouse does: Alt+Down, F4 or Space open the list,
// the arrow keys, Page Up/Down, Home and End move the choice, and each
// choice made by keyboard is reported once through activated(), as a
// choice made with the mouse is.
QComboBox *choiceList(QWidget *parent, const QString &name, const QStringList &items, const QRect &geometry);
// Empties the text of a choice list (no item chosen); the items stay.
void clearChoice(QComboBox *list);

// A group of radio buttons in columns; one item (or none) is selected.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(QWidget *parent, const QString &name, const QStringList &items, int columns, const QRect &geometry);

    int itemIndex() const;  // -1 when none is selected
    void setItemIndex(int index);  // an index outside the items selects none
    QRadioButton *item(int index) const;

private:
    QButtonGroup *m_group = nullptr;
    QList<QRadioButton *> m_items;
};

}  // namespace varnelo
