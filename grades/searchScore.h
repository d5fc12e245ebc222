#pragma once
// Student score query.
// (Placeholder until the window is built: the shared chrome only.)
#include "shell/chrome.h"

namespace varnelo {

class TForm6 : public ChromeWindow {
    Q_OBJECT
public:
    explicit TForm6(QWidget *parent = nullptr);
};

}  // namespace varnelo
