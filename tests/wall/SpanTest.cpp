// Spans of windows on the placement and screen grids, and the rectangles of spans.
#include "WallFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using walltest::MakeWindow;
using walltest::WallFixture;

// Placement lines every 100 pixels (x 0..600, y 0..400), screen lines every 200.
class gridSpan : public WallFixture {};

TEST_F(gridSpan, RectOfSpanDependsOnTheProcessorType)
{
    struct Case {
        int type, panel;
        tagCellSpan span;
        CRect expected;
    };
    const Case cases[] = {
        {4, 0, {1, 3, 0, 2}, {100, 0, 300, 200}},
        {0, 0, {1, 3, 0, 2}, {100, 0, 300, 200}},
        {2, 0, {0, 6, 2, 4}, {0, 200, 600, 400}},
        {5, 0, {1, 3, 0, 2}, {100, 0, 300, 200}},
        {4, 1, {1, 3, 0, 2}, {0, 0, 0, 0}},        // panel 1 has no grid yet
        {3, 1, {1, 3, 0, 2}, {100, 0, 300, 200}},  // output-channel processors use panel 0's grid
        {1, 0, {1, 3, 0, 2}, {0, 0, 0, 0}},
        {6, 0, {1, 3, 0, 2}, {0, 0, 0, 0}},
        {4, 0, {1, 7, -1, 2}, {100, 0, 0, 200}},   // lines outside the grid leave their side at 0
    };
    // Only the processor type changes between rows; the grid built by the fixture is used as it
    // is.
    for (const Case& c : cases) {
        context.nProcessorType = c.type;
        EXPECT_EQ(panels.RectOfSpan(c.span, c.panel), c.expected) << "type " << c.type << " panel " << c.panel;
    }
}

TEST_F(gridSpan, CellSpanFindsTheCoveringPlacementCells)
{
    struct Case {
        const char* name;
        CRect window;
        int fillBefore, maxBefore;
        tagCellSpan span;
        CRect cells;
        int fillAfter;
        bool savesPlacement;
    };
    // The old placement is saved only when the window is neither exactly on the lines nor full
    // screen. The fill flag is set or cleared on every call, whatever it was before.
    const Case cases[] = {
        {"inside cells", {150, 50, 250, 150}, 0, 0, {1, 3, 0, 2}, {100, 0, 300, 200}, 0, true},
        {"edges on lines", {100, 0, 300, 200}, 0, 0, {1, 3, 0, 2}, {100, 0, 300, 200}, 1, false},
        {"no longer filled", {150, 50, 300, 200}, 1, 0, {1, 3, 0, 2}, {100, 0, 300, 200}, 0, true},
        {"full screen", {150, 50, 250, 150}, 0, 1, {1, 3, 0, 2}, {100, 0, 300, 200}, 0, false},
        // Far edges beyond the grid take its last lines and keep their own coordinates.
        {"beyond the right", {150, 50, 650, 450}, 0, 0, {1, 6, 0, 4}, {100, 0, 650, 450}, 0, true},
        // Near edges before the grid are not found: the caller's zero stays.
        {"before the left", {-50, -20, 250, 150}, 0, 0, {0, 3, 0, 2}, {-50, -20, 300, 200}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panels.windows[0].clear();
        // The span and fractions given here differ from what the search finds, so the checks can
        // tell a saved old placement from a newly found one.
        tagWallWindow& w = Add(MakeWindow(5, {2, 4, 1, 3}, 0.1f, 0.9f, 0.2f, 0.8f));
        w.rcWindow = c.window;
        w.bFillGridFlag = c.fillBefore;
        w.bMaximumFlag = c.maxBefore;
        w.spanSaved = {9, 9, 9, 9};
        tagCellSpan span;
        EXPECT_EQ(panels.CellSpanOfWindow(5, span, 0), c.cells);
        EXPECT_EQ(span, c.span);
        EXPECT_EQ(w.bFillGridFlag, c.fillAfter);
        EXPECT_EQ(w.span, (tagCellSpan{2, 4, 1, 3}));  // callers store the span themselves
        // A window that fills its cells gets its fractions widened, the right one from 0.9 to 1.
        if (c.fillAfter) {
            EXPECT_EQ(w.fFrac[1], 1.0f);
        }
        if (c.savesPlacement) {
            EXPECT_EQ(w.spanSaved, (tagCellSpan{2, 4, 1, 3}));
            EXPECT_EQ(w.fSavedFrac[0], 0.1f);
            EXPECT_EQ(w.fSavedFrac[3], 0.8f);
        } else {
            EXPECT_EQ(w.spanSaved, (tagCellSpan{9, 9, 9, 9}));
        }
        // The second form must find the same span even though the first call has already changed
        // the window's flags.
        tagCellSpan twin;
        EXPECT_EQ(panels.CellSpanOfWindowEx(5, twin, 0, 123), c.cells);
        EXPECT_EQ(twin, c.span);
    }
}

TEST_F(gridSpan, MissingWindowHasNoSpan)
{
    Add(MakeWindow(5, {}, 0, 1, 0, 1)).rcWindow = {150, 50, 250, 150};
    // Sevens would show up any write to the caller's span. A missing window returns an empty
    // rectangle and leaves the span untouched, so callers cannot tell it by the span.
    tagCellSpan span{7, 7, 7, 7};
    EXPECT_EQ(panels.CellSpanOfWindow(6, span, 0), CRect{});
    EXPECT_EQ(panels.ScreenSpanOfWindow(6, span, 0), CRect{});
    EXPECT_EQ(panels.ScreenSpanOfWindowEx(6, span, 0), CRect{});
    EXPECT_EQ(span, (tagCellSpan{7, 7, 7, 7}));
}

TEST_F(gridSpan, ScreenSpanLeavesTheWindowAlone)
{
    struct Case {
        CRect window;
        tagCellSpan span;
        CRect screens;
    };
    const Case cases[] = {
        {{150, 50, 250, 150}, {0, 2, 0, 1}, {0, 0, 400, 200}},
        {{400, 200, 600, 400}, {2, 3, 1, 2}, {400, 200, 600, 400}},
        // No default for the far lines on the screen grid.
        {{150, 50, 650, 450}, {0, 0, 0, 0}, {0, 0, 650, 450}},
    };
    for (const Case& c : cases) {
        panels.windows[0].clear();
        tagWallWindow& w = Add(MakeWindow(5, {1, 3, 0, 2}, 0.25f, 0.75f, 0.25f, 0.75f));
        w.rcWindow = c.window;
        // The copy is compared byte for byte after the call, so a write to any field would be
        // noticed.
        const tagWallWindow before = w;
        tagCellSpan span;
        EXPECT_EQ(panels.ScreenSpanOfWindow(5, span, 0), c.screens) << c.window;
        EXPECT_EQ(span, c.span) << c.window;
        EXPECT_EQ(std::memcmp(&w, &before, sizeof w), 0);
    }
}

TEST_F(gridSpan, ScreenSpanExSnapsTheWindowToWholeScreens)
{
    struct Case {
        const char* name;
        bool wallGivenBySize;
        tagCellSpan placement;
    };
    const Case cases[] = {
        {"two sub-cells per screen", false, {0, 4, 0, 2}},
        {"wall given by size", true, {0, 2, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This changes the panel for good, so the row that relies on the fixture's own grid has to
        // come first.
        if (c.wallGivenBySize) {
            walltest::GivenBySize(context.panelConfig[0], 5760, 2160, 3, 2);
            LayOut(0, {0, 0, 600, 400});
        }
        panels.windows[0].clear();
        tagWallWindow& w = Add(MakeWindow(5, {1, 3, 0, 2}, 0.25f, 0.75f, 0.25f, 0.75f));
        w.rcWindow = {150, 50, 250, 150};
        // Eight different values let the checks below tell where each one ended up.
        const int cut[4] = {1, 2, 3, 4};
        const int unit[4] = {5, 6, 7, 8};
        std::copy(cut, cut + 4, w.rcSourceCut);
        std::copy(unit, unit + 4, w.unitSpan);
        tagCellSpan span;
        EXPECT_EQ(panels.ScreenSpanOfWindowEx(5, span, 0), (CRect{0, 0, 400, 200}));
        EXPECT_EQ(span, (tagCellSpan{0, 2, 0, 1}));
        EXPECT_EQ(w.span, c.placement);
        // Unlike the span, this goes left, top, right, bottom and names the last screen itself and
        // not the line after it: span {0, 2, 0, 1} becomes 0, 0, 1, 0.
        EXPECT_EQ(w.unitSpan[0], 0);
        EXPECT_EQ(w.unitSpan[1], 0);
        EXPECT_EQ(w.unitSpan[2], 1);
        EXPECT_EQ(w.unitSpan[3], 0);
        EXPECT_EQ(w.rcWindow, (CRect{0, 0, 400, 200}));
        EXPECT_EQ(w.rcGridCell, (CRect{0, 0, 400, 200}));
        // The old source cut goes into the first four places and the old unit span into the last
        // four. The copy has to be made before unitSpan is overwritten, or the 5 and the 8 would
        // be lost; the source cut itself keeps its values.
        EXPECT_EQ(w.devSaved[0], 1);
        EXPECT_EQ(w.devSaved[4], 5);
        EXPECT_EQ(w.devSaved[7], 8);
        EXPECT_EQ(w.rcSourceCut[3], 4);
    }
}
