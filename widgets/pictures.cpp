/*
 * Registers the picture resources once, on the first initPictures() call.
 */
#include "widgets/pictures.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must not be expanded inside a namespace, hence this global function.
static void initPictureResources()
{
    Q_INIT_RESOURCE(varnelo);
}

namespace varnelo {

void initPictures()
{
    static const bool done = (initPictureResources(), true);
    Q_UNUSED(done);
}

}  // namespace varnelo
