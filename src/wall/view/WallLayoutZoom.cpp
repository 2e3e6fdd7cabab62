// Zooming with the wheel, scrolling by the thumbs, centring, and the screens of a display-panel
// wall that move with the wall.
#include "wall/view/WallLayout.h"

#include "wall/view/LayoutMath.h"

#include <algorithm>
#include <vector>

using namespace layoutmath;

// Moves a panel through its stored zoom levels and keeps the scroll position and display screens
// in step. The wheel handler turns angle into whole steps; ZoomStep selects a level, shows it and
// scrolls to the place given by the two scroll ratios, after which LayoutScreenPanels moves the
// screens to the wall's new corner. Dragging a thumb sets those ratios, which are shared by all
// panels, so a later zoom keeps the operator's place. The levels must have been built by a layout
// first, since an empty set makes a zoom step do nothing.
void CWallLayout::ZoomStepPlain(int panel, int zoomIn, const CRect& client)
{
    ZoomStep(panel, kLayoutPlain, zoomIn, client);
}

void CWallLayout::ZoomStepFirstBank(int panel, int zoomIn, const CRect& client)
{
    ZoomStep(panel, kLayoutFirstBank, zoomIn, client);
}

void CWallLayout::ZoomStepSecondBank(int panel, int zoomIn, const CRect& client)
{
    ZoomStep(panel, kLayoutSecondBank, zoomIn, client);
}

void CWallLayout::ZoomStepBothBanks(int panel, int zoomIn, const CRect& client)
{
    ZoomStep(panel, kLayoutBothBanks, zoomIn, client);
}

void CWallLayout::ZoomStep(int panel, int kind, int zoomIn, const CRect& client)
{
    if (!CWallPanels::IsPanel(panel))
        return;
    tagZoomSteps& set = ZoomSteps(panel, kind);
    const int count = static_cast<int>(set.steps.size());
    // Besides having nothing to show, an empty set would give the clamp below an upper bound of
    // -1, under its lower bound.
    if (count == 0)
        return;
    if (zoomIn) {
        // At the top level the top level is shown again, which scrolls back to the ratios.
        set.nCurrent = std::min(set.nCurrent + 1, count - 1);
    } else {
        set.nCurrent -= 1;
        // Already at the smallest level: the index is put back and nothing is repainted or
        // scrolled.
        if (set.nCurrent < 0) {
            set.nCurrent = 0;
            return;
        }
    }
    // The stored index may lie beyond the set: zooming out from index 12 with 5 levels gives 11,
    // which becomes 4 here.
    set.nCurrent = std::clamp(set.nCurrent, 0, count - 1);
    const tagZoomStep level = set.steps[set.nCurrent];
    ShowLevel(panel, kind, level);

    const int cw = client.Width();
    const int ch = client.Height();
    if (!zoomIn) {
        // A direction in which the smaller wall fits the window is centred again.
        const CRect& wall = m_panels.geometry[panel].rcWall;
        // With both banks the right edge of the right bank decides; in the other layouts the
        // wall's width alone does, without its bank.
        const bool narrower = kind == kLayoutBothBanks ? m_panels.bank2[panel].rcBank.right < cw : wall.Width() < cw;
        if (narrower)
            fScrollRatioH = 0.5f;
        if (wall.Height() < ch)
            fScrollRatioV = 0.5f;
    }
    // Example: a scroll width of 2000 in a window of 1200 at ratio 0.5 gives position 400. A level
    // smaller than the window gives a negative value, which the view clamps.
    const CPoint pos{Trunc((level.szScroll.cx - cw) * fScrollRatioH), Trunc((level.szScroll.cy - ch) * fScrollRatioV)};
    m_host.InvalidateView();
    // The size goes first because the view clamps the position to its scroll range, and the old
    // range could cut the new position short.
    m_host.SetScrollSizes(level.szScroll);
    m_host.ScrollToPosition(pos);
}

int CWallLayout::OnMouseWheel(int delta, const CRect& client)
{
    const int panel = m_context.CurrentPanel();
    if (!CWallPanels::IsPanel(panel) || delta == 0)
        return 0;
    const tagPanelConfig cfg = ConvertedConfig(panel);
    const int kind = LayoutKind(cfg);
    const tagZoomSteps& set = ZoomSteps(panel, kind);
    if (set.steps.empty()) {
        // Angle gathered while there are no levels is dropped, so it cannot cause a step once a
        // layout has built some.
        m_nWheelDelta = 0;
        return 0;
    }
    // A turn the other way starts counting afresh.
    if (m_nWheelDelta != 0 && (delta > 0) != (m_nWheelDelta > 0))
        m_nWheelDelta = 0;
    m_nWheelDelta += delta;
    // Three deltas of 50 make 150: one step is taken and 30 stays for the next turn. Division
    // truncates toward zero, so a negative remainder keeps its sign.
    long long notches = m_nWheelDelta / 120;
    m_nWheelDelta -= notches * 120;
    // More steps than levels change nothing more.
    const long long levels = static_cast<long long>(set.steps.size());
    notches = std::clamp(notches, -levels, levels);

    // A reference, so the corner passed on after each step is the one that step has just set.
    const tagPanelGeometry& geo = m_panels.geometry[panel];
    int taken = 0;
    for (; notches < 0; ++notches, ++taken) {
        ZoomStep(panel, kind, 0, client);
        LayoutScreenPanels(panel, cfg.nRows, cfg.nCols, geo.rcWall.left, geo.rcWall.top);
    }
    for (; notches > 0; --notches, ++taken) {
        // No closer than a screen twice the window's height.
        if (GetCellSize(panel).cy > 2 * client.Height()) {
            m_nWheelDelta = 0;
            break;
        }
        ZoomStep(panel, kind, 1, client);
        LayoutScreenPanels(panel, cfg.nRows, cfg.nCols, geo.rcWall.left, geo.rcWall.top);
    }
    return taken;
}

void CWallLayout::CenterGroupInView(int panel, const CSize& client)
{
    if (!CWallPanels::IsPanel(panel))
        return;
    const CRect& wall = m_panels.geometry[panel].rcWall;
    // The offset is half of what the window cannot show: a right edge of 1600 in a window of 1200
    // gives 200. It is remembered even for a panel that is not the current one.
    const CPoint offset{(wall.right - client.cx) / 2, (wall.bottom - client.cy) / 2};
    ptLastScroll = offset;
    if (panel != m_context.CurrentPanel() || wall.right < 0 || wall.bottom < 0)
        return;
    m_host.SetScrollSizes({wall.right, wall.bottom});
    // A negative offset means the window is larger in that direction; the view is then not
    // scrolled in either.
    if (offset.x >= 0 && offset.y >= 0)
        m_host.ScrollToPosition(offset);
}

void CWallLayout::OnThumbTrack(bool horizontal, int pos, const CSize& total, const CSize& client)
{
    ptLastScroll = m_host.GetScrollPosition();
    const int range = horizontal ? total.cx - client.cx : total.cy - client.cy;
    // Without a scrollable range there is nothing to divide by, and the ratio keeps its value.
    if (range <= 0)
        return;
    (horizontal ? fScrollRatioH : fScrollRatioV) = static_cast<float>(pos) / static_cast<float>(range);
}

// ---- Display screens ---------------------------------------------------------------------

void CWallLayout::LayoutDisplayScreens(int panel, int rows, int cols, const CRect& rcWall)
{
    if (!CWallPanels::IsPanel(panel))
        return;
    std::list<tagDisplayScreen>& current = displayScreens[panel];
    std::list<tagDisplayScreen>& previous = previousScreens[panel];
    // An empty current list leaves the previous one alone, so selections can still be taken from
    // it.
    if (!current.empty()) {
        previous = current;
        current.clear();
    }
    // Pointers to the list's elements stay valid as it grows, which gives direct access by screen
    // number.
    std::vector<tagDisplayScreen*> byNumber;
    if (rows >= 1 && cols >= 1 && static_cast<long long>(rows) * cols <= kMaxScreens) {
        const long long w = rcWall.Width();
        const long long h = rcWall.Height();
        for (int i = 0; i < rows; ++i) {
            for (int j = 0; j < cols; ++j) {
                tagDisplayScreen screen;
                screen.nRow = i + 1;
                screen.nCol = j + 1;
                // Each edge is computed from the full width, so neighbours share it: 100 pixels in
                // 3 columns give edges at 0, 33, 66 and 100.
                screen.rcScreen = {ToInt(w * j / cols + rcWall.left), ToInt(h * i / rows + rcWall.top),
                                   ToInt(w * (j + 1) / cols + rcWall.left), ToInt(h * (i + 1) / rows + rcWall.top)};
                screen.nNumber = cols * i + j + 1;
                tagScreenStatus status;
                if (m_context.ScreenStatus(panel, screen.nNumber - 1, status)) {
                    screen.status = status;
                    screen.nPower = status.nPower;
                }
                current.push_back(screen);
                byNumber.push_back(&current.back());
            }
        }
    }
    // A screen that still exists keeps its selection.
    if (!previous.empty()) {
        for (const tagDisplayScreen& old : previous) {
            // Selections follow the number, not the place: screen 5 is row 2, column 1 with 4
            // columns, but row 2, column 2 with 3. Numbers beyond the new count are dropped.
            if (old.nNumber >= 1 && old.nNumber <= static_cast<int>(byNumber.size())) {
                byNumber[old.nNumber - 1]->bSelected = old.bSelected;
                byNumber[old.nNumber - 1]->bSelected2 = old.bSelected2;
            }
        }
        previous.clear();
    }
    previous = current;
}

// Changes only the rectangles; number, status and selection stay as the last full layout left
// them.
void CWallLayout::LayoutScreenPanels(int panel, int rows, int cols, int x0, int y0)
{
    if (!CWallPanels::IsPanel(panel) || rows < 1 || cols < 1)
        return;
    const tagPanelGrid& grid = m_panels.geometry[panel].gridScreens;
    if (grid.vecVert.empty() || grid.vecHorz.empty())
        return;
    const long long w = grid.vecVert.back().x1 - grid.vecVert.front().x1;
    const long long h = grid.vecHorz.back().y1 - grid.vecHorz.front().y1;
    for (tagDisplayScreen& screen : displayScreens[panel]) {
        const long long left = (screen.nCol - 1LL) * w / cols + x0;
        const long long top = (screen.nRow - 1LL) * h / rows + y0;
        // All screens get the same truncated size here: 100 pixels in 3 columns give lefts of 0,
        // 33 and 66, each 33 wide.
        screen.rcScreen = {ToInt(left), ToInt(top), ToInt(left + w / cols), ToInt(top + h / rows)};
    }
}
