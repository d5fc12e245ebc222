#include "widgets/updown.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace varnelo {

static constexpr int kWidth = 17;

namespace {

// What assistive technology sees of an up-down control: a spin field named
// and valued as its edit, stepped by its actions; its two arrows are its own
// parts, as a spin box's are.
class UpDownAccessible : public QAccessibleWidget {
public:
    explicit UpDownAccessible(UpDown *upDown) : QAccessibleWidget(upDown, QAccessible::SpinBox) {}

    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QString text(QAccessible::Text t) const override
    {
        if (!widget()->accessibleName().isEmpty() || (t != QAccessible::Name && t != QAccessible::Value))
            return QAccessibleWidget::text(t);
        QAccessibleInterface *edit = QAccessible::queryAccessibleInterface(upDown()->associate());
        return edit ? edit->text(t) : QString();
    }

    QStringList actionNames() const override
    {
        return QStringList{increaseAction(), decreaseAction()} << QAccessibleWidget::actionNames();
    }

    void doAction(const QString &actionName) override
    {
        if (actionName == increaseAction())
            upDown()->step(1);
        else if (actionName == decreaseAction())
            upDown()->step(-1);
        else
            QAccessibleWidget::doAction(actionName);
    }

private:
    UpDown *upDown() const { return static_cast<UpDown *>(widget()); }
};

QAccessibleInterface *upDownInterface(const QString &className, QObject *object)
{
    if (className == QLatin1String(UpDown::staticMetaObject.className()))
        return new UpDownAccessible(static_cast<UpDown *>(object));
    return nullptr;
}

}  // namespace

UpDown::UpDown(QLineEdit *associate, int minimum, int maximum, QWidget *parent)
    : QWidget(parent), m_associate(associate), m_minimum(minimum), m_maximum(maximum)
{
    static const bool accessible = [] {
        QAccessible::installFactory(upDownInterface);
        return true;
    }();
    Q_UNUSED(accessible);
    setFocusPolicy(Qt::TabFocus);
    m_up = new QToolButton(this);
    m_up->setArrowType(Qt::UpArrow);
    m_down = new QToolButton(this);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton *b : {m_up, m_down}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
    }
    connect(m_up, &QToolButton::clicked, this, [this] { step(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { step(-1); });
    m_associate->installEventFilter(this);
    followAssociate();
}

void UpDown::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

bool UpDown::associateEditable() const
{
    return m_associate->isEnabled() && !m_associate->isReadOnly();
}

void UpDown::followAssociate()
{
    setEnabled(associateEditable());
}

bool UpDown::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_associate && (event->type() == QEvent::EnabledChange || event->type() == QEvent::ReadOnlyChange))
        followAssociate();
    return QWidget::eventFilter(watched, event);
}

void UpDown::step(int delta)
{
    // step() is public and can be called while the arrows are disabled.
    if (!associateEditable())
        return;
    bool ok = false;
    const int typed = m_associate->text().trimmed().toInt(&ok);
    if (ok)
        m_position = typed;
    // With range 0 to 10, text "25" and delta -1 give 24, clamped to 10.
    m_position = qBound(m_minimum, m_position + delta, m_maximum);
    m_associate->setText(QString::number(m_position));
}

void UpDown::attach()
{
    // Both geometries are parent-relative, so edit and control need the same parent. An edit 100
    // wide at x 10 shrinks to 83, with the control at x 93.
    const QRect edit = m_associate->geometry();
    m_associate->resize(edit.width() - kWidth, edit.height());
    setGeometry(edit.x() + edit.width() - kWidth, edit.y(), kWidth, edit.height());
}

void UpDown::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Up)
        step(1);
    else if (event->key() == Qt::Key_Down)
        step(-1);
    else
        QWidget::keyPressEvent(event);
}

void UpDown::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    // The lower button takes the odd pixel: height 21 splits into 10 and 11.
    m_down->setGeometry(0, half, width(), height() - half);
}

}  // namespace varnelo
