/*
 * Builds the whole About dialog in its constructor: a raised panel with the icon, product name,
 * version, two credit texts and a contact link, and an OK button below it. The credits and the
 * mail address shown are read from displaySettings() at construction, the web address only when
 * the link is clicked.
 */
#include "shell/aboutbox.h"

#include "data/displaysettings.h"
#include "widgets/linklabel.h"
#include "shell/version.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace varnelo {

AboutBox::AboutBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(tr("关于"));
    // CustomizeWindowHint drops the default title bar controls, so only the hints listed here
    // apply.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::CustomizeWindowHint);
    // The fixed coordinates below count on this size: the panel ends at 8 + 310 = 318, which
    // leaves 8 pixels at the right as at the left.
    setFixedSize(326, 213);
    const DisplaySettings &d = displaySettings();

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setGeometry(8, 8, 310, 161);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);

    auto *icon = new QLabel(panel);
    icon->setObjectName(QStringLiteral("ProgramIcon"));
    icon->setGeometry(8, 8, 76, 67);
    icon->setPixmap(QPixmap(QStringLiteral(":/images/program_icon.png")));
    icon->setScaledContents(true);

    auto label = [panel](const char *name, const QString &text, const QRect &geometry) {
        auto *l = new QLabel(text, panel);
        l->setObjectName(QLatin1String(name));
        l->setTextFormat(Qt::PlainText);  // credit texts come from the settings
        l->setGeometry(geometry);
        return l;
    };
    label("ProductName", tr("产品名称：Varnelo"), QRect(96, 14, 200, 18));
    label("Version", versionLabel(VersionForm::FourParts), QRect(96, 38, 200, 18));
    label("Copyright", d.aboutCredit1, QRect(8, 82, 294, 18));
    QLabel *comments = label("Comments", d.aboutCredit2, QRect(8, 102, 294, 34));
    // This text has 34 pixels of height against 18 for the others, so a long credit can wrap.
    comments->setWordWrap(true);
    label("Label1", tr("如有疑问，请联系："), QRect(8, 138, 120, 18));
    auto *mail = new LinkLabel(d.contactEmail, QColor(0, 0, 128), panel);
    mail->setObjectName(QStringLiteral("Label2"));
    mail->setGeometry(128, 138, 174, 18);
    connect(mail, &LinkLabel::clicked, this, [] { openAddress(displaySettings().webmailUrl); });

    auto *ok = new QPushButton(tr("确定"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setGeometry(125, 178, 75, 26);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace varnelo
