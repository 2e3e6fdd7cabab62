/*
 * Cuts a picture into equal cells and draws either the whole of it or a single cell. Init fixes
 * the cell size, direction and count once, and the cell methods take their offsets from CellOffset
 * and refuse numbers at or beyond the count. Drawing reads the second copy when there is one,
 * while CopyCellFrom changes only that copy, so CopyToSecond can restore it from the first.
 */
#include "controls/BitmapStrip.h"

#include "controls/ControlResources.h"

#include <QPainter>

#include <algorithm>

CBitmapStrip::CBitmapStrip(uint id, int cellWidth, int cellHeight, bool bSecondCopy)
{
    Init(LoadBitmapResource(id), cellWidth, cellHeight, bSecondCopy);
}

CBitmapStrip::CBitmapStrip(const QImage& picture, int cellWidth, int cellHeight, bool bSecondCopy)
{
    Init(picture, cellWidth, cellHeight, bSecondCopy);
}

void CBitmapStrip::Init(const QImage& picture, int cellWidth, int cellHeight, bool bSecondCopy)
{
    nCellWidth = std::max(cellWidth, 0);
    nCellHeight = std::max(cellHeight, 0);
    bSecond = bSecondCopy;
    m_first = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (bSecond)
        m_second = m_first.copy();
    // A square picture counts as horizontal. The count below is a whole division, so left-over
    // pixels belong to no cell: a picture 65 wide with cells 20 wide has 3 cells.
    bVertical = m_first.width() < m_first.height();
    if (nCellWidth == 0)
        nCellWidth = m_first.width();
    if (nCellHeight == 0)
        nCellHeight = m_first.height();
    // A picture that did not load has no cells: its cell size of 0 divides nothing.
    if (m_first.isNull() || nCellWidth == 0 || nCellHeight == 0)
        nCells = 0;
    else
        nCells = bVertical ? static_cast<unsigned>(m_first.height()) / static_cast<unsigned>(nCellHeight)
                           : static_cast<unsigned>(m_first.width()) / static_cast<unsigned>(nCellWidth);
}

void CBitmapStrip::Draw(QPainter* dc, int x, int y, int width, int height, int srcX, int srcY, bool bStretch,
                        bool bCentre) const
{
    const QImage& picture = Drawn();
    if (!dc || picture.isNull())
        return;
    const int bmWidth = picture.width();
    const int bmHeight = picture.height();
    if (width == 0)
        width = bmWidth;
    if (height == 0)
        height = bmHeight;
    if (bCentre) {
        // Centring replaces the x and y passed in. A picture 60 wide in a width of 100 starts at
        // (100 - 60) / 2 = 20.
        x = width < bmWidth ? 0 : (width - bmWidth) / 2;
        y = height < bmHeight ? 0 : (height - bmHeight) / 2;
    }
    if (bStretch) {
        // After centring, a positive x means the picture is narrower than the space, so it keeps
        // its own width and only a larger picture is shrunk to fit.
        if (x > 0)
            width = bmWidth;
        if (y > 0)
            height = bmHeight;
        dc->save();
        // Without smoothing, scaled pixels keep the picture's exact colours; save and restore keep
        // the hint from leaking to the caller.
        dc->setRenderHint(QPainter::SmoothPixmapTransform, false);
        dc->drawImage(QRect(x, y, width, height), picture, QRect(srcX, srcY, bmWidth, bmHeight));
        dc->restore();
        return;
    }
    dc->drawImage(QPoint(x, y), picture, QRect(srcX, srcY, width, height));
}

void CBitmapStrip::DrawInRect(QPainter* dc, const QRect& rect, int srcX, int srcY, bool bStretch, bool bCentre) const
{
    Draw(dc, rect.x(), rect.y(), rect.width(), rect.height(), srcX, srcY, bStretch, bCentre);
}

QPoint CBitmapStrip::CellOffset(unsigned cell) const
{
    const int n = static_cast<int>(cell);
    return bVertical ? QPoint(0, n * nCellHeight) : QPoint(n * nCellWidth, 0);
}

bool CBitmapStrip::DrawCell(QPainter* dc, unsigned cell, bool bAddCellOffset, const QPoint* origin) const
{
    if (!dc || cell >= nCells)
        return false;
    const QPoint offset = CellOffset(cell);
    QPoint target = origin ? *origin : ptOrigin;
    // With the offset added, cells land where they lie in the picture: cell 2 of cells 20 wide
    // goes 40 to the right of the origin.
    if (bAddCellOffset)
        target += offset;
    dc->drawImage(target, Drawn(), QRect(offset, CellSize()));
    return true;
}

bool CBitmapStrip::GetCellRect(QRect& rect, unsigned cell, bool bNoOrigin, const QPoint* origin) const
{
    if (cell >= nCells)
        return false;
    rect = QRect(CellOffset(cell), CellSize());
    if (!bNoOrigin)
        rect.translate(origin ? *origin : ptOrigin);
    return true;
}

bool CBitmapStrip::CopyCellFrom(const CBitmapStrip& source, unsigned cell)
{
    if (!bSecond || m_second.isNull() || cell >= source.nCells)
        return false;
    const int n = static_cast<int>(cell);
    // The place follows this strip's direction, but the step is the source's cell size, so both
    // strips should have equal cells for the copy to line up.
    const QPoint at = bVertical ? QPoint(0, n * source.nCellHeight) : QPoint(n * source.nCellWidth, 0);
    QPainter painter(&m_second);
    // Source mode replaces the pixels, alpha included; the default mode would let the old cell
    // show through clear parts of the new one.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(at, source.m_first, QRect(source.CellOffset(cell), source.CellSize()));
    return true;
}

void CBitmapStrip::CopyToSecond()
{
    if (bSecond)
        m_second = m_first.copy();
}

void CBitmapStrip::GetBounds(QRect& rect, const QPoint* origin) const
{
    rect = QRect(origin ? *origin : ptOrigin, m_first.size());
}

bool CBitmapStrip::HitTest(const QPoint& point, const QPoint* origin) const
{
    // Without cells there is nothing to hit, even if a cell size was given for a picture that did
    // not load.
    if (nCells == 0)
        return false;
    return QRect(origin ? *origin : ptOrigin, CellSize()).contains(point);
}
