#pragma once
// The edit group of a records window: one record's nine fields (seven that
// both windows have, two of each window's own) with their captions in a grid
// of three rows and three columns, beside the picture and the description,
// and under them the row of the window's buttons.
//
// What the fields take:
// - a number field follows its NumberRule (widgets/numberrule): typed keys
//   other than digits, the full stop and Backspace are dropped with the
//   rule's message, and leaving a field whose rule has a range for another
//   control of the window refuses a text of another form or out of range,
//   the focus sent back;
// - a list box takes its value from its list only: every typed key is
//   dropped;
// - the password field drops typed blanks;
// - no field keeps a control character or a direction override
//   (widgets/textcheck.h), whether typed or pasted.
//
// validate() runs the checks of 确定 and 确认 in their order: the fields that
// must not be empty (the window's list for the button), then the control
// characters, then the number fields in the order their rules were given
// (the form and the range again, with the words the filter and the exit check
// use, so that a warning on leaving a field is never the only guard), then a
// pasted blank in the password. The first that fails shows its message and
// takes the focus.
#include "widgets/numberkeys.h"

#include <QGroupBox>
#include <QHash>
#include <QList>
#include <QRect>
#include <QVector>

class QButtonGroup;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace varnelo {

class UpDown;

class RecordForm : public QGroupBox {
    Q_OBJECT
public:
    RecordForm(const QString &caption, const QString &description, const QRect &geometry, QWidget *parent);

    // A field that must not be empty, with its message.
    struct Required {
        QWidget *field;
        QString message;
    };

    // The fields both windows have.
    QLineEdit *nameField() const { return m_nameField; }
    QLineEdit *numberField() const { return m_numberField; }  // the record's key
    QLineEdit *ageField() const { return m_ageField; }
    QLineEdit *passwordField() const { return m_passwordField; }
    QGroupBox *sexGroup() const { return m_sexGroup; }
    QComboBox *collegeBox() const { return m_collegeBox; }
    QComboBox *unitBox() const { return m_unitBox; }  // the unit under the college: speciality or office
    UpDown *ageUpDown() const { return m_ageUpDown; }

    // A window's own fields, locked, unlocked and emptied with the others.
    QLineEdit *addField(const QString &objectName);
    QComboBox *addListBox(const QString &objectName);

    // A caption label and its control in the field grid; the age field makes
    // room for its up-down control.
    QLabel *placeField(QWidget *control, const QString &labelName, const QString &caption, int row, int column);
    // The buttons in a row under the fields, in the order given.
    void placeButtons(const QList<QPushButton *> &buttons);

    // The field is a number field of that rule; the age's range also bounds
    // its up-down control. The number fields are checked in this order.
    void setNumberRule(QLineEdit *field, const NumberRule &rule);
    // The focus going to these buttons does not run the exit checks: the
    // buttons run validate() themselves, and a box shown while a button is
    // pressed would swallow the click.
    void setCheckingButtons(const QList<QPushButton *> &buttons) { m_checkingButtons = buttons; }

    void setFieldsEnabled(bool enabled);
    // Every field emptied (a list box keeps its items, but the unit list's
    // go: they belong to the college shown), the sex as it was.
    void clearFields();

    QString selectedSex() const;  // "" when none is selected
    void showSex(const QString &stored);
    // Shows the text in the list box (the item of that text, if any) from its start.
    static void showComboText(QComboBox *box, const QString &text);
    // Appends items to a list without changing the text the box shows.
    static void appendItems(QComboBox *box, const QStringList &items);

    bool validate(const QVector<Required> &required);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildFixedParts(const QString &description);
    void buildCommonFields();
    bool isEmptyField(QWidget *field) const;
    bool textsValid();
    bool numbersValid();
    bool typedPasswordValid();
    bool discardsKey(QObject *watched, QKeyEvent *event);
    bool exitCheckSendsBack(QLineEdit *field);  // true: the focus was sent back
    void refuse(QLineEdit *field, const NumberRule::Refusal &refusal);

    QLineEdit *m_nameField = nullptr;
    QLineEdit *m_numberField = nullptr;
    QLineEdit *m_ageField = nullptr;
    QLineEdit *m_passwordField = nullptr;
    QGroupBox *m_sexGroup = nullptr;
    QButtonGroup *m_sexButtons = nullptr;
    QComboBox *m_collegeBox = nullptr;
    QComboBox *m_unitBox = nullptr;
    UpDown *m_ageUpDown = nullptr;

    QVector<QWidget *> m_fields;  // the nine fields, locked and unlocked together
    QVector<QComboBox *> m_listBoxes;
    QVector<QLineEdit *> m_numberFields;  // in the order of the checks
    QHash<QObject *, NumberRule> m_numberRules;
    QList<QPushButton *> m_checkingButtons;
    bool m_sendingFocusBack = false;  // an exit check is sending the focus back
};

}  // namespace varnelo
