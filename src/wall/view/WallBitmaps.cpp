/*
 * Paints the small pictures of the wall's windows with QPainter. Create fills one tagWallBitmaps:
 * the strip takes four plain buttons side by side, the pressed forms reuse the same symbols in
 * other colours, and the audio mark and lock are drawn straight onto their images. Button paints
 * face and border, then DrawButtonSymbol adds the symbol, so the index k means the same in both.
 */
#include "wall/view/WallBitmaps.h"

#include <QPainter>
#include <QPolygon>

namespace {

// The symbols use literal coordinates within 14 pixels, so changing this size alone does not scale
// them.
constexpr int kButton = 14;

// The symbol of button k (0 restore, 1 maximise in unit, 2 full screen, 3 close) in a 14 x 14
// square whose top-left corner is (x, 0).
void DrawButtonSymbol(QPainter& p, int k, int x, const QColor& ink)
{
    p.setPen(QPen(ink, 1));
    p.setBrush(Qt::NoBrush);
    switch (k) {
    case 0:  // two overlapping frames
        p.drawRect(x + 5, 3, 5, 5);
        p.drawRect(x + 3, 6, 5, 5);
        break;
    case 1:  // one frame with a thick top
        p.drawRect(x + 3, 3, 8, 8);
        p.drawLine(x + 3, 4, x + 11, 4);
        break;
    case 2:  // four corners pointing out
        p.drawLine(x + 2, 2, x + 5, 2);
        p.drawLine(x + 2, 2, x + 2, 5);
        p.drawLine(x + 11, 2, x + 8, 2);
        p.drawLine(x + 11, 2, x + 11, 5);
        p.drawLine(x + 2, 11, x + 5, 11);
        p.drawLine(x + 2, 11, x + 2, 8);
        p.drawLine(x + 11, 11, x + 8, 11);
        p.drawLine(x + 11, 11, x + 11, 8);
        break;
    default:  // a cross
        p.drawLine(x + 3, 3, x + 10, 10);
        p.drawLine(x + 10, 3, x + 3, 10);
        break;
    }
}

QImage Button(int k, const QColor& face, const QColor& ink)
{
    QImage image(kButton, kButton, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    image.fill(face);
    QPainter p(&image);
    p.setPen(QColor(80, 80, 80));
    // A one-pixel outline reaches one pixel past the given size, so 13 x 13 borders the full 14 x
    // 14.
    p.drawRect(0, 0, kButton - 1, kButton - 1);
    DrawButtonSymbol(p, k, 0, ink);
    return image;
}

}  // namespace

tagWallBitmaps tagWallBitmaps::Create()
{
    tagWallBitmaps b;
    // Needs no fill: the buttons at x = 0, 14, 28 and 42 cover all 56 pixels.
    b.imgButtons = QImage(4 * kButton, kButton, QImage::Format_RGB32);
    {
        QPainter p(&b.imgButtons);
        for (int k = 0; k < 4; ++k)
            p.drawImage(k * kButton, 0, Button(k, QColor(230, 230, 235), QColor(40, 40, 40)));
    }
    b.imgRestoreDown = Button(0, QColor(120, 160, 230), Qt::white);
    b.imgMaxDown = Button(1, QColor(120, 160, 230), Qt::white);
    b.imgFullDown = Button(2, QColor(120, 160, 230), Qt::white);
    b.imgCloseDown = Button(3, QColor(220, 70, 60), Qt::white);

    // A loudspeaker.
    b.imgAudioMark = QImage(kButton, kButton, QImage::Format_RGB32);
    b.imgAudioMark.fill(QColor(255, 255, 255));
    {
        QPainter p(&b.imgAudioMark);
        // Without a pen a filled rectangle takes exactly its given size, here 3 x 4.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 120, 30));
        p.drawRect(2, 5, 3, 4);
        p.drawPolygon(QPolygon({QPoint(5, 5), QPoint(9, 2), QPoint(9, 12), QPoint(5, 9)}));
        p.setPen(QColor(30, 120, 30));
        p.drawLine(11, 4, 11, 10);
    }

    // A padlock: shackle above a body.
    b.imgLock = QImage(kButton, 16, QImage::Format_RGB32);
    b.imgLock.fill(QColor(255, 255, 255));
    {
        QPainter p(&b.imgLock);
        p.setPen(QColor(60, 60, 60));
        p.setBrush(Qt::NoBrush);
        p.drawRect(4, 1, 5, 6);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 170, 30));
        p.drawRect(2, 7, 10, 8);
        p.setBrush(QColor(60, 60, 60));
        p.drawRect(6, 9, 2, 3);
    }
    return b;
}
