#pragma once
namespace varnelo {
// Registers the compiled-in pictures and icons of the windows
// (resources/varnelo.qrc; the library is static, so its resources are
// registered by hand). Safe to call more than once.
void initPictures();
}
