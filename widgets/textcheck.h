#pragma once
// The one check of every text a user types or pastes into a field whose value
// is stored or looked up in the database: control characters (NUL, line
// breaks, tabs, ...) and the characters that override the direction of the
// text around them are refused, with one message, wherever they are typed.
#include <QCoreApplication>
#include <QList>
#include <QString>

class QWidget;

namespace varnelo {

inline QString controlCharacterRefusedText()
{
    return QCoreApplication::translate("TextCheck", "输入内容不能包含换行、制表符等控制字符或文字方向控制字符，请检查！");
}

// A control character (U+0000-U+001F, U+007F-U+009F) or a bidirectional
// embedding, override or isolate (U+202A-U+202E, U+2066-U+2069).
bool holdsControlCharacter(const QString &text);

// The first of the fields (line edits and combo boxes, by their text) that
// holds such a character; nullptr when none does.
QWidget *firstFieldWithControlCharacter(const QList<QWidget *> &fields);

}  // namespace varnelo
