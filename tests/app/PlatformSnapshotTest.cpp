// The application object's snapshot of the platform's processors, against the simulator.
#include "app/CameraTreeIndex.h"
#include "app/Globals.h"
#include "app/SchemeListTable.h"
#include "app/TessalyApp.h"
#include "platform/CodePage.h"
#include "support/SimProcess.h"

#include <gtest/gtest.h>

using namespace ClientSDK;

namespace {

// The tests here log in to a simulated platform, let SyncClientSdkDevice copy its processors,
// cards, windows and camera tree into process-wide objects, and check that copy. This function
// puts the shared state back before and after each test. ClearClientSdkSnapshot leaves screen
// modes, resolutions, statuses and the current processor alone, so those are reset one by one. A
// handle of -1 stands for no session.
void ResetPlatformState()
{
    theApp.ClearClientSdkSnapshot();
    for (int d = 0; d < CBCGPTessalyApp::kClientSdkSlots; ++d) {
        // The first index is the processor's slot, the second one of its four walls.
        for (int k = 0; k < 4; ++k) {
            theApp.m_ScreenModes[d][k] = _screen_mode_();
            theApp.m_Resolutions[d][k] = _resolution_info_();
            theApp.m_nScreenStatus[d][k] = 0;
        }
    }
    theApp.m_CurClientDevice = tagClientDevice();
    theApp.g_PlatformLogin = tagPlatformLogin();
    // These tests do not load the ini, so the position is set here; it counts from 1 and picks the
    // first processor.
    theApp.g_PlatformLogin.nRedaduzuControlIID = 1;
    GetSchemeListTable()->Clear();
    g_nClientSdkHandle = -1;
    g_nPanel = 0;
}

// Keeps the list's order, so one comparison checks both which windows are there and how they are
// sorted.
std::vector<int> WindowIds(const std::list<_window_info_>& windows)
{
    std::vector<int> ids;
    for (const _window_info_& w : windows)
        ids.push_back(w.nWindowId);
    return ids;
}

std::vector<int> CardIds(const std::list<_card_info_>& cards)
{
    std::vector<int> ids;
    for (const _card_info_& c : cards)
        ids.push_back(c.nCardId);
    return ids;
}

}  // namespace

class platformSnapshot : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Short limits keep the tests with a dead or silent platform from waiting long.
        clientsdk::Timeouts t;
        t.nConnectMs = 2000;
        t.nReplyMs = 1000;
        clientsdk::SetTimeouts(t);
        client_init();
        ResetPlatformState();
        // If the simulator does not start, the test body is skipped but TearDown still runs.
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario(QStringLiteral("platform-basic.json"))));
    }

    void TearDown() override
    {
        // The logout needs the handle and an initialised client library, so it comes before
        // client_uninit and before the reset that sets the handle to -1.
        theApp.LogoutClientSdk();
        client_uninit();
        clientsdk::SetTimeouts(clientsdk::Timeouts());
        ResetPlatformState();
    }

    // Returns the session handle, or the client's error code if the login is refused.
    int Login(const QString& user = QStringLiteral("op"), const QString& password = QStringLiteral("secret"))
    {
        return theApp.LoginClientSdk(QStringLiteral("127.0.0.1"), m_sim.Port(), user, password);
    }

    testsupport::SimProcess m_sim;
};

TEST_F(platformSnapshot, ThreeProcessorsWithTheSecondMadeCurrent)
{
    theApp.g_PlatformLogin.nRedaduzuControlIID = 2;
    ASSERT_GE(Login(), 0);
    // A second login on top of the first must also return the handle that is left in
    // g_nClientSdkHandle.
    EXPECT_EQ(g_nClientSdkHandle, theApp.LoginClientSdk(QStringLiteral("127.0.0.1"), m_sim.Port(), QStringLiteral("op"),
                                                         QStringLiteral("secret")));
    ASSERT_EQ(theApp.SyncClientSdkDevice(), 1);

    // Position 2 in the settings counts from 1, while GetClientDeviceIndex below counts from 0 and
    // gives 1.
    EXPECT_EQ(theApp.m_CurClientDevice.strId, "P-002");
    // The name is held in the ANSI code page and has to be converted before it is compared.
    EXPECT_EQ(platform::FromAnsi(theApp.m_CurClientDevice.strName), QStringLiteral("控制室"));
    EXPECT_EQ(theApp.g_strControlIID, "P-002");
    EXPECT_EQ(theApp.GetClientDeviceIndex(), 1);

    EXPECT_EQ(CardIds(theApp.m_arrCardLists[0]), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(CardIds(theApp.m_arrCardLists[1]), (std::vector<int>{2}));
    EXPECT_EQ(CardIds(theApp.m_arrCardLists[2]), (std::vector<int>{9}));
    EXPECT_TRUE(theApp.m_arrCardLists[3].empty());

    // Indexed by processor, then wall: [2][3] is the fourth wall of the third processor.
    EXPECT_EQ(WindowIds(theApp.m_arrWindowLists[0][0]), (std::vector<int>{0, 1, 7}));
    EXPECT_EQ(WindowIds(theApp.m_arrWindowLists[0][1]), (std::vector<int>{200}));
    EXPECT_TRUE(theApp.m_arrWindowLists[0][2].empty());
    EXPECT_EQ(WindowIds(theApp.m_arrWindowLists[1][0]), (std::vector<int>{4}));
    EXPECT_EQ(WindowIds(theApp.m_arrWindowLists[2][3]), (std::vector<int>{600}));
    // The last window is number 7. Its cut fields are listed as X, width, Y, height, so 0, 960,
    // 540, 540 is a 960 by 540 area starting at 0, 540.
    const _window_info_& w = theApp.m_arrWindowLists[0][0].back();
    EXPECT_EQ((std::vector<int>{w.nCardId, w.nChannel, w.nCutX, w.nCutWidth, w.nCutY, w.nCutHeight, w.nLeft, w.nTop,
                                w.nRight, w.nBottom}),
              (std::vector<int>{5, 1, 0, 960, 540, 540, 100, 1200, 900, 2000}));

    // A negative gap has to keep its sign on the way from the platform.
    EXPECT_EQ(theApp.m_ScreenModes[0][1].nGapH, -16);
    EXPECT_EQ(theApp.m_ScreenModes[2][3].nCols, 4);
    EXPECT_EQ(theApp.m_Resolutions[0][0].nWidth, 1920);
    EXPECT_EQ(theApp.m_Resolutions[1][0].nHeight, 768);
    EXPECT_EQ(theApp.m_Resolutions[0][1].nWidth, 0) << "a wall without a resolution keeps the zeroed value";
    EXPECT_EQ(theApp.m_nScreenStatus[0][0], 1);
    EXPECT_EQ(theApp.m_nScreenStatus[1][0], 2);
    EXPECT_EQ(theApp.m_nScreenStatus[2][3], 1);

    // The camera tree is numbered sub-groups first: Door, then Lobby dome, then the root's own.
    std::vector<std::string> names;
    std::string name;
    // Ids start at 1 and have no gaps, so the first id without a name ends the loop.
    for (int n = 1; CCameraTreeIndex::GetInstance()->GetNameById(n, &name); ++n)
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"cam-S", "cam-R", "cam-P", "cam-Q"}));
    EXPECT_EQ(CCameraTreeIndex::GetInstance()->m_DevList.devices.size(), 3u);
}

TEST_F(platformSnapshot, CurrentProcessorByPositionAndItsIndex)
{
    ASSERT_GE(Login(), 0);
    // The order matters. Positions 4 and 0 match none of the three processors, so the current one
    // stays P-003 from the case before.
    struct Case {
        int position;    // RedaduzuControlIID
        const char* id;  // current afterwards
        int index;
    } const cases[] = {{1, "P-001", 0}, {3, "P-003", 2}, {4, "P-003", 2}, {0, "P-003", 2}, {2, "P-002", 1}};
    for (const Case& c : cases) {
        theApp.g_PlatformLogin.nRedaduzuControlIID = c.position;
        // Clearing keeps the current processor, which is what the cases without a match rely on.
        theApp.ClearClientSdkSnapshot();
        ASSERT_EQ(theApp.SyncClientSdkDevice(), 1);
        EXPECT_EQ(theApp.g_strControlIID, c.id) << c.position;
        EXPECT_EQ(theApp.GetClientDeviceIndex(), c.index) << c.position;
    }
    // With three processors the result 3 is still below kClientSdkSlots, so comparing with the
    // slot count alone does not reveal an id that is not listed.
    theApp.m_CurClientDevice.strId = "P-999";
    EXPECT_EQ(theApp.GetClientDeviceIndex(), 3) << "an id not listed gives the list's length";
}

TEST_F(platformSnapshot, FiveProcessorsFillOnlyTheFourSlots)
{
    // Replaces the simulator started by SetUp; this comes before Login, which asks for the port at
    // that moment.
    ASSERT_TRUE(m_sim.Start(testsupport::SimScenario(QStringLiteral("platform-five.json"))));
    theApp.g_PlatformLogin.nRedaduzuControlIID = 5;
    ASSERT_GE(Login(), 0);
    ASSERT_EQ(theApp.SyncClientSdkDevice(), 1);
    // Slot d is expected to hold the number d + 1 throughout, so data stored under the wrong
    // processor would show.
    for (int d = 0; d < 4; ++d) {
        EXPECT_EQ(CardIds(theApp.m_arrCardLists[d]), (std::vector<int>{d + 1})) << d;
        EXPECT_EQ(WindowIds(theApp.m_arrWindowLists[d][0]), (std::vector<int>{d + 1})) << d;
        EXPECT_EQ(theApp.m_nScreenStatus[d][0], d + 1) << d;
    }
    // The fifth is listed and may be current, but nothing of it is asked for or stored.
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("client_get_cardlist")), 4);
    // Four stored processors with four walls each make 16 queries.
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("client_query_all_windows")), 16);
    EXPECT_EQ(theApp.g_strControlIID, "P-5");
    EXPECT_EQ(theApp.GetClientDeviceIndex(), 4);
    // Valid slots are 0 to 3, so the index 4 must not be used on the per-slot arrays.
    EXPECT_GE(theApp.GetClientDeviceIndex(), CBCGPTessalyApp::kClientSdkSlots);
}

TEST_F(platformSnapshot, ProcessorWhoseCardsFailKeepsThePreviousSync)
{
    ASSERT_GE(Login(), 0);
    ASSERT_EQ(theApp.SyncClientSdkDevice(), 1);
    // The platform changes: every window of P-001 wall 0 and P-002 wall 0 goes.
    ASSERT_EQ(client_close_allwin(g_nClientSdkHandle, "P-001", 0), CLIENT_SUCCESS);
    ASSERT_EQ(client_close_allwin(g_nClientSdkHandle, "P-002", 0), CLIENT_SUCCESS);
    // Without a count one call is refused, so the processors after the first still answer; the 0
    // passed further down refuses every call.
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("client_get_cardlist")));  // the first processor's
    // One processor's failure does not fail the sync: 1 is returned as long as others could be
    // stored.
    ASSERT_EQ(theApp.SyncClientSdkDevice(), 1);
    // These windows are already closed on the platform. The slot keeps its old windows along with
    // its old cards, while slot 1 below shows the change.
    EXPECT_EQ(WindowIds(theApp.m_arrWindowLists[0][0]), (std::vector<int>{0, 1, 7}));
    EXPECT_EQ(CardIds(theApp.m_arrCardLists[0]), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(theApp.m_Resolutions[0][0].nWidth, 1920);
    EXPECT_TRUE(theApp.m_arrWindowLists[1][0].empty());

    // Every card list refused: nothing stored, 0.
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("client_get_cardlist"), 0));
    EXPECT_EQ(theApp.SyncClientSdkDevice(), 0);
    EXPECT_EQ(WindowIds(theApp.m_arrWindowLists[0][0]), (std::vector<int>{0, 1, 7}));
}

TEST_F(platformSnapshot, RefusedLoginsLeaveNoSessionAndNothingToSync)
{
    // The login passes on the client's own code, so a missing right and a wrong password can be
    // told apart.
    struct Case {
        const char* user;
        const char* password;
        int result;
    } const cases[] = {{"guest", "guest", CLIENT_NO_RIGHT}, {"op", "wrong", CLIENT_FAILED}};
    for (const Case& c : cases) {
        EXPECT_EQ(Login(QString::fromUtf8(c.user), QString::fromUtf8(c.password)), c.result) << c.user;
        EXPECT_EQ(g_nClientSdkHandle, -1) << c.user;
        EXPECT_EQ(theApp.SyncClientSdkDevice(), 0) << c.user;
    }
    // With the simulator gone there is nothing to connect to, which gives a third, different code.
    m_sim.Kill();
    EXPECT_EQ(Login(), CLIENT_NETWORK_ERROR);
    EXPECT_EQ(g_nClientSdkHandle, -1);
    EXPECT_EQ(theApp.SyncClientSdkDevice(), 0);
}

TEST_F(platformSnapshot, FailingPlatformLeavesTheSnapshotAsItWas)
{
    theApp.g_PlatformLogin.nRedaduzuControlIID = 2;
    ASSERT_GE(Login(), 0);
    ASSERT_EQ(theApp.SyncClientSdkDevice(), 1);

    // A refused device list empties the tree (it is replaced by what came back) and nothing else.
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("client_query_devlist")));
    EXPECT_EQ(theApp.SyncClientSdkDevice(), 0);
    EXPECT_TRUE(CCameraTreeIndex::GetInstance()->m_DevList.devices.empty());
    // The processor stays current although the device list is now empty.
    EXPECT_EQ(theApp.g_strControlIID, "P-002");
    EXPECT_EQ(WindowIds(theApp.m_arrWindowLists[0][0]), (std::vector<int>{0, 1, 7}));

    // A silent platform fails within the time-out; the snapshot stays.
    ASSERT_TRUE(m_sim.Silence());
    // The wait is bounded by the reply limit of 1000 ms from SetUp.
    EXPECT_EQ(theApp.SyncClientSdkDevice(), 0);
    EXPECT_EQ(CardIds(theApp.m_arrCardLists[1]), (std::vector<int>{2}));
    EXPECT_EQ(theApp.m_nScreenStatus[1][0], 2);
}

TEST_F(platformSnapshot, ClearKeepsModesResolutionsStatusesAndTheCurrentProcessor)
{
    theApp.g_PlatformLogin.nRedaduzuControlIID = 3;
    ASSERT_GE(Login(), 0);
    ASSERT_EQ(theApp.SyncClientSdkDevice(), 1);
    theApp.ClearClientSdkSnapshot();
    for (int d = 0; d < 4; ++d) {
        EXPECT_TRUE(theApp.m_arrCardLists[d].empty());
        for (int k = 0; k < 4; ++k)
            EXPECT_TRUE(theApp.m_arrWindowLists[d][k].empty());
    }
    EXPECT_TRUE(CCameraTreeIndex::GetInstance()->m_DevList.devices.empty());
    std::string name;
    // Id 1 is the first one given out, so a 0 here means that the numbering went together with the
    // devices.
    EXPECT_EQ(CCameraTreeIndex::GetInstance()->GetNameById(1, &name), 0);
    EXPECT_EQ(theApp.m_ScreenModes[0][0].nCols, 3);
    EXPECT_EQ(theApp.m_Resolutions[2][0].nRefreshRate, 50);
    EXPECT_EQ(theApp.m_nScreenStatus[1][0], 2);
    EXPECT_EQ(theApp.g_strControlIID, "P-003");
    // Index 0 does not mean that the first processor is current here: P-003 still is, but the list
    // is empty.
    EXPECT_EQ(theApp.GetClientDeviceIndex(), 0) << "the list is gone, so its length";
}

// The running tour among the current wall's tours of the scheme table.
class tourPollStatus : public platformSnapshot {};

TEST_F(tourPollStatus, TheRunningTourIsFoundInSceneOrderAndNoMatchLeavesBothZero)
{
    ASSERT_GE(Login(), 0);
    ASSERT_EQ(theApp.SyncClientSdkDevice(), 1);  // P-001, which runs tours 11 and 12
    CSchemeListTable* table = GetSchemeListTable();
    // Only the id is filled in, since that is what is matched against the tours the platform
    // reports as running.
    const auto tour = [](int id) {
        tagSchemeTour t;
        t.nId = id;
        return t;
    };
    struct Case {
        int panel;
        SchemeTourMap tours;
        int result, scene, tourId;
    } const cases[] = {
        {0, {{5, {tour(1), tour(12)}}, {2, {tour(7), tour(11)}}}, 1, 2, 11},  // scene 2 comes first in key order
        {0, {{5, {tour(12), tour(11)}}}, 1, 5, 12},                           // the scene's order, not the platform's
        {0, {{3, {tour(1)}}, {8, {tour(2)}}}, 0, 0, 0},                       // none runs: both 0
        {0, {}, 0, 0, 0},
        {1, {{4, {tour(11)}}}, 1, 4, 11},                                     // the current wall's tours
        {4, {}, 0, 0, 0},                                                     // no such wall
    };
    for (const Case& c : cases) {
        table->Clear();
        // The table has walls 0 to 3, so for panel 4 nothing is stored and only the query sees
        // that number.
        if (c.panel < 4)
            ASSERT_EQ(table->SetTourMap(c.panel, c.tours), 1);
        // Another wall's running tour does not count.
        table->SetTourMap(c.panel == 3 ? 2 : 3, {{1, {tour(11)}}});
        g_nPanel = c.panel;
        // Starting at 99 tells two outcomes apart: a query without a match writes 0 to both, a
        // failed one writes nothing.
        int scene = 99, tourId = 99;
        EXPECT_EQ(theApp.QueryPollStatus(&scene, &tourId), c.result) << c.panel;
        EXPECT_EQ(scene, c.scene) << c.panel;
        EXPECT_EQ(tourId, c.tourId) << c.panel;
    }
    // A failed query leaves the out-values alone.
    g_nPanel = 0;
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("client_query_poll_status")));
    int scene = 99, tourId = 99;
    EXPECT_EQ(theApp.QueryPollStatus(&scene, &tourId), 0);
    EXPECT_EQ(scene, 99);
    EXPECT_EQ(tourId, 99);
}
