// The four panels of the model: banks on their sides, window lookup in stacking order, and
// panel numbers outside 0..3.
#include "WallFixture.h"

#include <gtest/gtest.h>

#include <cstring>

using walltest::WallFixture;

// Adds nothing to WallFixture except a suite name of its own; the tests work on the inherited
// panels and context, and Add puts a window on panel 0 unless told otherwise.
class modelPanels : public WallFixture {};

TEST_F(modelPanels, BanksKnowTheirSide)
{
    const CWallPanels fresh;
    for (int p = 0; p < CWallPanels::kPanelCount; ++p) {
        EXPECT_EQ(fresh.bank1[p].bLeft, 1);
        EXPECT_EQ(fresh.bank2[p].bLeft, 0);
        EXPECT_TRUE(fresh.windows[p].empty());
    }
}

TEST_F(modelPanels, WithoutContextEveryAnswerIsZero)
{
    // A local object starts with no context, so the test can attach one and detach it again
    // without touching the fixture's panels.
    CWallPanels bare;
    EXPECT_EQ(bare.Context().ProcessorType(), 0);
    EXPECT_EQ(bare.Context().CurrentPanel(), 0);
    EXPECT_EQ(bare.Context().PanelConfig(2), tagPanelConfig{});
    context.nProcessorType = 5;
    bare.SetContext(&context);
    EXPECT_EQ(bare.Context().ProcessorType(), 5);
    EXPECT_EQ(bare.Context().PanelConfig(0), walltest::PlainConfig());
    // Panel 4 is one past the last panel, so even with a context attached the answer is a default
    // configuration.
    EXPECT_EQ(bare.Context().PanelConfig(4), tagPanelConfig{});
    bare.SetContext(nullptr);
    EXPECT_EQ(bare.Context().ProcessorType(), 0);
}

TEST_F(modelPanels, LookupFindsTheBottomMostWindowOfThatNumber)
{
    tagWallWindow a;
    // Both windows carry number 3; only nSource tells which one the lookup picked.
    a.nPos = 3;
    a.nSource = 1;
    tagWallWindow b = a;
    b.nSource = 2;
    Add(a);
    Add(b);
    Add(a, 1);
    ASSERT_NE(panels.FindWindow(3, 0), nullptr);
    EXPECT_EQ(panels.FindWindow(3, 0)->nSource, 1);
    // Comparing addresses shows that the lookup returns the stored item itself and not a copy.
    EXPECT_EQ(panels.FindWindow(3, 0), &panels.windows[0].front());
    EXPECT_EQ(panels.FindWindow(4, 0), nullptr);
    EXPECT_EQ(panels.FindWindow(3, 1), &panels.windows[1].front());
}

TEST_F(modelPanels, PanelOutsideTheWallIsRefused)
{
    tagWallWindow& w = Add(walltest::MakeWindow(1, {1, 3, 0, 2}, 0, 1, 0, 1));
    w.rcWindow = {100, 0, 300, 200};
    const tagWallWindow before = w;
    for (int panel : {-1, 4, 1000}) {
        // The nines and the 1, 2, 3, 4 below are marks: a refused call must leave its output
        // arguments as they were.
        tagCellSpan span{9, 9, 9, 9};
        CRect rc{1, 2, 3, 4};
        EXPECT_EQ(panels.FindWindow(1, panel), nullptr);
        EXPECT_EQ(panels.RectOfSpan({1, 3, 0, 2}, panel), CRect{});
        EXPECT_EQ(panels.CellSpanOfWindow(1, span, panel), CRect{});
        EXPECT_EQ(panels.ScreenSpanOfWindow(1, span, panel), CRect{});
        EXPECT_EQ(panels.ScreenSpanOfWindowEx(1, span, panel), CRect{});
        EXPECT_EQ(span, (tagCellSpan{9, 9, 9, 9}));
        EXPECT_EQ(panels.MaximizeInUnit(1, panel, rc), 0);
        EXPECT_EQ(rc, (CRect{1, 2, 3, 4}));
        EXPECT_EQ(panels.FullScreen(1, panel), 0);
        EXPECT_EQ(panels.Restore(1, panel), 0);
        tagWallWindow item = before;
        item.rcWall = {0, 0, 1919, 1079};
        EXPECT_EQ(panels.PlaceFromWallRect(item, panel), 0);
        // These two return nothing to check, so the byte comparison after the loop stands in for
        // their result.
        panels.RebuildGrid(panel);
        panels.RelayoutWindows(panel);
    }
    EXPECT_EQ(std::memcmp(&panels.windows[0][0], &before, sizeof before), 0);
}
