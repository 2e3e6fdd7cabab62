#pragma once
// Where a preview strip puts its buttons and thumbnails for a client area: the paging buttons
// down the left and right edges, play and stop at the lower left, the rows choice and the
// settings button at the lower right, and the thumbnails in pages of columns x rows between them.

#include <QRect>

struct tagStripLayout {
    // False when the client area is too small to lay anything out.
    bool bLaidOut = false;
    QRect rcPrev, rcNext, rcPlay, rcStop, rcRows, rcSet;
    // False when the thumbnail cells come out narrower than a pixel: they are not placed.
    bool bThumbsPlaced = false;
    int nCellWidth = 0, nCellHeight = 0;
    int nRows = 1, nCols = 1;
    int nPageCount = 0;

    int PerPage() const { return nCols * nRows; }
    int PageOf(int index) const { return index / PerPage(); }
    // The window of thumbnail index (from 0): its cell less 5 pixels each way.
    QRect Thumb(int index) const;
};

// The layout of a client area (0, 0, right, bottom) with that many rows (1..8) of thumbnails and
// channels in the list.
tagStripLayout ComputeStripLayout(int right, int bottom, int rows, int channelCount);
