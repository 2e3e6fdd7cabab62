// Draws the bitmaps of the picture-adjust pages, served as ":/bitmaps/<id>.bmp": 426 the value
// plate of a row (169 x 41) with the sockets of its arrow pair at 88..121 and 128..161 by 8..33,
// 427 the left and 429 the right arrow (33 x 25) on a green key colour, which the arrow buttons
// leave out.
//
// Usage: tessaly-adjust-bitmaps FOLDER
#include <QColor>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>

#include <cstdio>

namespace {

const QColor kArrowKey(0, 255, 0);
const QColor kPlateBorder(88, 104, 128);
const QColor kSocket(150, 166, 188);
const QColor kArrowFace(36, 64, 128);

QImage Plate()
{
    QImage image(169, 41, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient shade(0, 0, 0, 41);
    shade.setColorAt(0, QColor(232, 238, 246));
    shade.setColorAt(1, QColor(198, 210, 226));
    p.fillRect(image.rect(), shade);
    p.setPen(kPlateBorder);
    p.drawRect(0, 0, 168, 40);
    // The sockets the arrow buttons sit on, one pixel wider than the buttons all round.
    for (const int left : {88, 128}) {
        p.setPen(kPlateBorder);
        p.setBrush(kSocket);
        p.drawRect(left - 1, 7, 34, 26);
    }
    return image;
}

// direction -1: pointing left, 1: right.
QImage Arrow(int direction)
{
    QImage image(33, 25, QImage::Format_RGB32);
    image.fill(kArrowKey);
    QPainter p(&image);
    // No smoothing: the edge pixels must not blend into the key colour.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(kArrowFace);
    const double tip = direction < 0 ? 7 : 25;
    const double base = direction < 0 ? 24 : 8;
    p.drawPolygon(QPolygonF({QPointF(tip, 12), QPointF(base, 3), QPointF(base, 21)}));
    return image;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tessaly-adjust-bitmaps FOLDER\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "tessaly-adjust-bitmaps: cannot make %s\n", argv[1]);
        return 1;
    }
    const bool ok = Plate().save(dir.filePath(QStringLiteral("426.bmp")), "BMP") &&
                    Arrow(-1).save(dir.filePath(QStringLiteral("427.bmp")), "BMP") &&
                    Arrow(1).save(dir.filePath(QStringLiteral("429.bmp")), "BMP");
    if (!ok)
        std::fprintf(stderr, "tessaly-adjust-bitmaps: cannot write into %s\n", argv[1]);
    return ok ? 0 : 1;
}
