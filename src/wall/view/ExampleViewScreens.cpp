// Operator areas and the screen finders that choose a screen for a new window.
#include "wall/view/ExampleView.h"

#include "wall/view/LayoutMath.h"

#include <vector>

namespace {

// A screen with its cell in wall pixels (right and bottom inclusive) and the windows that fit it.
struct tagScreenCount {
    // Screen numbers count from 1, which leaves 0 free for EmptiestScreen to mean that no screen
    // was found.
    int nScreen = 0;
    CRect rcWall;
    int nCount = 0;
};

CRect ScreenWallRect(long long col, long long row, long long unitWidth, long long unitHeight)
{
    using layoutmath::ToInt;
    // The last pixel is one before the next cell: column 1 at a unit width of 1920 runs from 1920
    // to 3839. Products stay in 64 bits until ToInt clamps them.
    return {ToInt(unitWidth * col), ToInt(unitHeight * row), ToInt(unitWidth * (col + 1) - 1),
            ToInt(unitHeight * (row + 1) - 1)};
}

// Counts the windows that cover exactly one screen, and picks the first screen with the fewest;
// 0 when there is no screen.
int EmptiestScreen(std::vector<tagScreenCount>& screens, const std::vector<tagWallWindow>& windows)
{
    for (const tagWallWindow& w : windows) {
        for (tagScreenCount& s : screens) {
            // Only an exact match counts, so a window that spans several screens or covers part of
            // one adds to no screen's count.
            if (s.rcWall == w.rcWall) {
                ++s.nCount;
                break;
            }
        }
    }
    int chosen = 0;
    int fewest = 10000000;
    for (const tagScreenCount& s : screens) {
        // The strict comparison keeps the earlier screen on a tie: counts of 1, 0, 0 choose the
        // second screen in the list.
        if (s.nCount < fewest) {
            fewest = s.nCount;
            chosen = s.nScreen;
        }
    }
    return chosen;
}

// The view cell of a screen number on the screen grid, counting `cols` screens to a row.
bool ScreenCell(const tagPanelGrid& grid, int cols, int number, CRect& rect)
{
    const auto& vert = grid.vecVert;
    const auto& horz = grid.vecHorz;
    for (int r = 0; r + 1 < static_cast<int>(horz.size()); ++r) {
        for (int c = 0; c + 1 < static_cast<int>(vert.size()); ++c) {
            // With 4 columns, row 1 and column 2 (both from 0) give screen 7. The number 0 from an
            // empty search matches no cell, so rect stays as the caller passed it.
            if (static_cast<long long>(cols) * r + c + 1 == number) {
                // Each cell ends where the next grid line starts. These are view coordinates,
                // unlike the wall pixels used for counting windows.
                rect = {vert[c].x1, horz[r].y1, vert[c + 1].x1, horz[r + 1].y1};
                return true;
            }
        }
    }
    return false;
}

template <typename Line>
bool HasLine(const std::vector<Line>& lines, int index)
{
    return index >= 0 && index < static_cast<int>(lines.size());
}

}  // namespace

void CExampleView::LoadUserAreas()
{
    tagPanelGeometry& geo = m_wall.geometry[0];
    // The list is rebuilt from scratch, so a repeated call does not add the areas twice.
    geo.areas.clear();
    const auto& vert = geo.gridScreens.vecVert;
    const auto& horz = geo.gridScreens.vecHorz;
    int id = 0;
    for (const tagUserRegion& region : m_context->UserAreas()) {
        tagOperatorArea area;
        // The areas are numbered as they are stored: from 1, in list order.
        area.nId = ++id;
        // The indexes name grid lines, not cells: columns 1 to 3 cover cells 1 and 2. An index
        // outside the grid leaves that edge at its initial value, and the area is still stored.
        if (HasLine(vert, region.nColFrom))
            area.rc.left = vert[region.nColFrom].x1;
        if (HasLine(vert, region.nColTo))
            area.rc.right = vert[region.nColTo].x1;
        if (HasLine(horz, region.nRowFrom))
            area.rc.top = horz[region.nRowFrom].y1;
        if (HasLine(horz, region.nRowTo))
            area.rc.bottom = horz[region.nRowTo].y1;
        area.clr = static_cast<std::uint32_t>(region.nColor);
        area.strUser = region.strUserName;
        geo.areas.push_back(area);
    }
}

// Considers just the screens listed for the logged-in user on this panel. Returns 1 with the view
// cell in rect, or 0 with rect unchanged.
int CExampleView::FindEmptiestUserScreen(CRect& rect, int panel) const
{
    if (!CWallPanels::IsPanel(panel))
        return 0;
    const tagPanelConfig cfg = m_context->PanelConfig(panel);
    const int n = cfg.nCols;
    tagUserScreenRights user;
    // The column count is a divisor below, so a panel without columns must stop here.
    if (!m_context->FindLoginUserRights(user) || n < 1)
        return 0;
    std::vector<tagScreenCount> screens;
    for (int s : user.vecScreens[panel]) {
        // Undoes the numbering of ScreenCell: with 4 columns, screen 7 has index 6, hence column 2
        // and row 1.
        const long long index = static_cast<long long>(s) - 1;
        screens.push_back({s, ScreenWallRect(index % n, index / n, cfg.nUnitWidth, cfg.nUnitHeight), 0});
    }
    const int chosen = EmptiestScreen(screens, m_wall.windows[panel]);
    return ScreenCell(m_wall.geometry[panel].gridScreens, n, chosen, rect) ? 1 : 0;
}

int CExampleView::FindEmptiestScreen(CRect& rect, int panel) const
{
    if (!CWallPanels::IsPanel(panel))
        return 0;
    const tagPanelConfig cfg = m_context->PanelConfig(panel);
    const tagPanelConfig unit = WindowPlacementConfig(cfg);
    const int n = cfg.nCols;
    const tagPanelGrid& grid = m_wall.geometry[panel].gridScreens;
    // N + 1 lines enclose N cells. An empty grid gives -1, so the loops add no screen and the
    // result is 0.
    const int rows = static_cast<int>(grid.vecHorz.size()) - 1;
    const int cols = static_cast<int>(grid.vecVert.size()) - 1;
    std::vector<tagScreenCount> screens;
    for (int r = 0; r < rows; ++r) {
        // The number is built with the same n that ScreenCell receives, so the chosen screen
        // resolves back to a cell of this grid.
        for (int c = 0; c < cols; ++c)
            screens.push_back({n * r + c + 1, ScreenWallRect(c, r, unit.nUnitWidth, unit.nUnitHeight), 0});
    }
    const int chosen = EmptiestScreen(screens, m_wall.windows[panel]);
    return ScreenCell(grid, n, chosen, rect) ? 1 : 0;
}

// Takes the first cell, row by row, whose centre lies in the panel's wall rectangle; rect is
// output only and changes only on success.
int CExampleView::FindCellInRect(CRect& rect, int panel) const
{
    if (!CWallPanels::IsPanel(panel))
        return 0;
    const tagPanelGeometry& geo = m_wall.geometry[panel];
    const auto& vert = geo.gridScreens.vecVert;
    const auto& horz = geo.gridScreens.vecHorz;
    for (int r = 0; r + 1 < static_cast<int>(horz.size()); ++r) {
        for (int c = 0; c + 1 < static_cast<int>(vert.size()); ++c) {
            const CRect cell{vert[c].x1, horz[r].y1, vert[c + 1].x1, horz[r + 1].y1};
            // Testing the centre accepts a cell that is partly outside, as long as its middle is
            // inside.
            if (geo.rcWall.PtInRect({(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2})) {
                rect = cell;
                return 1;
            }
        }
    }
    return 0;
}
