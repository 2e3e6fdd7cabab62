// Draws the port pictures of the SDI matrix view into the program folder's "pictures" folder: a
// round connector of 48 x 48 on a see-through ground, one a look of the port:
//   port_normal.png     a port as it is
//   port_highlight.png  the port under the cursor
//   port_selected.png   a selected input, or an output the selected input feeds
//   port_close.png      an output no input feeds
//   check.png           an output ticked for a reset
// The faces stay dark enough for the light numbers the view writes over them.
//
// Usage: tessaly-sdi-pictures FOLDER
#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>

namespace {

constexpr int kSize = 48;

QImage Connector(const QColor& rim, const QColor& face)
{
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient shade(QPointF(kSize * 0.4, kSize * 0.35), kSize * 0.6);
    shade.setColorAt(0, rim.lighter(150));
    shade.setColorAt(1, rim.darker(130));
    p.setPen(QPen(rim.darker(180), 1.5));
    p.setBrush(shade);
    p.drawEllipse(QRectF(1.5, 1.5, kSize - 3, kSize - 3));
    p.setPen(Qt::NoPen);
    p.setBrush(face);
    p.drawEllipse(QRectF(8, 8, kSize - 16, kSize - 16));
    return image;
}

QImage Closed()
{
    QImage image = Connector(QColor(120, 120, 120), QColor(60, 60, 60));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(210, 40, 40), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 16), QPointF(32, 32));
    p.drawLine(QPointF(32, 16), QPointF(16, 32));
    return image;
}

QImage Ticked()
{
    QImage image = Connector(QColor(90, 100, 115), QColor(35, 40, 50));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath tick;
    tick.moveTo(14, 25);
    tick.lineTo(21, 32);
    tick.lineTo(35, 16);
    p.setPen(QPen(QColor(60, 220, 60), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
    return image;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tessaly-sdi-pictures FOLDER\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "tessaly-sdi-pictures: cannot make %s\n", argv[1]);
        return 1;
    }
    struct Picture {
        const char* name;
        QImage image;
    };
    const Picture pictures[] = {
        {"port_normal.png", Connector(QColor(90, 100, 115), QColor(35, 40, 50))},
        {"port_highlight.png", Connector(QColor(70, 140, 220), QColor(20, 55, 110))},
        {"port_selected.png", Connector(QColor(70, 180, 70), QColor(15, 80, 15))},
        {"port_close.png", Closed()},
        {"check.png", Ticked()},
    };
    bool ok = true;
    for (const Picture& picture : pictures)
        ok = picture.image.save(dir.filePath(QString::fromLatin1(picture.name)), "PNG") && ok;
    if (!ok)
        std::fprintf(stderr, "tessaly-sdi-pictures: cannot write into %s\n", argv[1]);
    return ok ? 0 : 1;
}
