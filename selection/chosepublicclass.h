#pragma once
// Public elective selection.
// (Placeholder until the window is built: the shared chrome only.)
#include "shell/chrome.h"

namespace varnelo {

class TForm9 : public ChromeWindow {
    Q_OBJECT
public:
    explicit TForm9(QWidget *parent = nullptr);
};

}  // namespace varnelo
