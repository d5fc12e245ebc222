#pragma once
// Teacher records management.
// (Placeholder until the window is built: the shared chrome only.)
#include "shell/chrome.h"

namespace varnelo {

class TForm4 : public ChromeWindow {
    Q_OBJECT
public:
    explicit TForm4(QWidget *parent = nullptr);
};

}  // namespace varnelo
