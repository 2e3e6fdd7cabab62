// The wall view's window-list operations for the frame and the source tree: the grid of window
// records, a window moved to the emptiest screen, and the cuts sent again after an input's picture
// size changed.
#include "SendDropFixture.h"

#include "wall/commands/WindowListContext.h"
#include "wall/commands/WindowLists.h"

namespace walltest {
namespace {

// Pattern 8 divides the 1920 x 1080 unit into four columns and two rows, so a cell is 480 x 540.
// The expected values are worked out from the record's index and compared with what
// MakeGridRecords returns for three sources.
TEST(windowlists, GridRecordsFollowThePatternRowByRow)
{
    tagPanelConfig raw = PlainConfig(4, 2, 1);
    raw.nUnitWidth = 1920;
    raw.nUnitHeight = 1080;
    std::vector<tagSourceRecord> sources(3);
    for (int i = 0; i < 3; ++i) {
        sources[i].nSlotId = 10 + i;
        sources[i].nCardType = 2 + i;
    }

    const std::vector<tagDeviceWindow> eight = wallcmd::MakeGridRecords(8, raw, sources);
    ASSERT_EQ(eight.size(), 8u);
    for (int n = 0; n < 8; ++n) {
        SCOPED_TRACE(n);
        const tagDeviceWindow& r = eight[n];
        // Cells are numbered row by row: n = 5 gives row 1, column 1, hence the rectangle 480,
        // 540, 959, 1079. Right and bottom are the last pixels inside the cell, so neighbours do
        // not overlap.
        const int j = n / 4;
        const int k = n % 4;
        EXPECT_EQ(r.nWindowId, n);
        EXPECT_EQ((std::vector<int>{r.nLeft, r.nTop, r.nRight, r.nBottom}),
                  (std::vector<int>{480 * k, 540 * j, 480 * k + 479, 540 * j + 539}));
        // Fewer sources than cells: the last one fills the rest.
        EXPECT_EQ(r.nSourceCard, 10 + std::min(n, 2));
        EXPECT_EQ(r.nCardType, 2 + std::min(n, 2));
        EXPECT_EQ(r.nCellLeft + r.nCellRight + r.nCellTop + r.nCellBottom, 0);
    }

    struct Case {
        int pattern;
        size_t count;
        int width;  // of the first cell
        int height;
    };
    // Pattern 4 makes two columns and two rows. Patterns 3 and 0 give the same single full-size
    // record as pattern 1, so the result is not empty for them.
    const Case cases[] = {{1, 1, 1920, 1080}, {4, 4, 960, 540}, {3, 1, 1920, 1080}, {0, 1, 1920, 1080}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        const std::vector<tagDeviceWindow> records = wallcmd::MakeGridRecords(c.pattern, raw, {});
        ASSERT_EQ(records.size(), c.count);
        // The first cell starts at 0 and its right edge is inclusive, so adding one gives the
        // width; the height works the same way.
        EXPECT_EQ(records[0].nRight + 1, c.width);
        EXPECT_EQ(records[0].nBottom + 1, c.height);
        EXPECT_EQ(records[0].nSourceCard, 0) << "no sources: input 0";
    }
}

TEST(windowlists, EachCutModeUpToFourHasItsPartOfThePicture)
{
    struct Case {
        int mode;
        bool sent;
        int cut[4];
    };
    // Each cut is listed as x, width, y, height. Mode 0 is the whole picture and modes 1 to 4 are
    // its quarters, row by row. The odd size shows the halves being truncated: 1921 / 2 = 960 and
    // 1081 / 2 = 540, so the right quarters start at 960 and are 960 wide.
    const Case cases[] = {
        {0, true, {0, 1921, 0, 1081}},    {1, true, {0, 960, 0, 540}},     {2, true, {960, 960, 0, 540}},
        {3, true, {0, 960, 540, 540}},    {4, true, {960, 960, 540, 540}}, {5, false, {}},
        {-1, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        tagSIGNAL_INNER_DEPA change;
        // The mark -7 shows that a refused mode writes none of the four fields.
        change.nSrcX = change.nSrcWidth = change.nSrcY = change.nSrcHeight = -7;
        ASSERT_EQ(wallcmd::CutOfMode(c.mode, 1921, 1081, change), c.sent);
        const std::vector<int> cut{change.nSrcX, change.nSrcWidth, change.nSrcY, change.nSrcHeight};
        EXPECT_EQ(cut, (c.sent ? std::vector<int>(c.cut, c.cut + 4) : std::vector<int>{-7, -7, -7, -7}));
    }
}

class windowlistsview : public SendDropFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first; the list context is attached to its view afterwards.
        SendDropFixture::SetUp();
        view.SetWindowListContext(&lists);
    }

    // The window numbers of a panel from the bottom of the stack to the top.
    std::vector<int> Numbers(int panel) const
    {
        std::vector<int> out;
        for (const tagWallWindow& w : view.m_wall.windows[panel])
            out.push_back(w.nPos);
        return out;
    }

    CWindowListContext lists;
};

TEST_F(windowlistsview, TheGridNeedsASelectedSourceAndReplacesEveryList)
{
    PutWindow(4, 1);
    // Records on another panel than the window's show whether the layout replaces the lists of all
    // panels or only of one.
    lists.records[2].resize(3);
    // Without a selected channel the call must stop before it clears or rebuilds anything.
    commands.nSelectedChannel = -1;
    view.LayoutGridWindows(4);
    EXPECT_EQ(lists.nRebuilds, 0);
    EXPECT_EQ(lists.records[2].size(), 3u);
    EXPECT_EQ(Numbers(0), std::vector<int>{4});

    commands.nSelectedChannel = 3;
    view.LayoutGridWindows(4);
    EXPECT_EQ(lists.nRebuilds, 1);
    // The old window is gone from the view's own list; the new layout is found in the context's
    // records.
    EXPECT_TRUE(Numbers(0).empty());
    ASSERT_EQ(lists.records[0].size(), 4u);
    EXPECT_TRUE(lists.records[2].empty());
    EXPECT_EQ(lists.records[0][1].nSourceCard, 3) << "the second source of the list";
}

TEST_F(windowlistsview, OnTopTakesTheSelectedOrTopMostWindowOfTheCurrentPanelUnderItsNumber)
{
    struct Case {
        const char* what;
        int panel;
        int selected;  // the number selected; -1 none
        int input;     // argument
        int taken;     // number sent
        int sentInput;
    };
    // The argument replaces the input only where it is given: with -1 the window taken is sent
    // with its own input, 1. In the third case the same windows lie on panel 1, and window 7 must
    // be taken from there.
    const Case cases[] = {
        {"no selection: the top-most, with the new input", 0, -1, 3, 7, 3},
        {"the selected one keeps its own input", 0, 5, -1, 5, 1},
        {"another panel: the window stays on it", 1, -1, 3, 7, 3},
    };
    commands.sourceModes[1] = {};  // the windows' own input has its cut modes, as input 3 has
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (auto& list : view.m_wall.windows)
            list.clear();
        device.contexts.clear();
        context.nPanel = c.panel;
        // Put in first, window 9 is the bottom of the stack in the panel 0 cases, so it must not
        // be mistaken for the top-most window, which is 7.
        PutWindow(9, 3);  // on panel 0 in every case, below the others there
        for (const auto& [number, screen] : {std::pair{5, 1}, std::pair{7, 2}}) {
            tagWallWindow w;
            w.nPos = number;
            w.nSource = 1;
            w.nKind = 2;
            w.rcWindow = Cell(screen);
            // With -1 neither number matches, so both windows stay unselected.
            w.bSelected = number == c.selected;
            view.m_wall.windows[c.panel].push_back(w);
        }
        // Kept for the case on panel 1, where panel 0 has to come out exactly as it went in.
        const std::vector<int> panel0 = Numbers(0);

        EXPECT_EQ(view.ReplaceWindowOnEmptiestScreen(c.input), 1);
        ASSERT_EQ(device.contexts.size(), 1u);
        EXPECT_EQ(device.contexts[0].nWindowId, c.taken);
        EXPECT_EQ(device.contexts[0].nInput, c.sentInput);
        std::vector<int> numbers = Numbers(c.panel);
        // Sorted because this test checks only that the window taken returned under its old
        // number, not where it ended up in the stack.
        std::sort(numbers.begin(), numbers.end());
        EXPECT_EQ(numbers, c.panel == 0 ? (std::vector<int>{5, 7, 9}) : (std::vector<int>{5, 7}));
        if (c.panel != 0) {
            EXPECT_EQ(Numbers(0), panel0);
        }
    }
    // The last case leaves panel 1 current.
    context.nPanel = 0;
}

TEST_F(windowlistsview, NothingOpensForASourceNeverPlacedOrASystemUser)
{
    // The source is in the list, but unlike input 3 it was not placed before, so opening it sends
    // nothing.
    AddSource(13, 13);
    view.OpenSourceOnEmptiestScreen(13, 4);
    EXPECT_TRUE(device.contexts.empty());
    LogIn(3, 0, {{1, 2, 3, 4, 5, 6, 7, 8}});
    view.OpenSourceOnEmptiestScreen(1, 4);
    EXPECT_TRUE(device.contexts.empty());
    // Back to a login that may open windows, so the next call is not stopped by the user's kind.
    LogIn(0);
    // An empty panel gives no window to take, but the input opens under a new number.
    EXPECT_EQ(view.ReplaceWindowOnEmptiestScreen(3), 0);
    ASSERT_EQ(device.contexts.size(), 1u);
    EXPECT_EQ(device.contexts[0].nInput, 3);
    EXPECT_EQ(Numbers(0).size(), 1u);
}

TEST_F(windowlistsview, CutsAreSentAgainByTheWindowsCutModes)
{
    // The first number of each entry is the mode, so input 3 knows modes 2 and 6 only. A window
    // whose mode is not among them gets the whole picture, while mode 6 is known but has no cut
    // and sends nothing.
    commands.sourceModes[3].vecModes = {{2, 0, 0, 10, 10}, {6, 0, 0, 10, 10}};
    PutWindow(1, 1, 3).nCutMode = 0;
    PutWindow(2, 2, 3).nCutMode = 2;
    PutWindow(3, 3, 3).nCutMode = 6;  // above 4: not sent
    PutWindow(4, 4, 3).nCutMode = 4;  // no such mode of the input: the whole picture
    PutWindow(5, 5, 1).nCutMode = 0;  // another input
    tagWallWindow other;
    other.nPos = 201;
    other.nSource = 3;
    other.nCutMode = 1;  // not a mode of the input either
    view.m_wall.windows[2].push_back(other);

    // The height comes before the width in this call: 1080 rows and 1920 columns, as the widths
    // and heights expected below confirm.
    view.ResendInputCuts(3, 1080, 1920);
    // The changes are compared in the order sent: panel 0 from the bottom window up, then panel 2
    // with window 201. Window 5 shows another input and is missing.
    std::vector<std::vector<int>> sent;
    for (const tagSIGNAL_INNER_DEPA& s : device.changes)
        sent.push_back({s.nWindowId, s.nInput, s.nSrcX, s.nSrcWidth, s.nSrcY, s.nSrcHeight});
    EXPECT_EQ(sent, (std::vector<std::vector<int>>{{1, 3, 0, 1920, 0, 1080},
                                                   {2, 3, 960, 960, 0, 540},
                                                   {4, 3, 0, 1920, 0, 1080},
                                                   {201, 3, 0, 1920, 0, 1080}}));
}

}  // namespace
}  // namespace walltest
