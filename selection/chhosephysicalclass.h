#pragma once
// Physical education selection.
// (Placeholder until the window is built: the shared chrome only.)
#include "shell/chrome.h"

namespace varnelo {

class TForm10 : public ChromeWindow {
    Q_OBJECT
public:
    explicit TForm10(QWidget *parent = nullptr);
};

}  // namespace varnelo
