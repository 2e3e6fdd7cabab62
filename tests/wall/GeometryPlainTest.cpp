// The plain panel layout: the wall fitted into the window, the fits the zoom levels use, the
// ladder of levels and the panels that cannot be laid out.
#include "LayoutFixture.h"

using namespace walltest;

namespace {

using geometryPlain = LayoutFixture;
using geometryFit = LayoutFixture;
using geometryBadInput = LayoutFixture;

TEST_F(geometryPlain, WallIsFittedToTheWindowWithTheScreensAspect)
{
    tagPanelConfig bySize = PlainConfig(0, 0, 2);
    GivenBySize(bySize, 3840, 2160, 2, 2);
    struct Case {
        const char* what;
        tagPanelConfig cfg;
        CRect wall;
        std::size_t placementLines;
    };
    const Case cases[] = {
        // Too wide at the window's height: fitted to the width, centred.
        {"3 x 2 screens", PlainConfig(3, 2, 2), {40, 175, 1240, 625}, 7},
        // Fitted to the height: a quarter of the spare height lies below.
        {"1 x 2 screens", PlainConfig(1, 2, 2), {308, 39, 972, 787}, 3},
        // Two by two logical screens of the wall's size, one placement cell each.
        {"wall given by its size", bySize, {40, 62, 1240, 737}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        context.panelConfig[0] = c.cfg;
        layout.BuildGroupGeometry(0, 1, client);
        EXPECT_EQ(c.wall, Wall());
        EXPECT_EQ(c.placementLines, panels.geometry[0].gridPlacement.vecVert.size());
    }
}

TEST_F(geometryPlain, LadderShrinksAndGrowsAroundTheBaseLevel)
{
    layout.BuildGroupGeometry(0, 1, client);

    const tagZoomSteps& set = Plain();
    ASSERT_EQ(7u, set.steps.size());
    EXPECT_EQ(4, set.nBase);
    EXPECT_EQ(4, set.nCurrent);
    for (std::size_t i = 0; i < set.steps.size(); ++i)
        EXPECT_EQ(static_cast<int>(i), set.steps[i].nIndex);
    // Shrink levels smallest first, each fitted into 80 % of the one above it.
    EXPECT_EQ((CRect{426, 319, 852, 479}), set.steps[0].rcWall);
    EXPECT_EQ((CRect{214, 240, 1066, 560}), set.steps[3].rcWall);
    EXPECT_EQ((CSize{852, 320}), set.steps[3].szScroll);
    EXPECT_EQ((CRect{40, 175, 1240, 625}), set.steps[4].rcWall);
    EXPECT_EQ((CSize{1200, 450}), set.steps[4].szScroll);
    // Grow levels: grown up and down while the wall fits the window's height, then from 50.
    EXPECT_EQ((CRect{50, 19, 2082, 781}), set.steps[5].rcWall);
    EXPECT_EQ((CSize{2132, 800}), set.steps[5].szScroll);
    EXPECT_EQ((CRect{50, 50, 3490, 1340}), set.steps[6].rcWall);
    EXPECT_EQ((CSize{3540, 1390}), set.steps[6].szScroll);

    // The panel is left at its base level, centred.
    EXPECT_EQ((CRect{40, 175, 1240, 625}), Wall());
    EXPECT_EQ(40, panels.geometry[0].gridPlacement.vecVert.front().x1);
    EXPECT_EQ(6u, panels.geometry[0].monitors.size());
    EXPECT_EQ((CSize{1200, 450}), host.total);
    EXPECT_EQ((CPoint{-40, -175}), host.pos);
    EXPECT_EQ((CPoint{-40, -175}), layout.ptBaseOffset);
    EXPECT_FLOAT_EQ(0.5f, layout.fScrollRatioH);
    EXPECT_FLOAT_EQ(0.5f, layout.fScrollRatioV);
}

TEST_F(geometryPlain, WallWithoutRoomToShrinkHasOnlyItsBaseAndLarger)
{
    // Eight screens in a row: at the window's width the wall is already too low to shrink.
    context.panelConfig[0] = PlainConfig(8, 1, 2);
    layout.BuildGroupGeometry(0, 1, client);
    EXPECT_EQ(0, Plain().nBase);
    EXPECT_EQ(84, Wall().Height());
    EXPECT_GT(Plain().steps.size(), 1u);
}

TEST_F(geometryPlain, GrowStepFollowsTheScreenCountOfSmallWalls)
{
    struct Case {
        int cols;
        int rows;
        int g;
        int step;
    };
    const Case cases[] = {
        {3, 5, 7, 7},       // five rows and more: unchanged
        {3, 2, 156, 156},   // a multiple of the six screens
        {3, 2, 100, 96},    // taken down to one
        {3, 2, 30, 30},     // too little: the fixed step of a small wall
        {3, 2, 0, -30},
        {5, 2, 10, 20},
        {8, 1, 10, 20},
        {2, 4, 10, 20},
        {5, 4, 10, 16},
        {8, 4, 10, 12},
        {8, 4, -5, -12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cols << " x " << c.rows << ", g " << c.g);
        EXPECT_EQ(c.step, CWallLayout::AdjustGrowStep(PlainConfig(c.cols, c.rows), c.g));
    }
    EXPECT_EQ(832, CWallLayout::AspectWidth(PlainConfig(3, 2), 312));
    EXPECT_EQ(0, CWallLayout::AspectWidth(tagPanelConfig{}, 312));
}

TEST_F(geometryFit, WallIsCentredInTheFirstHeightThatFits)
{
    tagPanelConfig bySize = PlainConfig();
    bySize.nUnitWidth = 0;
    bySize.nUnitHeight = 0;
    GivenBySize(bySize, 5760, 2160, 3, 2);
    struct Case {
        const char* what;
        tagPanelConfig cfg;
        CRect r;
        bool fits;
        CRect wall;
    };
    const Case cases[] = {
        // The full height is exactly as wide as the rectangle: the next try, 40 lower, fits.
        {"screens of their unit size", PlainConfig(), {160, 220, 1120, 580}, true, {214, 240, 1066, 560}},
        {"aspect from the wall's size", bySize, {160, 220, 1120, 580}, true, {214, 240, 1066, 560}},
        {"too narrow for twenty tries", PlainConfig(), {0, 0, 10, 400}, false, {}},
        {"no rows", PlainConfig(3, 0), {160, 220, 1120, 580}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        context.panelConfig[0] = c.cfg;
        CRect wall;
        EXPECT_EQ(c.fits, layout.FitWallRect(0, c.r, wall));
        EXPECT_EQ(c.wall, wall);
    }
}

TEST_F(geometryBadInput, PanelThatCannotBeLaidOutKeepsItsGeometryAndLevels)
{
    tagPanelConfig tooSmallBySize = PlainConfig();
    GivenBySize(tooSmallBySize, 3, 2160, 4, 2);
    tagPanelConfig hugeBanks = PlainConfig();
    AddBanks(hugeBanks, 60, 1, 60, 1);
    struct Case {
        const char* what;
        tagPanelConfig cfg;
    };
    const Case cases[] = {
        {"unit width 0", [] { auto c = PlainConfig(); c.nUnitWidth = 0; return c; }()},
        {"unit height 0", [] { auto c = PlainConfig(); c.nUnitHeight = 0; return c; }()},
        {"negative unit width", [] { auto c = PlainConfig(); c.nUnitWidth = -1920; return c; }()},
        {"no columns", PlainConfig(0, 2)},
        {"negative rows", PlainConfig(3, -3)},
        {"wall narrower than its logical columns", tooSmallBySize},
        {"more rows than the window has pixels", PlainConfig(3, 1000)},
        {"more screens than any wall", PlainConfig(300, 300)},
        {"banks too wide for any fit", hugeBanks},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        context.panelConfig[0] = PlainConfig();
        layout.BuildGroupGeometry(0, 1, client);
        const tagPanelGeometry before = panels.geometry[0];
        const std::size_t levels = Plain().steps.size();
        const int scrolls = host.scrollCalls;

        context.panelConfig[0] = c.cfg;
        layout.BuildGroupGeometry(0, 1, client);
        EXPECT_EQ(before.rcWall, Wall());
        EXPECT_EQ(before.nCols, panels.geometry[0].nCols);
        EXPECT_EQ(before.nRows, panels.geometry[0].nRows);
        EXPECT_EQ(Xs(before.gridPlacement.vecVert), Xs(panels.geometry[0].gridPlacement.vecVert));
        EXPECT_EQ(levels, Plain().steps.size());
        EXPECT_EQ(scrolls, host.scrollCalls);
    }
}

TEST_F(geometryBadInput, SubCellCountBelowOneCountsAsOne)
{
    context.panelConfig[0] = PlainConfig(3, 2, 1);
    context.panelConfig[1] = PlainConfig(3, 2, 0);
    layout.BuildGroupGeometry(0, 1, client);
    layout.BuildGroupGeometry(1, 1, client);
    EXPECT_EQ(Wall(0), Wall(1));
    ASSERT_EQ(Plain(0).steps.size(), Plain(1).steps.size());
    for (std::size_t i = 0; i < Plain(0).steps.size(); ++i)
        EXPECT_EQ(Plain(0).steps[i].rcWall, Plain(1).steps[i].rcWall);
}

}  // namespace
