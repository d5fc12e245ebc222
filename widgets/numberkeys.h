#pragma once
// The keys a number field takes (data/numberrule holds the rest of its rule):
// a typed character passes when it is a digit, the full stop or Backspace.
#include "data/numberrule.h"

class QKeyEvent;

namespace varnelo {

// Whether the key press types a character, which the key filters judge: Tab
// moves the focus and Delete edits; neither is typed.
bool typesCharacter(const QKeyEvent *event);
// Whether a number field's key filter drops the key press: it types a
// character other than a digit, the full stop or Backspace.
bool refusesNumberKey(const QKeyEvent *event);

}  // namespace varnelo
