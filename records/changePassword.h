#pragma once
// The change-password dialog of the logged-in user.
// (Placeholder until the dialog is built.)
#include <QDialog>

namespace varnelo {

class TForm3 : public QDialog {
    Q_OBJECT
public:
    explicit TForm3(QWidget *parent = nullptr);
};

}  // namespace varnelo
