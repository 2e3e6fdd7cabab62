// Draws the direction-pad pictures of the program folder's res: a round button on a magenta key
// colour (left out of the button's shape) with an arrow, or a dot for "home". Five directions
// in four states each (ptz_<name>-1.bmp normal, -2 hover, -3 pressed, -4 disabled) and the four
// diagonals, whose one picture serves every state.
//
// Usage: tessaly-ptz-pictures FOLDER
#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QTransform>

#include <cstdio>

namespace {

constexpr int kSize = 48;
const QColor kKey(255, 0, 255);

// Face colours of the four states.
const QColor kFaces[4] = {QColor(70, 110, 170), QColor(95, 140, 205), QColor(40, 75, 130), QColor(150, 150, 150)};

// angle: degrees the arrow turns from pointing right; negative for the home dot.
QImage Draw(double angle, const QColor& face)
{
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(kKey);
    QPainter p(&image);
    // No smoothing: the edge pixels must not blend into the key colour.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(face.darker(140));
    p.setBrush(face);
    p.drawEllipse(2, 2, kSize - 5, kSize - 5);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    if (angle < 0) {
        p.drawEllipse(QPointF(kSize / 2.0, kSize / 2.0), 7, 7);
    } else {
        QTransform t;
        t.translate(kSize / 2.0, kSize / 2.0);
        t.rotate(angle);
        p.setTransform(t);
        p.drawPolygon(QPolygonF({QPointF(12, 0), QPointF(-6, -11), QPointF(-6, 11)}));
    }
    return image;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tessaly-ptz-pictures FOLDER\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "tessaly-ptz-pictures: cannot make %s\n", argv[1]);
        return 1;
    }
    struct Direction {
        const char* name;
        double angle;
    };
    const Direction pads[] = {{"left", 180}, {"top", 270}, {"home", -1}, {"right", 0}, {"down", 90}};
    const Direction diagonals[] = {{"top_left", 225}, {"top_right", 315}, {"down_left", 135}, {"down_right", 45}};
    bool ok = true;
    for (const Direction& d : pads)
        for (int state = 0; state < 4; ++state)
            ok = Draw(d.angle, kFaces[state])
                     .save(dir.filePath(QStringLiteral("ptz_%1-%2.bmp").arg(QLatin1String(d.name)).arg(state + 1)), "BMP") &&
                 ok;
    for (const Direction& d : diagonals)
        ok = Draw(d.angle, kFaces[0]).save(dir.filePath(QStringLiteral("ptz_%1.bmp").arg(QLatin1String(d.name))), "BMP") && ok;
    if (!ok)
        std::fprintf(stderr, "tessaly-ptz-pictures: cannot write into %s\n", argv[1]);
    return ok ? 0 : 1;
}
