#pragma once
namespace varnelo {
// Registers the compiled-in schemas (db/schema.qrc; the library is static,
// so its resources are registered by hand). Safe to call more than once.
void initResources();
}
