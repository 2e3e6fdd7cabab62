#pragma once
// What the list and font galleries share: loading their pictures and laying out and drawing an
// item beside its picture.

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>

class CImageStrip;
class CRibbonPaletteButton;
class QPainter;
class QWidget;

namespace ribbongallery {

// Appends the pictures of bitmap resource bitmapId to images; into an empty list the bitmap is
// cut into pictures pictureWidth wide and as high as the bitmap, and the gallery's own icon list
// and icon size take that size. False (nothing added) when the bitmap does not load.
bool LoadPictures(CImageStrip& images, CRibbonPaletteButton& gallery, uint bitmapId, int pictureWidth);

// An item with its picture to the left: the rectangle shrunk by 2, 2, 4, 2 (unless the gallery
// paints in the ribbon itself), the picture's part as wide as the picture plus both margins, and
// the text from 11 pixels right of it to the item's right edge over the same height.
struct BesideRects {
    QRect item;
    QRect picture;
    QRect text;
};
BesideRects PictureBeside(const QRect& rect, bool bInRibbon, int pictureWidth, QSize margin);

// Picture index of images centred in the rectangle (top-aligned when asked), fully opaque; false
// when there is no such picture.
bool DrawPicture(QPainter* dc, const CImageStrip& images, int index, const QRect& rect, bool bTopAligned = false);

// The font the galleries measure and draw their labels in: the ribbon bar's when the gallery
// sits on one, else the gallery's own.
QFont LabelFont(const QWidget& gallery);

// Sets the text colour for a while (an invalid colour, the design's -1, changes nothing) and
// puts the painter's pen back afterwards.
class TextColour {
public:
    TextColour(QPainter* dc, const QColor& colour);
    ~TextColour();
    TextColour(const TextColour&) = delete;
    TextColour& operator=(const TextColour&) = delete;

private:
    QPainter* m_dc;
    bool m_bSet;
};

}  // namespace ribbongallery
