/*
 * Registers the compiled-in schema resource once, however often initResources() is called.
 */
#include "data/resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE declares an external function, so it must stand outside any namespace.
static void initSchemaResources()
{
    Q_INIT_RESOURCE(schema);
}

namespace varnelo {

void initResources()
{
    static const bool done = (initSchemaResources(), true);
    Q_UNUSED(done);
}

}  // namespace varnelo
