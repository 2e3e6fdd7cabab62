/*
 * Computes the strip's rectangles by plain arithmetic, without touching a window.
 * ComputeStripLayout fixes the buttons, then derives cell height from the rows, width from the
 * height, and columns and pages from the width. Thumb places an index using those results.
 */
#include "cameras/PreviewStripLayout.h"

#include <algorithm>

namespace {

constexpr int kTop = 6;
constexpr int kSideColumn = 36;
constexpr int kButtonHeight = 20;
constexpr int kGap = 5;  // between thumbnails
constexpr int kThumbLeft = 41;
constexpr int kThumbTop = 10;
// What the side columns and their margins take from the width.
constexpr int kSideWidths = 66;

}  // namespace

QRect tagStripLayout::Thumb(int index) const
{
    const int column = index % nCols;
    // The row wraps at the page end: with 5 columns and 2 rows, index 12 lands in column 2, row 0
    // of its page.
    const int row = (index / nCols) % nRows;
    return QRect(kThumbLeft + column * nCellWidth, kThumbTop + row * nCellHeight, nCellWidth - kGap, nCellHeight - kGap);
}

tagStripLayout ComputeStripLayout(int right, int bottom, int rows, int channelCount)
{
    tagStripLayout layout;
    const int width = right;
    const int height = bottom - kTop;
    if (width < 10 || height < 10)
        return layout;
    layout.bLaidOut = true;
    layout.rcPrev = QRect(0, kTop, kSideColumn, bottom - 54);
    layout.rcPlay = QRect(0, bottom - 46, kSideColumn, kButtonHeight);
    layout.rcStop = QRect(0, bottom - 24, kSideColumn, kButtonHeight);
    layout.rcNext = QRect(right - kSideColumn, kTop, kSideColumn, bottom - 54);
    layout.rcRows = QRect(right - kSideColumn, bottom - 46, kSideColumn, kButtonHeight);
    layout.rcSet = QRect(right - kSideColumn, bottom - 24, kSideColumn, kButtonHeight);

    layout.nRows = std::max(rows, 1);
    // With bottom 206 and 2 rows, (200 - 5) / 2 gives 97, and the 4:3 width is 129.
    layout.nCellHeight = (height - (layout.nRows - 1) * kGap) / layout.nRows;
    layout.nCellWidth = layout.nCellHeight * 4 / 3;
    if (layout.nCellWidth < 1)
        return layout;
    layout.bThumbsPlaced = true;
    // At least one column keeps PerPage above zero for the division below. Eleven channels at 10 a
    // page make 2 pages; none make 0.
    layout.nCols = std::max(1, (width - kSideWidths - ((layout.nRows - 1) * 20) / 3) / layout.nCellWidth);
    layout.nPageCount = (std::max(channelCount, 0) + layout.PerPage() - 1) / layout.PerPage();
    return layout;
}
