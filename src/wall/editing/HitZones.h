#pragma once
// The geometry behind the wall view's hit tests: which screen cell holds a point, which screens
// a window covers, which handle of a window the pointer hovers, what a rubber band selects, and
// which grid cells an operator's screen list spans. Plain functions over view coordinates, so
// the view and the routines that act on windows ask the same questions alike.

#include "app/Rect.h"
#include "wall/view/WallCursor.h"
#include "wall/view/WallRecords.h"

#include <vector>

// Hit zones of a window (the view's nHitZone).
enum WindowHitZone {
    kZoneNone = 0,
    kZoneTop = 1,
    kZoneLeft = 2,
    kZoneBottom = 3,
    kZoneRight = 4,
    kZoneTopLeft = 5,
    kZoneBottomLeft = 6,
    kZoneTopRight = 7,
    kZoneBottomRight = 8,
    kZoneMove = 9,
    kZoneEmptyWall = 11,
};

// Half the thickness of a window's edge bands, in view pixels.
constexpr int kEdgeBand = 4;
// The caption buttons take this much of the top edge, measured from the right band's outer edge.
constexpr int kCaptionButtonsWidth = 60;

// The screen cell of the grid holding the point, left and top edges included. Screens are
// numbered row by row from 1 with `cols` to a row (the panel configuration's count, which may
// differ from the grid's for a damaged configuration). False, outputs untouched, when no cell
// holds the point.
bool ScreenAtPoint(const tagPanelGrid& grid, int cols, const CPoint& pt, int& row, int& col, int& screen);

// The numbers of the screens whose cells a view rectangle overlaps, row by row. An empty
// rectangle counts as its top-left point; the parts of the rectangle off the grid cover nothing.
std::vector<int> ScreensUnderRect(const tagPanelGrid& grid, int cols, const CRect& rc);

// The zone of the window's corner or edge band under the point, kZoneNone for none.
// A corner counts when the squared distance to it is below `cornerLimit`; corners go before
// edges, top-left, bottom-left, bottom-right, top-right. An edge band counts only on the wall
// side of the wall's edge; with `skipCaptionButtons` the top band stops short of the caption
// buttons.
int WindowHoverZone(const CRect& window, const CRect& wall, const CPoint& pt, int cornerLimit,
                    bool skipCaptionButtons);
// The handle of a selected window a press grabs: corners within 7 pixels first (top-left,
// bottom-left, bottom-right, top-right), then the 4-pixel bands of the top, bottom, left and
// right edges on both sides of the edge; kZoneNone for none.
int PressHandleZone(const CRect& window, const CPoint& pt);
// The edges of a window as bits, in the order of its snap records.
enum WindowEdgeBit {
    kEdgeBitLeft = 1,
    kEdgeBitRight = 2,
    kEdgeBitTop = 4,
    kEdgeBitBottom = 8,
};
// The edges a handle of zone 1..8 moves put on the point, each kept on the wall (`wall`, or the
// part of it a window may take): a pointer past the wall's edge leaves the edge on the wall's
// edge, and a corner's other edge goes on following the pointer along it. Returns the edges
// (WindowEdgeBit) left on the wall's edge instead of on the pointer.
int DragHandle(CRect& rc, int zone, const CPoint& pt, const CRect& wall);
// The part of the wall a dragged window may take on a processor that snaps: from the first to
// the last placement line each way, which may end a few pixels short of the wall's right and
// bottom edges; the wall itself while the grid has fewer than two lines a way.
CRect PlacementArea(const CRect& wall, const tagPanelGrid& placement);
// The window moved, its size kept, just far enough to lie on the wall: where a window carried
// past the wall's edge stays while the pointer runs on outside. In a direction in which the
// window is larger than the wall it stays where it was asked to be.
CRect KeptOnWall(const CRect& window, const CRect& wall);
// The strip at the right of a window's caption its buttons take: a press or drag there is meant
// for them, not for the window's body.
CRect CaptionButtonsArea(const CRect& window);
// The sizing cursor of a zone 1..8; the arrow for any other.
WallCursor CursorOfZone(int zone);

// Whether a rubber band selects a screen: the band is sampled every 5 pixels from its left and
// top edges, and the screen is selected when a sample point lies in it. A band narrower than 5
// pixels is therefore sampled along its left edge only. Both rectangles are normalised first.
bool RubberBandSelects(const CRect& band, const CRect& screen);

// The grid cells an operator's screens span: the bounding box of the cells of the first and the
// last listed screen, columns c0..c1 - 1 and rows r0..r1 - 1, whichever way round the two lie.
// False for a screen number below 1 or a column count below 1.
bool ScreenListCells(int first, int last, int cols, int& c0, int& r0, int& c1, int& r1);
