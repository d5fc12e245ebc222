/*
 * Paints the label's text itself in place of QLabel: splits it at carriage returns, wraps each
 * piece to the width and stacks the rows downwards from one running y.
 */
#include "widgets/returnlineslabel.h"

#include <QPainter>
#include <QTextLayout>

namespace varnelo {

ReturnLinesLabel::ReturnLinesLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void ReturnLinesLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    const QRect area = contentsRect();
    // Needs a font sized in pixels: 12 gives rows 15 apart.
    const int step = font().pixelSize() + 3;
    qreal y = area.top();
    for (const QString &line : text().split(QLatin1Char('\r'))) {
        QTextLayout layout(line, font());
        layout.beginLayout();
        for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
            row.setLineWidth(area.width());
            row.setPosition(QPointF(0, y));
            y += step;
        }
        layout.endLayout();
        layout.draw(&p, QPointF(area.left(), 0));
    }
}

}  // namespace varnelo
