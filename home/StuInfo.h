#pragma once
// Student home: own record, change-password entry, feedback.
// (Placeholder until the window is built: the shared chrome only.)
#include "shell/chrome.h"

namespace varnelo {

class TForm1 : public ChromeWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
};

}  // namespace varnelo
