// Sources dropped on the wall, chosen by a double-click and spread over a panel's windows.
#include "SendDropFixture.h"

#include "app/Globals.h"
#include "devices/contrl/Contrl.h"
#include "devices/contrl/ContrlTransport.h"
#include "support/SimProcess.h"

#include <cstring>

namespace walltest {
namespace {

// Puts sources on the wall by a drop, a double-click and a batch switch, and compares what goes to
// the device with what the wall's list of windows holds afterwards. The first tests use the
// fixture's recording device, which logs calls by name, keeps the structures sent and gives
// scripted answers. The drop_sim tests hand the view another command context, whose device talks
// to a simulated processor, and read the outcome from the simulator.
class drop : public SendDropFixture {};

TEST_F(drop, OnAnEmptyScreenOneWindowCoversTheScreen)
{
    AddSource(3, 2);  // the input listed twice still gives one window
    EXPECT_EQ(view.DropSourceOnWall(Drop(3), Centre(6)), 0);
    ASSERT_EQ(view.m_wall.windows[0].size(), 1u);
    EXPECT_EQ(view.m_wall.windows[0][0].rcWindow, Cell(6));
    EXPECT_EQ(view.nHitIndex, 0);
    ASSERT_EQ(device.calls, std::vector<std::string>{"open"});
    const tagWINCONTEXT& c = device.contexts[0];
    EXPECT_EQ((std::vector<int>{c.nInput, c.nGroup, c.nWindowId, c.nSrcX, c.nSrcWidth, c.nSrcY, c.nSrcHeight}),
              (std::vector<int>{3, 0, 0, 0, 0, 0, 0}));
    // Right and bottom are the last pixels covered. Screen 6 is the second of the lower row: its
    // left is 1920 plus a gap of 10, its right 1930 + 1920 - 1 = 3849 and its bottom 1080 + 1080 -
    // 1 = 2159.
    EXPECT_EQ((std::vector<int>{c.nLeft, c.nTop, c.nRight, c.nBottom}), (std::vector<int>{1930, 1080, 3849, 2159}));
}

TEST_F(drop, TheTopMostWindowUnderThePointTakesTheSource)
{
    PutWindow(0, 6);
    PutWindow(1, 6);
    // Both windows cover screen 6; the one later in the list lies on top, so window 1 takes input
    // 3 and window 0 keeps input 1.
    EXPECT_EQ(view.DropSourceOnWall(Drop(3), Centre(6)), 1);
    ASSERT_EQ(device.changes.size(), 1u);
    EXPECT_EQ(device.changes[0].nWindowId, 1);
    EXPECT_EQ(view.m_wall.windows[0][1].nSource, 3);
    EXPECT_EQ(view.m_wall.windows[0][0].nSource, 1);
    EXPECT_EQ(commands.windowSources[1], 3);
}

TEST_F(drop, CutModesOfADropOnAWindow)
{
    // A mode is stored as number, x, y, width, height, while the vectors compared below run x,
    // width, y, height: mode 4 gives 100, 300, 200, 400.
    commands.sourceModes[3].vecModes = {{4, 100, 200, 300, 400}};
    device.readBack.nSrcX = 11;
    device.readBack.nSrcWidth = 12;
    device.readBack.nSrcY = 13;
    device.readBack.nSrcHeight = 14;
    // Mode -1 keeps the cut the window has, so the device is asked for it first: by read and
    // change normally, by query and modify on the upper platform. When the read answers 0, no
    // change is sent.
    struct Case {
        int mode;
        bool upper;
        int read;  // result of the read-back (library form)
        std::vector<std::string> calls;
        std::vector<int> cut;  // sent; empty when nothing is changed
        int curMode;
    } cases[] = {
        {0, false, 1, {"change"}, {0, 0, 0, 0}, 0},
        {4, false, 1, {"change"}, {100, 300, 200, 400}, 4},
        {-1, false, 1, {"read", "change"}, {11, 12, 13, 14}, 0},
        {-1, false, 0, {"read"}, {}, 0},
        {-1, true, 1, {"query", "modify"}, {11, 12, 13, 14}, 0},
        {9, false, 1, {}, {}, 0},  // no such mode of the input
    };
    for (const Case& c : cases) {
        view.m_wall.windows[0].clear();
        tagWallWindow& w = PutWindow(0, 2);
        w.SetSourceText(QStringLiteral("old"));
        device.calls.clear();
        device.changes.clear();
        device.readResult = c.read;
        commands.bUpperPlatform = c.upper;
        // The mode 4 case leaves 4 here, and the -1 cases after it expect 0.
        commands.sourceModes[3].nCurMode = 0;
        tagDropRequest request = Drop(3, c.mode);
        request.bShowModeName = 1;
        request.strModeName = QStringLiteral("A mode name longer than the thirty-one characters of the field");
        EXPECT_EQ(view.DropSourceOnWall(request, Centre(2)), c.cut.empty() ? 0 : 1) << c.mode;
        EXPECT_EQ(device.calls, c.calls) << c.mode;
        EXPECT_EQ(commands.sourceModes[3].nCurMode, c.curMode) << c.mode;
        const tagWallWindow& after = view.m_wall.windows[0][0];
        if (c.cut.empty()) {
            EXPECT_EQ(after.nSource, 1) << c.mode;
            continue;
        }
        const tagSIGNAL_INNER_DEPA& s = device.changes.at(0);
        EXPECT_EQ((std::vector<int>{s.nSrcX, s.nSrcWidth, s.nSrcY, s.nSrcHeight}), c.cut) << c.mode;
        EXPECT_EQ(after.nSource, 3);
        // With mode -1 the title stays as it was, although the request carries a name to show;
        // otherwise the name is cut to its first 31 characters.
        EXPECT_EQ(after.SourceText(), c.mode == -1 ? QStringLiteral("old") : request.strModeName.left(31)) << c.mode;
    }
}

TEST_F(drop, NothingIsSentWithoutTheRightOrOffTheScreensOrForAnUnknownSource)
{
    struct Case {
        const char* what;
        int userType, userWall, panel, channel, sourceType, processorType;
        CPoint pt;
        bool window;
    } cases[] = {
        {"advanced user of wall 1 on panel 1, empty screen", 2, 1, 1, 3, 2, 4, Centre(6), false},
        {"advanced user of wall 1 on panel 1, window", 2, 1, 1, 3, 2, 4, Centre(6), true},
        {"users type", 1, 0, 0, 3, 2, 4, Centre(6), true},
        {"off the screens", 0, 0, 0, 3, 2, 4, {kLeft - 20, kTop + 10}, false},
        {"unknown channel", 0, 0, 0, 42, 2, 4, Centre(6), true},
        {"type 13 source", 0, 0, 0, 3, 13, 4, Centre(6), true},
        {"output-channel processor", 0, 0, 0, 3, 2, 1, Centre(6), true},
        {"mixed matrix on an empty screen", 0, 0, 0, 3, 2, 5, Centre(6), false},
    };
    for (const Case& c : cases) {
        for (auto& list : view.m_wall.windows)
            list.clear();
        device.calls.clear();
        LogIn(c.userType, c.userWall);
        context.nPanel = c.panel;
        context.nProcessorType = c.processorType;
        if (c.window) {
            tagWallWindow& w = AddWindow(Cell(6), c.panel, 0);
            w.nSource = 1;
        }
        EXPECT_EQ(view.DropSourceOnWall(Drop(c.channel, 0, c.sourceType), c.pt), 0) << c.what;
        // A drop that opens a window also returns 0, so the refusal shows in the empty call log
        // and the unchanged count of windows, not in the result.
        EXPECT_TRUE(device.calls.empty()) << c.what;
        EXPECT_EQ(view.m_wall.windows[c.panel].size(), c.window ? 1u : 0u) << c.what;
    }
    // The same operator on the own wall drops freely.
    LogIn(2, 1);
    // The user's wall counts from 1 and the panel from 0: wall 1 is panel 0, where this drop opens
    // a window, while the same user was refused on panel 1.
    context.nPanel = 0;
    context.nProcessorType = 4;
    view.m_wall.windows[0].clear();
    view.DropSourceOnWall(Drop(3), Centre(6));
    EXPECT_EQ(device.calls, std::vector<std::string>{"open"});
}

TEST_F(drop, DesignModeChangesTheModelOnly)
{
    context.panelMode[0] = 4;
    PutWindow(0, 2);
    // Mode -1 would otherwise have the cut read from the device first; in design mode even that
    // read is left out.
    EXPECT_EQ(view.DropSourceOnWall(Drop(3, -1), Centre(2)), 1);
    EXPECT_TRUE(device.calls.empty());
    EXPECT_EQ(view.m_wall.windows[0][0].nSource, 3);
    EXPECT_TRUE(commands.windowSources.empty());
}

TEST_F(drop, DoubleClickChangesTheFirstSelectedWindowItsOperatorMayUse)
{
    PutWindow(0, 1);
    PutWindow(1, 2).bSelected = 1;
    PutWindow(2, 3).bSelected = 1;
    commands.bUpperPlatform = true;
    view.ChangeWindowSource(Drop(3));
    ASSERT_EQ(device.calls, std::vector<std::string>{"modify"});
    EXPECT_EQ(device.changes[0].nWindowId, 1);
    EXPECT_EQ(view.m_wall.windows[0][1].nSource, 3);

    LogIn(3, 0, {{1}});  // a system user of screen 1 only
    device.calls.clear();
    // The selected windows stand on screens 2 and 3, outside this user's rights, and window 0 on
    // screen 1 is not selected, so none qualifies.
    view.ChangeWindowSource(Drop(1));
    EXPECT_TRUE(device.calls.empty());
    EXPECT_EQ(view.m_wall.windows[0][1].nSource, 3);
}

TEST_F(drop, BatchSwitchSpreadsInputsFromTheFirstAndWraps)
{
    commands.sources[0].clear();
    for (int input = 1; input <= 8; ++input)
        AddSource(input, 2);
    // Input 9 has type 13, which the spread passes over: after 7 and 8 it wraps to 1.
    AddSource(9, 13);
    // Put in mixed order to show that inputs are dealt out by window number, not by place in the
    // list.
    for (const int nPos : {4, 0, 3, 1, 2})
        PutWindow(nPos, nPos + 1);
    device.changeResult = 1;
    view.SwitchGroupWindowsToInput(7);
    std::vector<int> got;
    for (int nPos = 0; nPos < 5; ++nPos)
        got.push_back(view.m_wall.FindWindow(nPos, 0)->nSource);
    EXPECT_EQ(got, (std::vector<int>{7, 8, 1, 2, 3}));

    // Windows the operator may not use are left as they are.
    LogIn(3, 0, {{1, 2}});
    device.calls.clear();
    view.SwitchGroupWindowsToInput(5);
    EXPECT_EQ(device.calls.size(), 2u);
    EXPECT_EQ(view.m_wall.FindWindow(2, 0)->nSource, 1);
}

TEST_F(drop, DecoderCardCamerasFollowTheInputOnTheLocalPlatform)
{
    // An entry is input, cell, camera. Input 3 has none for cell 1, which becomes -1, and camera
    // 900 belongs to input 4, which is not shown.
    commands.cameras = {{3, 0, 501}, {3, 2, 503}, {4, 0, 900}};
    PutWindow(0, 2, 1, 14);
    EXPECT_EQ(view.DropSourceOnWall(Drop(3, 0, 14), Centre(2)), 1);
    const tagWallWindow& w = view.m_wall.windows[0][0];
    EXPECT_EQ(w.nCellCamera[0], 501);
    EXPECT_EQ(w.nCellCamera[1], -1);
    EXPECT_EQ(w.nCellCamera[2], 503);
}

// Against the simulated processor, its state read through its control interface.
class drop_sim : public SendDropFixture {
protected:
    // The simulator has to run before its port can be asked for, and HT_Initialize comes before
    // HT_Connect. A failed start or connect is fatal, and googletest then skips the test body.
    void SetUp() override
    {
        SendDropFixture::SetUp();
        contrl::Timeouts t;
        t.nReceiveMs = 1000;
        contrl::SetTimeouts(t);
        HT_Initialize();
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario(QStringLiteral("processor-wall-4x2.json"))));
        tagIPPort address;
        std::strcpy(address.szIP, "127.0.0.1");
        address.nPort = m_sim.Port();
        long handle = 0;
        ASSERT_NE(HT_Connect(&address, &handle, 1), 0);
        g_lDeviceHandle = handle;
        view.SetCommandContext(&m_commands);
        // The view now looks inputs up in m_commands; without this copy input 3 would be unknown
        // and the drop would do nothing.
        m_commands.sources[0] = commands.sources[0];
        m_commands.sourceModes[3] = {};
    }
    // The handle and the time-outs are global, so they are put back lest the next test inherit
    // them.
    void TearDown() override
    {
        HT_Uninitialize();
        g_lDeviceHandle = 0;
        contrl::SetTimeouts(contrl::Timeouts());
    }

    testsupport::SimProcess m_sim;
    CProcessorWindowDevice m_device;
    // Holds the address of m_device, which is therefore declared first and destroyed after it.
    CWallCommandContext m_commands{&m_device};
};

TEST_F(drop_sim, ADropOnScreenSixOpensWindowZeroAcrossTheGap)
{
    view.DropSourceOnWall(Drop(3), Centre(6));
    const QJsonObject w = m_sim.Window(0);
    ASSERT_FALSE(w.isEmpty());
    EXPECT_EQ(w.value("group").toInt(), 0);
    EXPECT_EQ(w.value("card").toInt(), 3);
    EXPECT_EQ(w.value("cut").toArray(), QJsonArray({0, 0, 0, 0}));
    EXPECT_EQ(w.value("rect").toArray(), QJsonArray({1930, 1080, 3849, 2159}));

    // A drop on it changes its input on the processor.
    EXPECT_EQ(view.DropSourceOnWall(Drop(1), Centre(6)), 1);
    EXPECT_EQ(m_sim.Window(0).value("card").toInt(), 1);
}

}  // namespace
}  // namespace walltest
