// A new window of the view numbered, coloured and opened on the processor by its type's rules.
#include "SendDropFixture.h"

namespace walltest {
namespace {

// Each test pushes a window through view.SendWindowToDevice and then compares what came back with
// three records: the view's own list in m_wall.windows, the calls and contexts kept by the
// recording device, and the entries left in the command context. The fixture is built anew for
// each test but not for each row of a table, so the loops clear the lists and the device
// themselves before they send again.
class send : public SendDropFixture {
protected:
    // A drawn window on screen `screen` of panel 0, sent as the operator made it.
    int SendDrawn(int screen, int input = 3, int kind = 2)
    {
        // The window carries no number of its own: the view allocates one on the way to the
        // device. The 1 after the window asks for that full path; with 0 the window only joins the
        // view, as the last test shows.
        tagWallWindow item;
        item.rcWindow = Cell(screen);
        item.nSource = input;
        item.nKind = kind;
        return view.SendWindowToDevice(item, 1, 0, 0, 0);
    }
};

TEST_F(send, NumbersAreTheLowestFreeOfThePanelRange)
{
    // An ordinary window counts up from 200 times its panel, so panel 2 starts at 400, and numbers
    // held by mixed-matrix windows count as taken: 200 and 201 give 202. Kind 5 goes from 10000 in
    // steps of two, which is why 10000 and 10002 lead to 10004 and not to 10001.
    struct Case {
        int kind;
        int panel;
        std::vector<std::pair<int, int>> present;  // number, kind
        int expected;
    } cases[] = {
        {2, 2, {}, 400},
        {2, 2, {{400, 2}, {402, 2}}, 401},
        {2, 1, {{200, 5}, {201, 2}}, 202},
        {5, 0, {{10000, 5}, {10002, 5}}, 10004},
        {5, 0, {{10000, 2}}, 10000},  // only mixed-matrix windows take the upper range
    };
    for (const Case& c : cases) {
        view.m_wall.windows[c.panel].clear();
        for (const auto& [nPos, kind] : c.present) {
            tagWallWindow& w = AddWindow({}, c.panel);
            w.nPos = nPos;
            w.nKind = kind;
        }
        EXPECT_EQ(view.AllocWindowNumber(c.kind, c.panel), c.expected) << c.panel << " " << c.kind;
        // Rows work on different panels, so each one empties its panel again and leaves no numbers
        // behind for a later row.
        view.m_wall.windows[c.panel].clear();
    }
}

TEST_F(send, APanelWithEveryNumberTakenRefusesTheOpen)
{
    // Numbers 0 to 255 fill panel 0. The allocation then answers -1, and the send has to stop
    // before it adds a window or calls the device.
    for (int n = 0; n < 256; ++n)
        AddWindow({}, 0, 0).nPos = n;
    EXPECT_EQ(view.AllocWindowNumber(2, 0), -1);
    EXPECT_EQ(SendDrawn(1), 0);
    EXPECT_EQ(view.m_wall.windows[0].size(), 256u);
    EXPECT_TRUE(device.calls.empty());
}

TEST_F(send, FillColoursAreComputedOrDrawnBelowTheThreshold)
{
    // The random source answers 10, 20, 30, ...: a drawn colour is (138, 148, 130).
    int next = 0;
    view.SetColorRandom([&next] { return next += 10; });
    // The computed colours fit a base of (128, 128, 100) plus (20, 5, 5) per index, modulo 255:
    // red of index 35 is 128 + 700 = 828, and 828 - 765 = 63. The packed form holds red in the
    // lowest byte, so (148, 133, 105) becomes 0x698594.
    struct Case {
        int index;
        int rgb[3];     // MakeWindowColorRGB
        int colorref;   // MakeWindowColor
    } cases[] = {
        {0, {128, 128, 100}, 0x648080},
        {1, {148, 133, 105}, 0x698594},
        {35, {138, 148, 130}, 0x14303F},  // (63, 48, 20): random for one threshold only
        {32, {138, 148, 130}, 0x82948A},  // (3, 33, 5): random for both
    };
    for (const Case& c : cases) {
        std::uint8_t r = 0, g = 0, b = 0;
        // The lambda holds this counter by reference. Without the reset before each call the
        // second function would go on with 40 instead of 10 and a drawn colour would not match.
        next = 0;
        view.MakeWindowColorRGB(c.index, r, g, b);
        EXPECT_EQ(r, c.rgb[0]) << c.index;
        EXPECT_EQ(g, c.rgb[1]) << c.index;
        EXPECT_EQ(b, c.rgb[2]) << c.index;
        next = 0;
        EXPECT_EQ(view.MakeWindowColor(c.index), static_cast<std::uint32_t>(c.colorref)) << c.index;
    }
}

TEST_F(send, ADrawnWindowBelowThirtyByTwentyIsRefused)
{
    struct Case {
        int width, height, processorType, accepted;
    } cases[] = {{29, 20, 4, 0}, {30, 19, 4, 0}, {30, 20, 4, 1}, {29, 20, 2, 0}, {30, 20, 0, 1}};
    // The device accepts by default, so only the size decides whether the window stays. The limit
    // is inclusive and the same for the processor types tried: 30 by 20 passes, one pixel less
    // either way does not.
    for (const Case& c : cases) {
        view.m_wall.windows[0].clear();
        context.nProcessorType = c.processorType;
        tagWallWindow item;
        item.rcWindow = {Cell(1).left, Cell(1).top, Cell(1).left + c.width, Cell(1).top + c.height};
        item.nSource = 3;
        view.SendWindowToDevice(item, 1, 0, 0, 0);
        EXPECT_EQ(view.m_wall.windows[0].size(), static_cast<std::size_t>(c.accepted)) << c.width << "x" << c.height;
    }
}

TEST_F(send, ANewWindowIsTheOnlySelectedOneOnTopWithItsNameAndWallRectangle)
{
    // A selected window with number 0 is there first, so the test can see both the selection move
    // and the new window take number 1.
    PutWindow(0, 1).bSelected = 1;
    ASSERT_EQ(SendDrawn(6), 1);
    const auto& windows = view.m_wall.windows[0];
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0].bSelected, 0);
    const tagWallWindow& w = windows.back();
    EXPECT_EQ(w.nPos, 1);
    EXPECT_EQ(w.bSelected, 1);
    EXPECT_EQ(w.Name(), QStringLiteral("Win-1"));
    EXPECT_EQ(w.clrCaption, 0xFF6464u);
    // This is the computed colour of index 1, the number the window was given.
    EXPECT_EQ(w.clrFill, 0x698594u);
    // Screen 6 is the second column of the second row, counting from 1. Its left is 1920 and its
    // right 2 * 1920 - 1 = 3839, because wall rectangles include their last pixel; the column gap
    // of 10 is not counted in.
    EXPECT_EQ(w.rcWall, CRect(1920, 1080, 3839, 2159));
    EXPECT_EQ(w.rcWallSaved, w.rcWall);
}

TEST_F(send, TheSplicingProcessorOpensTwiceThenMovesAndDropsTheWindowWhenRefused)
{
    struct Case {
        int open, move;
        std::vector<std::string> calls;
        bool followed;  // matrix manager and audio told, and the window kept
    } cases[] = {
        {1, 1, {"open"}, true},
        {0, 1, {"open", "open", "move"}, true},
        {0, 0, {"open", "open", "move", "change"}, false},
    };
    for (const Case& c : cases) {
        view.m_wall.windows[0].clear();
        // Assigning over the device empties its records and restores its default answers while its
        // address stays the same, so the pointer held by the command context remains good.
        device = RecordingDevice();
        device.openResult = c.open;
        device.moveResult = c.move;
        // A fresh device accepts a source change, so the refusal has to be set again here for the
        // last row to run out of ways to show the window.
        device.changeResult = 0;
        commands.windowSources.clear();
        commands.audioSwitches.clear();
        EXPECT_EQ(SendDrawn(6), c.followed ? 1 : 0);
        EXPECT_EQ(device.calls, c.calls);
        EXPECT_EQ(view.m_wall.windows[0].size(), c.followed ? 1u : 0u) << "a window the processor refused leaves";
        // The second open and the move must repeat the first request byte for byte; nothing is
        // recalculated between attempts.
        for (const tagWINCONTEXT& ctx : device.contexts)
            EXPECT_EQ(std::memcmp(&ctx, &device.contexts[0], sizeof ctx), 0);
        EXPECT_EQ(commands.windowSources.count(0), c.followed ? 1u : 0u);
        EXPECT_EQ(commands.audioSwitches.size(), c.followed ? 1u : 0u);
    }
}

TEST_F(send, MixedAndPlainProcessorsShowTheInputByASourceChange)
{
    for (const int type : {0, 5}) {
        for (const int result : {1, 0}) {
            view.m_wall.windows[0].clear();
            device = RecordingDevice();
            device.changeResult = result;
            // Input 9 differs from the 3 that was sent, so the final check can tell a value read
            // back from one merely kept.
            device.readBack.nInput = 9;
            commands.audioSwitches.clear();
            context.nProcessorType = type;
            EXPECT_EQ(SendDrawn(2), 1) << type;
            // A refused change keeps the output's cell, showing the input the processor reads back.
            const std::vector<std::string> calls =
                result ? std::vector<std::string>{"change"} : std::vector<std::string>{"change", "read"};
            // This stops the test on a mismatch because the next lines index the first recorded
            // change.
            ASSERT_EQ(device.calls, calls) << type;
            EXPECT_EQ(device.changes[0].nWindowId, 0);
            EXPECT_EQ(device.changes[0].nInput, 3);
            EXPECT_EQ(commands.audioSwitches.size(), result ? 1u : 0u) << type;
            ASSERT_EQ(view.m_wall.windows[0].size(), 1u) << type;
            EXPECT_EQ(view.m_wall.windows[0][0].nSource, result ? 3 : 9) << type;
        }
    }
}

TEST_F(send, NothingIncompleteOrUnplaceableIsSentAndDesignModeStaysInTheView)
{
    struct Case {
        const char* what;
        int input, kind, panelMode;
        bool modes;
        std::vector<std::string> calls;
        std::size_t kept;  // a window whose source change the processor refused leaves
    } cases[] = {
        {"input without a cut-mode entry", 3, 2, 0, false, {"change"}, 0},
        {"no input", 0, 2, 0, true, {"change"}, 0},
        {"a type never placed", 3, 13, 0, true, {}, 1},
        {"design mode", 3, 2, 4, true, {}, 1},
    };
    for (const Case& c : cases) {
        view.m_wall.windows[0].clear();
        device = RecordingDevice();
        // With the change refused, a window that gets as far as the device is dropped, while one
        // that is never sent stays. The kept column rests on this difference.
        device.changeResult = 0;
        context.panelMode[0] = c.panelMode;
        commands.sourceModes.clear();
        // The entry is made for input 0 too, so the second row shows that a missing input alone is
        // enough to prevent the open. An empty entry suffices for input 3.
        if (c.modes)
            commands.sourceModes[c.input] = {};
        SendDrawn(6, c.input, c.kind);
        EXPECT_EQ(device.calls, c.calls) << c.what;
        EXPECT_EQ(view.m_wall.windows[0].size(), c.kept) << c.what;
    }
}

TEST_F(send, ACurrentCutModeGoesOutInWindowOrder)
{
    commands.sourceModes[3].nCurMode = 7;
    // After its number a mode lists x, y, width and height, while the context is compared as x,
    // width, y, height: 10, 20, 30, 40 arrives as 10, 30, 20, 40. Mode 5 is there to show that the
    // current mode is looked up by number and not by position.
    commands.sourceModes[3].vecModes = {{5, 1, 2, 3, 4}, {7, 10, 20, 30, 40}};
    SendDrawn(1);
    ASSERT_EQ(device.contexts.size(), 1u);
    const tagWINCONTEXT& c = device.contexts[0];
    EXPECT_EQ((std::vector<int>{c.nSrcX, c.nSrcWidth, c.nSrcY, c.nSrcHeight}), (std::vector<int>{10, 30, 20, 40}));
    EXPECT_EQ(view.m_wall.windows[0][0].nCutMode, 7);
    commands.sourceModes[3].nCurMode = 9;  // no such mode: nothing to open with
    device = RecordingDevice();
    device.changeResult = 0;
    SendDrawn(2);
    EXPECT_EQ(device.calls, std::vector<std::string>{"change"});
}

TEST_F(send, TheSimulatedMatrixOpensWholeScreensAndReportsARefusal)
{
    context.nProcessorType = 2;
    tagWallWindow item;
    // The rectangle stays 20 view pixels inside screens 2, 3, 6 and 7, and the open must widen it
    // to all four. The context then names zero-based columns 1 to 2 and rows 0 to 1, both ends
    // included, and the wall rectangle ends at 3 * 1920 - 1 = 5759.
    item.rcWindow = {Cell(2).left + 20, Cell(2).top + 20, Cell(3).right - 20, Cell(7).bottom - 20};
    item.nSource = 3;
    EXPECT_EQ(view.SendWindowToDevice(item, 1, 0, 0, 0), 1);
    ASSERT_EQ(device.contexts.size(), 1u);
    const tagWINCONTEXT& c = device.contexts[0];
    EXPECT_EQ((std::vector<int>{c.nLeft, c.nTop, c.nRight, c.nBottom}), (std::vector<int>{1, 0, 2, 1}));
    EXPECT_EQ(view.m_wall.windows[0][0].rcWall, CRect(1920, 0, 5759, 2159));
    device.openResult = 0;
    item.rcWindow = Cell(5);
    EXPECT_EQ(view.SendWindowToDevice(item, 1, 0, 0, 0), 0);
    EXPECT_EQ(view.m_wall.windows[0].size(), 1u) << "the refused window leaves the view";
}

TEST_F(send, AWindowFromTheProcessorsListOnlyJoinsTheView)
{
    tagWallWindow item;
    item.nPos = 5;
    // The window's own group picks the list it joins, since the other arguments are all 0.
    item.nGroup = 1;
    item.rcWindow = Cell(1);
    EXPECT_EQ(view.SendWindowToDevice(item, 0, 0, 0, 0), 1);
    EXPECT_EQ(view.m_wall.windows[1].size(), 1u);
    EXPECT_TRUE(device.calls.empty());
}

}  // namespace
}  // namespace walltest
