#pragma once
// The About box: product name, version, credits and the contact address.
#include <QDialog>

namespace varnelo {

class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget *parent = nullptr);
};

}  // namespace varnelo
