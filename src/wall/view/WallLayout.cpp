/*
 * Works out where a panel's wall of screens and its optional side banks sit in the window, and
 * builds the ladder of zoom levels for them. BuildGroupGeometry is the way in: it checks the
 * configuration, picks one of four layout kinds and has the matching routine fill the rectangles,
 * grids and zoom steps. The state lives in the shared CWallPanels and in one zoom set per panel
 * and kind. The Fit functions only propose rectangles; a level takes effect when its rectangles
 * are stored and the grids are rebuilt from them, so those two steps belong together.
 */
#include "wall/view/WallLayout.h"

#include "wall/view/LayoutMath.h"

#include <algorithm>

namespace {

// The same limit the grids keep: placement cells in one direction.
constexpr long long kMaxGridCells = 65536;

}  // namespace

using namespace layoutmath;

CWallLayout::CWallLayout(CWallPanels& panels, const IWallViewContext& context, IWallLayoutHost& host)
    : m_panels(panels), m_context(context), m_host(host)
{
}

// The test for both banks has to come first, since either of the single tests below would also
// match such a panel.
int CWallLayout::LayoutKind(const tagPanelConfig& cfg)
{
    if (cfg.bBank1 && cfg.bBank2)
        return kLayoutBothBanks;
    if (cfg.bBank2)
        return kLayoutSecondBank;
    if (cfg.bBank1)
        return kLayoutFirstBank;
    return kLayoutPlain;
}

// Works on a copy, so the context's configuration stays as it is. Wall type 1 describes the whole
// wall instead of one unit, and the layout code needs unit sizes for its aspect arithmetic.
tagPanelConfig CWallLayout::ConvertedConfig(int panel) const
{
    tagPanelConfig cfg = m_context.PanelConfig(panel);
    if (cfg.nWallType == 1)
        cfg = PanelConfigFromWallSize(cfg);
    return cfg;
}

// Clamping means a panel number out of range gets the set of the nearest panel, not an access
// outside the arrays. The result is a reference into the member, so callers edit the stored set
// directly.
tagZoomSteps& CWallLayout::ZoomSteps(int panel, int kind)
{
    panel = std::clamp(panel, 0, CWallPanels::kPanelCount - 1);
    switch (kind) {
    case kLayoutFirstBank:
        return zoomFirstBank[panel];
    case kLayoutSecondBank:
        return zoomSecondBank[panel];
    case kLayoutBothBanks:
        return zoomBothBanks[panel];
    default:
        return zoomPlain[panel];
    }
}

// ---- Laying a panel out ------------------------------------------------------------------

void CWallLayout::BuildGroupGeometry(int panel, int flag, const CRect& client)
{
    // All checks come before the first write, so a rejected configuration leaves the panel's
    // previous geometry untouched.
    if (!CWallPanels::IsPanel(panel))
        return;
    const tagPanelConfig cfg = ConvertedConfig(panel);
    // The counts are widened to 64 bits so that the products in the limit checks cannot overflow
    // before they are compared.
    const long long n = cfg.nCols;
    const long long m = cfg.nRows;
    const long long sub = std::max(cfg.nLogSub, 1);
    if (n < 1 || m < 1 || cfg.nUnitWidth <= 0 || cfg.nUnitHeight <= 0 || n * m > kMaxScreens
        || n * sub > kMaxGridCells || m * sub > kMaxGridCells)
        return;
    const int kind = LayoutKind(cfg);
    // A bank's counts are tested only when the kind uses that bank; the counts of an unused bank
    // do not block the layout.
    if ((LayoutHasFirstBank(kind) && static_cast<long long>(cfg.nBank1Cols()) * cfg.nBank1Rows() > kMaxScreens)
        || (LayoutHasSecondBank(kind) && static_cast<long long>(cfg.nBank2Cols()) * cfg.nBank2Rows() > kMaxScreens))
        return;

    // The grids are rebuilt from these counts; a layout that finds no fit puts them back.
    tagMonitorBank& left = m_panels.bank1[panel];
    tagMonitorBank& right = m_panels.bank2[panel];
    tagPanelGeometry& geo = m_panels.geometry[panel];
    const int saved[6] = {left.nCols, left.nRows, right.nCols, right.nRows, geo.nCols, geo.nRows};
    left.nCols = cfg.nBank1Cols();
    left.nRows = cfg.nBank1Rows();
    right.nCols = cfg.nBank2Cols();
    right.nRows = cfg.nBank2Rows();
    geo.nCols = cfg.nCols;
    geo.nRows = cfg.nRows;

    bool laidOut = false;
    switch (kind) {
    case kLayoutBothBanks:
        laidOut = LayoutWallBothBanks(panel, client, cfg, flag);
        break;
    case kLayoutSecondBank:
        laidOut = LayoutWallSecondBank(panel, client, cfg);
        break;
    case kLayoutFirstBank:
        laidOut = LayoutWallFirstBank(panel, client, cfg);
        break;
    default:
        laidOut = LayoutWallPlain(panel, client, cfg, static_cast<int>(sub));
        break;
    }
    // The plain layout returns false before it writes any geometry, so putting the six counts back
    // is enough to restore the old state there.
    if (!laidOut) {
        left.nCols = saved[0];
        left.nRows = saved[1];
        right.nCols = saved[2];
        right.nRows = saved[3];
        geo.nCols = saved[4];
        geo.nRows = saved[5];
        return;
    }
    // Runs only after a successful layout, because it takes the final wall rectangle.
    LayoutDisplayScreens(panel, cfg.nRows, cfg.nCols, geo.rcWall);
}

bool CWallLayout::LayoutWallPlain(int panel, const CRect& client, const tagPanelConfig& cfg, int sub)
{
    tagPanelGeometry& geo = m_panels.geometry[panel];
    const long long n = cfg.nCols;
    const long long m = cfg.nRows;
    const long long uw = cfg.nUnitWidth;
    const long long uh = cfg.nUnitHeight;
    const long long s = std::max(sub, 1);
    const long long cw = client.Width();
    const long long ch = client.Height();
    if (n < 1 || m < 1 || uw <= 0 || uh <= 0)
        return false;

    // Fitted to the height with a quarter of the spare height below, unless that is too wide;
    // every screen is a whole number of placement cells.
    long long h = ch * 15 / 16;
    // c is the height of one placement cell in whole pixels. With a 1920 x 1080 window, 4 x 2
    // screens of 16:9 and sub 2, h starts at 1012, c is 253 and h stays 1012; the width comes to
    // 3598 and is cut to 3592, a multiple of 8.
    long long c = h / (s * m);
    h = s * m * c;
    long long top = (ch - h) * 3 / 4;
    long long w = h * n * uw / (m * uh);
    c = w / (s * n);
    w = s * n * c;
    // Too wide for the window, so the width leads instead. In the same example w becomes 1800, h
    // follows from the aspect as 506, and the wall is centred vertically with top 287.
    if (w >= cw) {
        w = cw * 15 / 16;
        c = w / (s * n);
        w = s * n * c;
        h = m * uh * w / (n * uw);
        top = (ch - h) / 2;
    }
    if (w <= 0 || h <= 0)
        return false;
    geo.rcWall = MakeRect((cw - w) / 2, top, w, h);
    geo.gridPlacement.Clear();
    geo.gridScreens.Clear();
    BuildGroupGrids(panel, geo.rcWall.Width(), geo.rcWall.Height(), static_cast<int>(s));
    m_panels.RebuildGrid(panel);

    // Smaller levels: 80 % about the centre each, until the wall gets too low to work on.
    const tagZoomStep base = CurrentLevel(panel, kLayoutPlain);
    std::vector<tagZoomStep> shrink;
    while (shrink.size() < static_cast<std::size_t>(kMaxZoomLevels)) {
        const CRect cur = geo.rcWall;
        const int w0 = cur.Width();
        const int h0 = cur.Height();
        const int w1 = Trunc(w0 * 0.8);
        const int h1 = Trunc(h0 * 0.8);
        // Stops at a sixth of the window height or at 64 pixels, whichever is reached first.
        if (h1 < ch / 6 || h1 <= 64)
            break;
        const CRect r = MakeRect(cur.left + (w0 - w1) / 2, cur.top + (h0 - h1) / 2, w1, h1);
        // The 80 % rectangle is only a frame. The wall fitted inside it can be smaller, and the
        // next round shrinks from that fitted wall.
        CRect fitted;
        if (!FitWallRect(panel, r, fitted))
            break;
        geo.rcWall = fitted;
        m_panels.RebuildGrid(panel);
        shrink.push_back(CurrentLevel(panel, kLayoutPlain));
    }
    // Has to come before the growth loop, because it empties the set and puts the base level in;
    // the larger levels are then appended behind it.
    StoreLadder(panel, kLayoutPlain, std::move(shrink), base);
    // The shrink loop left the smallest wall in place. The base must be back before the monitors
    // are built and before growing starts from it.
    ShowLevel(panel, kLayoutPlain, base);
    geo.BuildWallMonitors();

    // Larger levels: about half a screen more each, until a screen is as tall as the window.
    tagZoomSteps& set = ZoomSteps(panel, kLayoutPlain);
    // The limit counts the shrink levels and the base already in the set, so a long shrink ladder
    // leaves less room for growth.
    while (set.steps.size() < static_cast<std::size_t>(kMaxZoomLevels)) {
        int g = (GetCellSize(panel).cy + 1) / 2;
        g = Trunc(g * 1.4);
        // For the 506 pixel wall above, a screen is 253 high, so g goes 127, 177 and then 176 as a
        // multiple of 8 screens. With sub 2 the wall grows by d = 352 to a height of 858.
        g = AdjustGrowStep(cfg, g);
        const long long d = s * g;
        // Ends the loop when the step is zero or negative, as AdjustGrowStep gives for a g of 0;
        // without it the wall would not grow.
        if (d <= 0)
            break;
        CRect r = geo.rcWall;
        const long long height = static_cast<long long>(r.Height()) + d;
        long long scrollHeight = 0;
        if (height > ch) {
            // Once the wall is taller than the window it is no longer centred but pinned 50 pixels
            // from the top, with 50 pixels more below it in the scroll height.
            if (height / m >= ch)
                break;
            r.top = 50;
            r.bottom = ToInt(50 + height);
            scrollHeight = static_cast<long long>(r.bottom) + 50;
        } else {
            // A wall that still fits the window can only have screens this tall when it has a
            // single row, so this is the end of the ladder for one-row walls.
            if (height / m >= ch * 3 / 4)
                break;
            // Half of the growth goes above and half below. Adding top to bottom gives equal
            // margins: 111 and 969 make a scroll height of 1080.
            r.top = ToInt(r.top - d / 2);
            r.bottom = ToInt(r.top + height);
            scrollHeight = static_cast<long long>(r.bottom) + r.top;
        }
        // The width grows by the aspect share of d: 352 pixels of height add 1251 to 1800, giving
        // 3051. That exceeds 1920, so the left edge goes to 50 and the scroll width becomes 3151.
        const long long width = static_cast<long long>(r.Width()) + AspectWidth(cfg, ToInt(d));
        const long long left = width > cw ? 50 : (cw - width) / 2;
        r.left = ToInt(left);
        r.right = ToInt(left + width);
        geo.rcWall = r;
        m_panels.RebuildGrid(panel);
        tagZoomStep level = CurrentLevel(panel, kLayoutPlain);
        level.nIndex = static_cast<int>(set.steps.size());
        level.szScroll = {ToInt(static_cast<long long>(r.Width()) + 100), ToInt(scrollHeight)};
        set.steps.push_back(level);
    }

    // The growth loop ends with the largest wall in place, so the base level is shown again before
    // scrolling to it.
    ShowLevel(panel, kLayoutPlain, base);
    ScrollToBase(base.szScroll, client, true);
    return true;
}

bool CWallLayout::LayoutWallFirstBank(int panel, const CRect& client, const tagPanelConfig& cfg)
{
    return LayoutWithBanks(panel, client, cfg, kLayoutFirstBank, 0);
}

bool CWallLayout::LayoutWallSecondBank(int panel, const CRect& client, const tagPanelConfig& cfg)
{
    return LayoutWithBanks(panel, client, cfg, kLayoutSecondBank, 0);
}

bool CWallLayout::LayoutWallBothBanks(int panel, const CRect& client, const tagPanelConfig& cfg, int flag)
{
    return LayoutWithBanks(panel, client, cfg, kLayoutBothBanks, flag);
}

// Draws the grid lines from the top-left corner of rcWall, which must therefore be set first; w
// and h are passed separately. Counts that are out of range leave both grids empty.
void CWallLayout::BuildGroupGrids(int panel, int w, int h, int sub)
{
    if (!CWallPanels::IsPanel(panel))
        return;
    tagPanelGeometry& geo = m_panels.geometry[panel];
    const tagPanelConfig cfg = ConvertedConfig(panel);
    const long long n = cfg.nCols;
    const long long m = cfg.nRows;
    const long long s = std::max(sub, 1);
    geo.gridPlacement.Clear();
    geo.gridScreens.Clear();
    if (n < 1 || m < 1 || n * s > kMaxGridCells || m * s > kMaxGridCells)
        return;
    const int L = geo.rcWall.left;
    const int T = geo.rcWall.top;
    // The loops include the end value, so n screens give n + 1 lines. A width of 1800 from x = 60
    // with 4 screens gives 60, 510, 960, 1410 and 1860.
    for (long long i = 0; i <= n; ++i) {
        const int x = Trunc(static_cast<double>(i) / n * w) + L;
        geo.gridScreens.vecVert.push_back({x, T, x, T + h});
    }
    for (long long j = 0; j <= m; ++j) {
        const int y = Trunc(static_cast<double>(j) / m * h) + T;
        geo.gridScreens.vecHorz.push_back({L, y, L + w, y});
    }
    // With sub 2 the same wall gets 9 lines, 225 pixels apart, and every second one falls on a
    // screen border.
    for (long long k = 0; k <= s * n; ++k) {
        const int x = ToInt(w * k / (s * n) + L);
        geo.gridPlacement.vecVert.push_back({x, T, x, T + h});
    }
    for (long long l = 0; l <= s * m; ++l) {
        const int y = ToInt(h * l / m / s + T);
        geo.gridPlacement.vecHorz.push_back({L, y, L + w, y});
    }
}

// ---- Fits --------------------------------------------------------------------------------

namespace {

// Walls of whole screens of even width and height (uw x uh their aspect): 20 heights, 40 pixels
// apart, from the rectangle's full height down, until `accept` takes the wall's size.
template <typename Accept>
bool FitEvenScreens(const CRect& r, long long n, long long m, long long uw, long long uh, Accept accept)
{
    if (n < 1 || m < 1 || uw <= 0 || uh <= 0)
        return false;
    for (int i = 0; i < 20; ++i) {
        // u is half a screen's height, which makes the height even. For a 404 pixel rectangle and
        // two rows u is 101, and 16:9 screens come to 359, cut to 358 wide; four of them make a
        // wall of 1432 x 404.
        const long long u = (r.Height() - 40LL * i) / (2 * m);
        // Later rounds only get lower, so there is no point in going on.
        if (u <= 0)
            return false;
        const long long w = (u * 2 * uw / uh) / 2 * 2 * n;
        const long long h = u * m * 2;
        if (w > 0 && accept(w, h))
            return true;
    }
    return false;
}

}  // namespace

// Centres the largest accepted wall in r; `wall` is left alone when nothing fits.
bool CWallLayout::FitWallRect(int panel, const CRect& r, CRect& wall) const
{
    const tagPanelConfig cfg = m_context.PanelConfig(panel);
    const long long n = cfg.nCols;
    const long long m = cfg.nRows;
    if (n < 1 || m < 1)
        return false;
    long long a = cfg.nUnitWidth;
    long long b = cfg.nUnitHeight;
    // Wall type 1 gets its aspect from the wall size divided by the screen counts. If a quotient
    // comes to 0, FitEvenScreens refuses it.
    if (cfg.nWallType == 1) {
        a = cfg.nWallWidth / n;
        b = cfg.nWallHeight / m;
    }
    return FitEvenScreens(r, n, m, a, b, [&](long long w, long long h) {
        // The wall must be strictly narrower than the rectangle. In a frame 1430 wide, the 1432 x
        // 404 wall is refused and the next round, 40 pixels lower, gives 1288 x 364.
        if (w >= r.Width())
            return false;
        wall = MakeRect(r.left + (r.Width() - w) / 2, r.top + (r.Height() - h) / 2, w, h);
        return true;
    });
}

bool CWallLayout::FitWallFirstBank(const tagPanelConfig& cfg, const CRect& r, tagWallFit& fit) const
{
    const long long n = cfg.nCols;
    const long long m = cfg.nRows;
    const long long uw = cfg.nUnitWidth;
    const long long uh = cfg.nUnitHeight;
    const long long s = std::max(cfg.nLogSub, 1);
    if (n < 1 || m < 1 || uw <= 0 || uh <= 0)
        return false;
    // Screens of whole placement cells rather than of even sizes.
    for (int i = 0; i < 20; ++i) {
        const long long u = (r.Height() - 40LL * i) / (m * s);
        if (u <= 0)
            return false;
        // Dividing by s and multiplying again cuts the screen width to whole cells. With s = 2, a
        // height of 600, two rows and 16:9, u is 150 and a screen is 533, cut to 532.
        const long long w = s * ((s * u * uw / uh) / s) * n;
        const long long h = u * m * s;
        // The bank's width is worked out from the full wall height only when it has more than two
        // rows; otherwise from s thirds of it, so 400 for a height of 600 and s = 2. Its rectangle
        // still gets the full height.
        const long long bankHeight = cfg.nBank1Rows() > 2 ? h : s * h / 3;
        const long long bank = BankWidth(ToInt(bankHeight), cfg.nBank1Cols(), cfg.nBank1Rows());
        if (w > 0 && bank + w < r.Width()) {
            const long long left = r.left + (r.Width() - (bank + w)) / 2;
            const long long top = r.top + (r.Height() - h) / 2;
            fit.rcBank1 = MakeRect(left, top, bank, h);
            fit.rcWall = MakeRect(left + bank, top, w, h);
            return true;
        }
    }
    return false;
}

bool CWallLayout::FitWallSecondBank(int panel, const CRect& r, tagWallFit& fit) const
{
    const tagPanelConfig cfg = m_context.PanelConfig(panel);
    return FitEvenScreens(r, cfg.nCols, cfg.nRows, cfg.nUnitWidth, cfg.nUnitHeight, [&](long long w, long long h) {
        // The bank's width depends on the wall height being tried, so it is worked out anew for
        // each size.
        const long long bank = BankWidthForHeight(h, cfg.nBank2Cols(), cfg.nBank2Rows());
        if (w + bank >= r.Width())
            return false;
        const long long left = r.left + (r.Width() - (w + bank)) / 2;
        const long long top = r.top + (r.Height() - h) / 2;
        fit.rcWall = MakeRect(left, top, w, h);
        fit.rcBank2 = MakeRect(left + w, top, bank, h);
        return true;
    });
}

bool CWallLayout::FitWallWithBanks(const tagPanelConfig& cfg, const CRect& r, tagWallFit& fit) const
{
    return FitEvenScreens(r, cfg.nCols, cfg.nRows, cfg.nUnitWidth, cfg.nUnitHeight, [&](long long w, long long h) {
        const long long left = BankWidthForHeight(h, cfg.nBank1Cols(), cfg.nBank1Rows());
        const long long right = BankWidthForHeight(h, cfg.nBank2Cols(), cfg.nBank2Rows());
        // Keeps more than 10 pixels spare across the width, so at least 5 remain on each side
        // after centring.
        if (left + w + right >= r.Width() - 10)
            return false;
        const long long x = r.left + (r.Width() - (left + w + right)) / 2;
        const long long y = r.top + (r.Height() - h) / 2;
        fit.rcBank1 = MakeRect(x, y, left, h);
        fit.rcWall = MakeRect(x + left, y, w, h);
        fit.rcBank2 = MakeRect(x + left + w, y, right, h);
        return true;
    });
}

// Evens out a proposed growth step. Division truncates towards zero, so negative steps mirror
// positive ones; walls of five rows or more keep g unchanged.
int CWallLayout::AdjustGrowStep(const tagPanelConfig& cfg, int g)
{
    const long long n = std::max(cfg.nCols, 1);
    const long long m = std::max(cfg.nRows, 1);
    if (m >= 5)
        return g;
    // Small walls grow by whole multiples of the screen count, or by a fixed step when that is
    // too little to see.
    const long long v = n * m * (g / (n * m));
    // On a 4 x 3 wall, g = 30 is cut to 24, which is below 40, so the fixed step of 20 is used
    // instead.
    if (v >= 40 || v <= -40)
        return ToInt(v);
    int step = 0;
    if (m <= 3)
        step = n <= 3 ? 30 : 20;
    else
        step = n <= 3 ? 20 : n <= 6 ? 16 : 12;
    return g <= 0 ? -step : step;
}

int CWallLayout::AspectWidth(const tagPanelConfig& cfg, int d)
{
    const long long divisor = static_cast<long long>(cfg.nRows) * cfg.nUnitHeight;
    if (divisor == 0)
        return 0;
    return ToInt(static_cast<long long>(cfg.nCols) * d * cfg.nUnitWidth / divisor);
}

// ---- Levels ------------------------------------------------------------------------------

tagZoomStep CWallLayout::CurrentLevel(int panel, int kind) const
{
    const CRect& wall = m_panels.geometry[panel].rcWall;
    const CRect& left = m_panels.bank1[panel].rcBank;
    const CRect& right = m_panels.bank2[panel].rcBank;
    tagZoomStep level;
    level.rcWall = wall;
    if (LayoutHasFirstBank(kind))
        level.rcBank1 = left;
    if (LayoutHasSecondBank(kind))
        level.rcBank2 = right;
    // The scroll size of a level fitted into the window: the wall, with the right bank but
    // without the left one unless both are there.
    long long width = wall.Width();
    if (kind == kLayoutSecondBank)
        width += right.Width();
    else if (kind == kLayoutBothBanks)
        width += static_cast<long long>(left.Width()) + right.Width();
    level.szScroll = {ToInt(width), wall.Height()};
    return level;
}

// The rectangles are written before the rebuild because the grids have to match them. The zoom
// set's nCurrent is not touched, so this can also be used to step back while a ladder is being
// built.
void CWallLayout::ShowLevel(int panel, int kind, const tagZoomStep& level)
{
    m_panels.geometry[panel].rcWall = level.rcWall;
    if (LayoutHasFirstBank(kind))
        m_panels.bank1[panel].rcBank = level.rcBank1;
    if (LayoutHasSecondBank(kind))
        m_panels.bank2[panel].rcBank = level.rcBank2;
    m_panels.RebuildGrid(panel);
}

void CWallLayout::StoreLadder(int panel, int kind, std::vector<tagZoomStep> shrink, const tagZoomStep& base)
{
    tagZoomSteps& set = ZoomSteps(panel, kind);
    set.steps.clear();
    // The shrink levels were made largest first; the set runs from the smallest.
    std::reverse(shrink.begin(), shrink.end());
    for (tagZoomStep& level : shrink) {
        level.nIndex = static_cast<int>(set.steps.size());
        set.steps.push_back(level);
    }
    tagZoomStep baseLevel = base;
    // With three shrink levels these take indexes 0 to 2 and the base gets 3. Larger levels are
    // appended later, so nBase stays valid.
    baseLevel.nIndex = static_cast<int>(set.steps.size());
    set.steps.push_back(baseLevel);
    set.nBase = baseLevel.nIndex;
    set.nCurrent = baseLevel.nIndex;
}

void CWallLayout::ScrollToBase(const CSize& baseScroll, const CRect& client, bool setSize)
{
    fScrollRatioH = 0.5f;
    fScrollRatioV = 0.5f;
    // Half of what exceeds the window on each axis. It is negative when the level is smaller: 1800
    // x 506 in 1920 x 1080 gives (-60, -287).
    ptBaseOffset = {(baseScroll.cx - client.Width()) / 2, (baseScroll.cy - client.Height()) / 2};
    if (setSize)
        m_host.SetScrollSizes(baseScroll);
    m_host.ScrollToPosition(ptBaseOffset);
}

// ---- Cell sizes --------------------------------------------------------------------------

namespace {

// Measures only the first cell; others can differ by a pixel through rounding. With fewer than two
// lines a side keeps CSize's default.
CSize FirstCell(const tagPanelGrid& grid)
{
    CSize size;
    if (grid.vecVert.size() >= 2)
        size.cx = grid.vecVert[1].x1 - grid.vecVert[0].x1;
    if (grid.vecHorz.size() >= 2)
        size.cy = grid.vecHorz[1].y1 - grid.vecHorz[0].y1;
    return size;
}

}  // namespace

CSize CWallLayout::GetCellSize(int panel) const
{
    return CWallPanels::IsPanel(panel) ? FirstCell(m_panels.geometry[panel].gridScreens) : CSize{};
}

CSize CWallLayout::GetPlacementCellSize(int panel) const
{
    return CWallPanels::IsPanel(panel) ? FirstCell(m_panels.geometry[panel].gridPlacement) : CSize{};
}
