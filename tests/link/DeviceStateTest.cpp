// The device state read after a connect against the simulator: each group's enable state, grid,
// resolution and windows in the frame's tables and in the wall view, for a processor that keeps
// windows in wall pixels and one that keeps them as whole screens; reads that fail skip only
// themselves.
#include "ConnectFixture.h"

#include "app/CameraTreeIndex.h"
#include "devices/clientsdk/ClientSDK.h"
#include "frame/wall/FrameWallView.h"
#include "matrix/sdi/InputPanel.h"
#include "matrix/sdi/OutputPanel.h"
#include "matrix/sdi/SDIMatrixFormView.h"
#include "matrix/SDIMatrixRouting.h"
#include "scenes/SceneStore.h"
#include "wall/view/DeviceWindowRect.h"

#include <functional>
#include <tuple>

namespace {

const QByteArray kResolution1080 =
    R"({"mode": 3, "lineRate": 1125, "pixelRate": 2200, "refreshRate": 60, "hFrontPorch": 88,
        "vFrontPorch": 4, "height": 1080, "width": 1920, "hSyncWidth": 44, "vSyncWidth": 5,
        "hPolarity": 1, "vPolarity": 1})";

const QByteArray kInputCards =
    R"([{"slot": 1, "name": "DVI-1", "type": 2, "mask": 1},
        {"slot": 3, "name": "QUAD", "type": 9, "mask": 15},
        {"slot": 5, "name": "IP", "type": 14, "mask": 15},
        {"slot": 65, "name": "VGA", "type": 3, "mask": 1}])";

// A splicing processor (windows in pixels counting the gaps): groups 0 and 2 enabled with five
// windows the wall can show and two it cannot, group 1 not there (each of its reads fails),
// group 3 disabled and empty.
QByteArray PixelScenario()
{
    return R"({"processor": {"machine": "dual_mode", "models": {"ostrel": 1}, "inputCards": )" + kInputCards +
           R"(, "groups": [
      {"group": 0, "enabled": 1, "cols": 3, "rows": 2, "gapH": 0, "gapV": 0, "resolution": )" +
           kResolution1080 + R"(, "windows": [
         {"id": 0, "card": 1, "channel": 1, "cut": [0, 1920, 0, 1080], "rect": [0, 0, 1919, 1079]},
         {"id": 1, "card": 3, "channel": 2, "cut": [624, 624, 0, 496], "rect": [1920, 0, 5759, 2159]},
         {"id": 7, "card": 5, "channel": 1, "cut": [0, 960, 540, 540], "rect": [100, 1200, 900, 2000]},
         {"id": 9, "card": 1, "rect": [500, 0, 100, 100]},
         {"id": 8, "card": 1, "rect": [6000, 0, 6500, 100]}]},
      {"group": 2, "enabled": 1, "cols": 2, "rows": 2, "gapH": 20, "gapV": 10, "resolution": )" +
           kResolution1080 + R"(, "windows": [
         {"id": 400, "card": 65, "channel": 1, "rect": [1940, 0, 3859, 2169]},
         {"id": 401, "card": 99, "channel": 1, "rect": [0, 1090, 1919, 2169]}]},
      {"group": 3, "enabled": 0, "cols": 1, "rows": 1, "resolution": )" +
           kResolution1080 + R"(, "windows": []}]}})";
}

// The simulated matrix: windows are whole screens.
QByteArray ScreenScenario()
{
    return R"({"processor": {"machine": "sim_matrix", "inputCards": )" + kInputCards + R"(, "groups": [
      {"group": 0, "enabled": 1, "cols": 3, "rows": 2, "resolution": )" +
           kResolution1080 + R"(, "windows": [
         {"id": 0, "card": 1, "channel": 1, "rect": [0, 0, 0, 0]},
         {"id": 1, "card": 3, "channel": 1, "rect": [1, 0, 2, 1]}]},
      {"group": 1, "enabled": 1, "cols": 2, "rows": 1, "resolution":
         {"mode": 1, "lineRate": 806, "pixelRate": 1344, "refreshRate": 60, "height": 768, "width": 1024},
       "windows": [{"id": 200, "card": 65, "channel": 1, "rect": [1, 0, 1, 0]}]}]}})";
}

// id, card type, card channel, left, top, right, bottom
using RecordRow = std::tuple<int, int, int, int, int, int, int>;
// id, kind, source, locked, wall rectangle
using ItemRow = std::tuple<int, int, int, int, int, int, int, int>;

class devicestate : public ConnectViewTest {
protected:
    std::vector<RecordRow> Records(int group) const
    {
        std::vector<RecordRow> rows;
        for (const tagDeviceWindow& w : m_frame->m_vecGroupWindows[group])
            rows.emplace_back(w.nWindowId, w.nCardType, w.nCardChannel, w.nLeft, w.nTop, w.nRight, w.nBottom);
        return rows;
    }

    std::vector<ItemRow> Items(int group) const
    {
        std::vector<ItemRow> rows;
        for (const tagWallWindow& w : m_view->m_wall.windows[group]) {
            EXPECT_EQ(w.nGroup, group);
            rows.emplace_back(w.nPos, w.nKind, w.nSource, w.bLocked, w.rcWall.left, w.rcWall.top, w.rcWall.right,
                              w.rcWall.bottom);
        }
        return rows;
    }

};

}  // namespace

TEST_F(devicestate, WindowsInWallPixelsReachTheTablesAndTheViewWithTheirLocks)
{
    LoadScenario(PixelScenario());
    UseSimController(4);
    theApp.m_LockWinTable.SetStatus(ScreenGroup::Numbered(0), 7, 1);
    theApp.m_LockWinTable.SetStatus(ScreenGroup::Numbered(0), 1, 0);
    theApp.m_LockWinTable.SetStatus(ScreenGroup::Numbered(2), 401, 1);
    // Group 1 is not on the processor: its configured record stays.
    m_frame->m_PanelConfig[1].bEnabled = 1;
    m_frame->m_PanelConfig[1].nCols = 4;
    g_CurOutputTiming[1] = tagRESOLUTION_TIMING{.nId = 41};

    ASSERT_EQ(Connect(), 1);

    // Group 0 without gaps; the quad card's window found its channel by its region; the inverted
    // window and the one beside the wall were left out.
    EXPECT_EQ(Records(0), (std::vector<RecordRow>{{0, 2, 0, 0, 0, 1919, 1079},
                                                  {1, 9, 2, 1920, 0, 5759, 2159},
                                                  {7, 14, 0, 100, 1200, 900, 2000}}));
    EXPECT_TRUE(Records(1).empty());
    // Group 2's gaps taken out; slot 99 is no card of the processor.
    EXPECT_EQ(Records(2), (std::vector<RecordRow>{{400, 3, 0, 1920, 0, 3839, 2159}, {401, 0, 0, 0, 1080, 1919, 2159}}));
    EXPECT_TRUE(Records(3).empty());

    EXPECT_EQ(Items(0), (std::vector<ItemRow>{{0, 2, 1, 0, 0, 0, 1919, 1079},
                                              {1, 9, 3, 0, 1920, 0, 5759, 2159},
                                              {7, 14, 5, 1, 100, 1200, 900, 2000}}));
    EXPECT_TRUE(Items(1).empty());
    EXPECT_EQ(Items(2), (std::vector<ItemRow>{{400, 3, 65, 0, 1920, 0, 3839, 2159}, {401, 0, 99, 1, 0, 1080, 1919, 2159}}));
    EXPECT_TRUE(Items(3).empty());
    // On the placement grid of two sub-cells per screen.
    const tagCellSpan& span = m_view->m_wall.windows[0][1].span;
    EXPECT_EQ(std::make_tuple(span.nLeftLine, span.nRightLine, span.nTopLine, span.nBottomLine),
              std::make_tuple(2, 6, 0, 4));

    const QString log = LogText();
    EXPECT_TRUE(log.contains(QStringLiteral("屏组1的窗口9未读入")));
    EXPECT_TRUE(log.contains(QStringLiteral("屏组1的窗口8未读入")));

    // The groups' state.
    const tagPanelConfig* records = m_frame->m_PanelConfig;
    EXPECT_EQ(std::make_tuple(records[0].bEnabled, records[1].bEnabled, records[2].bEnabled, records[3].bEnabled),
              std::make_tuple(1, 1, 1, 0));
    EXPECT_EQ(m_frame->CountEnabledGroups(), 3);
    EXPECT_EQ(std::make_tuple(records[2].nCols, records[2].nRows, records[2].nGapH, records[2].nGapV),
              std::make_tuple(2, 2, 20, 10));
    EXPECT_EQ(records[1].nCols, 4);
    EXPECT_EQ(std::make_tuple(records[0].nUnitWidth, records[0].nUnitHeight, records[0].nResolutionMode,
                              records[0].nResolutionParam),
              std::make_tuple(1920, 1080, 3, 60));
    EXPECT_EQ(g_nGroupResolution[0][0], 1920);
    EXPECT_EQ(g_nGroupResolution[0][1], 1080);
    EXPECT_EQ(CSceneStore::GetInstance()->GetWallOutputParam(0), 3);
    EXPECT_EQ(g_CurOutputTiming[0].nId, 0);
    EXPECT_EQ(g_CurOutputTiming[0].nDeLength, 1920);
    EXPECT_EQ(g_CurOutputTiming[2].nId, 2);
    EXPECT_EQ(g_CurOutputTiming[3].nId, 3);
    // A group whose read failed holds the timing of the group before it, named by that group.
    EXPECT_EQ(g_CurOutputTiming[1].nId, 0);
    EXPECT_EQ(g_CurOutputTiming[1].nDeLength, 1920);
}

TEST_F(devicestate, WindowsAsWholeScreensAreKeptAsScreensAndShownInWallPixels)
{
    LoadScenario(ScreenScenario());
    UseSimController(2);
    theApp.m_LockWinTable.SetStatus(ScreenGroup::Numbered(1), 200, 1);

    ASSERT_EQ(Connect(), 1);
    ASSERT_EQ(g_nProcessorType, 2);

    EXPECT_EQ(Records(0), (std::vector<RecordRow>{{0, 2, 0, 0, 0, 0, 0}, {1, 9, 0, 1, 0, 2, 1}}));
    EXPECT_EQ(Records(1), (std::vector<RecordRow>{{200, 3, 0, 1, 0, 1, 0}}));
    EXPECT_EQ(Items(0), (std::vector<ItemRow>{{0, 2, 1, 0, 0, 0, 1919, 1079}, {1, 9, 3, 0, 1920, 0, 5759, 2159}}));
    EXPECT_EQ(Items(1), (std::vector<ItemRow>{{200, 3, 65, 1, 1024, 0, 2047, 767}}));
    EXPECT_TRUE(Items(2).empty());
}

TEST_F(devicestate, AReadThatFailsSkipsOnlyWhatItWouldHaveSet)
{
    struct Case {
        const char* call;
        size_t nGroup0Windows;
        int nGroup0Enabled;  // the record's value before is 5
        int nGroup0Width;    // g_nGroupResolution before is 0
    };
    const Case cases[] = {
        {"HT_GetScreenWallEnableStatus", 3, 5, 1920},
        // Without its grid the group has no wall to put windows on.
        {"HT_GetCombMode", 0, 1, 0},
        {"HT_GetScreenWallResolution", 0, 1, 0},
        {"HT_QueryWindowList", 0, 1, 1920},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        ASSERT_TRUE(m_sim.Clear());
        m_frame->SetActiveView(nullptr);
        m_frame = std::make_unique<CMainFrame>();
        SetMainWindow(m_frame.get());
        m_view = std::make_unique<CFrameWallView>();
        m_frame->SetActiveView(m_view.get());
        m_frame->m_PanelConfig[0].bEnabled = 5;
        g_nGroupResolution[0][0] = 0;
        LoadScenario(PixelScenario());
        UseSimController(4);
        // The first of each call is group 0's.
        ASSERT_TRUE(m_sim.Refuse(QString::fromLatin1(c.call)));

        ASSERT_EQ(Connect(), 1);

        EXPECT_EQ(m_frame->m_vecGroupWindows[0].size(), c.nGroup0Windows);
        EXPECT_EQ(m_view->m_wall.windows[0].size(), c.nGroup0Windows);
        EXPECT_EQ(m_frame->m_PanelConfig[0].bEnabled, c.nGroup0Enabled);
        EXPECT_EQ(g_nGroupResolution[0][0], c.nGroup0Width);
        EXPECT_EQ(m_frame->m_vecGroupWindows[2].size(), 2u);
        EXPECT_EQ(m_view->m_wall.windows[2].size(), 2u);
    }
}

TEST_F(devicestate, ARefreshOfOneGroupReplacesOnlyItsRecords)
{
    LoadScenario(PixelScenario());
    UseSimController(4);
    ASSERT_EQ(Connect(), 1);
    m_frame->m_vecGroupWindows[2].clear();
    ASSERT_EQ(m_frame->m_vecGroupWindows[0].size(), 3u);
    // Another station closes window 7.
    const long other = ConnectLibrary();
    ASSERT_NE(other, -1);
    ASSERT_NE(HT_ShutDownWindow(other, 7), 0);
    HT_CloseConnection(other);
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_QueryWindowList")));
    m_frame->QueryGroupWindows(0);
    // A list that cannot be read leaves the group as it was, records and windows.
    EXPECT_EQ(m_frame->m_vecGroupWindows[0].size(), 3u);
    EXPECT_EQ(m_view->m_wall.windows[0].size(), 3u);
    m_frame->QueryGroupWindows(0);
    EXPECT_EQ(m_frame->m_vecGroupWindows[0].size(), 2u);
    EXPECT_EQ(m_view->m_wall.windows[0].size(), 2u);
    EXPECT_TRUE(m_frame->m_vecGroupWindows[2].empty());
}

TEST_F(devicestate, TheSdiMatrixsRoutesReachTheRoutingAndTheFormView)
{
    ASSERT_TRUE(m_sim.Load(testsupport::SimScenario("processor-sdi.json")));
    UseSimController(6);
    CSDIMatrixFormView form;
    m_frame->SetActiveView(&form);

    ASSERT_EQ(Connect(), 1);

    const CSDIMatrixRouting& routing = CSDIMatrixRouting::GetInstance();
    int inputs = 0, outputs = 0;
    routing.GetCounts(inputs, outputs);
    EXPECT_EQ(inputs, 16);
    EXPECT_EQ(outputs, 24);
    EXPECT_EQ(routing.GetRoutes(), (CSDIMatrixRouting::RouteMap{{1, {1, 2}}, {2, {3}}, {9, {10}}, {16, {24}}}));
    EXPECT_EQ(form.GetInputPanel()->GetPortCount(), 16);
    EXPECT_EQ(form.GetOutputPanel()->GetPortCount(), 24);
    m_frame->SetActiveView(nullptr);
}

namespace {

// The frame in upper-platform mode on the platform's second processor.
class devicestatePlatform : public ConnectTest {
protected:
    void SetUp() override
    {
        ConnectTest::SetUp();
        JoinPlatform();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(theApp.SyncClientSdkDevice(), 1);
        const auto& devices = CCameraTreeIndex::GetInstance()->m_DevList.devices;
        ASSERT_GE(devices.size(), 2u);
        m_saved = theApp.m_CurClientDevice;
        theApp.m_CurClientDevice = *std::next(devices.begin());
        theApp.g_PlatformLogin.nEnable = 1;
        g_nProcessorType = 4;
    }

    void TearDown() override
    {
        theApp.m_CurClientDevice = m_saved;
        LeavePlatform();
        ConnectTest::TearDown();
    }

    tagClientDevice m_saved;
};

}  // namespace

TEST_F(devicestatePlatform, ThePlatformsWindowsReplaceTheGroupsRecordsOnlyWhenItAnswers)
{
    ASSERT_EQ(theApp.GetClientDeviceIndex(), 1);
    tagPanelConfig& record = m_frame->m_PanelConfig[0];
    record.nCols = 2;
    record.nRows = 1;
    record.nUnitWidth = 1024;
    record.nUnitHeight = 768;
    m_frame->m_vecSources[1] = {tagSourceRecord{.nSlotId = 2, .nCardType = 11}};
    m_frame->m_vecGroupWindows[0].resize(5);

    m_frame->QueryPlatformWindows(0);

    ASSERT_EQ(m_frame->m_vecGroupWindows[0].size(), 1u);
    const tagDeviceWindow& w = m_frame->m_vecGroupWindows[0][0];
    EXPECT_EQ(std::make_tuple(w.nWindowId, w.nSourceCard, w.nCardType, w.nLeft, w.nTop, w.nRight, w.nBottom),
              std::make_tuple(4, 2, 11, 0, 0, 1023, 767));

    // The processor has no wall 1: the platform refuses, the records stay.
    m_frame->m_vecGroupWindows[1].resize(3);
    m_frame->QueryPlatformWindows(1);
    EXPECT_EQ(m_frame->m_vecGroupWindows[1].size(), 3u);
}
