#pragma once
// Teacher roster and grade entry.
// (Placeholder until the window is built: the shared chrome only.)
#include "shell/chrome.h"

namespace varnelo {

class TForm13 : public ChromeWindow {
    Q_OBJECT
public:
    explicit TForm13(QWidget *parent = nullptr);
};

}  // namespace varnelo
