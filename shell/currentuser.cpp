/*
 * Copies a person's row into the record, choosing the column names by the role, which must
 * therefore be set before the call.
 */
#include "shell/currentuser.h"

#include "data/query.h"

namespace varnelo {

void CurrentUser::fillFrom(const Query &row)
{
    auto f = [&row](const char *column) { return row.field(QLatin1String(column)); };
    if (isStudent()) {
        id = f("Sno");
        name = f("Sname");
        college = f("Scollege");
        speciality = f("Sspeciality");
        yearOfEntry = f("Syear");
        classNumber = f("Sclass");
        age = f("Sage");
    } else if (isTeacher()) {
        id = f("Tno");
        name = f("Tname");
        college = f("Tcollege");
        department = f("Tdept");
        title = f("Ttitle");
        age = f("Tage");
    } else {
        // Also reached when no role is set, so the row must then have these columns.
        id = f("Mno");
        name = f("Mname");
    }
}

}  // namespace varnelo
