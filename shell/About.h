#pragma once
// The About box: product name, version, credits and the contact address.
#include <QDialog>

namespace varnelo {

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *parent = nullptr);
};

}  // namespace varnelo
