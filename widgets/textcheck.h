#pragma once
// The one check of every text a user types or pastes into a field whose value
// is stored or looked up in the database (data/controlcharacters.h holds the
// rule): control characters and direction overrides are refused, with one
// message, wherever they are typed.
#include "data/controlcharacters.h"

#include <QList>

class QWidget;

namespace varnelo {

// The first of the fields (line edits and combo boxes, by their text) that
// holds such a character; nullptr when none does.
QWidget *firstFieldWithControlCharacter(const QList<QWidget *> &fields);

}  // namespace varnelo
