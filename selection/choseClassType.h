#pragma once
// Course selection hub: the four course kinds.
// (Placeholder until the window is built: the shared chrome only.)
#include "shell/chrome.h"

namespace varnelo {

class TForm2 : public ChromeWindow {
    Q_OBJECT
public:
    explicit TForm2(QWidget *parent = nullptr);
};

}  // namespace varnelo
