#include "wall/editing/HitZones.h"

#include <algorithm>
#include <climits>

namespace {

int LineX(const tagGridLine& line)
{
    return line.x1;
}

int LineY(const tagGridLine& line)
{
    return line.y1;
}

int ScreenNumber(int cols, int row, int col)
{
    // A damaged column count must not overflow the number; such a screen matches no rights.
    const long long number = static_cast<long long>(cols) * row + col + 1;
    return number > 0 && number <= 0x7FFFFFFF ? static_cast<int>(number) : 0;
}

// Whether a sample taken every 5 pixels from `from` up to `to` (inclusive) falls in
// [cellFrom, cellTo): the first sample at or after the overlap's start must not pass its end.
bool SampleFallsIn(int from, int to, int cellFrom, int cellTo)
{
    const long long lo = std::max<long long>(from, cellFrom);
    const long long hi = std::min<long long>(to, static_cast<long long>(cellTo) - 1);
    if (lo > hi)
        return false;
    const long long first = from + (lo - from + 4) / 5 * 5;
    return first <= hi;
}

}  // namespace

bool ScreenAtPoint(const tagPanelGrid& grid, int cols, const CPoint& pt, int& row, int& col, int& screen)
{
    const auto& horz = grid.vecHorz;
    const auto& vert = grid.vecVert;
    for (std::size_t i = 0; i + 1 < horz.size(); ++i) {
        if (pt.y < LineY(horz[i]) || pt.y >= LineY(horz[i + 1]))
            continue;
        for (std::size_t j = 0; j + 1 < vert.size(); ++j) {
            if (pt.x >= LineX(vert[j]) && pt.x < LineX(vert[j + 1])) {
                row = static_cast<int>(i) + 1;
                col = static_cast<int>(j) + 1;
                screen = ScreenNumber(cols, static_cast<int>(i), static_cast<int>(j));
                return true;
            }
        }
    }
    return false;
}

std::vector<int> ScreensUnderRect(const tagPanelGrid& grid, int cols, const CRect& rc)
{
    CRect r = rc;
    r.NormalizeRect();
    if (r.right == r.left)
        ++r.right;
    if (r.bottom == r.top)
        ++r.bottom;
    const auto& horz = grid.vecHorz;
    const auto& vert = grid.vecVert;
    std::vector<int> screens;
    for (std::size_t i = 0; i + 1 < horz.size(); ++i) {
        if (r.top >= LineY(horz[i + 1]) || LineY(horz[i]) >= r.bottom)
            continue;
        for (std::size_t j = 0; j + 1 < vert.size(); ++j) {
            if (r.left < LineX(vert[j + 1]) && LineX(vert[j]) < r.right)
                screens.push_back(ScreenNumber(cols, static_cast<int>(i), static_cast<int>(j)));
        }
    }
    return screens;
}

int WindowHoverZone(const CRect& window, const CRect& wall, const CPoint& pt, int cornerLimit,
                    bool skipCaptionButtons)
{
    const int l = window.left;
    const int t = window.top;
    const int r = window.right;
    const int b = window.bottom;
    auto nearCorner = [&](int x, int y) {
        const long long dx = static_cast<long long>(pt.x) - x;
        const long long dy = static_cast<long long>(pt.y) - y;
        return dx * dx + dy * dy < cornerLimit;
    };
    if (nearCorner(l, t))
        return kZoneTopLeft;
    if (nearCorner(l, b))
        return kZoneBottomLeft;
    if (nearCorner(r, b))
        return kZoneBottomRight;
    if (nearCorner(r, t))
        return kZoneTopRight;

    const int e = kEdgeBand;
    const CRect top{l + e, t - e, r - e, t + e};
    const CRect bottom{l + e, b - e, r - e, b + e};
    const CRect left{l - e, t + e, l + e, b - e};
    const CRect right{r - e, t + e, r + e, b - e};
    // The caption buttons sit at the right of the top edge: a press there is meant for them.
    const bool clearOfButtons = !skipCaptionButtons || (r + e) - pt.x >= kCaptionButtonsWidth;
    if (top.PtInRect(pt) && pt.y >= wall.top && clearOfButtons)
        return kZoneTop;
    if (bottom.PtInRect(pt) && pt.y <= wall.bottom)
        return kZoneBottom;
    if (left.PtInRect(pt) && pt.x >= wall.left)
        return kZoneLeft;
    if (right.PtInRect(pt) && pt.x <= wall.right)
        return kZoneRight;
    return kZoneNone;
}

CRect CaptionButtonsArea(const CRect& window)
{
    return {window.right - 64, window.top, window.right, window.top + 20};
}

WallCursor CursorOfZone(int zone)
{
    switch (zone) {
    case kZoneTopLeft:
    case kZoneBottomRight:
        return kCursorSizeNWSE;
    case kZoneBottomLeft:
    case kZoneTopRight:
        return kCursorSizeNESW;
    case kZoneTop:
    case kZoneBottom:
        return kCursorSizeNS;
    case kZoneLeft:
    case kZoneRight:
        return kCursorSizeWE;
    default:
        return kCursorArrow;
    }
}

bool RubberBandSelects(const CRect& band, const CRect& screen)
{
    CRect q = band;
    q.NormalizeRect();
    CRect s = screen;
    s.NormalizeRect();
    // The same answer as trying every sample point, without a loop as long as the band.
    return SampleFallsIn(q.left, q.right, s.left, s.right) && SampleFallsIn(q.top, q.bottom, s.top, s.bottom);
}

bool ScreenListCells(int first, int last, int cols, int& c0, int& r0, int& c1, int& r1)
{
    if (cols < 1 || first < 1 || last < 1)
        return false;
    const int firstCol = (first - 1) % cols;
    const int firstRow = (first - 1) / cols;
    const int lastCol = (last - 1) % cols;
    const int lastRow = (last - 1) / cols;
    // The first listed screen may lie right of the last one (screens 4 and 5 of a four-column
    // wall): the cells between them still run from the smaller column to the larger.
    c0 = std::min(firstCol, lastCol);
    c1 = std::max(firstCol, lastCol) + 1;
    r0 = std::min(firstRow, lastRow);
    r1 = std::max(firstRow, lastRow) + 1;
    return true;
}

int PressHandleZone(const CRect& w, const CPoint& pt)
{
    // The hover test with no wall to stop the bands and the caption buttons left in the top band.
    constexpr int kPressCornerLimit = 50;
    constexpr CRect kNoWall{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    return WindowHoverZone(w, kNoWall, pt, kPressCornerLimit, false);
}

int DragHandle(CRect& rc, int z, const CPoint& pt, const CRect& wall)
{
    const bool moveLeft = z == kZoneLeft || z == kZoneTopLeft || z == kZoneBottomLeft;
    const bool moveRight = z == kZoneRight || z == kZoneTopRight || z == kZoneBottomRight;
    const bool moveTop = z == kZoneTop || z == kZoneTopLeft || z == kZoneTopRight;
    const bool moveBottom = z == kZoneBottom || z == kZoneBottomLeft || z == kZoneBottomRight;
    // The wall's right and bottom edges are places an edge may take (the last placement lines).
    const int x = std::clamp(pt.x, wall.left, std::max(wall.left, wall.right));
    const int y = std::clamp(pt.y, wall.top, std::max(wall.top, wall.bottom));
    int held = 0;
    if (moveLeft) {
        rc.left = x;
        held |= x != pt.x ? kEdgeBitLeft : 0;
    }
    if (moveRight) {
        rc.right = x;
        held |= x != pt.x ? kEdgeBitRight : 0;
    }
    if (moveTop) {
        rc.top = y;
        held |= y != pt.y ? kEdgeBitTop : 0;
    }
    if (moveBottom) {
        rc.bottom = y;
        held |= y != pt.y ? kEdgeBitBottom : 0;
    }
    return held;
}

CRect PlacementArea(const CRect& wall, const tagPanelGrid& placement)
{
    const auto& vert = placement.vecVert;
    const auto& horz = placement.vecHorz;
    if (vert.size() < 2 || horz.size() < 2)
        return wall;
    return {vert.front().x1, horz.front().y1, vert.back().x1, horz.back().y1};
}

CRect KeptOnWall(const CRect& w, const CRect& wall)
{
    const auto along = [](int lo, int hi, int wallLo, int wallHi) {
        if (hi - lo > wallHi - wallLo)
            return 0;
        if (lo < wallLo)
            return wallLo - lo;
        if (hi > wallHi)
            return wallHi - hi;
        return 0;
    };
    const int dx = along(w.left, w.right, wall.left, wall.right);
    const int dy = along(w.top, w.bottom, wall.top, wall.bottom);
    return {w.left + dx, w.top + dy, w.right + dx, w.bottom + dy};
}
