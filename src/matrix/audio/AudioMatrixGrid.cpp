/*
 * Works out the pixel rectangles of the crossbar and answers from those same rectangles what a
 * point hits, so drawing and clicking agree. Layout has to run first: it stores the held counts
 * and a cell size in whole pixels, and the rectangle methods derive their results from these
 * alone. They do not check the channel numbers they are given. A changed client size or count
 * needs another Layout.
 */
#include "matrix/audio/AudioMatrixGrid.h"

#include <algorithm>

int CAudioMatrixGrid::ClampCount(int count)
{
    return std::clamp(count, 1, kMaxChannels);
}

void CAudioMatrixGrid::Layout(int clientWidth, int clientHeight, int inputs, int outputs)
{
    m_nInputs = ClampCount(inputs);
    m_nOutputs = ClampCount(outputs);
    // A client area smaller than the bands leaves cells of no size rather than negative ones.
    m_nCellWidth = std::max(0, (clientWidth - kFreeWidth) / m_nOutputs);
    // A client area of 1000 by 700 with 16 inputs and 8 outputs gives cells of (1000 - 280) / 8 =
    // 90 by (700 - 60) / 16 = 40 pixels.
    m_nCellHeight = std::max(0, (clientHeight - kFreeHeight) / m_nInputs);
}

CRect CAudioMatrixGrid::Cell(int input, int output) const
{
    const int left = kRowHeaderWidth + (output - 1) * m_nCellWidth;
    const int top = kColumnHeaderHeight + (input - 1) * m_nCellHeight;
    return {left, top, left + m_nCellWidth, top + m_nCellHeight};
}

CRect CAudioMatrixGrid::SwitchSquare(int input, int output) const
{
    const CRect cell = Cell(input, output);
    // Quarter and half are cut to whole pixels separately: in a cell 90 wide the square runs from
    // 22 to 67.
    const int left = cell.left + m_nCellWidth / 4;
    const int top = cell.top + m_nCellHeight / 4;
    return {left, top, left + m_nCellWidth / 2, top + m_nCellHeight / 2};
}

CRect CAudioMatrixGrid::RowHeader(int input) const
{
    const int top = kColumnHeaderHeight + (input - 1) * m_nCellHeight;
    // One pixel short, so a line stays between neighbouring headers; a point on it hits no header.
    return {0, top, kRowHeaderWidth - 1, top + m_nCellHeight - 1};
}

CRect CAudioMatrixGrid::ColumnHeader(int output) const
{
    const int left = kRowHeaderWidth + (output - 1) * m_nCellWidth;
    return {left, 0, left + m_nCellWidth - 1, kColumnHeaderHeight};
}

CRect CAudioMatrixGrid::GridRect() const
{
    const CRect last = Cell(m_nInputs, m_nOutputs);
    return {kRowHeaderWidth, kColumnHeaderHeight, last.right, last.bottom};
}

CRect CAudioMatrixGrid::RepaintRect() const
{
    const CRect last = Cell(m_nInputs, m_nOutputs);
    return {0, 0, last.right, last.bottom};
}

bool CAudioMatrixGrid::CellAt(const CPoint& pt, int* input, int* output) const
{
    for (int i = 1; i <= m_nInputs; ++i) {
        for (int o = 1; o <= m_nOutputs; ++o) {
            if (Cell(i, o).PtInRect(pt)) {
                *input = i;
                *output = o;
                return true;
            }
        }
    }
    return false;
}

int CAudioMatrixGrid::RowHeaderAt(const CPoint& pt) const
{
    for (int i = 1; i <= m_nInputs; ++i)
        if (RowHeader(i).PtInRect(pt))
            return i;
    return 0;
}

int CAudioMatrixGrid::ColumnHeaderAt(const CPoint& pt) const
{
    for (int o = 1; o <= m_nOutputs; ++o)
        if (ColumnHeader(o).PtInRect(pt))
            return o;
    return 0;
}

CRect CAudioMatrixGrid::InfoBox(const CPoint& cursor, int width) const
{
    const CRect grid = GridRect();
    int left = cursor.x + kBoxOffset;
    int top = cursor.y + kBoxOffset;
    // With the grid ending at 900, a box 260 wide at cursor 700 would reach 980, so it starts at
    // 420 instead.
    if (left + width > grid.right)
        left = cursor.x - kBoxOffset - width;
    if (top + kBoxHeight > grid.bottom)
        top = cursor.y - kBoxOffset - kBoxHeight;
    return {left, top, left + width, top + kBoxHeight};
}

CRect CAudioMatrixGrid::Button(int place, int width, int height) const
{
    const CRect grid = GridRect();
    const int left = grid.right + kButtonGap;
    const int bottom = grid.bottom - place * (height + kButtonSpacing);
    return {left, bottom - height, left + width, bottom};
}
