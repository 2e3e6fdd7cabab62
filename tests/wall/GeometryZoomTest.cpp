// Zoom levels applied by the wheel, the scroll position kept as a ratio, centring, and the
// screens of a display-panel wall.
#include "LayoutFixture.h"

using namespace walltest;

namespace {

// The plain 3 x 2 wall of the fixture laid out in 1280 x 800: levels 0..3 shrink, 4 is the
// base, 5 and 6 grow.
class geometryZoom : public LayoutFixture {
protected:
    // Tests on this fixture start at base level 4 with both scroll ratios at 0.5; the level
    // numbers and positions they expect count from there.
    void SetUp() override
    {
        LayoutFixture::SetUp();
        layout.BuildGroupGeometry(0, 1, client);
    }
};
using geometryWheel = geometryZoom;
using geometryScreens = LayoutFixture;
using geometryCentre = LayoutFixture;

TEST_F(geometryZoom, ZoomInShowsTheNextLevelAtTheSameScrollRatios)
{
    // The position is the ratio times the scroll size less the window: (2132 - 1280) * 0.25 = 213
    // across. Down, 800 - 800 leaves nothing to scroll, whatever the ratio.
    layout.fScrollRatioH = 0.25f;
    layout.ZoomStepPlain(0, 1, client);
    EXPECT_EQ(5, Plain().nCurrent);
    EXPECT_EQ((CRect{50, 19, 2082, 781}), Wall());
    // The grid lines are laid out anew with the wall, so the first one stands on its new left
    // edge.
    EXPECT_EQ(50, panels.geometry[0].gridScreens.vecVert.front().x1);
    EXPECT_EQ((CSize{2132, 800}), host.total);
    EXPECT_EQ((CPoint{213, 0}), host.pos);
}

TEST_F(geometryZoom, ZoomInAtTheTopLevelOnlyScrollsAgain)
{
    layout.ZoomStepPlain(0, 1, client);
    layout.ZoomStepPlain(0, 1, client);
    ASSERT_EQ(6, Plain().nCurrent);
    // The operator drags the horizontal thumb three quarters along.
    layout.OnThumbTrack(true, 1695, host.total, {1280, 800});
    // The thumb's range is 3540 - 1280 = 2260, and 1695 / 2260 = 0.75.
    EXPECT_FLOAT_EQ(0.75f, layout.fScrollRatioH);
    // Still the position of the last zoom step at ratio 0.5: 2260 / 2 = 1130 and (1390 - 800) / 2
    // = 295. Dragging changes the ratio, not this point.
    EXPECT_EQ((CPoint{1130, 295}), layout.ptLastScroll);

    // No level is left above 6, yet the step scrolls again and so brings the host to the dragged
    // ratio.
    layout.ZoomStepPlain(0, 1, client);
    EXPECT_EQ(6, Plain().nCurrent);
    EXPECT_EQ((CRect{50, 50, 3490, 1340}), Wall());
    EXPECT_EQ((CPoint{1695, 295}), host.pos);
}

TEST_F(geometryZoom, ZoomOutRecentresOnlyTheDirectionsThatFit)
{
    layout.ZoomStepPlain(0, 1, client);
    layout.ZoomStepPlain(0, 1, client);
    // Neither ratio is at the centre, so each direction shows by itself whether it was recentred.
    layout.fScrollRatioH = 0.1f;
    layout.fScrollRatioV = 0.1f;

    // 2032 x 762: too wide for the window, not too high.
    layout.ZoomStepPlain(0, 0, client);
    EXPECT_EQ(5, Plain().nCurrent);
    EXPECT_FLOAT_EQ(0.1f, layout.fScrollRatioH);
    EXPECT_FLOAT_EQ(0.5f, layout.fScrollRatioV);
    // 852 * 0.1 = 85 across, from the ratio that was kept.
    EXPECT_EQ((CPoint{85, 0}), host.pos);

    // The base level fits both ways.
    layout.ZoomStepPlain(0, 0, client);
    EXPECT_FLOAT_EQ(0.5f, layout.fScrollRatioH);
    // A level smaller than the window gives negative positions: (1200 - 1280) / 2 = -40 and (450 -
    // 800) / 2 = -175.
    EXPECT_EQ((CPoint{-40, -175}), host.pos);
    EXPECT_EQ((CRect{40, 175, 1240, 625}), Wall());
}

TEST_F(geometryZoom, ZoomOutBelowTheSmallestLevelChangesNothing)
{
    for (int i = 0; i < 4; ++i)
        layout.ZoomStepPlain(0, 0, client);
    ASSERT_EQ(0, Plain().nCurrent);
    // Unlike a step in at the top level, a step out at the bottom must not even scroll the host,
    // so the calls are counted.
    const int scrolls = host.scrollCalls;
    layout.ZoomStepPlain(0, 0, client);
    EXPECT_EQ(0, Plain().nCurrent);
    EXPECT_EQ(scrolls, host.scrollCalls);
    EXPECT_EQ((CRect{426, 319, 852, 479}), Wall());

    // Without shrink levels the base is the smallest.
    context.panelConfig[1] = PlainConfig(8, 1, 2);
    layout.BuildGroupGeometry(1, 1, client);
    // Eight screens in a row leave no shrink levels, so the base has index 0 and the step out has
    // nowhere to go.
    const CRect base = Wall(1);
    layout.ZoomStepPlain(1, 0, client);
    EXPECT_EQ(0, Plain(1).nCurrent);
    EXPECT_EQ(base, Wall(1));
}

// A notch is a delta of 120. Smaller deltas add up until they reach one, and the rest is kept:
// eighteen times 10 makes one level with 60 left over.
TEST_F(geometryWheel, BurstsOfSmallDeltasStepOneLevelPerNotch)
{
    struct Case {
        const char* what;
        std::vector<int> deltas;
        int levels;  // from the base
    };
    // In the last case the 90 is dropped when the wheel turns. Added up, 90 - 120 = -30 would be
    // short of a notch and no level would change.
    const Case cases[] = {
        {"one notch in", {120}, 1},
        {"one notch out", {-120}, -1},
        {"two notches at once", {240}, 2},
        {"touchpad, short of a notch", std::vector<int>(11, 10), 0},
        {"touchpad, a notch", std::vector<int>(12, 10), 1},
        {"touchpad, a notch and a half", std::vector<int>(18, 10), 1},
        {"back and forth", {60, -60, 60, -60}, 0},
        {"turned back", {90, -120}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new layout for each case, so that no remainder of the wheel and no level carries over
        // from the case before.
        CWallLayout fresh{panels, context, host};
        fresh.BuildGroupGeometry(0, 1, client);
        for (int delta : c.deltas)
            fresh.OnMouseWheel(delta, client);
        EXPECT_EQ(4 + c.levels, fresh.zoomPlain[0].nCurrent);
    }
}

TEST_F(geometryWheel, NoCloserThanAScreenTwiceTheWindowsHeight)
{
    EXPECT_EQ(1, layout.OnMouseWheel(120, client));
    ASSERT_EQ(380, layout.GetCellSize(0).cy);
    // The window was made lower since the layout: a screen is now more than twice its height.
    const CRect low{0, 0, 1280, 180};
    const int scrolls = host.scrollCalls;
    EXPECT_EQ(0, layout.OnMouseWheel(120, low));
    EXPECT_EQ(5, Plain().nCurrent);
    EXPECT_EQ(scrolls, host.scrollCalls);
    // Zooming out is still allowed.
    EXPECT_EQ(1, layout.OnMouseWheel(-120, low));
    EXPECT_EQ(4, Plain().nCurrent);
}

TEST_F(geometryWheel, PanelWithoutLevelsIgnoresTheWheel)
{
    // OnMouseWheel takes no panel and works on the current one. Panel 2 has not been laid out, so
    // it has no levels to step through.
    context.nPanel = 2;
    const int scrolls = host.scrollCalls;
    EXPECT_EQ(0, layout.OnMouseWheel(120, client));
    EXPECT_EQ(0, layout.OnMouseWheel(-360, client));
    EXPECT_EQ(scrolls, host.scrollCalls);
    EXPECT_EQ(CRect{}, Wall(2));
}

TEST_F(geometryWheel, DisplayScreensFollowTheWall)
{
    layout.OnMouseWheel(120, client);
    const auto& screens = layout.displayScreens[0];
    ASSERT_EQ(6u, screens.size());
    const auto& grid = panels.geometry[0].gridScreens;
    int i = 0;
    for (const tagDisplayScreen& s : screens) {
        // The screens come row by row, three to a row: i = 4 is the second row and second column.
        // Their corners must lie on the grid's lines.
        const int r = i / 3;
        const int c = i % 3;
        EXPECT_EQ(grid.vecVert[c].x1, s.rcScreen.left) << i;
        EXPECT_EQ(grid.vecHorz[r].y1, s.rcScreen.top) << i;
        ++i;
    }
}

TEST_F(geometryScreens, ScreensAreNumberedRowByRowWithTheirStatus)
{
    // The frame's list is shorter than the wall: the last screens get a plain record.
    for (int k = 1; k <= 4; ++k) {
        // The values follow the screen number, so a status given to the wrong screen shows: screen
        // 3 must have input 13 and power 1, screen 2 power 0.
        tagScreenStatus status;
        status.nScreen = k;
        status.nInput = 10 + k;
        status.nPower = k % 2;
        context.screens[0].push_back(status);
    }
    layout.LayoutDisplayScreens(0, 2, 3, {10, 20, 610, 420});
    const std::vector<tagDisplayScreen> screens(layout.displayScreens[0].begin(), layout.displayScreens[0].end());
    ASSERT_EQ(6u, screens.size());
    // Index 4 is screen 5: row 4 / 3 + 1 = 2 and column 4 % 3 + 1 = 2, both counted from 1.
    EXPECT_EQ(2, screens[4].nRow);
    EXPECT_EQ(2, screens[4].nCol);
    EXPECT_EQ(5, screens[4].nNumber);
    EXPECT_EQ((CRect{210, 20, 410, 220}), screens[1].rcScreen);
    EXPECT_EQ((CRect{410, 220, 610, 420}), screens[5].rcScreen);
    EXPECT_EQ(13, screens[2].status.nInput);
    EXPECT_EQ(1, screens[2].nPower);
    EXPECT_EQ(0, screens[1].nPower);
    EXPECT_EQ(0, screens[5].status.nScreen);
    EXPECT_EQ(0, screens[5].nPower);
}

TEST_F(geometryScreens, SelectionSurvivesWhereTheScreenNumberStillExists)
{
    layout.LayoutDisplayScreens(0, 2, 3, {0, 0, 600, 400});
    auto it = layout.displayScreens[0].begin();
    // Marks screens 2 and 5, each with a different flag.
    std::next(it, 1)->bSelected = 1;
    std::next(it, 4)->bSelected2 = 1;

    layout.LayoutDisplayScreens(0, 2, 2, {0, 0, 400, 400});
    std::vector<tagDisplayScreen> screens(layout.displayScreens[0].begin(), layout.displayScreens[0].end());
    ASSERT_EQ(4u, screens.size());
    EXPECT_EQ(1, screens[1].bSelected);
    // Four screens are left. Screen 5's mark must not pass to screen 4, now the last one.
    EXPECT_EQ(0, screens[3].bSelected2);

    // Screen 5 was gone in between: back again it is no longer selected.
    layout.LayoutDisplayScreens(0, 2, 3, {0, 0, 600, 400});
    screens.assign(layout.displayScreens[0].begin(), layout.displayScreens[0].end());
    EXPECT_EQ(1, screens[1].bSelected);
    EXPECT_EQ(0, screens[4].bSelected2);
}

// The offset is half of what the wall's right and bottom edges exceed the view by: (3000 - 1000) /
// 2 = 1000 and (2000 - 700) / 2 = 650.
TEST_F(geometryCentre, WallIsCentredOnlyWhenTheOffsetIsPositive)
{
    struct Case {
        const char* what;
        int current;
        CRect wall;
        CPoint offset;
        bool sized;
        bool scrolled;
    };
    // A negative offset is stored and the size still reaches the host, but no scroll follows. For
    // a panel that is not current the offset is stored and the host hears nothing.
    const Case cases[] = {
        {"wall beyond the window", 0, {100, 100, 3000, 2000}, {1000, 650}, true, true},
        {"right edge inside the window", 0, {10, 10, 300, 200}, {-350, -250}, true, false},
        {"other panel", 1, {100, 100, 3000, 2000}, {1000, 650}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingHost rec;
        CWallLayout lay{panels, context, rec};
        context.nPanel = c.current;
        panels.geometry[0].rcWall = c.wall;
        lay.CenterGroupInView(0, {1000, 700});
        EXPECT_EQ(c.offset, lay.ptLastScroll);
        // The size is taken from the wall's right and bottom edges, so it includes the space to
        // the left of and above the wall.
        EXPECT_EQ((c.sized ? CSize{c.wall.right, c.wall.bottom} : CSize{}), rec.total);
        EXPECT_EQ(c.scrolled ? 1 : 0, rec.scrollCalls);
        EXPECT_EQ((c.scrolled ? c.offset : CPoint{}), rec.pos);
    }
}

}  // namespace
