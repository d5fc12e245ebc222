/*
 * Builds a coloured notice band that starts hidden; showLag() then sets its text and visibility
 * together.
 */
#include "widgets/standbylagnotice.h"

#include "data/standbyreads.h"

namespace varnelo {

StandbyLagNotice::StandbyLagNotice(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("StandbyLagNotice"));
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setMargin(4);
    setFrameShape(QFrame::StyledPanel);
    // Without this the label would not paint the Window colour set below.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0xff, 0xf4, 0xc2));
    colours.setColor(QPalette::WindowText, QColor(0x5c, 0x45, 0x00));
    setPalette(colours);
    hide();
}

void StandbyLagNotice::showLag(std::optional<int> seconds)
{
    setText(seconds ? standbyLagText(*seconds) : QString());
    // A lag of 0 still shows the band; only an absent value hides it.
    setVisible(seconds.has_value());
}

}  // namespace varnelo
