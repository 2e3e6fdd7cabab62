/*
 * Turns windows stored as grid-line spans plus edge fractions into view rectangles, and wall-pixel
 * rectangles back into spans. RebuildGrid sets the wall and its banks side by side, fills both
 * grids and then recomputes the panel's windows through RectOfSpan and PlaceInRect.
 * PlaceFromWallRect works in the other direction, and both directions find their lines with
 * CoverAxis. Filling, full screen and restoring depend on order: the old place must be saved
 * before it is overwritten, and HasSavedPlace judges it before Restore uses it. The lists live in
 * m_records, and looking one up by panel may lay its windows out again, so even a search can
 * change window state.
 */
#include "wall/view/WallPanels.h"

#include "app/Log.h"
#include "wall/view/DeviceWindowRect.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Takes the place of a null context, so that m_context can be dereferenced everywhere without a
// check.
const CWallContext kNoContext;

// A damaged configuration must not make the grid lists absurdly long: no panel has more
// placement cells than this in one direction.
constexpr long long kMaxGridCells = 65536;

// Floating-point positions become coordinates truncated toward zero. A value that is no
// number or out of range (fractions from a damaged record) becomes 0 instead of undefined.
int Trunc(double value)
{
    // The limits are those of the truncated result: 2147483647.9 still gives 2147483647, and
    // -2147483648.5 still gives the smallest int. Converting a value outside them would be
    // undefined behaviour.
    if (!std::isfinite(value) || value >= 2147483648.0 || value <= -2147483649.0)
        return 0;
    return static_cast<int>(value);
}

// The fractions are ordered left, right, top, bottom, while CRect takes left, top, right, bottom.
// Both horizontal fractions count from the left edge: a rectangle starting at 200 and 100 wide
// with 0.25 and 0.5 gives 225 to 250.
CRect PlaceInRect(const CRect& r, const float frac[4])
{
    const int w = r.Width();
    const int h = r.Height();
    // The products stay in single precision, as the fractions are.
    return {r.left + Trunc(w * frac[0]), r.top + Trunc(h * frac[2]), r.left + Trunc(w * frac[1]),
            r.top + Trunc(h * frac[3])};
}

template <typename Line>
bool HasLine(const std::vector<Line>& lines, int index)
{
    // The sign is tested first, since a negative index cast to size_t would become a huge number.
    return index >= 0 && static_cast<std::size_t>(index) < lines.size();
}

// One axis of a grid whose line k lies at lineAt(k), k = 0..count-1: the line at or before the
// near edge and the line at or after the far edge, with their coordinates. Edges without such a
// line keep what they had; with `defaultFar` a far line not found becomes the last line.
template <typename LineAt>
void CoverAxis(int count, LineAt lineAt, int nearPos, int farPos, int& nearLine, int& farLine, int& nearEdge,
               int& farEdge, bool defaultFar)
{
    // Fewer than two lines make no cell, and nothing is changed.
    for (int k = 0; k + 1 < count; ++k) {
        const int a = lineAt(k);
        const int b = lineAt(k + 1);
        if (a <= nearPos && nearPos < b) {
            nearLine = k;
            nearEdge = a;
        }
        if (a < farPos && farPos <= b) {
            farLine = k + 1;
            farEdge = b;
        }
        // The fallback is set on the first pass without a match and a later match overwrites it.
        // It shows only in the line number, farEdge keeps its value, and it works only if the
        // caller passed farLine as 0.
        if (defaultFar && farLine == 0)
            farLine = count - 1;
    }
}

// The lines around `rc` on a grid and the rectangle they enclose.
CRect CoveringCells(const CRect& rc, const tagPanelGrid& grid, tagCellSpan& span, bool defaultFar)
{
    // Starting from `rc` lets an edge that lies off the grid keep its own coordinate in the
    // result.
    CRect result = rc;
    const auto& vert = grid.vecVert;
    const auto& horz = grid.vecHorz;
    CoverAxis(static_cast<int>(vert.size()), [&](int k) { return vert[k].x1; }, rc.left, rc.right, span.nLeftLine,
              span.nRightLine, result.left, result.right, defaultFar);
    CoverAxis(static_cast<int>(horz.size()), [&](int k) { return horz[k].y1; }, rc.top, rc.bottom, span.nTopLine,
              span.nBottomLine, result.top, result.bottom, defaultFar);
    return result;
}

void CopyFrac(float to[4], const float from[4])
{
    std::copy(from, from + 4, to);
}

// A saved span that encloses cells of the grid: its lines in order, each one a line of the grid.
bool SavedSpanHasCells(const tagCellSpan& span, const tagPanelGrid& grid)
{
    // The line numbers must be strictly increasing, because equal ones are valid lines but enclose
    // no cell.
    return HasLine(grid.vecVert, span.nLeftLine) && HasLine(grid.vecVert, span.nRightLine) &&
           HasLine(grid.vecHorz, span.nTopLine) && HasLine(grid.vecHorz, span.nBottomLine) &&
           span.nLeftLine < span.nRightLine && span.nTopLine < span.nBottomLine;
}

void SetFullFrac(float frac[4])
{
    frac[0] = 0;
    frac[1] = 1;
    frac[2] = 0;
    frac[3] = 1;
}

}  // namespace

CWallPanels::CWallPanels(const IWallContext* context)
    : m_context(context ? context : &kNoContext)
{
    for (int p = 0; p < kPanelCount; ++p) {
        bank1[p].bLeft = 1;
        bank2[p].bLeft = 0;
    }
}

void CWallPanels::SetContext(const IWallContext* context)
{
    m_context = context ? context : &kNoContext;
}

// ---- Groups and the walls that show them ---------------------------------------------------

std::vector<tagWallWindow>& CWallPanels::CDrawnLists::operator[](int panel)
{
    return m_owner.DrawnOn(panel);
}

const std::vector<tagWallWindow>& CWallPanels::CDrawnLists::operator[](int panel) const
{
    // m_owner is a reference, so the const operator too may lay the windows out again on this
    // wall.
    return m_owner.DrawnOn(panel);
}

CWallPanels::CDrawnLists::iterator CWallPanels::CDrawnLists::begin() const
{
    // Iteration runs over the records themselves, in group order and without any layout, so a
    // group shown on two walls comes up once. m_none is not part of it.
    return iterator(m_owner.m_records);
}

CWallPanels::CDrawnLists::iterator CWallPanels::CDrawnLists::end() const
{
    return iterator(m_owner.m_records + kPanelCount);
}

ScreenGroup CWallPanels::GroupDrawn(int panel) const
{
    // Only processor type 2 follows m_shownGroup; on the others ShowGroup has no effect on what is
    // drawn.
    if (IsPanel(panel) && m_context->ProcessorType() == 2)
        return m_shownGroup[panel];
    return ScreenGroup::OwnGroupOf(panel);
}

tagGroupRecord& CWallPanels::Record(ScreenGroup group)
{
    if (!group.IsValid()) {
        // Emptied on each request, so whatever a caller wrote into the shared empty record is gone
        // for the next one.
        m_none = {};
        return m_none;
    }
    return m_records[group.Index()];
}

const tagGroupRecord& CWallPanels::Record(ScreenGroup group) const
{
    return const_cast<CWallPanels*>(this)->Record(group);
}

void CWallPanels::KeepFullScreenRestorePoints(ScreenGroup group, const std::vector<tagWallWindow>& before)
{
    for (tagWallWindow& w : WindowsOf(group)) {
        // Windows are matched by number alone; if `before` holds a number twice, the first one
        // counts.
        const auto was = std::find_if(before.begin(), before.end(),
                                      [&w](const tagWallWindow& b) { return b.nPos == w.nPos; });
        // The old restore point is still good only if the window was full screen, not filled, and
        // has the same wall rectangle now. A window that has moved since keeps what the read gave
        // it.
        if (was == before.end() || !was->bMaximumFlag || was->bFillGridFlag || was->rcWall != w.rcWall)
            continue;
        w.bMaximumFlag = 1;
        w.rcWallSaved = was->rcWallSaved;
        w.spanSaved = was->spanSaved;
        CopyFrac(w.fSavedFrac, was->fSavedFrac);
        std::copy(std::begin(was->devSaved), std::end(was->devSaved), std::begin(w.devSaved));
        w.bDevSaved = was->bDevSaved;
    }
}

void CWallPanels::ClearEveryGroup()
{
    // Only the windows go; the read marks, scene numbers, synchronisation modes and selection
    // walls stay as they are.
    for (tagGroupRecord& record : m_records)
        record.windows.clear();
}

void CWallPanels::ForgetGroupsRead()
{
    // The windows are kept, so the walls go on drawing the last known lists until they are read
    // again.
    for (tagGroupRecord& record : m_records) {
        record.bRead = false;
        record.nSceneCalled = 0;
    }
}

std::vector<tagWallWindow>& CWallPanels::DrawnOn(int panel)
{
    if (!IsPanel(panel)) {
        m_none = {};
        return m_none.windows;
    }
    tagGroupRecord& record = Record(GroupDrawn(panel));
    // Only the simulated matrix shows one group on several walls.
    if (m_context->ProcessorType() != 2)
        return record.windows;
    // nGroup notes the wall a window was last laid out on, so windows already on this wall are
    // skipped. When two walls show one group, both get the same vector: after windows[1] is asked
    // for, a reference taken from windows[0] shows wall 1's layout.
    for (tagWallWindow& w : record.windows) {
        if (w.nGroup != panel)
            LayOutOnWall(w, panel);
    }
    return record.windows;
}

void CWallPanels::ChooseWall(int panel)
{
    if (!IsPanel(panel))
        return;
    tagGroupRecord& record = Record(GroupDrawn(panel));
    // The windows chosen on the wall the group was chosen on last are that wall's.
    const int before = record.nSelectionWall;
    // The flags in the record belong to the former wall. They are stored under its number before
    // this wall's own set replaces them; in the other order the former selection would be lost.
    // With no former wall (-1) the windows keep the flags they have.
    if (before != panel && IsPanel(before)) {
        std::set<int>& left = m_selection[before];
        left.clear();
        for (const tagWallWindow& w : record.windows) {
            if (w.bSelected)
                left.insert(w.nPos);
        }
        for (tagWallWindow& w : record.windows)
            w.bSelected = m_selection[panel].count(w.nPos) ? 1 : 0;
    }
    record.nSelectionWall = panel;
    // Called for its effect of laying the windows out on this wall; the returned list is not
    // needed.
    DrawnOn(panel);
}

void CWallPanels::LayOutOnWall(tagWallWindow& w, int panel)
{
    // The former wall has to be read before nGroup is overwritten, since its configuration is what
    // gives the present rectangles their meaning.
    const int from = w.nGroup;
    w.nGroup = panel;
    const tagPanelConfig was = m_context->PanelConfig(from);
    const tagPanelConfig now = m_context->PanelConfig(panel);
    // A subdivision of 0 counts as 1, so walls differing only in 0 against 1 have the same screens
    // and need no conversion.
    const bool sameScreens = was.nCols == now.nCols && was.nRows == now.nRows && was.nUnitWidth == now.nUnitWidth
                             && was.nUnitHeight == now.nUnitHeight
                             && std::max(was.nLogSub, 1) == std::max(now.nLogSub, 1);
    if (!sameScreens && IsPanel(from)) {
        // The simulated matrix places its windows on whole screens: the same screens on this
        // wall's grid, where a Restore brings the window back to the same screens too.
        const auto onThisWall = [&](CRect& rc) {
            CRect screens = rc;
            // A rectangle that cannot be expressed in screens of the former wall stays as it is.
            if (DeviceRectToScreens(was, screens) == DeviceRectFault::None)
                rc = ScreensToWallRect(now, screens);
        };
        onThisWall(w.rcWall);
        onThisWall(w.rcWallSaved);
        if (w.bListed)
            onThisWall(w.rcListed);
        // The restore point needs a span and fractions for this wall as well. PlaceFromWallRect
        // derives them from rcWall, so a copy is given the saved rectangle there and only those
        // two results are taken back.
        tagWallWindow saved = w;
        saved.rcWall = w.rcWallSaved;
        if (PlaceFromWallRect(saved, panel)) {
            w.spanSaved = saved.span;
            CopyFrac(w.fSavedFrac, saved.fFrac);
        }
        if (PlaceFromWallRect(w, panel))
            return;
    }
    // Reached when the screens are the same, the former wall is unknown or the rectangle gave no
    // cell. The span then stands and only the view rectangle is computed from this wall's
    // geometry.
    RelayoutWindow(w, panel);
}

tagWallWindow* CWallPanels::FindWindow(int nPos, int panel)
{
    if (!IsPanel(panel))
        return nullptr;
    // Indexing `windows` may first lay the list out on this wall. The pointer returned points into
    // that vector and is invalid once windows are added to it or removed before it.
    for (tagWallWindow& w : windows[panel]) {
        if (w.nPos == nPos)
            return &w;
    }
    return nullptr;
}

tagWallWindow* CWallPanels::FirstSelected(int panel)
{
    if (!IsPanel(panel))
        return nullptr;
    for (tagWallWindow& w : windows[panel]) {
        if (w.bSelected)
            return &w;
    }
    return nullptr;
}

const tagWallWindow* CWallPanels::FindWindow(int nPos, int panel) const
{
    return const_cast<CWallPanels*>(this)->FindWindow(nPos, panel);
}

tagPanelConfig CWallPanels::GridConfig(int panel) const
{
    // For wall type 1 the configuration is derived anew from the wall size, so the subdivision
    // used for the grids can differ from the one the context reports.
    tagPanelConfig cfg = m_context->PanelConfig(panel);
    if (cfg.nWallType == 1)
        cfg = PanelConfigFromWallSize(cfg);
    return cfg;
}

int CWallPanels::GridSub(int panel) const
{
    return std::max(GridConfig(panel).nLogSub, 1);
}

// ---- Grids ---------------------------------------------------------------------------------

void CWallPanels::RebuildGrid(int panel)
{
    if (!IsPanel(panel))
        return;
    const tagPanelConfig cfg = GridConfig(panel);
    const tagPanelGeometry& geo = geometry[panel];
    const int sub = std::max(cfg.nLogSub, 1);
    // The products are formed in 64 bits, since two large ints could overflow before the
    // comparison. On refusal the old grids and window rectangles stay together.
    if (geo.nCols < 1 || geo.nRows < 1 || static_cast<long long>(geo.nCols) * sub > kMaxGridCells
        || static_cast<long long>(geo.nRows) * sub > kMaxGridCells)
        return;

    // The order follows the positions from left to right: the left bank fixes where the wall
    // starts, the grid needs the wall's final rectangle, and the right bank starts at the wall's
    // right edge. The grid is proportional only when there is exactly one bank.
    if (cfg.bBank1 && cfg.bBank2) {
        PlaceWallRightOfBank(panel);
        BuildIntegerGrid(panel, sub);
        PlaceBankRightOfWall(panel);
    } else if (cfg.bBank2) {
        BuildProportionalGrid(panel, sub);
        PlaceBankRightOfWall(panel);
    } else if (cfg.bBank1) {
        PlaceWallRightOfBank(panel);
        BuildProportionalGrid(panel, sub);
    } else {
        BuildIntegerGrid(panel, sub);
    }
    // Must come last: the spans hold line numbers, and their coordinates are those of the lines
    // just built.
    RelayoutWindows(panel);
}

// The wall keeps its width and starts where the left bank ends.
void CWallPanels::PlaceWallRightOfBank(int panel)
{
    bank1[panel].PlaceMonitors();
    CRect& wall = geometry[panel].rcWall;
    // Measured before `left` moves, because the width depends on both edges.
    const int width = wall.Width();
    wall.left = bank1[panel].rcBank.right;
    wall.right = wall.left + width;
}

void CWallPanels::PlaceBankRightOfWall(int panel)
{
    CRect& bank = bank2[panel].rcBank;
    const int width = bank.Width();
    // Needs the wall in its final position, and the monitors are placed only after the bank
    // rectangle has moved.
    bank.left = geometry[panel].rcWall.right;
    bank.right = bank.left + width;
    bank2[panel].PlaceMonitors();
}

// Whole-pixel cells: every cell has the same size and the last lines fall short of the wall's
// right and bottom edges by the remainders.
void CWallPanels::BuildIntegerGrid(int panel, int sub)
{
    tagPanelGeometry& geo = geometry[panel];
    const int cols = geo.nCols;
    const int rows = geo.nRows;
    const int L = geo.rcWall.left;
    const int T = geo.rcWall.top;
    // A wall 1000 wide with 3 columns and subdivision 2 gets cells of 1000 / 6 = 166, and the last
    // line lies at 996. A wall narrower than its number of cells gets cells of width 0, whose
    // lines all coincide.
    const int cw = geo.rcWall.Width() / (cols * sub);
    const int ch = geo.rcWall.Height() / (rows * sub);

    auto& screenVert = geo.gridScreens.vecVert;
    screenVert.resize(cols + 1);
    for (int i = 0; i <= cols; ++i) {
        const int x = L + i * cw * sub;
        screenVert[i] = {x, T, x, T + rows * ch * sub};
    }
    auto& screenHorz = geo.gridScreens.vecHorz;
    screenHorz.resize(rows + 1);
    for (int j = 0; j <= rows; ++j) {
        const int y = T + j * ch * sub;
        screenHorz[j] = {L, y, L + cols * cw * sub, y};
    }
    auto& placeVert = geo.gridPlacement.vecVert;
    placeVert.resize(cols * sub + 1);
    for (int i = 0; i <= cols * sub; ++i) {
        const int x = L + i * cw;
        placeVert[i] = {x, T, x, T + rows * sub * ch};
    }
    auto& placeHorz = geo.gridPlacement.vecHorz;
    placeHorz.resize(rows * sub + 1);
    for (int j = 0; j <= rows * sub; ++j) {
        const int y = T + j * ch;
        placeHorz[j] = {L, y, L + cols * sub * cw, y};
    }
}

// Lines at their share of the wall: the grid ends exactly on the wall's right and bottom edges.
void CWallPanels::BuildProportionalGrid(int panel, int sub)
{
    tagPanelGeometry& geo = geometry[panel];
    const int cols = geo.nCols;
    const int rows = geo.nRows;
    const CRect& wall = geo.rcWall;
    const int L = wall.left;
    const int T = wall.top;
    const int W = wall.Width();
    const int H = wall.Height();
    // With W = 1000 and 3 columns the screen lines fall at 0, 333, 666 and 1000, so neighbouring
    // cells may differ by a pixel. The division is done in double; in integers i / cols would be 0
    // up to the last line.
    auto xAt = [&](int i) { return Trunc(static_cast<double>(i) / cols * W); };
    auto yAt = [&](int j) { return Trunc(static_cast<double>(j) / rows * H); };

    auto& screenVert = geo.gridScreens.vecVert;
    screenVert.resize(cols + 1);
    for (int i = 0; i <= cols; ++i) {
        const int x = L + xAt(i);
        screenVert[i] = {x, T, x, wall.bottom};
    }
    auto& screenHorz = geo.gridScreens.vecHorz;
    screenHorz.resize(rows + 1);
    for (int j = 0; j <= rows; ++j) {
        const int y = T + yAt(j);
        screenHorz[j] = {L, y, wall.right, y};
    }
    auto& placeVert = geo.gridPlacement.vecVert;
    placeVert.resize(cols * sub + 1);
    for (int i = 0; i <= cols * sub; ++i) {
        const int x = L + xAt(i) / sub;
        placeVert[i] = {x, T, x, T + H};
    }
    auto& placeHorz = geo.gridPlacement.vecHorz;
    placeHorz.resize(rows * sub + 1);
    for (int j = 0; j <= rows * sub; ++j) {
        const int y = T + yAt(j) / sub;
        placeHorz[j] = {L, y, L + W, y};
    }
}

void CWallPanels::RelayoutWindows(int panel)
{
    if (!IsPanel(panel))
        return;
    // The lookup alone would lay out only windows coming from another wall; the loop also
    // recomputes those already on this one, which a changed grid requires.
    for (tagWallWindow& w : windows[panel])
        RelayoutWindow(w, panel);
}

void CWallPanels::RelayoutWindow(tagWallWindow& w, int panel) const
{
    const CRect wall = geometry[panel].rcWall;
    // The fill flag wins over the full-screen flag. A full-screen window takes the wall rectangle
    // itself, not a span over all cells, which on a whole-pixel grid would leave out the remainder
    // at the right and bottom.
    if (w.bFillGridFlag || !w.bMaximumFlag) {
        const CRect r = RectOfSpan(w.span, panel);
        w.rcWindow = PlaceInRect(r, w.fFrac);
        w.rcGridCell = r;
    } else {
        w.rcWindow = wall;
        w.rcGridCell = wall;
    }
    w.UpdateCaptionRects();
}

CRect CWallPanels::RectOfSpan(const tagCellSpan& span, int panel) const
{
    if (!IsPanel(panel))
        return {};
    const tagPanelGrid* grid = nullptr;
    switch (m_context->ProcessorType()) {
    case 0:
    case 2:
    case 4:
    case 5:
        grid = &geometry[panel].gridPlacement;
        break;
    case 3:
        // Output-channel processors keep one wall: panel 0's grid serves every panel.
        grid = &geometry[0].gridPlacement;
        break;
    default:
        // Another processor type has no placement grid, so its windows are laid out with no size.
        return {};
    }
    // Each side is looked up by itself. If only the right line is missing, the right side stays 0
    // while the left has its coordinate, so the result can be inverted.
    CRect r;
    if (HasLine(grid->vecVert, span.nLeftLine))
        r.left = grid->vecVert[span.nLeftLine].x1;
    if (HasLine(grid->vecVert, span.nRightLine))
        r.right = grid->vecVert[span.nRightLine].x1;
    if (HasLine(grid->vecHorz, span.nTopLine))
        r.top = grid->vecHorz[span.nTopLine].y1;
    if (HasLine(grid->vecHorz, span.nBottomLine))
        r.bottom = grid->vecHorz[span.nBottomLine].y1;
    return r;
}

// ---- Spans ---------------------------------------------------------------------------------

CRect CWallPanels::CellSpanOfWindow(int nPos, tagCellSpan& span, int panel)
{
    tagWallWindow* w = FindWindow(nPos, panel);
    return w ? CellSpanOfWindow(*w, span, panel) : CRect();
}

CRect CWallPanels::CellSpanOfWindow(tagWallWindow& w, tagCellSpan& span, int panel)
{
    if (!IsPanel(panel))
        return {};
    // The lines found go to the caller's `span` only; the window's own span is not changed here.
    // An edge beyond the last line keeps the window's coordinate and so counts as matching in the
    // comparison that follows.
    const CRect cells = CoveringCells(w.rcWindow, geometry[panel].gridPlacement, span, true);
    if (w.rcWindow == cells) {
        w.bFillGridFlag = 1;
        SetFullFrac(w.fFrac);
    } else {
        w.bFillGridFlag = 0;
    }
    // A window that is filled or full screen keeps its older saved place. Saving here would make
    // Restore bring it back to the enlarged position.
    if (!w.bFillGridFlag && !w.bMaximumFlag) {
        w.SavePlacement();
    }
    return cells;
}

CRect CWallPanels::CellSpanOfWindowEx(int nPos, tagCellSpan& span, int panel, int)
{
    return CellSpanOfWindow(nPos, span, panel);
}

CRect CWallPanels::ScreenSpanOfWindow(int nPos, tagCellSpan& span, int panel) const
{
    const tagWallWindow* w = FindWindow(nPos, panel);
    if (!w)
        return {};
    // Without the fallback, an edge beyond the last screen line leaves its line number as the
    // caller passed it.
    return CoveringCells(w->rcWindow, geometry[panel].gridScreens, span, false);
}

CRect CWallPanels::ScreenSpanOfWindowEx(int nPos, tagCellSpan& span, int panel)
{
    tagWallWindow* w = FindWindow(nPos, panel);
    return w ? ScreenSpanOfWindowEx(*w, span, panel) : CRect();
}

CRect CWallPanels::ScreenSpanOfWindowEx(tagWallWindow& w, tagCellSpan& span, int panel)
{
    if (!IsPanel(panel))
        return {};
    const CRect screens = CoveringCells(w.rcWindow, geometry[panel].gridScreens, span, false);
    const int sub = GridSub(panel);
    // Has to run before unitSpan is overwritten, so that the saved block holds the former screens.
    w.SaveDeviceBlock();
    w.unitSpan[0] = span.nLeftLine;
    w.unitSpan[1] = span.nTopLine;
    w.unitSpan[2] = span.nRightLine - 1;
    w.unitSpan[3] = span.nBottomLine - 1;
    w.span.Set(span.nLeftLine * sub, span.nRightLine * sub, span.nTopLine * sub, span.nBottomLine * sub);
    w.rcWindow = screens;
    w.rcGridCell = screens;
    return screens;
}

// ---- Fill, full screen, restore ------------------------------------------------------------

int CWallPanels::MaximizeInUnit(int nPos, int panel, CRect& rc)
{
    const int type = m_context->ProcessorType();
    if (type != 0 && type != 4)
        return 0;
    tagWallWindow* w = FindWindow(nPos, panel);
    if (!w || geometry[panel].gridPlacement.vecVert.empty() || geometry[panel].gridPlacement.vecHorz.empty())
        return 0;

    // The span is asked on the panel shown, which is where the operator works.
    tagCellSpan cells;
    // Besides filling `cells`, the call can set the window's fill flag and fractions when the
    // window is on the current panel. If that panel has no such window, `cells` stays zeroed.
    CellSpanOfWindow(nPos, cells, m_context->CurrentPanel());
    w->SavePlacement();
    SetFullFrac(w->fFrac);

    // A side whose line is not in the grid goes to the grid's first or last line.
    const auto& vert = geometry[panel].gridPlacement.vecVert;
    const auto& horz = geometry[panel].gridPlacement.vecHorz;
    // Starts as the whole grid, and each side is then replaced by its line if found. A right or
    // bottom line of 0 never matches, because the far side is compared with k + 1.
    CRect fitted{vert.front().x1, horz.front().y1, vert.back().x1, horz.back().y1};
    for (int k = 0; k + 1 < static_cast<int>(vert.size()); ++k) {
        if (k == cells.nLeftLine)
            fitted.left = vert[k].x1;
        if (k + 1 == cells.nRightLine)
            fitted.right = vert[k + 1].x1;
    }
    for (int k = 0; k + 1 < static_cast<int>(horz.size()); ++k) {
        if (k == cells.nTopLine)
            fitted.top = horz[k].y1;
        if (k + 1 == cells.nBottomLine)
            fitted.bottom = horz[k + 1].y1;
    }
    if (w->bFillGridFlag || w->bMaximumFlag) {
        w->SavePlacement();
    }
    w->rcWallSaved = w->rcWall;
    w->rcWindow = fitted;
    w->bFillGridFlag = 1;
    // Cleared so that the window counts as filled only, and a later FullScreen call is not
    // refused.
    w->bMaximumFlag = 0;
    w->UpdateCaptionRects();
    rc = fitted;
    return 1;
}

int CWallPanels::FullScreen(int nPos, int panel)
{
    tagWallWindow* w = FindWindow(nPos, panel);
    // A second call on a full-screen window is refused, as it would save the whole wall as the
    // place to go back to.
    if (!w || w->bMaximumFlag)
        return 0;
    const tagPanelGeometry& geo = geometry[panel];
    w->SavePlacement();
    // The send puts the whole wall into rcWall: the place left is what a Restore goes back to.
    w->rcWallSaved = w->rcWall;
    w->SaveDeviceBlock();
    w->unitSpan[0] = 0;
    w->unitSpan[1] = 0;
    // Screen numbers are inclusive and start at 0: a wall of 4 columns ends at screen 3.
    w->unitSpan[2] = geo.nCols - 1;
    w->unitSpan[3] = geo.nRows - 1;
    w->rcWindow = geo.rcWall;
    // Must be cleared, since RelayoutWindow would otherwise draw the window from its span. The
    // span itself is left alone.
    w->bFillGridFlag = 0;
    w->bMaximumFlag = 1;
    w->UpdateCaptionRects();
    return 1;
}

// Decides before Restore changes anything, so a refusal leaves the window as it is. Both callers
// have already found the window, which proves the panel number valid.
bool CWallPanels::HasSavedPlace(const tagWallWindow& w, int panel) const
{
    const int type = m_context->ProcessorType();
    const CRect& saved = w.rcWallSaved;
    // A saved place of no width or height is one never saved (all zeros) or a damaged one.
    bool placed = saved.left < saved.right && saved.top < saved.bottom;
    if (placed && type == 2) {
        const int* screens = w.devSaved + 4;  // the unitSpan of the saved block
        const tagPanelGeometry& geo = geometry[panel];
        // The four numbers are left, top, right, bottom, all inclusive. A window on one screen has
        // equal pairs, hence <= between them, but < against the column and row counts.
        placed = w.bDevSaved && screens[0] >= 0 && screens[1] >= 0 && screens[0] <= screens[2] &&
                 screens[1] <= screens[3] && screens[2] < geo.nCols && screens[3] < geo.nRows;
    }
    if (!placed) {
        WriteLog(GetLogDir(), 0, "还原: 屏组%d的窗口%d没有可还原的位置 (%d,%d,%d,%d), 未还原", panel + 1, w.nPos,
                 saved.left, saved.top, saved.right, saved.bottom);
        return false;
    }
    // The other processors' windows are drawn back from the saved span: one that holds no cell
    // (never saved, or damaged) would leave a window of no size on the wall while the processor
    // keeps it.
    const tagCellSpan& span = w.spanSaved;
    // Type 2 is left out because Restore rebuilds its span from the saved screens and does not
    // rely on spanSaved.
    if (type != 2 && !SavedSpanHasCells(span, geometry[panel].gridPlacement)) {
        WriteLog(GetLogDir(), 0, "还原: 屏组%d的窗口%d没有可还原的位置 (格线 %d,%d,%d,%d), 未还原", panel + 1, w.nPos,
                 span.nLeftLine, span.nRightLine, span.nTopLine, span.nBottomLine);
        return false;
    }
    return true;
}

int CWallPanels::Restore(int nPos, int panel)
{
    const int type = m_context->ProcessorType();
    if (type == 2) {
        // Whole-screen processors: the screens kept in the saved device block decide.
        tagWallWindow* w = FindWindow(nPos, panel);
        // The fill and full-screen flags are not asked here, so on this type a window in neither
        // state also goes back to its saved place.
        if (!w || !HasSavedPlace(*w, panel))
            return 0;
        w->bFillGridFlag = 0;
        w->bMaximumFlag = 0;
        w->span = w->spanSaved;
        CopyFrac(w->fFrac, w->fSavedFrac);
        // Brings back the saved unitSpan, from which the span is computed next; that span replaces
        // the one copied from spanSaved.
        w->RestoreDeviceBlock();
        const int sub = GridSub(panel);
        w->span.Set(w->unitSpan[0] * sub, (w->unitSpan[2] + 1) * sub, w->unitSpan[1] * sub, (w->unitSpan[3] + 1) * sub);
        const CRect r = RectOfSpan(w->span, panel);
        w->rcWindow = PlaceInRect(r, w->fSavedFrac);
        w->rcWall = w->rcWallSaved;
        w->rcGridCell = r;
        w->UpdateCaptionRects();
        return 1;
    }
    if (type == 0 || type == 4) {
        tagWallWindow* w = FindWindow(nPos, panel);
        // These types restore only a window that is filled or full screen; one in its normal place
        // is left alone.
        if (!w || (!w->bFillGridFlag && !w->bMaximumFlag) || !HasSavedPlace(*w, panel))
            return 0;
        w->bFillGridFlag = 0;
        w->bMaximumFlag = 0;
        const CRect r = RectOfSpan(w->spanSaved, panel);
        w->span = w->spanSaved;
        CopyFrac(w->fFrac, w->fSavedFrac);
        w->rcWindow = PlaceInRect(r, w->fFrac);
        w->rcGridCell = r;
        w->rcWall = w->rcWallSaved;
        w->UpdateCaptionRects();
        return 1;
    }
    return 0;
}

// ---- From wall pixels ----------------------------------------------------------------------

int CWallPanels::PlaceFromWallRect(tagWallWindow& item, int panel, const IWallContext* frame)
{
    if (!IsPanel(panel))
        return 0;
    const CRect g = item.rcWall;  // right and bottom inclusive
    // `frame` supplies only the configuration; the processor type is still asked of the model's
    // own context.
    tagPanelConfig cfg = (frame ? frame : m_context)->PanelConfig(panel);
    if (m_context->ProcessorType() == 4)
        cfg = WindowPlacementConfig(cfg);
    const int u = cfg.nUnitWidth;
    const int v = cfg.nUnitHeight;
    const int s = std::max(cfg.nLogSub, 1);
    const int pc = cfg.nCols;
    const int pr = cfg.nRows;
    if (u <= 0 || v <= 0 || pc < 1 || pr < 1 || static_cast<long long>(pc) * s > kMaxGridCells
        || static_cast<long long>(pr) * s > kMaxGridCells)
        return 0;

    // Lines of the placement grid in wall pixels (no gaps).
    CRect cell = g;
    tagCellSpan span;
    CoverAxis(pc * s + 1, [&](int i) { return static_cast<int>(static_cast<long long>(i) * u / s); }, g.left,
              g.right, span.nLeftLine, span.nRightLine, cell.left, cell.right, false);
    CoverAxis(pr * s + 1, [&](int j) { return static_cast<int>(static_cast<long long>(j) * v / s); }, g.top,
              g.bottom, span.nTopLine, span.nBottomLine, cell.top, cell.bottom, false);
    const int cw = cell.Width();
    const int ch = cell.Height();
    // Must precede the divisions below. A window one pixel wide lying on an inner line ends here:
    // both edges find that same line, so the cell has width 0. The item has not been touched yet.
    if (cw == 0 || ch == 0)
        return 0;

    item.fFrac[0] = static_cast<float>(g.left - cell.left) / cw;
    // The right edge is inclusive, hence the + 1: from 960 to 1439 in a cell from 960 to 1920 is
    // 480 / 960 = 0.5.
    item.fFrac[1] = static_cast<float>(g.right - cell.left + 1) / cw;
    item.fFrac[2] = static_cast<float>(g.top - cell.top) / ch;
    item.fFrac[3] = static_cast<float>(g.bottom - cell.top + 1) / ch;
    item.span = span;

    // The view rectangle in proportion to the wall; edges within 1 % of a cell line are put on
    // the line itself so that neighbouring windows meet exactly.
    const tagPanelGeometry& geo = geometry[panel];
    const int Lp = geo.rcWall.left;
    const int Tp = geo.rcWall.top;
    const int Wp = geo.rcWall.Width();
    const int Hp = geo.rcWall.Height();
    const auto& vert = geo.gridPlacement.vecVert;
    const auto& horz = geo.gridPlacement.vecHorz;

    // Wall pixels are scaled by the share of one screen. With Lp = 0, Wp = 1000, 4 columns and a
    // unit width of 1920, a left edge at 480 gives 1000 * 0.25 / 4 + 1 = 63.5, truncated to 63.
    int left = Trunc(Wp * (static_cast<float>(g.left) / u) / pc + Lp + 1);
    // In a cell 960 wide an offset of 9 pixels (0.0094) is put on the line and one of 10 (0.0104)
    // is not. The fraction is set to 0 as well, so that a later layout from the span gives the
    // same edge.
    if (item.fFrac[0] <= 0.01f) {
        item.fFrac[0] = 0;
        if (HasLine(vert, span.nLeftLine))
            left = vert[span.nLeftLine].x1;
    }
    // Wp / pc is an integer division here, as Hp / pr is for the top and bottom: with Wp = 1000
    // and 3 columns a screen counts as 333 pixels.
    int right = Trunc((Wp / pc) * (static_cast<float>(g.right + 1) / u) + Lp) + 1;
    if (item.fFrac[1] >= 0.99f) {
        item.fFrac[1] = 1;
        // If the view grid does not have this line, for instance before it is first built, the
        // proportional value stays.
        if (HasLine(vert, span.nRightLine))
            right = vert[span.nRightLine].x1;
    }
    int top = Trunc((Hp / pr) * (static_cast<float>(g.top) / v) + Tp + 1);
    if (item.fFrac[2] <= 0.01f) {
        item.fFrac[2] = 0;
        if (HasLine(horz, span.nTopLine))
            top = horz[span.nTopLine].y1;
    }
    int bottom = Trunc((Hp / pr) * (static_cast<float>(g.bottom + 1) / v) + Tp);
    if (item.fFrac[3] >= 0.99f) {
        item.fFrac[3] = 1;
        if (HasLine(horz, span.nBottomLine))
            bottom = horz[span.nBottomLine].y1;
    }
    item.rcWindow = {left, top, right, bottom};
    return 1;
}
