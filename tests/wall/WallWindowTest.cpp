// The window item: its defaults, caption strip and buttons, picture rectangles and the fixed
// fields copied with it.
#include "wall/view/WallWindow.h"

#include "WallFixture.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(model, NewWindowHoldsItsDefaults)
{
    const tagWallWindow w;
    EXPECT_EQ(w.nPos, -1);
    EXPECT_EQ(w.nKind, 1);
    EXPECT_EQ(w.nSpare2, 255);
    EXPECT_EQ(w.nSpare3, 255);
    for (int i = 0; i < 4; ++i) {
        // Gives 0, 1, 0, 1: the two fractions of each pair span the whole range.
        EXPECT_EQ(w.fFrac[i], i % 2 ? 1.0f : 0.0f);
        EXPECT_EQ(w.fSavedFrac[i], i % 2 ? 1.0f : 0.0f);
        // A new window has 2 here, while ResetEdgeSnaps leaves 0; both use -1 for the second
        // value.
        EXPECT_EQ(w.snap[i], (tagEdgeSnap{2, -1}));
    }
    for (int camera : w.nCellCamera)
        EXPECT_EQ(camera, -1);
    EXPECT_EQ(w.span, tagCellSpan{});
    EXPECT_EQ(w.spanSaved, tagCellSpan{});
    EXPECT_EQ(w.bSelected + w.bFillGridFlag + w.bMaximumFlag + w.bLocked + w.nSource + w.nCutMode, 0);
    EXPECT_EQ(w.rcWall, CRect{});
    EXPECT_TRUE(w.Name().isEmpty());
    EXPECT_TRUE(w.NoCaptionButtonActive());
}

TEST(model, CaptionStripAndButtonsFollowTheWindow)
{
    struct Case {
        CRect window;
        CRect caption, close, full, max, restore;
    };
    // The strip is 15 high from the window's top. The buttons are 14 wide and are laid out
    // leftwards from the right edge: with right = 300, close starts at 286, full at 272, max at
    // 258 and restore at 244. Nothing is clipped to the window: at a width of 50 the fourth button
    // starts at 50 - 56 = -6.
    const Case cases[] = {
        {{100, 100, 300, 250}, {100, 100, 300, 115}, {286, 100, 300, 115}, {272, 100, 286, 115},
         {258, 100, 272, 115}, {244, 100, 258, 115}},
        // A window lower than the strip still gets a full-height strip.
        {{0, 40, 50, 45}, {0, 40, 50, 55}, {36, 40, 50, 55}, {22, 40, 36, 55}, {8, 40, 22, 55}, {-6, 40, 8, 55}},
    };
    for (const Case& c : cases) {
        tagWallWindow w;
        w.rcWindow = c.window;
        // Two buttons are set beforehand, so the check below shows that computing the rectangles
        // also clears the button states.
        w.nBtnCloseState = 1;
        w.nBtnRestoreState = 2;
        w.UpdateCaptionRects();
        SCOPED_TRACE(testing::Message() << c.window);
        EXPECT_EQ(w.rcCaption, c.caption);
        EXPECT_EQ(w.rcBtnClose, c.close);
        EXPECT_EQ(w.rcBtnFull, c.full);
        EXPECT_EQ(w.rcBtnMax, c.max);
        EXPECT_EQ(w.rcBtnRestore, c.restore);
        EXPECT_TRUE(w.NoCaptionButtonActive());
        EXPECT_EQ(w.rcWindow, c.window);
    }
}

TEST(model, AnyPressedButtonCountsAsActive)
{
    // Pointers to members let one loop try each state field alone, so a field left out of the test
    // or of the clearing would show up.
    int tagWallWindow::*states[] = {&tagWallWindow::nBtnRestoreState, &tagWallWindow::nBtnFullState,
                                    &tagWallWindow::nBtnMaxState, &tagWallWindow::nBtnCloseState};
    for (auto state : states) {
        tagWallWindow w;
        w.*state = 1;
        EXPECT_FALSE(w.NoCaptionButtonActive());
        w.ClearCaptionButtons();
        EXPECT_TRUE(w.NoCaptionButtonActive());
    }
}

TEST(model, SentWindowHasItsEdgeSnapsReset)
{
    tagWallWindow w;
    // The mark {1, 7} differs from both the default and the reset value; the other three entries
    // start at {2, -1} and have to change as well.
    w.snap[1] = {1, 7};
    w.ResetEdgeSnaps();
    for (const tagEdgeSnap& s : w.snap)
        EXPECT_EQ(s, (tagEdgeSnap{0, -1}));
}

TEST(model, PictureRectanglesSplitTheBody)
{
    // Window (100, 100, 400, 400): W = H = 300.
    struct Case {
        int pictures, index;
        CRect expected;
    };
    // Picture counts without a layout, such as 3 and 16, must leave the caller's rectangle alone,
    // which these values make visible.
    const CRect untouched{-1, -1, -1, -1};
    // A single picture takes the whole window, while in the split layouts the top row starts 15
    // lower, under the caption strip. With nine pictures a cell is 300 / 3 = 100 wide: index 2 is
    // row 0, column 2, so it runs from 300 to 400 across and from 115 to 199 down. With two
    // pictures, index 5 is out of range and gives the whole window.
    const Case cases[] = {
        {1, 0, {100, 100, 400, 400}},
        {2, 0, {100, 115, 400, 249}},
        {2, 1, {100, 251, 400, 400}},
        {2, 5, {100, 100, 400, 400}},
        {4, 0, {100, 115, 250, 249}},
        {4, 1, {250, 115, 400, 249}},
        {4, 2, {100, 250, 250, 400}},
        {4, 3, {250, 250, 400, 400}},  // lower right quarter: t + H/2 to t + H/2 + H/2
        {9, 2, {300, 115, 400, 199}},
        {9, 4, {200, 200, 300, 300}},
        {9, 8, {300, 300, 400, 400}},
        {3, 0, untouched},
        {16, 0, untouched},
    };
    tagWallWindow w;
    w.rcWindow = {100, 100, 400, 400};
    for (const Case& c : cases) {
        CRect out = untouched;
        w.GetCaptionPartRect(out, c.pictures, c.index);
        EXPECT_EQ(out, c.expected) << c.pictures << " pictures, index " << c.index;
    }
}

TEST(model, LiesWithinIncludesTheEdges)
{
    struct Case {
        CRect wall;
        bool inside;
    };
    // Each failing case crosses just one edge by one pixel, so each of the four comparisons is
    // tested by itself.
    const Case cases[] = {
        {{0, 0, 1919, 1079}, true},
        {{100, 100, 200, 200}, true},
        {{-1, 0, 1919, 1079}, false},
        {{0, 0, 1920, 1079}, false},
        {{0, -1, 1919, 1079}, false},
        {{0, 0, 1919, 1080}, false},
    };
    for (const Case& c : cases) {
        tagWallWindow w;
        w.rcWall = c.wall;
        EXPECT_EQ(w.LiesWithin(0, 0, 1919, 1079), c.inside) << c.wall;
    }
}

TEST(model, CameraCellsCopyOnlyTextAndCameras)
{
    tagWallWindow from;
    from.nPos = 12;
    from.nSource = 3;
    from.SetSourceText("Gate 4");
    for (int i = 0; i < 9; ++i)
        from.nCellCamera[i] = 100 + i;
    tagWallWindow to;
    // The older text is longer, so any remainder of it after the copied one would show in
    // SourceText.
    to.SetSourceText("an older and longer text");
    to.CopyCameraCells(from);
    EXPECT_EQ(to.SourceText(), "Gate 4");
    EXPECT_EQ(to.nCellCamera[8], 108);
    // Number and source keep their defaults although the other window has 12 and 3.
    EXPECT_EQ(to.nPos, -1);
    EXPECT_EQ(to.nSource, 0);
}

TEST(model, TextsAreCutToTheirFields)
{
    struct Case {
        QString text;
        int expectedLength;
    };
    const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E");  // one character, two UTF-16 units
    // The name keeps 63 units and a terminator. With 62 letters the pair would need units 63 and
    // 64, so it goes; with 61 letters it ends exactly at 63 and stays.
    const Case cases[] = {
        {"Win-3", 5},
        {QString(63, 'a'), 63},
        {QString(64, 'a'), 63},
        {QString(500, 'a'), 63},
        // A surrogate pair across the limit is dropped whole rather than split.
        {QString(62, 'a') + clef, 62},
        {QString(61, 'a') + clef, 63},
    };
    for (const Case& c : cases) {
        tagWallWindow w;
        // Filling the field with a non-zero byte shows that SetName itself writes the last
        // terminator, even for a short name; a new window's zeros would hide its absence.
        std::memset(w.szName, 0x55, sizeof w.szName);
        w.SetName(c.text);
        EXPECT_EQ(w.Name().size(), c.expectedLength);
        EXPECT_EQ(w.Name(), c.text.left(c.expectedLength));
        EXPECT_EQ(w.szName[63], 0);
    }
    tagWallWindow w;
    w.SetSourceText(QString(40, 'x'));
    EXPECT_EQ(w.SourceText(), QString(31, 'x'));
}

TEST(model, DeviceBlockIsSavedAndRestoredWhole)
{
    tagWallWindow w;
    // Every element gets a different number, so a block saved in the wrong order or at the wrong
    // offset is noticed.
    for (int i = 0; i < 4; ++i) {
        w.rcSourceCut[i] = 10 + i;
        w.unitSpan[i] = 20 + i;
    }
    for (int i = 0; i < 20; ++i)
        w.nDeviceSpare[i] = 30 + i;
    w.SaveDeviceBlock();
    // The saved block holds 28 numbers in a row: the cut at 0 to 3, the unit span at 4 to 7 and
    // the spare fields at 8 to 27, the last being 30 + 19 = 49.
    EXPECT_EQ(w.devSaved[0], 10);
    EXPECT_EQ(w.devSaved[4], 20);
    EXPECT_EQ(w.devSaved[27], 49);

    // The copy is taken after saving, so it already contains devSaved; the final comparison then
    // covers the whole item, and the restore may alter nothing outside the three fields.
    const tagWallWindow saved = w;
    std::memset(w.rcSourceCut, 0, sizeof w.rcSourceCut);
    std::memset(w.unitSpan, 0, sizeof w.unitSpan);
    std::memset(w.nDeviceSpare, 0, sizeof w.nDeviceSpare);
    w.RestoreDeviceBlock();
    EXPECT_EQ(std::memcmp(&w, &saved, sizeof w), 0);
}

TEST(model, SpanDividesTruncating)
{
    const tagCellSpan span{5, 11, 0, 7};
    // Halving drops the remainder: 5 becomes 2, 11 becomes 5 and 7 becomes 3. A divisor of 0 gives
    // the span back unchanged instead of dividing.
    EXPECT_EQ(span.DivideBy(2), (tagCellSpan{2, 5, 0, 3}));
    EXPECT_EQ(span.DivideBy(0), span);
    tagCellSpan set;
    set.Set(1, 2, 3, 4);
    EXPECT_EQ(set, (tagCellSpan{1, 2, 3, 4}));
}
