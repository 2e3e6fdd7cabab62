// Calling a stored scene and rebuilding the wall from the scene store, on the simulated processor
// and with the call answered by the test; and the scroll sizes a panel is given afterwards.
#include "SendDropFixture.h"
#include "ViewFixture.h"

#include "app/Globals.h"
#include "app/Language.h"
#include "app/MixMatrixStore.h"
#include "app/TessalyApp.h"
#include "devices/contrl/Contrl.h"
#include "devices/contrl/ContrlTransport.h"
#include "scenes/SceneDeviceContext.h"
#include "scenes/SceneTransfer.h"
#include "support/PromptRecorder.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"
#include "wall/commands/SceneCallContext.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cstring>
#include <set>

namespace walltest {
namespace {

// The defaults are the values the rebuild must carry into the panel's configuration: a 3 x 2 grid
// of 1920 x 1080 screens. Tests that need a header to be refused overwrite single fields of the
// result before saving it.
tagSceneGroup Header(int sceneId, int cols = 3, int rows = 2)
{
    tagSceneGroup h;
    h.no = sceneId;
    h.columncount = cols;
    h.rowcount = rows;
    h.HResolute = 1920;
    h.VResolute = 1080;
    return h;
}

// The rectangle's edges are inclusive, so {0, 0, 1919, 1079} is one whole screen. The screen spans
// x0 to y1 are not set here; the simulated matrix test fills them in itself, because there the
// pixel rectangle is not what places the window.
tagSceneWindow Stored(int nPos, int input, const CRect& rc, int locked = 0)
{
    tagSceneWindow w;
    w.nPos = nPos;
    w.signalsource = input;
    w.mediatype = 2;
    w.RealDataLeft = rc.left;
    w.RealDataTop = rc.top;
    w.RealDataRight = rc.right;
    w.RealDataBottom = rc.bottom;
    w.src_hsize = 1920;
    w.src_vsize = 1080;
    w.LockStatus = locked;
    // The nine cells get different values, so a camera copied to the wrong cell shows: cell 8 must
    // come back as 108.
    for (int p = 0; p < 9; ++p)
        w.Platform_CameraName[p] = 100 + p;
    return w;
}

std::vector<LockPair> Locks(int panel)
{
    std::vector<LockPair> out;
    const CLockWinTable& table = theApp.m_LockWinTable;
    for (int n = 0; n < table.GetCount(ScreenGroup::Numbered(panel)); ++n) {
        LockPair pair;
        table.GetAt(ScreenGroup::Numbered(panel), n, &pair);
        out.push_back(pair);
    }
    return out;
}

// A scene call is answered in one of two ways. Without StartSim the test reads the recorded calls
// in calls.calls and sets the answer through nCallResult; after StartSim, callScene goes through a
// real transfer to the simulated processor. In both cases the view rebuilds from calls.store,
// which lies in this test's temporary folder.
class sceneCall : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        calls.store.SetFolder(m_folder.Path() + QStringLiteral("/"));
        // A rebuilt window is placed on the grid of its own nGroup, not of panel 0. This is what
        // gives it a client rectangle, so the width check on rcWindow depends on it.
        calls.registerWindow = [this](tagWallWindow& item) { view.m_wall.PlaceFromWallRect(item, item.nGroup); };
        // A rebuild that reads 1920 x 1080 from the processor must find this entry and end with
        // nResolutionId 7.
        calls.timings.push_back({{1920, 1080}, 7});
        view.SetCommandContext(&commands);
        view.SetSceneCallContext(&calls);
        for (int p = 0; p < 4; ++p)
            view.RefreshPanel(p);
        // The lock table belongs to the application object and outlives the fixture, so it is
        // cleared before and after each test; a lock left over would change the counts the tests
        // compare.
        theApp.m_LockWinTable.Clear();
    }
    void TearDown() override
    {
        theApp.m_LockWinTable.Clear();
        CMixMatrixStore::GetInstance().m_vecPhyOutputs.clear();
        if (m_sim.IsRunning()) {
            HT_Uninitialize();
            contrl::SetTimeouts(contrl::Timeouts());
        }
        g_lDeviceHandle = 0;
    }

    // The simulated processor: group 0 of 3 x 2 screens at 1920 x 1080, 60 Hz, holding scene 3
    // (index 2) with the two windows of Scene3 and an empty scene 4; the call is made on it.
    void StartSim()
    {
        // Group 0 starts without windows, so ids 1 and 2 can appear on the processor only through
        // the scene call. Cards, rectangles and ids agree with what StoreScene3 saves, which lets
        // one set of expected numbers serve both the device and the wall.
        ASSERT_TRUE(m_folder.Write(QStringLiteral("scenario.json"), R"({"processor": {"machine": "dual_mode",
            "groups": [{"group": 0, "enabled": 1, "cols": 3, "rows": 2, "windows": [],
                "resolution": {"mode": 3, "lineRate": 1125, "pixelRate": 2200, "refreshRate": 60,
                    "hFrontPorch": 88, "vFrontPorch": 4, "height": 1080, "width": 1920, "hSyncWidth": 44,
                    "vSyncWidth": 5, "hPolarity": 1, "vPolarity": 1}}],
            "scenes": [{"index": 2, "group": 0, "windows": [
                    {"id": 1, "card": 2, "cut": [0, 1920, 0, 1080], "rect": [0, 0, 1919, 1079]},
                    {"id": 2, "card": 3, "cut": [0, 1920, 0, 1080], "rect": [1920, 0, 5759, 2159]}]},
                {"index": 3, "group": 0, "windows": []}]}})"));
        ASSERT_TRUE(m_sim.Start(m_folder.File(QStringLiteral("scenario.json"))));
        contrl::Timeouts t;
        t.nReceiveMs = 1000;
        contrl::SetTimeouts(t);
        HT_Initialize();
        tagIPPort address;
        std::strcpy(address.szIP, "127.0.0.1");
        address.nPort = m_sim.Port();
        long handle = 0;
        ASSERT_NE(HT_Connect(&address, &handle, 1), 0);
        g_lDeviceHandle = handle;
        m_scenes.lDeviceHandle = handle;
        // The transfer has a context and a store object of its own; pointing it at the same folder
        // makes it see the scenes the tests save through calls.store.
        m_scenes.store.SetFolder(calls.store.GetFolder());
        calls.callScene = [this](int panel, int sceneId) { return CSceneTransfer(m_scenes).CallScene(panel, sceneId); };
    }

    // Window 1 is stored locked and window 2 is not, so a test can tell a lock taken from the
    // scene from one set for all windows. Window 2 covers 2 x 2 screens: 5759 - 1920 + 1 = 3840
    // pixels wide and 2160 high.
    void StoreScene3()
    {
        ASSERT_TRUE(calls.store.SaveSceneGroup(4, 0, Header(3),
                                               {Stored(1, 2, {0, 0, 1919, 1079}, 1), Stored(2, 3, {1920, 0, 5759, 2159})}));
    }

    // Reads the simulator's own list rather than the view's, so a test can check that the call
    // reached the processor separately from what the wall shows.
    std::set<int> DeviceWindowIds()
    {
        std::set<int> ids;
        for (const QJsonValue& v : m_sim.Windows(0))
            ids.insert(v.toObject().value(QStringLiteral("id")).toInt());
        return ids;
    }

    // Registers an input card in the first source list. The matrix tests look for its type again
    // in the rebuilt window or list entry, found by the slot number the window uses as its input.
    void AddSource(int slot, int type)
    {
        tagSourceRecord r;
        r.nSlotId = slot;
        r.nCardType = type;
        commands.sources[0].push_back(r);
    }

    const std::vector<tagWallWindow>& Windows(int panel = 0) const { return view.m_wall.windows[panel]; }

    testsupport::TempFolder m_folder;
    testsupport::SimProcess m_sim;
    CSceneDeviceContext m_scenes;
    // Declared ahead of commands, which keeps its address: members are destroyed in reverse order,
    // so the device outlives the context that points to it.
    RecordingDevice device;
    CWallCommandContext commands{&device};
    CSceneCallContext calls{context};
};

TEST_F(sceneCall, SceneThreeRebuildsGroupZeroFromTheStoreWithItsLockAndTheProcessorsSize)
{
    StartSim();
    StoreScene3();
    // Starts from 2 x 2 so that the 3 x 2 checked at the end can only have come from the scene's
    // header.
    context.panelConfig[0] = PlainConfig(2, 2);
    // Locks of windows the scene replaces go; a panel not rebuilt keeps its locks from its list.
    theApp.m_LockWinTable.SetStatus(ScreenGroup::Numbered(0), 99, 1);
    // Panel 1 is not part of the scene. Its list holds window 5 with the lock flag set, and its
    // lock must be rebuilt from that flag.
    tagDeviceWindow other;
    other.nWindowId = 5;
    other.nReserved[kDeviceWindowLock] = 1;
    calls.sceneWindows[1] = {other};

    EXPECT_EQ(view.CallSceneAndRebuild(3, 1, 1, ScreenGroup::Numbered(0), nullptr), 1);

    EXPECT_EQ(DeviceWindowIds(), (std::set<int>{1, 2}));
    ASSERT_EQ(Windows().size(), 2u);
    EXPECT_EQ(Windows()[0].nPos, 1);
    EXPECT_EQ(Windows()[0].rcWall, (CRect{0, 0, 1919, 1079}));
    EXPECT_EQ(Windows()[0].bLocked, 1);
    EXPECT_EQ(Windows()[1].nPos, 2);
    EXPECT_EQ(Windows()[1].rcWall, (CRect{1920, 0, 5759, 2159}));
    EXPECT_EQ(Windows()[1].nCellCamera[8], 108);
    EXPECT_GT(Windows()[1].rcWindow.Width(), 0) << "placed on the grid";

    ASSERT_EQ(calls.sceneWindows[0].size(), 2u);
    // The entry keeps the stored inclusive right edge, 5759 rather than 5760. The mixed matrix
    // test expects the other convention.
    const tagDeviceWindow& e = calls.sceneWindows[0][1];
    EXPECT_EQ((std::vector<int>{e.nCellLeft, e.nCellRight, e.nCellTop, e.nCellBottom}),
              (std::vector<int>{1920, 5759, 0, 2159}));
    EXPECT_EQ((std::vector<int>{e.nWindowId, e.nSourceCard, e.nRegionWidth, e.nRight}),
              (std::vector<int>{2, 3, 1920, 5759}));
    EXPECT_EQ(calls.sceneWindows[0][0].nReserved[kDeviceWindowLock], 1);
    EXPECT_EQ(commands.windowSources[2], 3);

    // The key 99 set beforehand is gone, and window 2 was stored unlocked, so one lock remains,
    // keyed by the window number 1.
    const std::vector<LockPair> locks0 = Locks(0);
    ASSERT_EQ(locks0.size(), 1u);
    EXPECT_EQ(locks0[0].nWindowKey, 1);
    const std::vector<LockPair> locks1 = Locks(1);
    ASSERT_EQ(locks1.size(), 1u);
    EXPECT_EQ(locks1[0].nWindowKey, 5);

    // The header's grid, then the processor's size and the timing found for it.
    const tagPanelConfig& cfg = context.panelConfig[0];
    // The 60 is the refresh rate in the simulator's scenario and the 7 comes from the timing added
    // in SetUp; neither is in the stored header, so they show that the processor was asked after
    // the call.
    EXPECT_EQ((std::vector<int>{cfg.nCols, cfg.nRows, cfg.nUnitWidth, cfg.nUnitHeight, cfg.nResolutionId,
                                cfg.nResolutionParam}),
              (std::vector<int>{3, 2, 1920, 1080, 7, 60}));
    EXPECT_EQ(g_nGroupResolution[0][0], 1920);
    EXPECT_EQ(view.GetTotalSize(), (CSize{Wall(0).Width(), Wall(0).Height() + 100}));
}

TEST_F(sceneCall, WithoutRebuildOnlyTheCallIsMadeAndAnEmptySceneEmptiesThePanel)
{
    StartSim();
    StoreScene3();
    ASSERT_TRUE(calls.store.SaveSceneGroup(4, 0, Header(4), {}));
    // A placeholder window numbered 9, which is in no stored scene, shows whether the wall's list
    // was touched.
    view.m_wall.windows[0].resize(1);
    view.m_wall.windows[0][0].nPos = 9;
    const tagPanelConfig before = context.panelConfig[0];

    // With the third argument 0 the processor switches to scene 3 and the result is 1, but the
    // placeholder, the configuration and the frame's list stay as they were.
    EXPECT_EQ(view.CallSceneAndRebuild(3, 0, 0, ScreenGroup::Numbered(0), nullptr), 1);
    EXPECT_EQ(DeviceWindowIds(), (std::set<int>{1, 2}));
    ASSERT_EQ(Windows().size(), 1u);
    EXPECT_EQ(Windows()[0].nPos, 9);
    EXPECT_EQ(context.panelConfig[0], before);
    EXPECT_TRUE(calls.sceneWindows[0].empty());

    // The result is 0 although the processor took the call and dropped its windows. A caller
    // therefore cannot read 0 as "nothing happened": here the panel has been emptied too.
    EXPECT_EQ(view.CallSceneAndRebuild(4, 0, 1, ScreenGroup::Numbered(0), nullptr), 0);
    EXPECT_TRUE(DeviceWindowIds().empty());
    EXPECT_TRUE(Windows().empty());
    EXPECT_TRUE(calls.sceneWindows[0].empty());

    // A processor that is gone fails the call: the wall stays as it was.
    m_sim.Kill();
    EXPECT_EQ(view.CallSceneAndRebuild(3, 0, 1, ScreenGroup::Numbered(0), nullptr), 0);
    EXPECT_TRUE(Windows().empty());
}

TEST_F(sceneCall, AMissingSceneOrAHeaderTheLayoutsCannotDivideByIsRefusedUntouched)
{
    struct Case {
        const char* what;
        int cols, rows, width, height;
        int sceneId;
    };
    // The header is always saved as scene 5. The last case has a valid header but calls scene 6,
    // which is never saved, so its refusal comes from the missing scene alone.
    const Case cases[] = {
        {"no rows", 3, 0, 1920, 1080, 5},   {"no columns", 0, 2, 1920, 1080, 5},
        {"no width", 3, 2, 0, 1080, 5},     {"negative height", 3, 2, 1920, -1, 5},
        {"missing scene", 3, 2, 1920, 1080, 6},
    };
    for (const Case& c : cases) {
        tagSceneGroup h = Header(5, c.cols, c.rows);
        h.HResolute = c.width;
        h.VResolute = c.height;
        ASSERT_TRUE(calls.store.SaveSceneGroup(4, 0, h, {Stored(1, 2, {0, 0, 1919, 1079})}));
        view.m_wall.windows[0].resize(1);
        const tagPanelConfig before = context.panelConfig[0];
        calls.calls.clear();

        EXPECT_EQ(view.CallSceneAndRebuild(c.sceneId, 1, 1, ScreenGroup::Numbered(0), nullptr), 0) << c.what;
        // The refusal must come before the call is sent; otherwise the processor would switch
        // scenes while the wall kept the old one.
        EXPECT_TRUE(calls.calls.empty()) << c.what;
        EXPECT_EQ(context.panelConfig[0], before) << c.what;
        EXPECT_EQ(Windows().size(), 1u) << c.what;
    }
    // A call the processor refuses changes nothing either.
    calls.nCallResult = 0;
    // The header is valid this time, so the 0 can only come from the call's own answer.
    ASSERT_TRUE(calls.store.SaveSceneGroup(4, 0, Header(5), {Stored(1, 2, {0, 0, 1919, 1079})}));
    EXPECT_EQ(view.CallSceneAndRebuild(5, 1, 1, ScreenGroup::Numbered(0), nullptr), 0);
    EXPECT_EQ(Windows().size(), 1u);
}

TEST_F(sceneCall, ASimulatedMatrixTakesWholeScreensOfTheNewUnitSize)
{
    context.nProcessorType = 2;
    AddSource(3, 9);
    // The pixel rectangle is left at zero, so the position has to come from the spans. Columns 1
    // to 2 give left 1 * 1920 = 1920 and right (2 + 1) * 1920 - 1 = 5759; rows 0 to 1 give top 0
    // and bottom 2 * 1080 - 1 = 2159.
    tagSceneWindow w = Stored(4, 3, {0, 0, 0, 0});
    w.x0 = 1;
    w.x1 = 2;
    w.y0 = 0;
    w.y1 = 1;
    // Columns 2 to 1 would give left 3840 and right 3839, a window without width.
    tagSceneWindow inverted = Stored(5, 3, {0, 0, 0, 0});
    inverted.x0 = 2;
    inverted.x1 = 1;
    ASSERT_TRUE(calls.store.SaveSceneGroup(2, 0, Header(3), {w, inverted}));

    EXPECT_EQ(view.CallSceneAndRebuild(3, 0, 1, ScreenGroup::Numbered(0), nullptr), 1);
    ASSERT_EQ(Windows().size(), 1u) << "the inverted span is left out";
    const tagWallWindow& item = Windows()[0];
    EXPECT_EQ(item.rcWall, (CRect{1920, 0, 5759, 2159}));
    EXPECT_EQ(item.rcWallSaved, item.rcWall);
    // unitSpan is ordered left, top, right, bottom, unlike the x0, x1, y0, y1 in which the test
    // fills the spans.
    EXPECT_EQ((std::vector<int>(item.unitSpan, item.unitSpan + 4)), (std::vector<int>{1, 0, 2, 1}));
    EXPECT_EQ(item.nKind, 9) << "the kind of the input's card";
    EXPECT_EQ(item.nCellCamera[0], -1) << "cameras are not taken";
    ASSERT_EQ(calls.sceneWindows[0].size(), 1u);
    EXPECT_EQ(calls.sceneWindows[0][0].nCellLeft, 1920);
    EXPECT_EQ(calls.sceneWindows[0][0].nCellRight, 5759);
}

TEST_F(sceneCall, TheMixedMatrixRebuildsEveryOutputCellWithTheRightEdgeNotReduced)
{
    context.nProcessorType = 5;
    context.panelConfig[0] = PlainConfig(2, 1);
    view.RefreshPanel(0);
    AddSource(4, 2);
    AddSource(5, 14);
    // Output 1 shows input 4 and output 2 shows input 5, the two slots added above with card types
    // 2 and 14. The rebuilt cells take their input from here, not from the stored window, whose
    // input is 0.
    for (const int output : {1, 2}) {
        tagPhyOutput phy;
        phy.res.nChannel = output;
        phy.lMode = output + 3;  // the input the output shows
        CMixMatrixStore::GetInstance().m_vecPhyOutputs.push_back(phy);
    }
    // One window is stored, for output 2, yet two cells are expected, since the 2 x 1 wall has two
    // outputs. Cell 2 takes the signal 33 and the size 1280 x 720 from it; cell 1 has no stored
    // window and keeps signal 0.
    tagSceneWindow w = Stored(2, 0, {0, 0, 0, 0});
    w.ResolutionH = 1280;
    w.ResolutionV = 720;
    w.MixInputChannelID = 33;
    ASSERT_TRUE(calls.store.SaveSceneGroup(5, 0, Header(3, 2, 1), {w}));

    EXPECT_EQ(view.CallSceneAndRebuild(3, 0, 1, ScreenGroup::Numbered(0), nullptr), 1);

    ASSERT_EQ(calls.sceneWindows[0].size(), 2u);
    const tagDeviceWindow& e = calls.sceneWindows[0][1];
    // The right edge is 2 * 1920 = 3840, one more than the inclusive 3839 that the other processor
    // types would give.
    EXPECT_EQ((std::vector<int>{e.nCellLeft, e.nCellRight, e.nCellTop, e.nCellBottom}),
              (std::vector<int>{1920, 3840, 0, 1080}));
    EXPECT_EQ(e.nCardType, 14);
    ASSERT_EQ(Windows().size(), 2u);
    EXPECT_EQ(Windows()[1].nSignalId, 33);
    EXPECT_EQ(Windows()[0].nSignalId, 0);
    tagPhyOutput resized;
    ASSERT_TRUE(CMixMatrixStore::GetInstance().FindPhyOutput(0, 2, &resized));
    EXPECT_EQ(resized.res.nDeLength, 1280);
    EXPECT_EQ(resized.res.nDeHeight, 720);
    // Each output is switched to the input it shows.
    ASSERT_EQ(device.changes.size(), 2u);
    EXPECT_EQ(device.changes[1].nWindowId, 2);
    EXPECT_EQ(device.changes[1].nInput, 5);
}

TEST_F(sceneCall, WithoutGroupScenesEverySelectedPanelMustMatchItsHeader)
{
    struct Case {
        const char* what;
        int panel1Cols;        // the header of group 1
        bool group1Selected;
        int bMessages;
        int result;
        int prompts;
    };
    // Panel 0's header fits in every case, so the outcome depends on group 1. In the last case its
    // 4 columns differ from the panel's grid but do not count, because the panel is not selected;
    // it is still rebuilt, as selection decides the check and not the rebuild.
    const Case cases[] = {
        {"every header fits", 3, true, 1, 1, 0},
        {"group 1 differs, told", 4, true, 1, 0, 1},
        {"group 1 differs, silent", 4, true, 0, 0, 0},
        {"only an unselected group differs", 4, false, 1, 1, 0},
    };
    for (const Case& c : cases) {
        calls.store.SetDeviceVersion(0, 0);
        ASSERT_FALSE(calls.store.IsGroupSceneSupported());
        // Set again for each case, since a rebuild in the case before writes the panels'
        // configuration.
        for (int p = 0; p < 2; ++p) {
            context.panelConfig[p] = PlainConfig();
            context.panelConfig[p].bEnabled = p == 0 || c.group1Selected;
        }
        ASSERT_TRUE(calls.store.SaveSceneGroup(4, 0, Header(3), {Stored(1, 2, {0, 0, 1919, 1079}, 1)}));
        ASSERT_TRUE(calls.store.SaveSceneGroup(4, 1, Header(3, c.panel1Cols), {Stored(7, 2, {0, 0, 959, 1079})}));
        // The scene has no group 2, so this window must be gone after a successful call and
        // nothing may replace it.
        view.m_wall.windows[2].resize(1);
        calls.calls.clear();
        testsupport::PromptRecorder prompts;

        EXPECT_EQ(view.CallSceneAndRebuild(3, c.bMessages, 1, ScreenGroup::Numbered(0), nullptr), c.result) << c.what;
        ASSERT_EQ(prompts.Texts().size(), static_cast<size_t>(c.prompts)) << c.what;
        if (c.prompts) {
            EXPECT_EQ(prompts.Texts()[0], LoadResourceString(1005));
        }
        // The expected result doubles as the number of calls: a header that does not match stops
        // the scene before anything is sent, with or without a message.
        EXPECT_EQ(calls.calls.size(), static_cast<size_t>(c.result)) << c.what;
        if (c.result) {
            // Every panel is emptied and rebuilt from its own group.
            EXPECT_EQ(Windows(0).size(), 1u) << c.what;
            ASSERT_EQ(Windows(1).size(), 1u) << c.what;
            EXPECT_EQ(Windows(1)[0].nGroup, 1);
            EXPECT_TRUE(Windows(2).empty()) << c.what;
            EXPECT_EQ(Locks(0).size(), 1u) << c.what;
        }
    }

    // No selected panel has a group of the scene: refused without a word.
    context.panelConfig[0].bEnabled = 0;
    context.panelConfig[1].bEnabled = 0;
    testsupport::PromptRecorder prompts;
    // Messages are switched on here, so the empty prompt list shows that this refusal is silent by
    // itself.
    EXPECT_EQ(view.CallSceneAndRebuild(3, 1, 1, ScreenGroup::Numbered(0), nullptr), 0);
    EXPECT_TRUE(prompts.Texts().empty());
}

// Scene 8 is never saved, yet it is called once for both types, so these processors do not need a
// stored scene. The result is 0 all the same; the recorded call is what shows that it was made.
TEST_F(sceneCall, OutputChannelProcessorsAreCalledAndGetTheirLocksBackFromTheLists)
{
    for (const int type : {1, 3}) {
        context.nProcessorType = type;
        theApp.m_LockWinTable.SetStatus(ScreenGroup::Numbered(0), 99, 1);
        tagDeviceWindow locked;
        locked.nWindowId = 6;
        locked.nReserved[kDeviceWindowLock] = 1;
        // Panel 2 is not the one called, which shows that locks are restored from the lists of
        // other panels as well, while the stale key 99 on panel 0 disappears.
        calls.sceneWindows[2] = {locked};
        calls.calls.clear();

        EXPECT_EQ(view.CallSceneAndRebuild(8, 1, 1, ScreenGroup::Numbered(0), nullptr), 0) << type;
        EXPECT_EQ(calls.calls.size(), 1u) << type;
        EXPECT_TRUE(Locks(0).empty()) << type;
        ASSERT_EQ(Locks(2).size(), 1u) << type;
        EXPECT_EQ(Locks(2)[0].nWindowKey, 6);
    }
}

TEST_F(sceneCall, ScrollingToEveryGroupLeavesTheScrollSizesOfGroupZero)
{
    // A 6 x 1 grid makes panel 1 differ from panel 0 in height, so the two scroll sizes cannot be
    // mistaken for each other.
    context.panelConfig[1] = PlainConfig(6, 1);
    view.ScrollToGroup(1);
    EXPECT_EQ(view.GetTotalSize(), (CSize{Wall(1).Width(), Wall(1).Height() + 100}));
    view.ScrollToGroup(-1);
    EXPECT_EQ(view.GetTotalSize(), (CSize{Wall(0).Width(), Wall(0).Height() + 100}));
    // Guards the test itself: with equal heights the checks above could pass even if the sizes of
    // the wrong group were left in place.
    EXPECT_NE(Wall(0).Height(), Wall(1).Height());
}

}  // namespace
}  // namespace walltest
