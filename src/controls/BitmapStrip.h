#pragma once
// A picture cut into equal cells, side by side or (when the picture is narrower than high) one
// above the other: the looks of a slider thumb, or a whole picture for a slider's track. An
// optional second copy can be painted over cell by cell from other strips and is what Draw
// draws when it exists.
//
// A picture that does not load gives a strip of no cells and no size, which draws nothing.
// User-interface thread only.

#include <QImage>
#include <QPoint>
#include <QRect>

class QPainter;

class CBitmapStrip {
public:
    // Loads bitmap resource `id` (":/bitmaps/<id>.bmp" by the controls' loader). A cell width or
    // height of 0 (or less) means the picture's.
    CBitmapStrip(uint id, int cellWidth = 0, int cellHeight = 0, bool bSecondCopy = false);
    // A picture the program drew.
    CBitmapStrip(const QImage& picture, int cellWidth = 0, int cellHeight = 0, bool bSecondCopy = false);

    // Draws the picture (the second copy when there is one) into (x, y, width, height); a width
    // or height of 0 means the picture's. Centred: x and y place the picture in the middle of the
    // size (0 where the size is smaller). Stretched: the whole picture from (srcX, srcY) is
    // scaled into the rectangle, whose width (height) becomes the picture's when x (y) is
    // positive. Otherwise copied 1:1 from (srcX, srcY).
    void Draw(QPainter* dc, int x, int y, int width, int height, int srcX = 0, int srcY = 0, bool bStretch = false,
              bool bCentre = false) const;
    void DrawInRect(QPainter* dc, const QRect& rect, int srcX = 0, int srcY = 0, bool bStretch = false,
                    bool bCentre = false) const;
    // Copies cell n to the origin (the strip's own when null), moved by the cell's own offset in
    // the picture when asked. False for a cell at or beyond nCells or a null painter.
    bool DrawCell(QPainter* dc, unsigned cell, bool bAddCellOffset = false, const QPoint* origin = nullptr) const;
    // Cell n's rectangle: across the strip cell x cell size, moved by the origin (the strip's own
    // when null) unless bNoOrigin. False for a cell at or beyond nCells.
    bool GetCellRect(QRect& rect, unsigned cell, bool bNoOrigin = false, const QPoint* origin = nullptr) const;
    // Copies the other strip's cell n (from its first copy) into this strip's second copy at
    // n x that strip's cell size along this strip's direction. False without a second copy.
    bool CopyCellFrom(const CBitmapStrip& source, unsigned cell);
    // The first copy over the second, when there is one.
    void CopyToSecond();
    // The origin (the strip's own when null) to the origin plus the picture's size.
    void GetBounds(QRect& rect, const QPoint* origin = nullptr) const;
    // True when the point lies in cell 0 placed at the origin (the strip's own when null).
    bool HitTest(const QPoint& point, const QPoint* origin = nullptr) const;

    QSize BitmapSize() const { return m_first.size(); }
    QSize CellSize() const { return QSize(nCellWidth, nCellHeight); }
    const QImage& First() const { return m_first; }
    const QImage& Second() const { return m_second; }

    unsigned nCells = 0;
    int nCellWidth = 0;
    int nCellHeight = 0;
    bool bSecond = false;
    bool bVertical = false;
    QPoint ptOrigin{0, 0};

private:
    void Init(const QImage& picture, int cellWidth, int cellHeight, bool bSecondCopy);
    const QImage& Drawn() const { return bSecond ? m_second : m_first; }
    QPoint CellOffset(unsigned cell) const;

    QImage m_first;
    QImage m_second;
};
