/*
 * Judges the values of a record field by field and role by role, holding no state and reading no
 * database. emptyText() speaks for an empty value, textRefusal() for characters, length and fixed
 * lists, numberRule() for digits and ranges. None of the three calls another: textRefusal() passes
 * "abc" as an age, since digits are left to numberRule().
 */
#include "data/recordrules.h"

#include "data/controlcharacters.h"

#include <QCoreApplication>

namespace varnelo::recordrules {

namespace {

// Looks the words up at each call under the context "RecordRules", the one every QT_TRANSLATE_NOOP
// below names. A text marked under another context would not be found and would show untranslated.
QString text(const char *source)
{
    return QCoreApplication::translate("RecordRules", source);
}

NumberRule wholeNumber(const char *keys, std::optional<NumberRange> range = std::nullopt)
{
    return NumberRule(NumberRule::Form::WholeNumber, text(keys), std::move(range));
}

}  // namespace

int longest(Field field)
{
    return field == Field::Number ? kLongestNumber : kLongestText;
}

std::optional<NumberRule> numberRule(Role role, Field field)
{
    // Everything but a student, a manager included, gets the teacher's rules below.
    const bool student = role == Role::Student;
    switch (field) {
    // The number's messages speak of 学号 for teachers too, as their window does.
    case Field::Number: return wholeNumber(QT_TRANSLATE_NOOP("RecordRules", "学号必须为数字！"));
    // In each range the lower and upper bounds come first, then the text for too large, then the
    // one for too small; swapping the texts would tell the user the opposite. An age of 20 lies
    // within a student's 15 to 60 but below a teacher's 24, and 70 fits only the teacher.
    case Field::Age:
        if (student)
            return wholeNumber(QT_TRANSLATE_NOOP("RecordRules", "年龄必须为数字！"),
                               NumberRange{15, 60, text(QT_TRANSLATE_NOOP("RecordRules", "年龄大于60岁，请检查！")),
                                           text(QT_TRANSLATE_NOOP("RecordRules", "年龄小于15岁，请检查！"))});
        return wholeNumber(QT_TRANSLATE_NOOP("RecordRules", "年龄必须为数字！"),
                           NumberRange{24, 80, text(QT_TRANSLATE_NOOP("RecordRules", "年龄大于80岁，请检查！")),
                                       text(QT_TRANSLATE_NOOP("RecordRules", "年龄小于24岁，请检查！"))});
    // The class number belongs to students and the wage to teachers; the other role gets no rule,
    // so the result must be tested before it is dereferenced.
    case Field::ClassNumber:
        if (!student)
            return std::nullopt;
        return wholeNumber(QT_TRANSLATE_NOOP("RecordRules", "班级号必须为数字！"),
                           NumberRange{1, 15, text(QT_TRANSLATE_NOOP("RecordRules", "班级号大于15，请检查！")),
                                       text(QT_TRANSLATE_NOOP("RecordRules", "班级号小于1，请检查！"))});
    case Field::Wage:
        if (student)
            return std::nullopt;
        // Stored as a floating-point number: a fraction passes.
        return NumberRule(NumberRule::Form::DecimalNumber, text(QT_TRANSLATE_NOOP("RecordRules", "工资必须为数字！")),
                          NumberRange{2000, 100000, text(QT_TRANSLATE_NOOP("RecordRules", "工资大于100000，请检查！")),
                                      text(QT_TRANSLATE_NOOP("RecordRules", "工资小于2000，请检查！"))});
    default: return std::nullopt;
    }
}

QString emptyText(Role role, Field field)
{
    // Without a default, a compiler that checks switches over enums can point out a Field added
    // without its text.
    switch (field) {
    case Field::Number: return text(QT_TRANSLATE_NOOP("RecordRules", "学号不能为空！"));
    case Field::Name: return text(QT_TRANSLATE_NOOP("RecordRules", "姓名不能为空！"));
    case Field::Sex: return text(QT_TRANSLATE_NOOP("RecordRules", "性别不能为空！"));
    case Field::Age: return text(QT_TRANSLATE_NOOP("RecordRules", "年龄不能为空！"));
    case Field::College: return text(QT_TRANSLATE_NOOP("RecordRules", "学院不能为空！"));
    case Field::Unit:
        return role == Role::Student ? text(QT_TRANSLATE_NOOP("RecordRules", "专业不能为空！"))
                                     : text(QT_TRANSLATE_NOOP("RecordRules", "办公室不能为空！"));
    case Field::ClassNumber: return text(QT_TRANSLATE_NOOP("RecordRules", "班级不能为空！"));
    case Field::Title: return text(QT_TRANSLATE_NOOP("RecordRules", "职称不能为空！"));
    case Field::Wage: return text(QT_TRANSLATE_NOOP("RecordRules", "工资不能为空！"));
    case Field::EntryYear: break;  // may stay empty
    }
    return {};
}

// Both ends are included, which makes 49 texts. They are compared as text, so "02010" or "2010 "
// is not among them.
QStringList entryYears()
{
    QStringList years;
    for (int year = 2002; year <= 2050; ++year)
        years << QString::number(year);
    return years;
}

// Titles and sexes as stored: data, not interface text.
QStringList teacherTitles()
{
    return {QStringLiteral("助教"), QStringLiteral("讲师"), QStringLiteral("副教授"), QStringLiteral("教授")};
}

QStringList sexes()
{
    return {QStringLiteral("男"), QStringLiteral("女")};
}

// The first refusal found is the one told: a control character, then the length, then the list of
// the field.
std::optional<QString> textRefusal(Role role, Field field, const QString &value)
{
    if (value.isEmpty())
        return std::nullopt;
    if (holdsControlCharacter(value))
        return controlCharacterRefusedText();
    // size() counts UTF-16 units, so a character outside the basic plane takes two. A name of 200
    // units passes and one of 201 is refused.
    if (value.size() > longest(field))
        return text(QT_TRANSLATE_NOOP("RecordRules", "内容超过%1个字，请缩短！")).arg(longest(field));
    // The sex is held to its list for every role, the year only for students and the title only
    // for teachers.
    if (field == Field::Sex && !sexes().contains(value))
        return text(QT_TRANSLATE_NOOP("RecordRules", "性别只能是“男”或“女”！"));
    if (field == Field::EntryYear && role == Role::Student && !entryYears().contains(value))
        return text(QT_TRANSLATE_NOOP("RecordRules", "入学时间只能是2002到2050年！"));
    if (field == Field::Title && role == Role::Teacher && !teacherTitles().contains(value))
        return text(QT_TRANSLATE_NOOP("RecordRules", "职称只能是助教、讲师、副教授或教授！"));
    return std::nullopt;
}

}  // namespace varnelo::recordrules
