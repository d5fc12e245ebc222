#include "shell/currentuser.h"

#include "data/query.h"

namespace varnelo {

void CurrentUser::fillFrom(const Query &row)
{
    auto f = [&row](const char *column) { return row.field(QLatin1String(column)); };
    if (isStudent()) {
        myid = f("Sno");
        myname = f("Sname");
        mycollege = f("Scollege");
        myspeciality = f("Sspeciality");
        myyear = f("Syear");
        myclass = f("Sclass");
        myage = f("Sage");
    } else if (isTeacher()) {
        myid = f("Tno");
        myname = f("Tname");
        mycollege = f("Tcollege");
        mydept = f("Tdept");
        mytitle = f("Ttitle");
        myage = f("Tage");
    } else {
        myid = f("Mno");
        myname = f("Mname");
    }
}

}  // namespace varnelo
