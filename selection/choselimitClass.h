#pragma once
// Limited elective selection.
// (Placeholder until the window is built: the shared chrome only.)
#include "shell/chrome.h"

namespace varnelo {

class TForm8 : public ChromeWindow {
    Q_OBJECT
public:
    explicit TForm8(QWidget *parent = nullptr);
};

}  // namespace varnelo
