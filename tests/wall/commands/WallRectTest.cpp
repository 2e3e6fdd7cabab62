// A window's wall-pixel rectangle worked out from its place on the placement grid: edges on
// lines within their tolerances, filled windows with offsets scaled in, the restore road.
#include "CommandsFixture.h"

#include <tuple>

using namespace walltest;

namespace {

class wallrect : public CommandsFixture {};

}  // namespace

// 3 x 2 screens of 1920 x 1080 with two placement cells per screen: placement line k lies at
// x = 100 + 100 k, y = 50 + 100 k in the view.
TEST_F(wallrect, EdgesWithinTwoPixelsOfALineTakeItsWallPixel)
{
    UsePanel(0, 3, 2, 0, 0, 2);
    // offset of the left edge from line 4, expected left
    const std::vector<std::tuple<int, int>> rows = {{0, 3840}, {2, 3840}, {-2, 3840}, {3, 0}, {-3, 0}};
    for (const auto& [offset, left] : rows) {
        view.m_wall.windows[0].clear();
        tagWallWindow item;
        item.nPos = 1;
        item.rcWindow = {500 + offset, 50, 700, 250};
        view.m_wall.windows[0].push_back(item);
        view.ComputeWindowWallRect(0, 0);
        EXPECT_EQ(view.m_wall.windows[0][0].rcWall, (CRect{left, 0, 5759, 1079})) << "offset " << offset;
    }
}

TEST_F(wallrect, FilledWindowsKeepTheirLineWithinTheToleranceAndScaleTheOffsetBeyond)
{
    // One placement cell per screen of 200 x 200 view pixels: lines at x 100, 300, ..., y 50, 250.
    UsePanel(0, 3, 2);
    // left and top edge offsets from lines 0, expected rectangle: horizontally two pixels are
    // tolerated, vertically one
    const std::vector<std::tuple<int, int, CRect>> rows = {
        {0, 0, {0, 0, 1919, 1079}},
        {2, 1, {0, 0, 1919, 1079}},
        {3, 0, {28, 0, 1919, 1079}},
        {0, 2, {0, 10, 1919, 1079}},
    };
    for (const auto& [dx, dy, expected] : rows) {
        view.m_wall.windows[0].clear();
        tagWallWindow item;
        item.bFillGridFlag = 1;
        item.span.Set(0, 1, 0, 1);
        item.rcWindow = {100 + dx, 50 + dy, 300, 250};
        view.m_wall.windows[0].push_back(item);
        EXPECT_EQ(view.ComputeWindowWallRectScaled(0, 1), 1);
        EXPECT_EQ(view.m_wall.windows[0][0].rcWall, expected) << dx << "," << dy;
    }
}

TEST_F(wallrect, AFilledWindowOfNoWidthOrHeightCoversOneScreen)
{
    UsePanel(0, 3, 2);
    tagWallWindow item;
    item.bMaximumFlag = 1;
    item.span.Set(1, 1, 1, 1);
    item.rcWindow = {300, 250, 300, 250};
    view.m_wall.windows[0].push_back(item);
    view.ComputeWindowWallRectScaled(0, 0);
    EXPECT_EQ(view.m_wall.windows[0][0].rcWall, (CRect{1920, 1080, 3839, 2159}));
    EXPECT_EQ(view.m_wall.windows[0][0].bFillGridFlag, 1);
}

TEST_F(wallrect, RestoreEndsOnTheSavedRectangleOnlyForAWindowNeitherFilledNorMaximised)
{
    UsePanel(0, 3, 2, 0, 0, 2);
    tagWallWindow item;
    item.span.Set(1, 3, 0, 2);
    item.rcWindow = {200, 50, 400, 250};
    item.rcWallSaved = {123, 45, 678, 910};
    view.m_wall.windows[0].push_back(item);
    item.bFillGridFlag = 1;
    view.m_wall.windows[0].push_back(item);

    view.ComputeWindowWallRectScaled(0, 1);
    view.ComputeWindowWallRectScaled(1, 1);
    EXPECT_EQ(view.m_wall.windows[0][0].rcWall, item.rcWallSaved);
    EXPECT_EQ(view.m_wall.windows[0][1].rcWall, (CRect{960, 0, 2879, 1079}));

    // Without the restore the placement gives the rectangle; an edge off the cells with a
    // snapped left edge keeps the width the window had, and the snaps are spent.
    tagWallWindow& plain = view.m_wall.windows[0][0];
    plain.rcWindow.right = 390;
    plain.snap[0] = {1, 2};
    view.ComputeWindowWallRectScaled(0, 0);
    EXPECT_EQ(plain.rcWall, (CRect{960, 0, 960 + 555, 1079}));
    for (const tagEdgeSnap& snap : plain.snap)
        EXPECT_EQ(snap, (tagEdgeSnap{0, -1}));
}

TEST_F(wallrect, AWindowOffTheCellsEndsOnItsLastPixelWithOrWithoutASnappedEdge)
{
    UsePanel(0, 3, 2, 0, 0, 2);
    // Right edge at nine tenths of lines 1..3, which single precision holds as a hair less.
    struct Row {
        const char* name;
        int snapped;  // edge held by a snap, or -1
        CRect expected;
    };
    const Row rows[] = {
        {"no edge held", -1, {1920, 0, 2687, 1079}},
        {"the right edge held keeps the width from it", 1, {1987, 0, 2687, 1079}},
        {"the bottom edge held keeps the height from it", 3, {1920, 579, 2687, 1079}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        view.m_wall.windows[0].clear();
        tagWallWindow item;
        item.span.Set(1, 3, 0, 2);
        item.fFrac[0] = 0.5f;
        item.fFrac[1] = 0.9f;
        item.rcWindow = {250, 50, 330, 250};
        item.rcWall = {0, 0, 700, 500};
        if (row.snapped >= 0)
            item.snap[row.snapped] = {1, 3};
        view.m_wall.windows[0].push_back(item);
        view.ComputeWindowWallRectScaled(0, 0);
        EXPECT_EQ(view.m_wall.windows[0][0].rcWall, row.expected);
    }
}

TEST_F(wallrect, APositionOutsideTheListChangesNothing)
{
    UsePanel(0, 3, 2);
    AddWindow(3, {0, 0, 1919, 1079});
    for (int index : {-1, 1, 7}) {
        view.ComputeWindowWallRect(index, 0);
        view.ComputeWindowWallRectScaled(index, 1);
        view.SendFullScreenWindow(index);
    }
    EXPECT_EQ(view.m_wall.windows[0][0].rcWall, (CRect{0, 0, 1919, 1079}));
}
