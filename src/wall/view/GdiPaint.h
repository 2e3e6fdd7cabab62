#pragma once
// Drawing the wall's rectangles, lines and texts with QPainter the way the wall's geometry means
// them. Every rectangle of the wall keeps its right and bottom edges outside it; a line's end
// point is not drawn; a text is placed by the top-left corner of its cell. These helpers are the
// one place where that meets Qt's conventions (QRect's inclusive right and bottom, lines with
// both ends, texts on their base line). Colours of the configuration are COLORREF values
// (app/Colorref.h). The painter is expected without antialiasing.

#include "app/Rect.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPen>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QTransform>

class QImage;
class QPainter;

// The pixels of a rectangle whose right and bottom edges lie outside it; an empty or inverted
// rectangle gives an invalid QRect (nothing is filled).
inline QRect ToQRect(const CRect& rc)
{
    return QRect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
}

// Fills the rectangle with the brush and outlines its border pixels with a 1-pixel pen; a
// rectangle under 1 pixel in width or height draws nothing. With `within`, only the pixels
// inside it are painted, each as the whole rectangle would paint it.
void GdiRectangle(QPainter& dc, const CRect& rc, const QColor& pen, const QBrush& brush,
                  const QRegion* within = nullptr);
// Fills the rectangle with the colour, or only its pixels inside `within` when one is given.
void FillWithin(QPainter& dc, const QRect& rect, const QColor& colour, const QRegion* within);
// A horizontal or vertical line from `from` up to, not including, `to`.
void GdiLine(QPainter& dc, const CPoint& from, const CPoint& to);
// The text with its cell's top-left corner at (x, y), clipped to `clip` when one is given (an
// empty clip shows nothing).
void GdiTextOut(QPainter& dc, int x, int y, const QString& text, const CRect* clip = nullptr);
// GdiTextOut for many texts in a row: texts with the same clip share one clip of the painter,
// which is set back when the writer ends. Nothing else may change the painter's state while the
// writer lives.
class CGdiTextWriter {
public:
    explicit CGdiTextWriter(QPainter& dc);
    ~CGdiTextWriter();
    CGdiTextWriter(const CGdiTextWriter&) = delete;
    CGdiTextWriter& operator=(const CGdiTextWriter&) = delete;
    void TextOut(int x, int y, const QString& text, const CRect* clip = nullptr);

private:
    QPainter& m_dc;
    QRect m_clip;
    bool m_bClipSet = false;
};
// What the pictures GdiTextOut keeps of the texts it drew take, in bytes (bounded).
qint64 GdiTextPictureBytes();
// The width GdiTextOut gives the text in this font.
int GdiTextWidth(const QFont& font, const QString& text);
// Width and height of the text's cell in the painter's font.
CSize GdiTextExtent(const QPainter& dc, const QString& text);
// A font of the face (the system's when empty) whose cells are `height` pixels high.
QFont GdiFont(const QString& face, int height);
// The font, made smaller where need be until one line of it is at most height pixels high.
QFont FontFittingHeight(const QFont& font, int height);
// The text as it fits room pixels in the font: whole, or shortened with an ellipsis; never
// nothing (at least its first character and the ellipsis). Kept per text and font for the room
// last asked.
QString FittedCaption(const QString& text, const QFont& font, int room);

// Darkens single pixels of the image a painter draws on, as the wall's soft shadows are made:
// each colour channel of the pixel is read back, multiplied by f and divided by 255 (integer
// division). Points are in the painter's coordinates; a pixel outside the image or outside the
// painter's clip keeps its colour, and a painter on anything but an image changes nothing. The
// painter must stay on the image, with the same transform and clip, while this is used.
class CPixelDarkener {
public:
    explicit CPixelDarkener(QPainter& dc);
    void Darken(int x, int y, int f);

private:
    QImage* m_image = nullptr;
    QTransform m_toDevice;
    QRegion m_clip;  // device pixels
};
