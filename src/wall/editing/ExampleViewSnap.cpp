// Edge snapping while a window is dragged: the edges of a moved or resized window catch on the
// placement lines of the current panel and hold there for a few steps, so an operator can put a
// window exactly on a cell without a steady hand. Each step keeps the view rectangle and the
// wall-pixel rectangle together, because the finish of the drag sends the wall pixels.

#include "wall/commands/DeviceCalls.h"
#include "wall/editing/HitZones.h"
#include "wall/view/ExampleView.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

enum { kLeft = 0, kRight = 1, kTop = 2, kBottom = 3 };

// A moved edge catches a line this close, and a released one lands this far past it.
constexpr int kMoveReach = 3;
constexpr int kMoveRelease = 3;
// The right and top edges pushed back land further off, clear of the line they left.
constexpr int kMoveReleaseBack = 8;
// Steps pushed against a held moved edge before it lets go; the top edge pushed down needs one
// more.
constexpr int kMoveHoldSteps = 4;
constexpr int kMoveHoldStepsTopDown = 5;
// A resized edge catches a line this close, holds for this many steps and lands this far past.
constexpr int kResizeReach = 8;
constexpr int kResizeHoldSteps = 8;
// The smallest window a resize leaves, in view pixels.
constexpr int kMinResizeWidth = 48;
constexpr int kMinResizeHeight = 40;
// The same on the simulated matrix.
constexpr int kMinSimWidth = 40;
constexpr int kMinSimHeight = 30;
// Eight view pixels: how far, in wall pixels, a released edge lands from its line.
constexpr int kReleaseViewPixels = 8;

int& Edge(CRect& r, int e)
{
    switch (e) {
    case kLeft:
        return r.left;
    case kRight:
        return r.right;
    case kTop:
        return r.top;
    default:
        return r.bottom;
    }
}

int EdgeOf(const CRect& r, int e)
{
    return Edge(const_cast<CRect&>(r), e);
}

// The placement lines of one direction of the current panel and the scale between the view and
// the wall pixels along them.
struct SnapAxis {
    const std::vector<tagGridLine>* lines = nullptr;
    bool vertical = true;
    int unit = 0;    // wall pixels of one screen
    int sub = 1;     // placement cells per screen
    int cell = 0;    // view pixels of the first screen
    int origin = 0;  // the wall's left or top in the view
    int offset = 0;  // eight view pixels in wall pixels

    int Count() const { return lines ? static_cast<int>(lines->size()) : 0; }
    int Line(int i) const { return vertical ? (*lines)[i].x1 : (*lines)[i].y1; }
    int First() const { return Line(0); }
    int Last() const { return Line(Count() - 1); }
    bool Valid(int k) const { return k >= 0 && k < Count(); }
    bool Usable() const { return Count() >= 2 && cell > 0 && unit > 0; }
    int ToWall(int k) const { return static_cast<int>(static_cast<long long>(k) * unit / sub); }
    // A free edge lies in proportion to where the pointer put it.
    int Proportional(int v) const { return static_cast<int>(static_cast<long long>(v - origin) * unit / cell); }
};

SnapAxis AxisOf(const CExampleView& view, int edge, bool netUnit)
{
    SnapAxis a;
    const IWallViewContext& context = view.Context();
    const int panel = context.CurrentPanel();
    if (!CWallPanels::IsPanel(panel))
        return a;
    const tagPanelConfig raw = context.PanelConfig(panel);
    const tagPanelConfig cfg = netUnit ? MakePanelConfigNetUnit(raw) : wallcmd::ConvertedConfig(raw, context.ProcessorType());
    const tagPanelGeometry& geo = view.m_wall.geometry[panel];
    const CSize cellSize = view.m_layout.GetCellSize(panel);
    a.vertical = edge == kLeft || edge == kRight;
    a.lines = a.vertical ? &geo.gridPlacement.vecVert : &geo.gridPlacement.vecHorz;
    a.unit = a.vertical ? cfg.nUnitWidth : cfg.nUnitHeight;
    a.sub = std::max(cfg.nLogSub, 1);
    a.cell = a.vertical ? cellSize.cx : cellSize.cy;
    a.origin = a.vertical ? geo.rcWall.left : geo.rcWall.top;
    a.offset = a.cell > 0 ? static_cast<int>(static_cast<long long>(a.unit) * kReleaseViewPixels / a.cell) : 0;
    return a;
}

int HeldLine(const SnapAxis& a, const tagEdgeSnap& snap, int fallback)
{
    return a.Valid(snap.nLine) ? snap.nLine : fallback;
}

}  // namespace

// ---- Move -------------------------------------------------------------------------------------

void CExampleView::MoveWithSnap(tagWallWindow& window, const CRect& rc, int dl, int dt, int dr, int db)
{
    if (!AxisOf(*this, kLeft, false).Usable() || !AxisOf(*this, kTop, false).Usable()) {
        window.rcWindow = rc;
        window.UpdateCaptionRects();
        return;
    }
    if (SnapMoveEdge(window, rc, dl, kLeft) == -1)
        SnapMoveEdge(window, rc, dr, kRight);
    // The vertical steps see the window where the horizontal ones left it.
    const CRect vertical{window.rcWindow.left, rc.top, window.rcWindow.right, rc.bottom};
    if (SnapMoveEdge(window, vertical, dt, kTop) == -1)
        SnapMoveEdge(window, vertical, db, kBottom);
    window.UpdateCaptionRects();
}

// A moved window keeps its size: the edge examined places the whole window along its axis. The
// four edges differ in small ways the operators are used to (how far a release lands, how many
// steps a hold lasts, which results let the opposite edge have its turn); they are spelt out
// here rather than in four copies.
int CExampleView::SnapMoveEdge(tagWallWindow& window, const CRect& rc, int delta, int e)
{
    // The bottom edge of processor type 0 measures screens without their gaps.
    const SnapAxis a = AxisOf(*this, e, e == kBottom && m_context->ProcessorType() == 0);
    if (!a.Usable())
        return -1;
    tagEdgeSnap& snap = window.snap[e];
    int& hold = nSnapHold[e];
    const bool held = snap.nState == 1;
    const bool nearEdge = e == kLeft || e == kTop;
    const int nearIndex = a.vertical ? kLeft : kTop;
    const int value = EdgeOf(rc, e);
    const int size = a.vertical ? rc.Width() : rc.Height();

    // The nearest line, the first on ties; a held edge measures from its own line only.
    int best = 10000000;
    int P = 0;
    int k = 0;
    for (int i = 0; i < a.Count(); ++i) {
        const int x = a.Valid(snap.nLine) ? a.Line(snap.nLine) : a.Line(i);
        const int d = value - x;
        if (std::abs(d) < std::abs(best)) {
            best = d;
            P = x;
            k = i;
        }
    }

    // The window with its near edge (left or top) at `lo` in the view and `wallLo` in wall
    // pixels; nothing changes when it would leave the first or last line.
    const auto placeNear = [&](int lo, int wallLo) {
        if (lo < a.First() || lo + size > a.Last())
            return false;
        const int wallSize = a.vertical ? window.rcWall.Width() : window.rcWall.Height();
        Edge(window.rcWindow, nearIndex) = lo;
        Edge(window.rcWindow, nearIndex + 1) = lo + size;
        Edge(window.rcWall, nearIndex) = wallLo;
        Edge(window.rcWall, nearIndex + 1) = wallLo + wallSize;
        return true;
    };
    // The same with the edge examined at `v` and `wall`.
    const auto place = [&](int v, int wall) {
        if (nearEdge)
            return placeNear(v, wall);
        const int wallSize = a.vertical ? window.rcWall.Width() : window.rcWall.Height();
        return placeNear(v - size, wall - wallSize);
    };
    const auto release = [&]() {
        snap = {0, -1};
        hold = 0;
    };

    if (std::abs(best) > kMoveReach) {
        if (!held) {
            // Free and far from every line: the right and bottom steps carry the window along.
            if (e == kRight)
                placeNear(rc.left, a.Proportional(rc.left));
            else if (e == kBottom)
                place(rc.bottom, a.Proportional(rc.bottom) - 1);
            else if (e == kTop)
                hold = 0;
            return -1;
        }
        // The pointer jumped away from the held line.
        const int line = HeldLine(a, snap, k);
        int v = value;
        int wall = a.ToWall(line);
        if (delta < 0) {
            v = P - kMoveRelease;
            wall -= a.offset;
        } else if (delta > 0) {
            v = P + kMoveRelease;
            wall += a.offset;
        }
        release();
        place(v, wall);
        return e == kRight ? 0 : -1;
    }

    if (!held) {
        snap = {1, k};
        hold = 0;
        // The edge stays marked as held even when the window could not go there.
        if (!place(P, a.ToWall(k) - (nearEdge ? 0 : 1)))
            return e == kLeft ? -1 : 1;
        return 1;
    }

    const int line = HeldLine(a, snap, k);
    if (delta < 0) {
        if (e != kRight && value < a.First())
            return 0;
        --hold;
        if (std::abs(hold) < kMoveHoldSteps)
            return 0;
        release();
        const int back = e == kRight || e == kTop ? kMoveReleaseBack : kMoveRelease;
        place(P - back, a.ToWall(line) - a.offset);
        return 1;
    }
    if (delta == 0)
        return 0;
    ++hold;
    if (hold < (e == kTop ? kMoveHoldStepsTopDown : kMoveHoldSteps))
        return 0;
    release();
    if (!place(P + kMoveRelease, a.ToWall(line) + a.offset))
        return e == kLeft ? -1 : 1;
    return 1;
}

// ---- Resize -----------------------------------------------------------------------------------

void CExampleView::ResizeWithSnap(tagWallWindow& window, const CRect& rc, int dl, int dt, int dr, int db, int zone,
                                  int sub)
{
    if (rc.Width() < kMinResizeWidth || rc.Height() < kMinResizeHeight)
        return;
    if (!AxisOf(*this, kLeft, false).Usable() || !AxisOf(*this, kTop, false).Usable()) {
        window.rcWindow = rc;
        window.UpdateCaptionRects();
        return;
    }
    const int corner = zone >= kZoneTopLeft && zone <= kZoneBottomRight ? 1 : 0;
    switch (zone) {
    case kZoneTop:
        SnapResizeEdge(window, rc, dt, corner, kTop);
        break;
    case kZoneLeft:
        SnapResizeEdge(window, rc, dl, corner, kLeft);
        break;
    case kZoneBottom:
        SnapResizeEdge(window, rc, db, corner, kBottom);
        break;
    case kZoneRight:
        SnapResizeEdge(window, rc, dr, corner, kRight);
        break;
    case kZoneTopLeft:
        SnapResizeEdge(window, rc, dl, corner, kLeft);
        SnapResizeEdge(window, rc, dt, corner, kTop);
        break;
    case kZoneBottomLeft:
        SnapResizeEdge(window, rc, dl, corner, kLeft);
        SnapResizeEdge(window, rc, db, corner, kBottom);
        break;
    case kZoneTopRight:
        SnapResizeEdge(window, rc, dr, corner, kRight);
        SnapResizeEdge(window, rc, dt, corner, kTop);
        break;
    case kZoneBottomRight:
        SnapResizeEdge(window, rc, db, corner, kBottom);
        SnapResizeEdge(window, rc, dr, corner, kRight);
        break;
    default:
        break;
    }
    window.UpdateCaptionRects();

    // A size of whole placement cells, wherever it stands, is a filled window; the whole wall is
    // a full-screen one.
    const int panel = m_context->CurrentPanel();
    const tagPanelConfig cfg = wallcmd::ConvertedConfig(m_context->PanelConfig(panel), m_context->ProcessorType());
    const long long w = static_cast<long long>(window.rcWall.Width()) + 1;
    const long long h = static_cast<long long>(window.rcWall.Height()) + 1;
    int fill = 0;
    if (sub >= 1) {
        bool width = false;
        for (long long j = 0; j < static_cast<long long>(cfg.nCols) * sub && !width; ++j)
            width = j * cfg.nUnitWidth / sub == w;
        bool height = false;
        for (long long i = 0; i <= static_cast<long long>(cfg.nRows) * sub && !height; ++i)
            height = i * cfg.nUnitHeight / sub == h;
        fill = width && height ? 1 : 0;
    }
    window.bFillGridFlag = fill;
    window.bMaximumFlag = static_cast<long long>(cfg.nCols) * cfg.nUnitWidth == w &&
                                  static_cast<long long>(cfg.nRows) * cfg.nUnitHeight == h
                              ? 1
                              : 0;
    bWindowGrabbed = 1;
}

// A resized edge takes the first line within reach scanning from the first line, not the
// nearest: on a fine grid the edge then settles on the line the operator is coming from.
int CExampleView::SnapResizeEdge(tagWallWindow& window, const CRect& rc, int delta, int corner, int e)
{
    const SnapAxis a = AxisOf(*this, e, false);
    if (!a.Usable())
        return -1;
    tagEdgeSnap& snap = window.snap[e];
    int& hold = nSnapHold[e];
    const bool isLeft = e == kLeft;
    const bool farEdge = e == kRight || e == kBottom;
    // The right and bottom edges may not pass the last line, the left and top ones the first.
    const auto inBound = [&](int v) { return farEdge ? v <= a.Last() : v >= a.First(); };
    const auto set = [&](int v, int wall) {
        Edge(window.rcWindow, e) = v;
        Edge(window.rcWall, e) = wall;
    };
    int value = EdgeOf(rc, e);

    for (int i = 0; i < a.Count(); ++i) {
        const bool held = snap.nState == 1;
        const int P = a.Valid(snap.nLine) ? a.Line(snap.nLine) : a.Line(i);
        const int d = std::abs(value - P);
        if (d < kResizeReach && !held) {
            snap = {1, i};
            hold = 0;
            if (!inBound(P))
                return isLeft ? -1 : 1;
            set(P, a.ToWall(i) - (farEdge ? 1 : 0));
            return 1;
        }
        if (d < kResizeReach) {
            // A corner's edges let go only when the pointer jumps away.
            if (corner || delta == 0)
                return 0;
            hold += delta < 0 ? -1 : 1;
            if (std::abs(hold) < kResizeHoldSteps)
                return 0;
            const int line = HeldLine(a, snap, i);
            const int sign = delta < 0 ? -1 : 1;
            hold = 0;
            snap = {0, -1};
            const int v = P + sign * kResizeReach;
            if (!inBound(v))
                return isLeft && delta > 0 ? -1 : 1;
            set(v, a.ToWall(line) + sign * a.offset);
            return 1;
        }
        if (!held) {
            // Free: the edge follows the pointer.
            if (!isLeft)
                hold = 0;
            if (isLeft || inBound(value))
                set(value, a.Proportional(value) - (e == kRight ? 1 : 0));
            continue;
        }
        if (d > kResizeReach) {
            // The pointer jumped away from the held line: the edge lets go just past it and the
            // scan goes on from there, free to catch a later line.
            const int line = HeldLine(a, snap, i);
            int v = value;
            int wall = a.ToWall(line);
            if (delta < 0) {
                v = P - kResizeReach;
                wall -= a.offset;
            } else if (delta > 0) {
                v = P + kResizeReach;
                wall += a.offset;
            }
            if (e == kRight)
                wall -= 1;
            snap = {0, -1};
            hold = 0;
            if (!inBound(v)) {
                if (isLeft)
                    return -1;
                value = v;
                continue;
            }
            set(v, wall);
            value = v;
        }
        // Exactly the reach from a held line: nothing changes.
    }
    return -1;
}

// ---- Simulated matrix -------------------------------------------------------------------------

void CExampleView::SnapWindowEdges(int nPos, int l, int r, int t, int b)
{
    const int panel = m_context->CurrentPanel();
    if (!CWallPanels::IsPanel(panel))
        return;
    const CRect& wall = m_wall.geometry[panel].rcWall;
    // The window stays on the wall with its size.
    const int width = r - l;
    if (l <= wall.left) {
        l = wall.left;
        r = wall.left + width;
    } else if (r >= wall.right) {
        r = wall.right;
        l = wall.right - width;
    }
    const int height = b - t;
    if (t <= wall.top) {
        t = wall.top;
        b = wall.top + height;
    } else if (b >= wall.bottom) {
        b = wall.bottom;
        t = wall.bottom - height;
    }
    if ((r - l < kMinSimWidth || b - t < kMinSimHeight) && nHitZone != kZoneMove)
        return;
    for (tagWallWindow& w : m_wall.windows[panel]) {
        if (w.nPos != nPos)
            continue;
        constexpr int kButton = tagWallWindow::kButtonWidth;
        w.rcWindow = {l, t, r, b};
        w.rcCaption = {l, t, r, t + tagWallWindow::kCaptionHeight};
        // These buttons are square; the button states stay as they were.
        w.rcBtnClose = {r - kButton, t, r, t + kButton};
        w.rcBtnFull = {r - 2 * kButton, t, r - kButton, t + kButton};
        w.rcBtnMax = {r - 3 * kButton, t, r - 2 * kButton, t + kButton};
        w.rcBtnRestore = {r - 4 * kButton, t, r - 3 * kButton, t + kButton};
        w.bFillGridFlag = 0;
        w.bMaximumFlag = 0;
        break;
    }
    InvalidateView();
}
