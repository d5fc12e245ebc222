/*
 * Registers two resource sets on the first call; a static's initialiser makes later calls do
 * nothing.
 */
#include "data/resources.h"

#include <QtGlobal>

// Kept outside the namespace, because Q_INIT_RESOURCE declares a function that must be global.
static void initVarneloResources()
{
    Q_INIT_RESOURCE(varnelo);
    Q_INIT_RESOURCE(schema);
}

namespace varnelo {

void initResources()
{
    static const bool done = (initVarneloResources(), true);
    Q_UNUSED(done);
}

}  // namespace varnelo
