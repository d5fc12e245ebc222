#pragma once
// One panel of a status bar: a sunken label that shows its text as plain text
// (a name is never markup). A panel that may take the rest of the bar (the
// last one) grows with the bar; when its text still does not fit, it shows the
// text shortened with "…" and holds the whole text in its tool tip.
#include <QLabel>

class QStatusBar;

namespace varnelo {

class StatusPanel : public QLabel {
    Q_OBJECT
public:
    // A panel of the width given, added to the bar; the last panel
    // (fillsRest) takes the rest of the bar instead.
    StatusPanel(QStatusBar *bar, const QString &objectName, int width, bool fillsRest);

    // The text the panel stands for (the shown text may be shortened).
    void setPanelText(const QString &text);
    QString panelText() const { return m_text; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int textWidth() const;  // room for text inside frame, margin and indent
    void showText();

    QString m_text;
};

}  // namespace varnelo
