#pragma once
// The one check of every text that is stored or looked up in the database,
// typed into a field (widgets/textcheck) or read from an imported file
// (data/recordimport): control characters (NUL, line breaks, tabs, ...) and
// the characters that override the direction of the text around them are
// refused, with one message.
#include <QCoreApplication>
#include <QString>

namespace varnelo {

inline QString controlCharacterRefusedText()
{
    return QCoreApplication::translate("TextCheck", "输入内容不能包含换行、制表符等控制字符或文字方向控制字符，请检查！");
}

// A control character (U+0000-U+001F, U+007F-U+009F) or a bidirectional
// embedding, override or isolate (U+202A-U+202E, U+2066-U+2069).
bool holdsControlCharacter(const QString &text);

}  // namespace varnelo
