// The two grids of a panel and the monitor banks beside the wall.
#include "wall/view/WallHelpers.h"

#include "WallFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using walltest::WallFixture;
using walltest::Xs;
using walltest::Ys;

class gridLines : public WallFixture {};

namespace {

// The rectangle has to be set before BuildMonitors, which takes the monitors' size from its height
// and replaces its right edge with the width they need.
tagMonitorBank BuiltBank(int left, int cols, int rows, const CRect& rc)
{
    tagMonitorBank bank;
    bank.bLeft = left;
    bank.nCols = cols;
    bank.nRows = rows;
    bank.rcBank = rc;
    bank.BuildMonitors();
    return bank;
}

}  // namespace

// Three screens of two sub-cells each make six placement cells across, and every second placement
// line is a screen line.
TEST_F(gridLines, IntegerGridFallsShortOfTheEdgesByTheRemainder)
{
    LayOut(0, {10, 20, 611, 420});  // 601 wide: cells of 601 / 6 = 100
    const tagPanelGeometry& geo = panels.geometry[0];
    EXPECT_EQ(Xs(geo.gridPlacement.vecVert), (std::vector<int>{10, 110, 210, 310, 410, 510, 610}));
    EXPECT_EQ(Ys(geo.gridPlacement.vecHorz), (std::vector<int>{20, 120, 220, 320, 420}));
    EXPECT_EQ(Xs(geo.gridScreens.vecVert), (std::vector<int>{10, 210, 410, 610}));
    EXPECT_EQ(Ys(geo.gridScreens.vecHorz), (std::vector<int>{20, 220, 420}));
    // The lines end at the last grid line, 610, not at the wall's edge 611; rcWall itself is not
    // trimmed.
    EXPECT_EQ(geo.gridPlacement.vecVert.back(), (tagGridLine{610, 20, 610, 420}));
    EXPECT_EQ(geo.gridPlacement.vecHorz.back(), (tagGridLine{10, 420, 610, 420}));
    EXPECT_EQ(geo.gridScreens.vecVert[1], (tagGridLine{210, 20, 210, 420}));
    EXPECT_EQ(geo.gridScreens.vecHorz[1], (tagGridLine{10, 220, 610, 220}));
    EXPECT_EQ(geo.rcWall, (CRect{10, 20, 611, 420}));
}

TEST_F(gridLines, BanksChooseTheLayoutAndMoveBesideTheWall)
{
    struct Case {
        const char* name;
        // The flags choose the layout. The monitor counts are the same in each case, so the plain
        // case shows that counts alone do nothing.
        int bBank1, bBank2;
        CRect wall;
        std::vector<int> placementX;
        std::vector<int> screenX;
        CRect bank2;
    };
    // With one bank, line k stands at 601 * k / 6 and the last one meets the wall's edge. The
    // plain and two-bank layouts use cells of 100 and end one pixel short.
    const Case cases[] = {
        // Bank counts without the flags: plain layout, nothing moves.
        {"plain", 0, 0, {10, 20, 611, 420}, {10, 110, 210, 310, 410, 510, 610}, {10, 210, 410, 610},
         {700, 20, 760, 420}},
        // Left bank: monitors 147 wide end at 183, the wall follows; proportional lines end on the edge.
        {"left", 1, 0, {183, 20, 784, 420}, {183, 283, 383, 483, 583, 683, 784}, {183, 383, 583, 784},
         {700, 20, 760, 420}},
        {"right", 0, 1, {10, 20, 611, 420}, {10, 110, 210, 310, 410, 510, 611}, {10, 210, 410, 611},
         {611, 20, 794, 420}},
        {"both", 1, 1, {183, 20, 784, 420}, {183, 283, 383, 483, 583, 683, 783}, {183, 383, 583, 783},
         {784, 20, 967, 420}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tagPanelConfig& cfg = context.panelConfig[0];
        cfg.nBank1Cols() = 1;
        cfg.nBank1Rows() = 2;
        cfg.nBank2Cols() = 1;
        cfg.nBank2Rows() = 2;
        cfg.bBank1 = c.bBank1;
        cfg.bBank2 = c.bBank2;
        // Both banks are built and positioned again for each case, because LayOut moves them and
        // the next case would start from the moved rectangles.
        for (tagMonitorBank* bank : {&panels.bank1[0], &panels.bank2[0]}) {
            bank->nCols = 1;
            bank->nRows = 2;
            bank->BuildMonitors();
        }
        panels.bank1[0].rcBank = {0, 20, 50, 420};
        panels.bank2[0].rcBank = {700, 20, 760, 420};
        // The wall keeps its width of 601 when a left bank pushes it: from 183 it runs to 784,
        // where a right bank then begins.
        LayOut(0, {10, 20, 611, 420});
        const tagPanelGeometry& geo = panels.geometry[0];
        EXPECT_EQ(geo.rcWall, c.wall);
        EXPECT_EQ(Xs(geo.gridPlacement.vecVert), c.placementX);
        EXPECT_EQ(Xs(geo.gridScreens.vecVert), c.screenX);
        EXPECT_EQ(Ys(geo.gridPlacement.vecHorz), (std::vector<int>{20, 120, 220, 320, 420}));
        EXPECT_EQ(panels.bank2[0].rcBank, c.bank2);
        if (c.bBank1) {
            EXPECT_EQ(panels.bank1[0].rcBank.right, 183);
        }
        if (c.bBank2) {
            // A right bank has its gap on the side of the wall: a quarter of the monitor width,
            // 147 / 4 = 36.
            EXPECT_EQ(panels.bank2[0].monitors[0].rc.left, c.bank2.left + 36);
        }
    }
}

TEST_F(gridLines, WallGivenBySizeHasOnePlacementCellPerScreen)
{
    walltest::GivenBySize(context.panelConfig[0], 5760, 2160, 4, 2);
    // Must have no effect on a wall given by its size: four columns stay four cells of 200 instead
    // of twelve.
    context.panelConfig[0].nLogSub = 3;
    LayOut(0, {0, 0, 800, 400});
    const tagPanelGeometry& geo = panels.geometry[0];
    EXPECT_EQ(Xs(geo.gridPlacement.vecVert), (std::vector<int>{0, 200, 400, 600, 800}));
    EXPECT_EQ(geo.gridPlacement.vecVert, geo.gridScreens.vecVert);
    EXPECT_EQ(geo.gridPlacement.vecHorz, geo.gridScreens.vecHorz);
}

TEST_F(gridLines, ChangedColumnCountResizesTheLineLists)
{
    // The lists still hold the 3-column layout when the panel gets 5 columns, then 1.
    struct Case {
        int cols;
        std::vector<int> placementX;
        std::vector<int> screenX;
    };
    // The lists first grow, then shrink, then return, each time starting from the previous case's
    // lines. Two cells per screen: 5 columns give 600 / 10 = 60 a cell.
    const Case cases[] = {
        {5, {0, 60, 120, 180, 240, 300, 360, 420, 480, 540, 600}, {0, 120, 240, 360, 480, 600}},
        {1, {0, 300, 600}, {0, 600}},
        {3, {0, 100, 200, 300, 400, 500, 600}, {0, 200, 400, 600}},
    };
    for (const Case& c : cases) {
        // Sets the count in the geometry and rebuilds the grid alone; the wall's rectangle stays
        // as the fixture laid it out.
        panels.geometry[0].nCols = c.cols;
        panels.RebuildGrid(0);
        const tagPanelGeometry& geo = panels.geometry[0];
        EXPECT_EQ(Xs(geo.gridPlacement.vecVert), c.placementX);
        EXPECT_EQ(Xs(geo.gridScreens.vecVert), c.screenX);
        EXPECT_EQ(geo.gridPlacement.vecHorz.back(), (tagGridLine{0, 400, 600, 400}));
    }
}

TEST_F(gridLines, SubCellCountBelowOneCountsAsOne)
{
    // One cell per screen remains: 600 / 3 = 200.
    for (int sub : {0, -3}) {
        context.panelConfig[0].nLogSub = sub;
        LayOut(0, {0, 0, 600, 400});
        EXPECT_EQ(Xs(panels.geometry[0].gridPlacement.vecVert), (std::vector<int>{0, 200, 400, 600}));
    }
}

TEST_F(gridLines, PanelThatCannotBeDividedKeepsItsGridAndWindows)
{
    tagWallWindow& w = Add(walltest::MakeWindow(1, {1, 3, 0, 2}, 0, 1, 0, 1));
    // A rectangle no layout here would give, so any new placement of the window would show.
    w.rcWindow = {1, 2, 3, 4};
    // Copies, because RebuildGrid works on the panel's own lists.
    const tagPanelGrid before = panels.geometry[0].gridPlacement;
    const tagPanelGrid screensBefore = panels.geometry[0].gridScreens;
    struct Case {
        int cols, rows, sub;
    };
    // The last case has valid counts, but 3 * 1000000 cells across 600 pixels would each be 0
    // wide.
    const Case cases[] = {{0, 2, 2}, {3, 0, 2}, {-1, 2, 2}, {3, 2, 1000000}};
    for (const Case& c : cases) {
        panels.geometry[0].nCols = c.cols;
        panels.geometry[0].nRows = c.rows;
        context.panelConfig[0].nLogSub = c.sub;
        panels.RebuildGrid(0);
        EXPECT_EQ(panels.geometry[0].gridPlacement.vecVert, before.vecVert);
        EXPECT_EQ(panels.geometry[0].gridPlacement.vecHorz, before.vecHorz);
        EXPECT_EQ(panels.geometry[0].gridScreens.vecVert, screensBefore.vecVert);
        EXPECT_EQ(panels.windows[0][0].rcWindow, (CRect{1, 2, 3, 4}));
    }
}

TEST(gridBanks, MonitorSizesFillTheBankHeight)
{
    // Monitors stand a quarter of their height apart, so n of them fit in a size as 4 * size / (5
    // * n - 1). The width is 5 / 4 of the height, and 5 / 4 of that with the gap: 118, 147, 183.
    struct Case {
        int size, cols, count;
        int label, width;
    };
    const Case cases[] = {
        {400, 2, 0, 0, 0},
        {400, 2, 1, 400, 1250},  // one monitor fills the height: 500 wide, 625 with its gap
        {400, 2, 3, 114, 354},   // 1600 / 14 = 114; 142 wide, 177 with its gap
        {266, 1, 2, 118, 183},
        {-100, 1, 3, -28, -43},  // every division truncates toward zero
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BankLabelWidth(c.size, c.count), c.label) << c.size << "/" << c.count;
        EXPECT_EQ(BankWidth(c.size, c.cols, c.count), c.width) << c.size << "/" << c.count;
    }
    EXPECT_EQ(ScaleBankSize(10, 3, 4, 5, 2), 18);  // 3 * 5 * 10 / 8
    // A divisor of 0 gives 0 instead of a division by zero.
    EXPECT_EQ(ScaleBankSize(10, 3, 0, 5, 2), 0);
}

TEST(gridBanks, BuiltMonitorsAreLabelledAndPlacedRowByRow)
{
    // 2 columns, 3 rows in 400 pixels: monitors 114 high and 142 wide, a quarter apart.
    for (int left : {1, 0}) {
        const tagMonitorBank bank = BuiltBank(left, 2, 3, {0, 0, 999, 400});
        ASSERT_EQ(bank.monitors.size(), 6u);
        // 142 / 4 = 35: the monitors of a right bank start one gap in from its left edge.
        const int shift = left ? 0 : 35;
        const tagMonitorProp& m = bank.monitors[3];
        EXPECT_EQ(m.nNumber, 4);
        // Input and output start out as the monitor's number.
        EXPECT_EQ(m.nInput, 4);
        EXPECT_EQ(m.nOutput, 4);
        EXPECT_EQ(m.Label(), left ? "L.2-2" : "R.2-2");
        EXPECT_TRUE(m.Description().isEmpty());
        EXPECT_EQ(m.rc, (CRect{177 + shift, 142, 319 + shift, 256}));
        EXPECT_EQ(bank.monitors[0].rc, (CRect{shift, 0, 142 + shift, 114}));
        // The third row is at 2 * 114 * 5 / 4 = 285. Multiplying before dividing keeps the pixel
        // that 2 * 142 = 284 would lose.
        EXPECT_EQ(bank.monitors[5].rc, (CRect{177 + shift, 285, 319 + shift, 399}));
        EXPECT_EQ(bank.monitors[4].Label(), left ? "L.3-1" : "R.3-1");
        // The same for both sides, 2 * 142 * 5 / 4 = 355, since it includes one gap per column.
        // The 999 passed in is replaced.
        EXPECT_EQ(bank.rcBank.right, 355);
    }
}

TEST(gridBanks, ShortBankUsesTheMiddleOfItsHeight)
{
    // A single row takes two thirds of the height, 300 * 2 / 3 = 200, with the other 100 split
    // above and below.
    const tagMonitorBank bank = BuiltBank(1, 2, 1, {10, 100, 10, 400});  // monitors 200 high, 50 down
    ASSERT_EQ(bank.monitors.size(), 2u);
    EXPECT_EQ(bank.monitors[0].rc, (CRect{10, 150, 260, 350}));
    // 250 wide, so the next column starts 250 * 5 / 4 = 312 further right.
    EXPECT_EQ(bank.monitors[1].rc, (CRect{322, 150, 572, 350}));
    EXPECT_EQ(bank.rcBank.right, 635);
}

TEST(gridBanks, PlacedMonitorsKeepTheirTextsAndStates)
{
    tagMonitorBank bank = BuiltBank(1, 2, 3, {0, 0, 999, 400});
    bank.monitors[3].SetLabel("Desk");
    bank.monitors[3].bHighlight = 1;
    bank.monitors[3].nInput = 9;
    // With the order reversed, index 2 holds monitor 4 and index 5 monitor 1. Their places must
    // follow nNumber, not the position in the list.
    std::reverse(bank.monitors.begin(), bank.monitors.end());
    // The right edge is left of the left one on purpose: PlaceMonitors works it out again as 100 +
    // 355.
    bank.rcBank = {100, 0, 0, 400};
    bank.PlaceMonitors();
    const tagMonitorProp& m = bank.monitors[2];
    ASSERT_EQ(m.nNumber, 4);
    EXPECT_EQ(m.rc, (CRect{277, 142, 419, 256}));
    EXPECT_EQ(m.Label(), "Desk");
    EXPECT_EQ(m.bHighlight, 1);
    EXPECT_EQ(m.nInput, 9);
    EXPECT_EQ(bank.monitors[5].rc, (CRect{100, 0, 242, 114}));
    EXPECT_EQ(bank.rcBank.right, 455);
}

TEST(gridBanks, WallMonitorsCoverTheScreens)
{
    tagPanelGeometry geo;
    geo.nCols = 3;
    geo.nRows = 2;
    geo.rcWall = {10, 20, 611, 420};
    geo.BuildWallMonitors();
    ASSERT_EQ(geo.monitors.size(), 6u);
    EXPECT_EQ(geo.monitors[4].nNumber, 5);
    EXPECT_EQ(geo.monitors[4].Label(), "M.2-2");
    // 601 / 3 = 200 a screen, so the second column runs from 210 to 410, as the screen lines of
    // the same wall do.
    EXPECT_EQ(geo.monitors[4].rc, (CRect{210, 220, 410, 420}));
    EXPECT_EQ(geo.monitors[2].Label(), "M.1-3");
    // Without columns the list is emptied, whereas RebuildGrid keeps the old lines for such a
    // panel.
    geo.nCols = 0;
    geo.BuildWallMonitors();
    EXPECT_TRUE(geo.monitors.empty());
}
