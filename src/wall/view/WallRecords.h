#pragma once
// The small records of the wall model: placements on a grid, grid lines, zoom levels, the
// screens of a display-panel wall and the matrix-preview polygons.

#include "app/Rect.h"
#include "wall/view/ScreenStatus.h"

#include <QString>

#include <cstdint>
#include <vector>

// A window's place on a grid: the vertical line at or left of its left edge, the one at or
// right of its right edge, and likewise for top and bottom.
struct tagCellSpan {
    int nLeftLine = 0;
    int nRightLine = 0;
    int nTopLine = 0;
    int nBottomLine = 0;

    void Set(int left, int right, int top, int bottom)
    {
        nLeftLine = left;
        nRightLine = right;
        nTopLine = top;
        nBottomLine = bottom;
    }
    // Each value divided, truncating; a divisor of 0 leaves the span as it is.
    tagCellSpan DivideBy(int divisor) const
    {
        if (divisor == 0)
            return *this;
        return {nLeftLine / divisor, nRightLine / divisor, nTopLine / divisor, nBottomLine / divisor};
    }

    friend bool operator==(const tagCellSpan&, const tagCellSpan&) = default;
};

// Snap state of one window edge while it is dragged.
struct tagEdgeSnap {
    int nState = 2;
    int nLine = -1;  // grid line, or -1

    friend bool operator==(const tagEdgeSnap&, const tagEdgeSnap&) = default;
};

// One line segment of a grid, in view coordinates.
struct tagGridLine {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;

    friend bool operator==(const tagGridLine&, const tagGridLine&) = default;
};

// n cells in a direction have n + 1 lines; cell i lies between lines i and i + 1.
struct tagPanelGrid {
    std::vector<tagGridLine> vecHorz;  // top to bottom, y1 == y2
    std::vector<tagGridLine> vecVert;  // left to right, x1 == x2

    void Clear()
    {
        vecHorz.clear();
        vecVert.clear();
    }
};

// An operator's screen area on panel 0.
struct tagOperatorArea {
    int nId = 0;
    CRect rc;                  // view coordinates, whole screen cells
    std::uint32_t clr = 0;     // 0x00BBGGRR
    QString strUser;
};

// One numbered screen cell of the panel last painted.
struct tagScreenCell {
    CRect rc;
    int nNumber = 0;
};

// One zoom level of a panel layout; a bank's rectangle means something only in a layout that
// has that bank. szScroll.cx also serves as the level's scale.
struct tagZoomStep {
    int nIndex = 0;
    CRect rcBank1;
    CRect rcWall;
    CRect rcBank2;
    CSize szScroll;
};

// The levels of one panel and layout, smallest first.
struct tagZoomSteps {
    int nCurrent = 0;  // level shown
    int nBase = 0;     // level that fits the window
    std::vector<tagZoomStep> steps;
};

// One screen of a display-panel wall.
struct tagDisplayScreen {
    int nRow = 0;  // from 1
    int nCol = 0;  // from 1
    int nReserved0 = 0;
    int nReserved1 = 0;
    CRect rcScreen;
    int bSelected = 0;   // by a click
    int bSelected2 = 0;  // by the rubber band; either flag selects the screen
    int nNumber = 0;     // (nRow - 1) * columns + nCol
    int nShown = 1;
    int nPower = 0;      // 1 on, 0 off
    int nReserved2 = 0;
    int nReserved3 = 0;
    tagScreenStatus status;
};

// The outline of one matrix-preview sub-window.
struct tagSubWinQuad {
    CPoint pt[5];
    int nShape = 0;   // 0 centre diamond, 1 top-left, 2 top-right, 3 bottom-left, 4 bottom-right
    int nScreen = 0;  // screen number of the owning record
    int nState = 0;   // 0 when laid out
    int nValue0 = 0;
    int nValue1 = 0;
};

// The matrix preview record of one screen of the first panel: which of its five sub-windows are
// in use and their polygons in view coordinates, indexed by sub-window.
struct tagScreenSubWin {
    int nScreen = 0;      // from 1, row by row
    int bSubWin[5] = {};  // sub-window k in use
    int nValue[5] = {};   // carried with the record
    std::vector<tagSubWinQuad> vecQuads;
};
