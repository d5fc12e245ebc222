#pragma once
// A label whose text holds its lines separated by carriage returns: each line
// is shown on a line of its own, and wrapped when it is too long. Lines stand
// closer than the font's own spacing so that a whole description fits its box.
// The text is plain text, never markup.
#include <QLabel>

namespace varnelo {

class ReturnLinesLabel : public QLabel {
    Q_OBJECT
public:
    explicit ReturnLinesLabel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

}  // namespace varnelo
