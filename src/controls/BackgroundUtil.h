#pragma once
// Loads a bitmap resource together with a palette that suits it and tiles the bitmap over a
// rectangle, for window backgrounds.

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QtGui/qrgb.h>

class QPainter;

class CBackgroundUtil {
public:
    CBackgroundUtil() = default;
    virtual ~CBackgroundUtil() = default;

    // Releases what is held; a null name then returns true with nothing loaded. Otherwise loads
    // the named bitmap from the program's resources: false when there is none of that name.
    bool SetBitmap(const wchar_t* resourceName);
    // Copies the bitmap 1:1 in rows and columns from the painter's origin until the rectangle's
    // width and height are covered (the last row and column may reach past them). False when no
    // bitmap is loaded.
    bool TileBitmap(QPainter* dc, const QRect& rect) const;

    const QImage& Bitmap() const { return bmBackground; }
    // The bitmap's own colour table when it has at most 256 colours, else a halftone palette.
    const QList<QRgb>& Palette() const { return palBackground; }
    // The halftone palette: a six-level colour cube followed by a grey ramp, 256 entries.
    static QList<QRgb> HalftonePalette();
    // Where the controls' bitmap resources are looked up, this and every other control's
    // (tests point it at a folder of their own; see controls/ControlResources.h).
    static void SetResourceRoot(const QString& root);

    int nWidth = 0;
    int nHeight = 0;

private:
    QImage bmBackground;
    QList<QRgb> palBackground;
};
