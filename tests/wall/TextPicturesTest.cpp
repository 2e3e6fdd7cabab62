// The wall writes its texts from pictures kept of them: whatever the text, colour, clip, ground
// or painter, the pixels are those of the glyphs drawn straight onto the wall, on the first
// drawing and on later ones, and the kept pictures stay within their budget.
#include "wall/view/GdiPaint.h"

#include <QImage>
#include <QPainter>
#include <QStaticText>

#include <gtest/gtest.h>

namespace {

// A ground of every shade, so that a blend gone wrong anywhere changes a pixel.
QImage Ground(QImage::Format format)
{
    QImage image(220, 70, format);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7) % 256, (y * 11 + x) % 256, (x * y) % 256));
    return image;
}

struct TextCase {
    const char* name;
    QString text;
    int height;
    QColor pen;
    QRect clip;  // null: none
    QPoint shift;
    qreal scale = 1;
    QImage::Format format = QImage::Format_RGB32;
    bool smooth = true;
};

// The text as the painter draws it itself, clipped by the painter.
void DrawnByThePainter(QImage& image, const TextCase& c)
{
    QPainter dc(&image);
    dc.translate(c.shift);
    dc.scale(c.scale, c.scale);
    dc.setRenderHint(QPainter::TextAntialiasing, c.smooth);
    const QFont font = GdiFont({}, c.height);
    dc.setFont(font);
    dc.setPen(c.pen);
    if (!c.clip.isNull())
        dc.setClipRect(c.clip);
    QStaticText text(c.text);
    text.setTextFormat(Qt::PlainText);
    text.prepare(QTransform(), font);
    dc.drawStaticText(QPoint(12, 9), text);
}

void DrawnByTheWall(QImage& image, const TextCase& c)
{
    QPainter dc(&image);
    dc.translate(c.shift);
    dc.scale(c.scale, c.scale);
    dc.setRenderHint(QPainter::TextAntialiasing, c.smooth);
    dc.setFont(GdiFont({}, c.height));
    dc.setPen(c.pen);
    const CRect clip{c.clip.left(), c.clip.top(), c.clip.right() + 1, c.clip.bottom() + 1};
    GdiTextOut(dc, 12, 9, c.text, c.clip.isNull() ? nullptr : &clip);
}

}  // namespace

TEST(textPictures, TextsSetThePixelsOfTheirGlyphsDrawnStraight)
{
    const QString cjk = QStringLiteral("窗口位置:[960,540] 输入1");
    const TextCase cases[] = {
        {"Latin", QStringLiteral("Win-17 Satellite feed"), 13, Qt::black, {}, {}},
        {"Chinese, white", cjk, 14, Qt::white, {}, {}},
        {"large, coloured", QStringLiteral("Qgjy|{}"), 40, QColor(200, 40, 90), {}, {}},
        {"cut on the right", cjk, 14, Qt::black, QRect(10, 5, 60, 30), {}},
        {"cut on every side", QStringLiteral("gyQ|ÅÉ"), 30, Qt::blue, QRect(16, 14, 30, 14), {}},
        {"clip without it", cjk, 14, Qt::black, QRect(150, 40, 20, 20), {}},
        {"moved painter", cjk, 14, QColor(20, 90, 10), QRect(10, 5, 90, 30), QPoint(-7, 13)},
        {"premultiplied ground", cjk, 16, QColor(250, 250, 0), {}, {}, 1, QImage::Format_ARGB32_Premultiplied},
        {"without smoothing", cjk, 14, Qt::black, {}, {}, 1, QImage::Format_RGB32, false},
        // The painter draws these itself: a pen it blends and a scaled painter.
        {"see-through pen", cjk, 14, QColor(0, 0, 0, 128), QRect(10, 5, 60, 30), {}},
        {"scaled painter", cjk, 14, Qt::black, QRect(10, 5, 60, 30), {}, 1.5},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage ground = Ground(c.format);
        QImage expected = ground;
        DrawnByThePainter(expected, c);
        for (int round = 1; round <= 2; ++round) {  // the second round finds the picture of the first
            SCOPED_TRACE(round);
            QImage drawn = ground;
            DrawnByTheWall(drawn, c);
            EXPECT_TRUE(drawn == expected);
        }
    }
}

TEST(textPictures, PicturesStayWithinTheirBudgetAndAreRemadeWhenDropped)
{
    // Large texts, each new: their pictures pass the budget more than once over.
    const TextCase first{"first", QStringLiteral("0 窗口位置:[960,540] 输入源名称 Satellite"), 120, Qt::black, {}, {}};
    QImage expected = Ground(QImage::Format_RGB32);
    DrawnByThePainter(expected, first);
    qint64 most = 0;
    QImage scratch = Ground(QImage::Format_RGB32);
    for (int k = 0; k < 150; ++k) {
        TextCase c = first;
        c.text = QString::number(k) + first.text.mid(1);
        DrawnByTheWall(scratch, c);
        most = std::max(most, GdiTextPictureBytes());
    }
    EXPECT_GT(most, 0);
    EXPECT_LE(most, qint64(64) << 20);
    QImage drawn = Ground(QImage::Format_RGB32);
    DrawnByTheWall(drawn, first);
    EXPECT_TRUE(drawn == expected);
}
