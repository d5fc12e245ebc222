#include "records/recordform.h"

#include "records/passwordrules.h"
#include "shell/guard.h"
#include "shell/messagebox.h"
#include "widgets/textcheck.h"
#include "widgets/updown.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScrollBar>

namespace varnelo {

namespace {

// The sex as stored, by the id of its button (the buttons show it in the
// interface's language).
QString storedSex(int button)
{
    return button == 0 ? QStringLiteral("男") : QStringLiteral("女");
}

// Field grid: three rows of three label + control cells to the right of the
// picture and the description.
constexpr int kFieldsLeft = 128;
constexpr int kFirstRowTop = 24;
constexpr int kRowStep = 38;
constexpr int kLabelWidth = 64;
// Shares of the field grid's width by column: the third holds the college
// and speciality (office) lists, the longest texts, and gets the most.
constexpr int kColumnShares[] = {3, 3, 4};
constexpr int kAllShares = 10;
constexpr int kControlHeight = 22;
constexpr int kButtonsTop = 148;
constexpr QSize kButtonSize(75, 25);
constexpr int kButtonGap = 30;

// A label whose text is shown as it stands, never as markup.
QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

}  // namespace

RecordForm::RecordForm(const QString &caption, const QString &description, const QRect &geometry, QWidget *parent)
    : QGroupBox(caption, parent)
{
    setObjectName(QStringLiteral("GroupBox2"));
    setGeometry(geometry);
    buildFixedParts(description);
    buildCommonFields();
}

void RecordForm::buildFixedParts(const QString &description)
{
    auto *picture = plainLabel(QString(), this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setGeometry(26, 22, 56, 54);
    picture->setPixmap(QPixmap(QStringLiteral(":/images/program_icon.png")));
    picture->setScaledContents(true);

    auto *text = plainLabel(description, this);
    text->setObjectName(QStringLiteral("Label2"));
    text->setGeometry(8, 84, 104, 96);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto *divider = plainLabel(QString(), this);
    divider->setObjectName(QStringLiteral("Label8"));
    divider->setGeometry(kFieldsLeft - 10, 18, 2, height() - 28);
    divider->setStyleSheet(QStringLiteral("background-color: grey;"));
}

void RecordForm::buildCommonFields()
{
    m_nameField = addField(QStringLiteral("Edit1"));
    m_numberField = addField(QStringLiteral("Edit2"));
    m_ageField = addField(QStringLiteral("Edit3"));
    m_ageField->setText(QStringLiteral("0"));
    m_passwordField = addField(QStringLiteral("Edit5"));
    m_passwordField->setEchoMode(QLineEdit::Password);
    m_passwordField->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // one "*" per character
    m_passwordField->installEventFilter(this);

    m_sexGroup = new QGroupBox(this);
    m_sexGroup->setObjectName(QStringLiteral("RadioGroup1"));
    m_sexButtons = new QButtonGroup(m_sexGroup);
    m_sexButtons->addButton(new QRadioButton(tr("男"), m_sexGroup), 0);
    m_sexButtons->addButton(new QRadioButton(tr("女"), m_sexGroup), 1);
    m_sexGroup->setFocusProxy(m_sexButtons->button(0));
    m_fields << m_sexGroup;

    m_collegeBox = addListBox(QStringLiteral("ComboBox1"));
    m_unitBox = addListBox(QStringLiteral("ComboBox2"));
    m_unitBox->setEnabled(false);

    m_ageUpDown = new UpDown(m_ageField, 0, 100, this);
    m_ageUpDown->setObjectName(QStringLiteral("UpDown1"));
}

QLineEdit *RecordForm::addField(const QString &objectName)
{
    auto *field = new QLineEdit(this);
    field->setObjectName(objectName);
    m_fields << field;
    return field;
}

QComboBox *RecordForm::addListBox(const QString &objectName)
{
    auto *box = new QComboBox(this);
    box->setObjectName(objectName);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->installEventFilter(this);
    box->lineEdit()->installEventFilter(this);
    // A name longer than the box shows from its start, and whole as the tooltip.
    connect(box, &QComboBox::editTextChanged, box, [box](const QString &text) {
        box->setToolTip(text);
        box->lineEdit()->setCursorPosition(0);
    });
    m_fields << box;
    m_listBoxes << box;
    return box;
}

QLabel *RecordForm::placeField(QWidget *control, const QString &labelName, const QString &caption, int row,
                               int column)
{
    const int fieldsWidth = width() - kFieldsLeft - 8;
    int x = kFieldsLeft;
    for (int c = 0; c < column; ++c)
        x += fieldsWidth * kColumnShares[c] / kAllShares;
    const int columnWidth = fieldsWidth * kColumnShares[column] / kAllShares;
    const int y = kFirstRowTop + row * kRowStep;
    auto *label = plainLabel(caption, this);
    label->setObjectName(labelName);
    label->setGeometry(x, y + 2, kLabelWidth, 18);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(control);  // names the control for assistive technology
    const int controlWidth = columnWidth - kLabelWidth - 14;
    if (control == m_sexGroup) {
        control->setGeometry(x + kLabelWidth + 4, y - 6, controlWidth, 32);
        // Two columns, one item each.
        const int half = (controlWidth - 8) / 2;
        for (QAbstractButton *b : m_sexButtons->buttons())
            b->setGeometry(6 + m_sexButtons->id(b) * half, 6, half - 2, 18);
    } else {
        control->setGeometry(x + kLabelWidth + 4, y, controlWidth, kControlHeight);
    }
    if (control == m_ageField)
        m_ageUpDown->attach();
    return label;
}

// Centred under the fields.
void RecordForm::placeButtons(const QList<QPushButton *> &buttons)
{
    const int rowWidth = buttons.size() * kButtonSize.width() + (buttons.size() - 1) * kButtonGap;
    int x = kFieldsLeft + (width() - kFieldsLeft - rowWidth) / 2;
    for (QPushButton *b : buttons) {
        b->setGeometry(QRect(QPoint(x, kButtonsTop), kButtonSize));
        x += kButtonSize.width() + kButtonGap;
    }
}

void RecordForm::setNumberRule(QLineEdit *field, const NumberRule &rule)
{
    m_numberRules.insert(field, rule);
    m_numberFields << field;
    field->installEventFilter(this);
    if (field == m_ageField && rule.range())
        m_ageUpDown->setRange(int(rule.range()->minimum), int(rule.range()->maximum));
}

void RecordForm::setFieldsEnabled(bool enabled)
{
    for (QWidget *field : std::as_const(m_fields))
        field->setEnabled(enabled);
}

void RecordForm::clearFields()
{
    m_unitBox->clear();
    for (QWidget *field : std::as_const(m_fields)) {
        if (auto *edit = qobject_cast<QLineEdit *>(field))
            edit->clear();
        else if (auto *box = qobject_cast<QComboBox *>(field))
            showComboText(box, QString());
    }
}

QString RecordForm::selectedSex() const
{
    const int button = m_sexButtons->checkedId();
    return button < 0 ? QString() : storedSex(button);
}

void RecordForm::showSex(const QString &stored)
{
    m_sexButtons->button(stored == storedSex(0) ? 0 : 1)->setChecked(true);
}

void RecordForm::showComboText(QComboBox *box, const QString &text)
{
    box->setCurrentIndex(box->findText(text));
    box->setEditText(text);  // the same text again puts the cursor at its end
    box->lineEdit()->setCursorPosition(0);
}

void RecordForm::appendItems(QComboBox *box, const QStringList &items)
{
    const QString text = box->currentText();
    box->addItems(items);
    showComboText(box, text);
    // The list opens wide enough for its longest name.
    QAbstractItemView *list = box->view();
    list->setMinimumWidth(list->sizeHintForColumn(0) + list->verticalScrollBar()->sizeHint().width());
}

// --- the checks of 确定 and 确认 ---

bool RecordForm::isEmptyField(QWidget *field) const
{
    if (field == m_sexGroup)
        return m_sexButtons->checkedId() < 0;
    if (auto *box = qobject_cast<QComboBox *>(field))
        return box->currentText().isEmpty();
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        return edit->text().isEmpty();
    return false;
}

// A text of blanks is not empty.
bool RecordForm::validate(const QVector<Required> &required)
{
    for (const Required &r : required) {
        if (isEmptyField(r.field)) {
            plainMessage(window(), r.message);
            r.field->setFocus();
            return false;
        }
    }
    return textsValid() && numbersValid() && typedPasswordValid();
}

bool RecordForm::textsValid()
{
    QWidget *field = firstFieldWithControlCharacter(QList<QWidget *>(m_fields.begin(), m_fields.end()));
    if (!field)
        return true;
    notify(window(), controlCharacterRefusedText(), tr("提醒"), QMessageBox::Warning, BoxModality::System);
    field->setFocus();
    return false;
}

// The key filter keeps typed letters out of the number fields and the exit
// check warns; a pasted text, a full stop where a whole number belongs, or a
// number out of range that the user left as it was is refused here. A locked
// field (the key while changing a record) is not the user's input.
bool RecordForm::numbersValid()
{
    for (QLineEdit *field : std::as_const(m_numberFields)) {
        if (!field->isEnabled())
            continue;
        if (const auto refusal = m_numberRules.constFind(field)->refusal(field->text())) {
            refuse(field, *refusal);
            return false;
        }
    }
    return true;
}

// A typed blank is dropped by the key filter; a pasted one is refused here,
// since the login could never take it.
bool RecordForm::typedPasswordValid()
{
    if (!m_passwordField->isEnabled() || !records::holdsBlank(m_passwordField->text()))
        return true;
    refuse(m_passwordField, {records::blankInPasswordText(), tr("提醒")});
    return false;
}

void RecordForm::refuse(QLineEdit *field, const NumberRule::Refusal &refusal)
{
    notify(window(), refusal.message, refusal.title, QMessageBox::Warning, BoxModality::System);
    field->setFocus();
}

// --- key filters and exit checks ---

bool RecordForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && discardsKey(watched, static_cast<QKeyEvent *>(event)))
        return true;
    if (event->type() == QEvent::FocusOut) {
        // Leaving the field for another control of the window; a box or
        // another window taking the focus is not leaving it. While one check
        // sends the focus back, the field the focus passed through is not
        // checked: two fields out of range would otherwise send it to and fro
        // for ever.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        const auto next = qobject_cast<QPushButton *>(QApplication::focusWidget());
        const bool toCheckingButton = next && m_checkingButtons.contains(next);
        const auto rule = m_numberRules.constFind(watched);
        if (rule != m_numberRules.constEnd() && rule->range() && !m_sendingFocusBack && !toCheckingButton
            && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            const QScopedValueRollback<bool> checking(m_sendingFocusBack, true);
            bool sentBack = false;
            guarded(window(), [&] { sentBack = exitCheckSendsBack(static_cast<QLineEdit *>(watched)); });
            if (sentBack)
                return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

// True: the key is discarded.
bool RecordForm::discardsKey(QObject *watched, QKeyEvent *event)
{
    if (!typesCharacter(event))
        return false;
    if (const auto rule = m_numberRules.constFind(watched); rule != m_numberRules.constEnd()) {
        if (!refusesNumberKey(event))
            return false;
        const NumberRule::Refusal refusal = rule->keyRefusal();
        notify(window(), refusal.message, refusal.title, QMessageBox::Warning, BoxModality::System);
        return true;
    }
    if (watched == m_passwordField)
        return event->text().contains(QLatin1Char(' '));  // blanks are dropped without a word
    for (QComboBox *box : std::as_const(m_listBoxes))
        if (watched == box || watched == box->lineEdit())
            return true;  // values come from the lists only
    return false;
}

bool RecordForm::exitCheckSendsBack(QLineEdit *field)
{
    if (!field->isEnabled())
        return false;
    const std::optional<NumberRule::Refusal> refusal = m_numberRules.constFind(field)->refusal(field->text());
    if (!refusal)
        return false;
    refuse(field, *refusal);
    return true;
}

}  // namespace varnelo
