#include "widgets/statuspanel.h"

#include "widgets/formcontrols.h"

#include <QResizeEvent>
#include <QStatusBar>

namespace varnelo {

StatusPanel::StatusPanel(QStatusBar *bar, const QString &objectName, int width, bool fillsRest) : QLabel(bar)
{
    setObjectName(objectName);
    setTextFormat(Qt::PlainText);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    if (fillsRest) {
        // The rest of the bar, whatever the text would like: a text wider
        // than that is shortened (below).
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        resize(width, height());
        bar->addWidget(this, 1);
    } else {
        setFixedWidth(width);
        bar->addWidget(this);
    }
}

void StatusPanel::setPanelText(const QString &text)
{
    m_text = text;
    showText();
}

int StatusPanel::textWidth() const
{
    // QLabel indents a framed text by half an "x" when no indent is set.
    const int indent = this->indent() >= 0 ? this->indent() : (frameWidth() > 0 ? fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0);
    return contentsRect().width() - 2 * margin() - indent;
}

void StatusPanel::showText()
{
    const QFontMetrics metrics = fontMetrics();
    if (metrics.horizontalAdvance(m_text) <= textWidth()) {
        setText(m_text);
        setToolTip(QString());
        return;
    }
    setText(metrics.elidedText(m_text, Qt::ElideRight, textWidth()));
    setToolTip(plainToolTip(m_text));
}

void StatusPanel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    if (!m_text.isEmpty())
        showText();
}

}  // namespace varnelo
