#pragma once
// The pictures of the signal-source trees (bitmap 320): 32 x 16 pixels each, side by side. An
// input's picture is a base index by its kind plus 0 (with picture), 1 (without), 2 (with
// picture and audio bound) or 3 (without picture, audio bound). The strip also holds the
// option tree's radio buttons (91 to 96) and the root and group picture (111).

#include <QImage>
#include <QSize>

class QPainter;

constexpr int kSourceTreeBitmapId = 320;
constexpr QSize kSourceTreeImageSize{32, 16};
constexpr int kSourceTreeImageCount = 136;

// Image of the root and of the source groups.
constexpr int kImageRootAndGroups = 111;

// The picture offset of an input: with or without picture, with or without audio bound.
inline int PictureOffset(bool bPicture, bool bAudio)
{
    return (bPicture ? 0 : 1) + (bAudio ? 2 : 0);
}

// Draws bitmap 320 (kSourceTreeImageCount images); indexes no input uses show a neutral tile.
QImage DrawSourceTreeBitmap();

// Draws, into the 32 x 16 cell at the painter's origin, the picture bitmap 320 shows at base (an
// input kind's first index) with or without picture and without audio; nothing for another base.
void DrawSourceInputPicture(QPainter& p, int base, bool bPicture);
