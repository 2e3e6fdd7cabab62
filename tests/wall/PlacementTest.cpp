// Windows placed from wall pixels, laid out again on new grids, fitted to cells, made full
// screen and restored.
#include "WallFixture.h"

#include "app/Log.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using walltest::MakeWindow;
using walltest::WallFixture;

namespace {

tagWallWindow FromWall(const CRect& wall)
{
    tagWallWindow w;
    w.nPos = 1;
    w.rcWall = wall;
    return w;
}

}  // namespace

// Screens of 1920 x 1080 wall pixels, two sub-cells each (960 x 540); the view wall is
// (40, 20, 640, 420), so placement lines lie at x 40, 140 .. 640 and y 20, 120 .. 420.
class gridPlacement : public WallFixture {
protected:
    void SetUp() override
    {
        WallFixture::SetUp();
        LayOut(0, {40, 20, 640, 420});
    }
};

TEST_F(gridPlacement, EdgesNearACellLineSnapOntoIt)
{
    struct Case {
        const char* name;
        CRect wall;
        tagCellSpan span;
        CRect view;
        float frac[4];
    };
    const Case cases[] = {
        {"one screen", {0, 0, 1919, 1079}, {0, 2, 0, 2}, {40, 20, 240, 220}, {0, 1, 0, 1}},
        // 9 of 960 pixels into the cell is within 1 %: the edge goes onto line 1.
        {"left at 1 %", {969, 0, 1919, 1079}, {1, 2, 0, 2}, {140, 20, 240, 220}, {0, 1, 0, 1}},
        {"left past 1 %", {970, 0, 1919, 1079}, {1, 2, 0, 2}, {142, 20, 240, 220}, {10.0f / 960, 1, 0, 1}},
        // 951 of 960 pixels reach 99 %: the edge goes onto the next line.
        {"right at 99 %", {960, 0, 1910, 1079}, {1, 2, 0, 2}, {140, 20, 240, 220}, {0, 1, 0, 1}},
        {"right short of 99 %", {960, 0, 1909, 1079}, {1, 2, 0, 2}, {140, 20, 239, 220}, {0, 950.0f / 960, 0, 1}},
        {"inside vertically", {0, 100, 1919, 999}, {0, 2, 0, 2}, {40, 39, 240, 205}, {0, 1, 100.0f / 1080, 1000.0f / 1080}},
        {"last screen", {3840, 1080, 5759, 2159}, {4, 6, 2, 4}, {440, 220, 640, 420}, {0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tagWallWindow w = FromWall(c.wall);
        EXPECT_EQ(panels.PlaceFromWallRect(w, 0), 1);
        EXPECT_EQ(w.span, c.span);
        EXPECT_EQ(w.rcWindow, c.view);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(w.fFrac[i], c.frac[i]) << "fraction " << i;
        EXPECT_EQ(w.rcWall, c.wall);
    }
}

TEST_F(gridPlacement, OnlyTheOverlapProcessorConvertsTheConfiguration)
{
    // Three screens overlapping by 60 pixels, one sub-cell each.
    struct Case {
        const char* name;
        int type;
        bool wallGivenBySize;
        CRect wall;
        tagCellSpan span;
        CRect view;
    };
    const Case cases[] = {
        // Units of (5760 - 120) / 3 = 1880: the window is exactly the second unit.
        {"type 4 overlap", 4, false, {1880, 0, 3759, 1079}, {1, 2, 0, 1}, {240, 20, 440, 220}},
        // Unconverted units of 1920: the same window straddles two screens, placed by proportion.
        {"type 2 overlap", 2, false, {1880, 0, 3759, 1079}, {0, 2, 0, 1}, {236, 20, 432, 220}},
        // Six logical columns of 5760 / 6 = 960.
        {"type 4 wall given by size", 4, true, {960, 0, 1919, 1079}, {1, 2, 0, 1}, {140, 20, 240, 220}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        context.nProcessorType = c.type;
        tagPanelConfig cfg = walltest::PlainConfig(3, 2, 1);
        cfg.nGapH = -60;
        if (c.wallGivenBySize)
            walltest::GivenBySize(cfg, 5760, 2160, 6, 2);
        context.panelConfig[0] = cfg;
        LayOut(0, {40, 20, 640, 420});
        tagWallWindow w = FromWall(c.wall);
        EXPECT_EQ(panels.PlaceFromWallRect(w, 0), 1);
        EXPECT_EQ(w.span, c.span);
        EXPECT_EQ(w.rcWindow, c.view);
    }
}

TEST_F(gridPlacement, ConfigurationComesFromTheFrameGiven)
{
    CWallContext frame;
    frame.panelConfig[0] = walltest::PlainConfig();
    context.panelConfig[0].nUnitWidth = 0;  // the model's own context could not place it
    tagWallWindow w = FromWall({0, 0, 1919, 1079});
    EXPECT_EQ(panels.PlaceFromWallRect(w, 0), 0);
    EXPECT_EQ(panels.PlaceFromWallRect(w, 0, &frame), 1);
    EXPECT_EQ(w.rcWindow, (CRect{40, 20, 240, 220}));
}

TEST_F(gridPlacement, UnplaceableRectangleLeavesTheItemAsItWas)
{
    struct Case {
        const char* name;
        int unitW, unitH, cols, rows;
        CRect wall;
    };
    const Case cases[] = {
        {"unit width 0", 0, 1080, 3, 2, {0, 0, 1919, 1079}},
        {"unit height 0", 1920, 0, 3, 2, {0, 0, 1919, 1079}},
        {"no columns", 1920, 1080, 0, 2, {0, 0, 1919, 1079}},
        {"no rows", 1920, 1080, 3, 0, {0, 0, 1919, 1079}},
        {"zero-width cell", 1920, 1080, 3, 2, {7000, 0, 7000, 1079}},
        {"zero-height cell", 1920, 1080, 3, 2, {0, 5000, 1919, 5000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tagPanelConfig& cfg = context.panelConfig[0];
        cfg = walltest::PlainConfig(c.cols, c.rows, 2);
        cfg.nUnitWidth = c.unitW;
        cfg.nUnitHeight = c.unitH;
        tagWallWindow w = FromWall(c.wall);
        w.rcWindow = {1, 2, 3, 4};
        w.span = {1, 2, 3, 4};
        const tagWallWindow before = w;
        EXPECT_EQ(panels.PlaceFromWallRect(w, 0), 0);
        EXPECT_EQ(std::memcmp(&w, &before, sizeof w), 0);
    }
}

class gridRelayout : public WallFixture {};

TEST_F(gridRelayout, WindowsFollowTheWallWhenItIsZoomed)
{
    Add(MakeWindow(1, {1, 3, 0, 2}, 0.5f, 1, 0.25f, 0.75f));
    panels.RelayoutWindows(0);
    const tagWallWindow& w = panels.windows[0][0];
    EXPECT_EQ(w.rcWindow, (CRect{200, 50, 300, 150}));
    EXPECT_EQ(w.rcGridCell, (CRect{100, 0, 300, 200}));
    EXPECT_EQ(w.rcCaption, (CRect{200, 50, 300, 65}));

    LayOut(0, {50, 30, 1250, 830});
    EXPECT_EQ(w.rcWindow, (CRect{450, 130, 650, 330}));
    EXPECT_EQ(w.rcGridCell, (CRect{250, 30, 650, 430}));
    EXPECT_EQ(w.rcBtnClose, (CRect{636, 130, 650, 145}));

    LayOut(0, {0, 0, 600, 400});
    EXPECT_EQ(w.rcWindow, (CRect{200, 50, 300, 150}));
}

TEST_F(gridRelayout, EachWindowStateHasItsRectangle)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        int fill, max;
        float frac[4];
        CRect window, cell;
    };
    const Case cases[] = {
        {"normal", 0, 0, {0.25f, 0.75f, 0.25f, 0.75f}, {150, 50, 250, 150}, {100, 0, 300, 200}},
        {"filled", 1, 0, {0, 1, 0, 1}, {100, 0, 300, 200}, {100, 0, 300, 200}},
        {"full screen", 0, 1, {0.25f, 0.75f, 0.25f, 0.75f}, {0, 0, 600, 400}, {0, 0, 600, 400}},
        {"both flags", 1, 1, {0.25f, 0.75f, 0.25f, 0.75f}, {150, 50, 250, 150}, {100, 0, 300, 200}},
        // 200 / 3 = 66.67 truncates to 66.
        {"thirds", 0, 0, {1.0f / 3, 2.0f / 3, 0, 1.0f / 3}, {166, 0, 233, 66}, {100, 0, 300, 200}},
        // A damaged record's fraction puts the edge on the cell line rather than anywhere.
        {"not a number", 0, 0, {nan, 1, 0, std::numeric_limits<float>::infinity()}, {100, 0, 300, 0},
         {100, 0, 300, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panels.windows[0].clear();
        tagWallWindow& w = Add(MakeWindow(1, {1, 3, 0, 2}, c.frac[0], c.frac[1], c.frac[2], c.frac[3]));
        w.bFillGridFlag = c.fill;
        w.bMaximumFlag = c.max;
        panels.RelayoutWindows(0);
        EXPECT_EQ(w.rcWindow, c.window);
        EXPECT_EQ(w.rcGridCell, c.cell);
        EXPECT_EQ(w.rcCaption.bottom, c.window.top + 15);
    }
}

// A window of number 7 in the middle of its cells (150, 50, 250, 150) on cells
// (100, 0, 300, 200), reported by the processor at wall pixels (1440, 270, 2399, 809).
class gridFit : public WallFixture {
protected:
    void SetUp() override
    {
        WallFixture::SetUp();
        tagWallWindow& w = Add(MakeWindow(7, {1, 3, 0, 2}, 0.25f, 0.75f, 0.25f, 0.75f));
        w.rcWall = {1440, 270, 2399, 809};
        w.rcWallSaved = w.rcWall;
        w.unitSpan[2] = 1;  // screens 0 and 1 of row 0
        panels.RelayoutWindows(0);
    }
    tagWallWindow& Window() { return panels.windows[0][0]; }
};

TEST_F(gridFit, MaximizeInUnitFillsTheCellsAndRestoreUndoesIt)
{
    CRect rc{-1, -1, -1, -1};
    ASSERT_EQ(panels.MaximizeInUnit(7, 0, rc), 1);
    tagWallWindow& w = Window();
    EXPECT_EQ(rc, (CRect{100, 0, 300, 200}));
    EXPECT_EQ(w.rcWindow, rc);
    EXPECT_EQ(w.rcCaption, (CRect{100, 0, 300, 15}));
    EXPECT_EQ(w.bFillGridFlag, 1);
    EXPECT_EQ(w.bMaximumFlag, 0);
    EXPECT_EQ(w.span, (tagCellSpan{1, 3, 0, 2}));
    EXPECT_EQ(w.spanSaved, (tagCellSpan{1, 3, 0, 2}));
    EXPECT_EQ(w.fSavedFrac[0], 0.25f);
    EXPECT_EQ(w.fFrac[0], 0.0f);
    EXPECT_EQ(w.fFrac[1], 1.0f);
    EXPECT_EQ(w.rcWallSaved, (CRect{1440, 270, 2399, 809}));

    // The device is then told the filled rectangle; restoring brings back both.
    w.rcWall = {1920, 0, 3839, 1079};
    ASSERT_EQ(panels.Restore(7, 0), 1);
    EXPECT_EQ(w.rcWindow, (CRect{150, 50, 250, 150}));
    EXPECT_EQ(w.rcGridCell, (CRect{100, 0, 300, 200}));
    EXPECT_EQ(w.rcWall, (CRect{1440, 270, 2399, 809}));
    EXPECT_EQ(w.bFillGridFlag, 0);
    EXPECT_EQ(w.fFrac[1], 0.75f);
    EXPECT_EQ(panels.Restore(7, 0), 0);  // nothing left to restore
}

TEST_F(gridFit, MaximizeInUnitOfAFullScreenWindowSavesOnlyItsCells)
{
    tagWallWindow& w = Window();
    w.bMaximumFlag = 1;
    CRect rc;
    ASSERT_EQ(panels.MaximizeInUnit(7, 0, rc), 1);
    EXPECT_EQ(w.spanSaved, (tagCellSpan{1, 3, 0, 2}));
    EXPECT_EQ(w.fSavedFrac[0], 0.0f);
    EXPECT_EQ(w.fSavedFrac[3], 1.0f);
    EXPECT_EQ(w.bMaximumFlag, 0);
    ASSERT_EQ(panels.Restore(7, 0), 1);
    EXPECT_EQ(w.rcWindow, (CRect{100, 0, 300, 200}));
}

TEST_F(gridFit, MaximizeInUnitBeyondTheGridTakesItsLastLines)
{
    Window().rcWindow = {550, 350, 700, 500};
    CRect rc;
    ASSERT_EQ(panels.MaximizeInUnit(7, 0, rc), 1);
    EXPECT_EQ(rc, (CRect{500, 300, 600, 400}));
}

TEST_F(gridFit, MaximizeInUnitIsForWindowProcessorsOnly)
{
    for (int type : {1, 2, 3, 5, 6}) {
        context.nProcessorType = type;
        const tagWallWindow before = Window();
        CRect rc{-1, -1, -1, -1};
        EXPECT_EQ(panels.MaximizeInUnit(7, 0, rc), 0) << type;
        EXPECT_EQ(rc, (CRect{-1, -1, -1, -1}));
        EXPECT_EQ(std::memcmp(&Window(), &before, sizeof before), 0);
    }
    context.nProcessorType = 0;
    CRect rc;
    EXPECT_EQ(panels.MaximizeInUnit(7, 0, rc), 1);
    EXPECT_EQ(panels.MaximizeInUnit(8, 0, rc), 0);
}

TEST_F(gridFit, SecondFullScreenKeepsTheFirstSavedPlacement)
{
    tagWallWindow& w = Window();
    ASSERT_EQ(panels.FullScreen(7, 0), 1);
    EXPECT_EQ(w.rcWindow, (CRect{0, 0, 600, 400}));
    EXPECT_EQ(w.rcBtnClose, (CRect{586, 0, 600, 15}));
    EXPECT_EQ(w.bMaximumFlag, 1);
    EXPECT_EQ(w.bFillGridFlag, 0);
    EXPECT_EQ(w.unitSpan[2], 2);
    EXPECT_EQ(w.unitSpan[3], 1);
    EXPECT_EQ(w.devSaved[6], 1);  // the window's own screens, kept for the restore
    EXPECT_EQ(w.spanSaved, (tagCellSpan{1, 3, 0, 2}));

    w.span = {0, 6, 0, 4};
    EXPECT_EQ(panels.FullScreen(7, 0), 0);
    EXPECT_EQ(w.spanSaved, (tagCellSpan{1, 3, 0, 2}));

    ASSERT_EQ(panels.Restore(7, 0), 1);
    EXPECT_EQ(w.rcWindow, (CRect{150, 50, 250, 150}));
    EXPECT_EQ(w.span, (tagCellSpan{1, 3, 0, 2}));
    EXPECT_EQ(w.bMaximumFlag, 0);
    EXPECT_EQ(panels.FullScreen(9, 0), 0);
}

TEST_F(gridFit, WholeScreenProcessorRestoresItsScreens)
{
    context.nProcessorType = 2;
    tagWallWindow& w = Window();
    ASSERT_EQ(panels.FullScreen(7, 0), 1);
    EXPECT_EQ(w.unitSpan[2], 2);
    // The saved screens decide, not the saved placement lines: screens 0..1 of row 0 are
    // placement lines 0..4 and 0..2, with the saved fractions inside them.
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_EQ(panels.Restore(7, 0), 1) << "pass " << pass;  // the flags are not asked
        EXPECT_EQ(w.unitSpan[2], 1);
        EXPECT_EQ(w.span, (tagCellSpan{0, 4, 0, 2}));
        EXPECT_EQ(w.rcGridCell, (CRect{0, 0, 400, 200}));
        EXPECT_EQ(w.rcWindow, (CRect{100, 50, 300, 150}));
        EXPECT_EQ(w.bMaximumFlag, 0);
    }
    EXPECT_EQ(panels.Restore(8, 0), 0);
}

// A filled window whose saved span holds no cell of the grid, never saved or damaged: a Restore
// would draw it at no size or off its cells while the processor keeps it. It leaves the window as
// it is and tells the daily log why.
TEST_F(gridFit, RestoreWithNoSavedCellsChangesNothingAndIsLogged)
{
    testsupport::TempFolder folder;
    ASSERT_TRUE(SetLogDir(folder.Path() + QStringLiteral("Log")));
    const auto logged = [&folder] {
        return testsupport::DailyLogs(folder.Path() + QStringLiteral("Log")).count(QStringLiteral("没有可还原的位置"));
    };
    struct Case {
        const char* name;
        tagCellSpan saved;
    };
    // The grid has vertical lines 0..6 and horizontal lines 0..4.
    const Case cases[] = {
        {"never saved", {}},
        {"inverted", {3, 1, 0, 2}},
        {"past the grid", {1, 7, 0, 2}},
    };
    for (const int type : {0, 4}) {
        context.nProcessorType = type;
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.name << ", processor type " << type);
            tagWallWindow& w = Window();
            w.bFillGridFlag = 1;
            w.spanSaved = c.saved;
            const tagWallWindow before = w;
            const int count = logged();

            EXPECT_EQ(panels.Restore(7, 0), 0);

            EXPECT_EQ(std::memcmp(&Window(), &before, sizeof before), 0);
            EXPECT_EQ(logged(), count + 1);
        }
    }
}

TEST_F(gridFit, RestoreDoesNothingForOtherProcessors)
{
    ASSERT_EQ(panels.FullScreen(7, 0), 1);
    for (int type : {1, 3, 5, 6}) {
        context.nProcessorType = type;
        EXPECT_EQ(panels.Restore(7, 0), 0) << type;
        EXPECT_EQ(Window().bMaximumFlag, 1);
    }
}
