#pragma once
// Student records management.
// (Placeholder until the window is built: the shared chrome only.)
#include "shell/chrome.h"

namespace varnelo {

class TForm5 : public ChromeWindow {
    Q_OBJECT
public:
    explicit TForm5(QWidget *parent = nullptr);
};

}  // namespace varnelo
