/*
 * Stops at the first character QChar::isSpace accepts; an empty password holds none.
 */
#include "records/passwordrules.h"

#include <algorithm>

namespace varnelo::records {

bool holdsBlank(const QString &password)
{
    return std::any_of(password.begin(), password.end(), [](QChar c) { return c.isSpace(); });
}

}  // namespace varnelo::records
