#pragma once
// What a student's and a teacher's record takes, field by field: the rules
// the records windows apply as the user types and on 确定 and 确认
// (records/recordform), and the import of a file applies to each of its rows
// (data/recordimport). The words are the windows' own.
//
// - The number fields (the account number, the age, a student's class number,
//   a teacher's wage) follow their NumberRule: a whole number of digits (the
//   wage a decimal number) within the field's range.
// - A student's year of entry is one of 2002 to 2050, or empty; a teacher's
//   title one of 助教, 讲师, 副教授, 教授; the sex 男 or 女 (as stored).
// - A new record must have every field but the year of entry (students) and
//   the password, which a records window asks for and an import never reads.
// - No text holds a control character (data/controlcharacters.h).
#include "data/numberrule.h"
#include "data/roles.h"

#include <QStringList>
#include <optional>

namespace varnelo::recordrules {

enum class Field { Number, Name, Sex, Age, College, Unit, EntryYear, ClassNumber, Title, Wage };

// The longest texts the schema's columns hold on every database: an account
// number (SQL Server's key columns) and any other text.
inline constexpr int kLongestNumber = 50;
inline constexpr int kLongestText = 200;
int longest(Field field);

// The rule of a number field of the role's record (Number, Age, ClassNumber
// for students, Wage for teachers); none for the other fields.
std::optional<NumberRule> numberRule(Role role, Field field);

// What an empty field that must not stay empty is told: "姓名不能为空！"
// ("" for the year of entry, which may).
QString emptyText(Role role, Field field);

// The choices of the fixed lists, as stored.
QStringList entryYears();     // "2002" ... "2050"
QStringList teacherTitles();  // 助教, 讲师, 副教授, 教授
QStringList sexes();          // 男, 女

// What refuses a text of a field that is not a number: a sex, year or title
// outside its list, a text longer than its column, a control character.
// None for an empty text (emptyText() decides) or an acceptable one.
std::optional<QString> textRefusal(Role role, Field field, const QString &text);

}  // namespace varnelo::recordrules
