// Draws the project's artwork: the three image-button looks, the banners and
// the small pictures into resources/images, and the application icon (PNG
// sizes, and SVG when built with Qt SVG) into packaging/icons in the
// freedesktop icon theme layout. Run it when the artwork changes:
//   varnelo-artwork resources/images packaging/icons
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#ifdef VARNELO_ARTWORK_SVG
#include <QSvgGenerator>
#endif

// No format is passed, so Qt takes it from the ending of the name; a name without a known image
// suffix would not be written.
static void save(const QImage &img, const QDir &dir, const char *name)
{
    img.save(dir.filePath(QLatin1String(name)));
}

// Draws one look of the image button. With sunken set, the two fill colours change ends, the gloss
// weakens from 150 to 40 and the arrow drops one pixel, so the button seems pressed in.
static QImage button(const QColor &top, const QColor &bottom, const QColor &border, bool sunken)
{
    QImage img(124, 32, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel border on whole pixels: its centre line runs from
    // 0.5 to 123.5, so the stroke covers exactly 0 to 124.
    QRectF r(0.5, 0.5, 123, 31);
    QLinearGradient g(0, 0, 0, 32);
    g.setColorAt(0, sunken ? bottom : top);
    // The stops at 0.48 and 0.52 lie so close that the colour jumps between about rows 15 and 17,
    // which gives the crease across the middle.
    g.setColorAt(0.48, sunken ? bottom.lighter(105) : top.darker(104));
    g.setColorAt(0.52, sunken ? top.darker(104) : bottom.lighter(106));
    g.setColorAt(1, sunken ? top : bottom);
    QPainterPath path;
    path.addRoundedRect(r, 6, 6);
    p.fillPath(path, g);
    // Glossy highlight on the upper half.
    QPainterPath gloss;
    gloss.addRoundedRect(QRectF(3, 2, 118, 13), 5, 5);
    QLinearGradient hg(0, 2, 0, 15);
    hg.setColorAt(0, QColor(255, 255, 255, sunken ? 40 : 150));
    hg.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillPath(gloss, hg);
    // The painter still has no brush here, so drawPath adds only the outline and leaves the fill
    // and gloss visible. The brush for the arrow must therefore be set afterwards.
    p.setPen(QPen(border, 1));
    p.drawPath(path);
    // A small arrow mark at the left edge.
    p.setBrush(border);
    p.setPen(Qt::NoPen);
    const qreal y = sunken ? 17 : 16;
    QPolygonF arrow({QPointF(9, y - 4), QPointF(14, y), QPointF(9, y + 4)});
    p.drawPolygon(arrow);
    return img;
}

// Paints a background of any size, then the title with an optional subtitle below it. An empty
// title leaves the plain background, and the subtitle is then not drawn either.
static QImage banner(int w, int h, const QString &title, const QString &subtitle)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, QColor(24, 64, 128));
    g.setColorAt(0.6, QColor(58, 118, 196));
    g.setColorAt(1, QColor(152, 196, 236));
    // A new QImage has undefined pixels. This opaque fill covers them all, so the transparent fill
    // used for the buttons is not needed.
    p.fillRect(img.rect(), g);
    // Soft circles for depth.
    for (int i = 0; i < 6; ++i) {
        // Even circles sit low and odd ones high, moving right and growing: at 471 by 98 the first
        // has its centre near (259, 88) and radius 59, the last near (447, 20) and radius 108.
        // Beyond the radius the colour stays fully transparent, so filling the whole picture tints
        // the circle alone.
        QRadialGradient rg(QPointF(w * (0.55 + 0.08 * i), h * (i % 2 ? 0.2 : 0.9)), h * (0.6 + 0.1 * i));
        rg.setColorAt(0, QColor(255, 255, 255, 40));
        rg.setColorAt(1, QColor(255, 255, 255, 0));
        p.fillRect(img.rect(), rg);
    }
    p.setPen(QColor(255, 255, 255, 60));
    // Each line rises to the right by the full height. Starting at -h lets the slanted lines reach
    // the top left corner too.
    for (int x = -h; x < w; x += 14)
        p.drawLine(x, h, x + h, 0);
    if (!title.isEmpty()) {
        QFont f(QStringLiteral("Noto Sans CJK SC"));
        f.setPixelSize(h > 60 ? 30 : 16);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        // For a height of 98 with a subtitle, the title is centred in the upper 65 rows and the
        // subtitle starts at row 57. Without a subtitle the title is centred in the full height.
        p.drawText(QRect(20, 0, w - 40, subtitle.isEmpty() ? h : h * 2 / 3), Qt::AlignVCenter | Qt::AlignLeft, title);
        if (!subtitle.isEmpty()) {
            QFont s(QStringLiteral("DejaVu Sans"));
            s.setPixelSize(13);
            p.setFont(s);
            p.setPen(QColor(225, 235, 250));
            p.drawText(QRect(22, h / 2 + 8, w - 40, h / 3), Qt::AlignTop | Qt::AlignLeft, subtitle);
        }
    }
    return img;
}

static QImage tabBanner()
{
    QImage img(446, 33, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    QLinearGradient g(0, 0, 446, 0);
    g.setColorAt(0, QColor(236, 222, 196));
    g.setColorAt(0.5, QColor(252, 246, 232));
    g.setColorAt(1, QColor(236, 222, 196));
    p.fillRect(img.rect(), g);
    p.setPen(QColor(160, 120, 80));
    // Rows 0 and 32 are the first and last of the 33. Antialiasing is left off here, so both edge
    // lines stay sharp and one pixel high.
    p.drawLine(0, 32, 445, 32);
    p.setPen(QColor(255, 255, 255));
    p.drawLine(0, 0, 445, 0);
    return img;
}

static QImage keyPicture()
{
    QImage img(64, 64, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Padlock body.
    QLinearGradient g(0, 28, 0, 60);
    g.setColorAt(0, QColor(250, 200, 70));
    g.setColorAt(1, QColor(200, 140, 20));
    p.setBrush(g);
    p.setPen(QPen(QColor(120, 80, 10), 2));
    p.drawRoundedRect(QRectF(12, 28, 40, 30), 5, 5);
    // Shackle.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(120, 120, 130), 5, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so this is
    // the upper half of the ellipse. It ends at height 26, and the two short lines carry it down
    // to the body at 28.
    p.drawArc(QRectF(19, 8, 26, 36), 0, 180 * 16);
    p.drawLine(QPointF(19, 26), QPointF(19, 28));
    p.drawLine(QPointF(45, 26), QPointF(45, 28));
    // Keyhole.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 60, 10));
    p.drawEllipse(QPointF(32, 40), 4, 4);
    p.drawRect(QRectF(30.5, 41, 3, 9));
    return img;
}

static QImage programIcon()
{
    QImage img(76, 67, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A mortarboard over an open book.
    p.setPen(QPen(QColor(30, 50, 90), 2));
    p.setBrush(QColor(245, 245, 235));
    p.drawPolygon(QPolygonF({QPointF(6, 40), QPointF(38, 48), QPointF(70, 40), QPointF(70, 62), QPointF(38, 66),
                             QPointF(6, 62)}));
    p.drawLine(QPointF(38, 48), QPointF(38, 66));
    p.setBrush(QColor(28, 60, 120));
    p.drawPolygon(QPolygonF({QPointF(38, 4), QPointF(72, 18), QPointF(38, 32), QPointF(4, 18)}));
    // Painted after the board, so it covers the board's lower part from row 24 on.
    // drawApplicationIcon uses the opposite order.
    p.drawRect(QRectF(26, 24, 24, 10));
    p.setPen(QPen(QColor(220, 170, 40), 2));
    p.drawLine(QPointF(66, 20), QPointF(66, 34));
    p.setBrush(QColor(220, 170, 40));
    p.drawEllipse(QPointF(66, 35), 2.5, 2.5);
    return img;
}

// The application icon on a 256-unit square: the mortarboard over an open
// book of the program picture, on a rounded blue tile.
static void drawApplicationIcon(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(8, 8, 240, 240), 44, 44);
    QLinearGradient sky(0, 8, 0, 248);
    sky.setColorAt(0, QColor(72, 136, 212));
    sky.setColorAt(1, QColor(24, 64, 128));
    p.fillPath(tile, sky);
    // The open book.
    p.setPen(QPen(QColor(20, 40, 80), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(250, 250, 240));
    p.drawPolygon(QPolygonF({QPointF(36, 142), QPointF(128, 164), QPointF(220, 142), QPointF(220, 206),
                             QPointF(128, 222), QPointF(36, 206)}));
    p.drawLine(QPointF(128, 164), QPointF(128, 222));
    // The mortarboard: its board, then the cap under it.
    p.setBrush(QColor(16, 36, 72));
    p.drawRect(QRectF(92, 96, 72, 36));
    p.setPen(QPen(QColor(250, 250, 240), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Only the pen has changed since the cap, so the board gets the same dark fill with a light
    // outline. It comes after the cap in order to hide the cap's top.
    p.drawPolygon(QPolygonF({QPointF(128, 34), QPointF(224, 74), QPointF(128, 114), QPointF(32, 74)}));
    // The tassel.
    p.setPen(QPen(QColor(240, 190, 50), 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(208, 80), QPointF(208, 124));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 190, 50));
    p.drawEllipse(QPointF(208, 128), 9, 9);
}

static void saveApplicationIcon(const QDir &themeDir)
{
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        // Both %1 marks take the same number, so 48 gives hicolor/48x48/apps.
        const QString folder = QStringLiteral("hicolor/%1x%1/apps").arg(size);
        themeDir.mkpath(folder);
        QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        // Maps the 256-unit drawing onto the image, so each size is drawn afresh instead of shrunk
        // from a larger picture. At 16 pixels the factor is 0.0625 and a 6-unit pen is 0.375
        // pixels wide.
        p.scale(size / 256.0, size / 256.0);
        drawApplicationIcon(p);
        p.end();
        img.save(themeDir.filePath(folder + QStringLiteral("/org.varnelo.Varnelo.png")));
    }
#ifdef VARNELO_ARTWORK_SVG
    themeDir.mkpath(QStringLiteral("hicolor/scalable/apps"));
    QSvgGenerator svg;
    svg.setFileName(themeDir.filePath(QStringLiteral("hicolor/scalable/apps/org.varnelo.Varnelo.svg")));
    svg.setSize(QSize(256, 256));
    svg.setViewBox(QRect(0, 0, 256, 256));
    svg.setTitle(QStringLiteral("Varnelo"));
    svg.setDescription(QStringLiteral("Varnelo application icon"));
    // The file name, size and view box must be set before this painter starts. Being declared
    // after the generator, it is destroyed first and so completes the SVG.
    QPainter p(&svg);
    drawApplicationIcon(p);
#endif
}

int main(int argc, char **argv)
{
    // Must exist before banner() draws text, because Qt's fonts need a QGuiApplication.
    QGuiApplication app(argc, argv);
    const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("resources/images"));
    const QDir iconDir(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("packaging/icons"));
    // Saving an image creates no folders, so both targets are made first. Relative paths, the
    // defaults included, start from the working directory.
    QDir().mkpath(dir.path());
    QDir().mkpath(iconDir.path());
    saveApplicationIcon(iconDir);
    save(button(QColor(232, 240, 252), QColor(176, 200, 236), QColor(70, 100, 150), false), dir, "button_normal.png");
    save(button(QColor(255, 246, 214), QColor(250, 208, 110), QColor(170, 110, 20), false), dir, "button_hover.png");
    save(button(QColor(230, 180, 80), QColor(200, 140, 40), QColor(130, 80, 10), true), dir, "button_pressed.png");
    save(banner(471, 98, QStringLiteral("Varnelo 教务管理系统"), QStringLiteral("Academic Affairs Client")), dir,
         "login_banner.png");
    save(tabBanner(), dir, "tab_banner.png");
    save(banner(682, 40, QString(), QString()), dir, "header_band.png");
    save(keyPicture(), dir, "change_password.png");
    save(programIcon(), dir, "program_icon.png");
    return 0;
}
