#pragma once
// What a number field takes, and the words that refuse the rest. Every number
// field of the system (the records windows' numbers, ages, class numbers and
// wages, the roster's score) and every number column of an imported file
// (data/recordimport, the roster's grades) follows one rule of three parts:
//
// - the keys: a typed character passes when it is a digit, the full stop or
//   Backspace; any other is dropped and the field's key message is shown
//   under 提醒 (widgets/numberkeys judges the key presses);
// - the form of the whole text (pasted text, a second full stop): a whole
//   number is digits only; a decimal number is digits with at most one full
//   stop and an optional leading minus (".5", "85.", "-3"). Nothing else is a
//   number, whatever a conversion would make of it ("nan", "inf", "1e2",
//   "0x10", full-width digits). Too many digits for a double stand for a
//   number beyond any range;
// - the range, when the rule has one: above the maximum or below the minimum
//   is refused with the range's own words under 提示; the bounds pass.
//
// A text without any character is no business of the rule: each window
// decides whether a field may stay empty. A text of blanks is no number.
#include <QString>
#include <optional>

namespace varnelo {

struct NumberRange {
    double minimum;
    double maximum;
    QString above;  // the number is above the maximum
    QString below;  // the number is below the minimum
};

class NumberRule {
public:
    enum class Form { WholeNumber, DecimalNumber };

    // A refusal's words and the title of the box that shows them.
    struct Refusal {
        QString message;
        QString title;
    };

    // keyMessage refuses a typed key (提醒) and, unless notANumber is given,
    // a text of another form (提醒 too); a notANumber given is shown under 提示.
    NumberRule(Form form, QString keyMessage, std::optional<NumberRange> range = std::nullopt,
               QString notANumber = QString());

    // The key filter's refusal of a typed key.
    Refusal keyRefusal() const;

    // The number the text (trimmed) stands for in the rule's form; none when
    // it is of another form or empty. Too many digits give an infinite number.
    std::optional<double> value(const QString &text) const;
    // What refuses the text: its form, then its range. None for a text
    // without any character.
    std::optional<Refusal> refusal(const QString &text) const;

    const std::optional<NumberRange> &range() const { return m_range; }

    // The titles of the boxes: 提醒 for the keys and the form, 提示 for the range.
    static QString reminderTitle();
    static QString noticeTitle();

private:
    Form m_form;
    QString m_keyMessage;
    std::optional<NumberRange> m_range;
    QString m_notANumber;  // "": the key message
};

}  // namespace varnelo
