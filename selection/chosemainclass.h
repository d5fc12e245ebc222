#pragma once
// Compulsory course selection.
// (Placeholder until the window is built: the shared chrome only.)
#include "shell/chrome.h"

namespace varnelo {

class TForm7 : public ChromeWindow {
    Q_OBJECT
public:
    explicit TForm7(QWidget *parent = nullptr);
};

}  // namespace varnelo
