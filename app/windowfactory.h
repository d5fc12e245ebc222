#pragma once
// The one place that knows every window class: it makes a window of a kind
// for the shell's navigation.
#include "shell/windowkind.h"

class QWidget;

namespace varnelo {

// A new window of the kind (nullptr for a kind not built).
QWidget *createWindow(WindowKind kind);
// Registers createWindow with the navigation (start-up, tests, benchmarks).
void registerWindowFactory();

}  // namespace varnelo
