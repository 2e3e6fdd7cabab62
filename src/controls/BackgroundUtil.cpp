/*
 * Loads a bitmap with a matching palette and paints it as a repeated background; SetBitmap fills
 * the image, size and palette together, and TileBitmap then steps across the area by that size.
 */
#include "controls/BackgroundUtil.h"

#include "controls/ControlResources.h"

#include <QPainter>

void CBackgroundUtil::SetResourceRoot(const QString& root)
{
    SetControlResourceRoot(ControlResourceKind::Bitmap, root);
}

QList<QRgb> CBackgroundUtil::HalftonePalette()
{
    QList<QRgb> palette;
    palette.reserve(256);
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                palette.push_back(qRgb(r * 51, g * 51, b * 51));
    for (int i = 0; palette.size() < 256; ++i) {
        // The cube takes 216 of the 256 entries, which leaves 40 greys: i = 0 gives 255 / 41 = 6
        // and i = 39 gives 10200 / 41 = 248. Pure black and white are already in the cube.
        const int grey = (i + 1) * 255 / 41;
        palette.push_back(qRgb(grey, grey, grey));
    }
    return palette;
}

bool CBackgroundUtil::SetBitmap(const wchar_t* resourceName)
{
    bmBackground = QImage();
    palBackground.clear();
    nWidth = nHeight = 0;
    if (!resourceName)
        return true;
    // A name may be given with or without its ".bmp".
    const QImage image = LoadBitmapResource(QString::fromWCharArray(resourceName));
    // The old bitmap is already gone here, so a failed load leaves the object empty.
    if (image.isNull())
        return false;
    bmBackground = image;
    nWidth = image.width();
    nHeight = image.height();
    if (image.depth() <= 8 && !image.colorTable().isEmpty())
        palBackground = image.colorTable();
    else
        palBackground = HalftonePalette();
    return true;
}

bool CBackgroundUtil::TileBitmap(QPainter* dc, const QRect& rect) const
{
    if (bmBackground.isNull() || !dc)
        return false;
    for (int y = 0; y < rect.height(); y += nHeight)
        for (int x = 0; x < rect.width(); x += nWidth)
            dc->drawImage(x, y, bmBackground);
    return true;
}
