// The layouts of panels with monitor banks beside the wall: the left bank, the right bank or
// both. They follow the plain layout (fit, shrink ladder, base level, grow ladder, base scroll)
// with their own fits, steps and limits.
#include "wall/view/WallLayout.h"

#include "wall/view/LayoutMath.h"

#include <algorithm>

using namespace layoutmath;

// Lays out a wall that has monitor banks beside it and builds the panel's ladder of zoom levels.
// The live rectangles in m_panels are the working state: a fit sets them, ShrinkBankLevel scales
// them down step by step, and GrowBankLevel enlarges them step by step, each call starting from
// what the one before left. CurrentLevel records a snapshot after each shrink, and ShowLevel puts
// the base level back before growing starts and again at the end. The order therefore matters,
// because growing from the smallest level would give a different ladder. A failed first fit
// returns before anything in m_panels is written.
bool CWallLayout::LayoutWithBanks(int panel, const CRect& client, const tagPanelConfig& cfg, int kind, int flag)
{
    tagPanelGeometry& geo = m_panels.geometry[panel];
    tagMonitorBank& left = m_panels.bank1[panel];
    tagMonitorBank& right = m_panels.bank2[panel];
    const int sub = std::max(cfg.nLogSub, 1);

    tagWallFit fit;
    bool fitted = false;
    switch (kind) {
    case kLayoutFirstBank:
        fitted = FitWallFirstBank(cfg, client, fit);
        break;
    case kLayoutSecondBank:
        fitted = FitWallSecondBank(panel, client, fit);
        break;
    default:
        fitted = FitWallWithBanks(cfg, client, fit);
        break;
    }
    if (!fitted)
        return false;
    geo.rcWall = fit.rcWall;
    if (kind == kLayoutFirstBank) {
        left.rcBank = fit.rcBank1;
        left.BuildMonitors();
    } else if (kind == kLayoutSecondBank) {
        right.rcBank = fit.rcBank2;
        right.BuildMonitors();
    } else {
        left.rcBank = fit.rcBank1;
        right.rcBank = fit.rcBank2;
        RefreshBothBankMonitors(panel, flag);
    }
    BuildGroupGrids(panel, geo.rcWall.Width(), geo.rcWall.Height(), sub);
    m_panels.RelayoutWindows(panel);

    const tagZoomStep base = CurrentLevel(panel, kind);
    std::vector<tagZoomStep> shrink;
    // Each pass shrinks the result of the last one, so the sizes fall geometrically. A refused
    // pass leaves the rectangles alone and ends the ladder.
    while (shrink.size() < static_cast<std::size_t>(kMaxZoomLevels) && ShrinkBankLevel(panel, client, cfg, kind, flag))
        shrink.push_back(CurrentLevel(panel, kind));
    StoreLadder(panel, kind, std::move(shrink), base);
    ShowLevel(panel, kind, base);
    if (kind == kLayoutBothBanks && flag)
        geo.BuildWallMonitors();

    tagZoomSteps& set = ZoomSteps(panel, kind);
    tagZoomStep level;
    while (set.steps.size() < static_cast<std::size_t>(kMaxZoomLevels)
           && GrowBankLevel(panel, client, cfg, kind, level)) {
        // The index is taken before the push, so it equals the position the level gets in the set.
        level.nIndex = static_cast<int>(set.steps.size());
        set.steps.push_back(level);
    }

    ShowLevel(panel, kind, base);
    // With both banks, the scroll size is handed on only when the base level has a positive extent
    // in both directions.
    const bool setSize = kind != kLayoutBothBanks || (base.szScroll.cx > 0 && base.szScroll.cy > 0);
    ScrollToBase(base.szScroll, client, setSize);
    return true;
}

// With `flag` the monitors are created anew, so their labels must be loaded after each build;
// without it the existing monitors are only moved to the new bank rectangles.
void CWallLayout::RefreshBothBankMonitors(int panel, int flag)
{
    tagMonitorBank& left = m_panels.bank1[panel];
    tagMonitorBank& right = m_panels.bank2[panel];
    if (flag) {
        left.BuildMonitors();
        m_host.LoadChannelLabels(panel, 0);
        right.BuildMonitors();
        m_host.LoadChannelLabels(panel, 1);
    } else {
        left.PlaceMonitors();
        right.PlaceMonitors();
    }
}

// Makes the live geometry one level smaller. False means no smaller level exists, and both ways
// out come before the first write, so the last good level stays in place.
bool CWallLayout::ShrinkBankLevel(int panel, const CRect& client, const tagPanelConfig& cfg, int kind, int flag)
{
    tagPanelGeometry& geo = m_panels.geometry[panel];
    tagMonitorBank& left = m_panels.bank1[panel];
    tagMonitorBank& right = m_panels.bank2[panel];
    const long long cw = client.Width();
    const long long ch = client.Height();
    tagWallFit fit;

    if (kind == kLayoutBothBanks) {
        // The whole group, from the left bank to the right bank, at 80 % about its centre.
        const long long x0 = left.rcBank.left;
        const long long y0 = geo.rcWall.top;
        const long long w = right.rcBank.right - x0;
        const long long h = geo.rcWall.bottom - y0;
        const long long w1 = Trunc(w * 0.8);
        const long long h1 = Trunc(h * 0.8);
        // The ladder ends when the group gets lower than a sixth of the window or is down to 64
        // pixels. With a window height of 900 the limit is 150, so a group of 180, which would
        // shrink to 144, is refused.
        if (h1 < ch / 6 || h1 <= 64)
            return false;
        if (!FitWallWithBanks(cfg, MakeRect(x0 + (w - w1) / 2, y0 + (h - h1) / 2, w1, h1), fit))
            return false;
        const long long height = fit.rcWall.Height();
        left.rcBank = MakeRect(fit.rcBank1.left, fit.rcBank1.top, fit.rcBank1.Width(), height);
        // The wall width is worked out again from the fitted height, so rounding from earlier
        // levels does not build up in the aspect ratio.
        geo.rcWall = MakeRect(left.rcBank.right, fit.rcWall.top, AspectWidth(cfg, left.rcBank.Height()), height);
        right.rcBank = MakeRect(static_cast<long long>(fit.rcBank1.left) + fit.rcBank1.Width() + fit.rcWall.Width(),
                                fit.rcBank2.top, fit.rcBank2.Width(), fit.rcBank2.Height());
        RefreshBothBankMonitors(panel, flag);
    } else {
        // The layout scaled by 3/4 about the window's centre, measured from the group's top-left
        // corner, then centred across the window.
        const CRect& corner = kind == kLayoutFirstBank ? left.rcBank : geo.rcWall;
        const long long cx = cw / 2;
        const long long cy = ch / 2;
        const long long dx = cx - corner.left;
        const long long dy = cy - corner.top;
        const long long top = cy - 3 * dy / 4;
        // Example: window 1200 x 800 and corner (200, 100) give dx 400 and dy 300, so the
        // rectangle starts at 400 - 225 = 175 and measures 600 x 450, centred on y = 400. Its left
        // edge can be 0 because x is computed afresh below.
        const CRect r = MakeRect(0, top, 3 * dx / 2, 3 * dy / 2);
        const bool fitted = kind == kLayoutFirstBank ? FitWallFirstBank(cfg, r, fit) : FitWallSecondBank(panel, r, fit);
        if (!fitted)
            return false;
        const long long height = fit.rcWall.Height();
        // A row must stay higher than two pixels and the wall higher than 36; the row rule is the
        // stricter one from 19 rows up.
        if (height <= 2LL * cfg.nRows || height <= 36)
            return false;
        const long long wallWidth = AspectWidth(cfg, ToInt(height));
        const long long bankWidth = kind == kLayoutFirstBank ? fit.rcBank1.Width() : fit.rcBank2.Width();
        const long long x = (cw - (wallWidth + bankWidth)) / 2;
        const long long y = fit.rcWall.top;
        if (kind == kLayoutFirstBank) {
            left.rcBank = MakeRect(x, y, bankWidth, height);
            geo.rcWall = MakeRect(x + bankWidth, y, wallWidth, height);
        } else {
            geo.rcWall = MakeRect(x, y, wallWidth, height);
            right.rcBank = MakeRect(x + wallWidth, y, bankWidth, height);
        }
    }
    // The grid lines follow the wall rectangle, so they are rebuilt once it is final; the next
    // level and the cell sizes depend on them.
    m_panels.RebuildGrid(panel);
    return true;
}

// Enlarges the live geometry by one level and describes it in `level`. When it returns false,
// neither the geometry nor `level` has been changed.
bool CWallLayout::GrowBankLevel(int panel, const CRect& client, const tagPanelConfig& cfg, int kind,
                                tagZoomStep& level)
{
    tagPanelGeometry& geo = m_panels.geometry[panel];
    tagMonitorBank& left = m_panels.bank1[panel];
    tagMonitorBank& right = m_panels.bank2[panel];
    const long long cw = client.Width();
    const long long ch = client.Height();
    const long long m = cfg.nRows;
    if (m < 1)
        return false;

    int g = 0;
    // The step comes from the current cell, so it grows with the wall. With both banks a screen
    // cell 100 high gives 101 / 2 = 50, times 1.2 = 60; otherwise a placement cell 40 high gives
    // 50.
    if (kind == kLayoutBothBanks)
        g = Trunc(((GetCellSize(panel).cy + 1) / 2) * 1.2);
    else
        g = GetPlacementCellSize(panel).cy * 5 / 4;
    g = AdjustGrowStep(cfg, g);
    const long long d = static_cast<long long>(kind == kLayoutFirstBank ? std::max(cfg.nLogSub, 1) : 2) * g;
    if (d <= 0)
        return false;

    const CRect wall = geo.rcWall;
    const long long height = wall.Height() + d;
    // Growing stops once one screen row would reach two thirds of the window height: with a window
    // of 900 and 3 rows, a wall height of 1800 is refused.
    if (height / m >= ch * 2 / 3)
        return false;
    long long top = 0;
    long long scrollHeight = 0;
    // A wall higher than the window gets a margin of 50 above and below. A lower one grows about
    // its centre: top 50, height 800 and d 100 give top 0, height 900 and a scroll height of 900.
    if (height > ch) {
        top = 50;
        scrollHeight = top + height + 50;
    } else {
        top = wall.top - d / 2;
        scrollHeight = top + height + top;
    }
    const long long wallWidth = static_cast<long long>(wall.Width()) + AspectWidth(cfg, ToInt(d));
    // A bank the layout lacks counts as width 0, so the same sums serve all three kinds.
    const long long leftWidth = kind != kLayoutSecondBank ? BankWidthForHeight(height, left.nCols, left.nRows) : 0;
    const long long rightWidth = kind != kLayoutFirstBank ? BankWidthForHeight(height, right.nCols, right.nRows) : 0;
    const long long total = leftWidth + wallWidth + rightWidth;
    const long long x = total > cw ? 50 : (cw - total) / 2;
    if (kind != kLayoutSecondBank)
        left.rcBank = MakeRect(x, top, leftWidth, height);
    geo.rcWall = MakeRect(x + leftWidth, top, wallWidth, height);
    if (kind != kLayoutFirstBank)
        right.rcBank = MakeRect(geo.rcWall.right, top, rightWidth, height);
    m_panels.RebuildGrid(panel);

    level = CurrentLevel(panel, kind);
    const long long extentRight = kind == kLayoutFirstBank ? geo.rcWall.right : right.rcBank.right;
    // This replaces the scroll size from CurrentLevel, so it must come after that call. It leaves
    // 50 pixels to the right of the last rectangle.
    level.szScroll = {ToInt(extentRight + 50), ToInt(scrollHeight)};
    return true;
}
