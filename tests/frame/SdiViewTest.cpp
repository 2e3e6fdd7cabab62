// The SDI matrix line in the frame: its view in the client area and its commands on the ribbon
// while the controller is an SDI matrix, the routing read laying the view out whether shown or
// not, the commands 33334, 33335 and 33338 on the view's panels, and the routes read again by the
// connection watcher when the link comes back, against the simulator's SDI line (16 inputs, 24
// outputs).
#include "link/ConnectFixture.h"

#include "frame/TessalyDoc.h"
#include "link/ConnectionWatcher.h"
#include "matrix/SDIMatrixRouting.h"
#include "matrix/sdi/InputPanel.h"
#include "matrix/sdi/OutputPanel.h"
#include "matrix/sdi/SDIMatrixFormView.h"
#include "support/SdiPanelHand.h"
#include "ui/RibbonCategory.h"
#include "ui/RibbonProgressBar.h"

#include <QTest>

#include <algorithm>
#include <functional>
#include <numeric>

namespace {

constexpr uint kSdiToAll = 33334;
constexpr uint kSdiOneToOne = 33335;
constexpr uint kSdiChannelMap = 33338;
constexpr int kSdiController = 1;
constexpr int kWallController = 2;

using testsupport::SdiClick;
using testsupport::SdiPortCentre;
using testsupport::SdiPortsIn;

// The frame as the program makes it, as far as the SDI line needs it: the document with its two
// views in the client area, the ribbon, shown; controller 1 an SDI matrix on the simulator,
// controller 2 a wall processor, the first one loaded and connected.
class SdiFrameTest : public ConnectTest {
protected:
    void SetUp() override
    {
        ConnectTest::SetUp();
        SetMainWindow(m_frame.get());
        m_savedRouting = CSDIMatrixRouting::GetInstance();
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario("processor-sdi.json")));
        UseControllers({{.nId = kSdiController, .nType = 6, .nPort = m_sim.Port()}, {.nId = kWallController, .nType = 4}});
        m_doc = new CBCGPTessalyDoc(m_frame.get());
        m_frame->SetActiveDocument(m_doc);
        m_frame->OnCreateClient(m_doc);
        m_frame->CreateRibbonBar();
        m_doc->OnNewDocument();
        m_frame->LoadControllerConfig(kSdiController);
        m_progress = std::make_unique<CRibbonProgressBar>(1);
        m_frame->m_pProgressBar = m_progress.get();
        m_frame->resize(1600, 900);
        m_frame->show();
        ASSERT_EQ(Connect(), 1);
        ASSERT_TRUE(QTest::qWaitFor([this] { return View().IsLaidOut(); }));
    }
    void TearDown() override
    {
        m_frame->m_pProgressBar = nullptr;
        SetMainWindow(nullptr);
        CSDIMatrixRouting::GetInstance() = m_savedRouting;
        g_bShowSdiChannelMap = 0;
        ConnectTest::TearDown();
    }

    bool Send(uint id) { return m_frame->GetCommandRouter()->SendCommand(id); }
    bool OnRibbon(uint id) const { return m_frame->m_wndRibbonBar.FindByID(id) != nullptr; }
    CSDIMatrixFormView& View() const { return *m_frame->GetSdiView(); }
    CInputPanel& Inputs() const { return *View().GetInputPanel(); }
    COutputPanel& Outputs() const { return *View().GetOutputPanel(); }
    int Switches() { return m_sim.CallCount(QStringLiteral("SDI_MATRIX_Switch")); }

    CBCGPTessalyDoc* m_doc = nullptr;
    std::unique_ptr<CRibbonProgressBar> m_progress;
    CSDIMatrixRouting m_savedRouting;
};

class sdiLineView : public SdiFrameTest {};

TEST_F(sdiLineView, AnSdiControllerShowsItsViewAndCommandsAWallControllerTheWall)
{
    EXPECT_EQ(m_doc->GetViewIndex(), 1);
    EXPECT_EQ(m_frame->GetActiveView(), m_doc->GetView(1));
    EXPECT_TRUE(m_doc->GetView(1)->isVisible());
    EXPECT_TRUE(m_doc->GetView(0)->isHidden());
    for (const uint id : {kSdiOneToOne, kSdiToAll, kSdiChannelMap})
        EXPECT_TRUE(OnRibbon(id)) << id;
    // The connect's routing read laid the view out.
    EXPECT_EQ(Inputs().GetPorts().size(), 16u);
    EXPECT_EQ(SdiPortsIn(Outputs(), kPortNormal), (std::vector<int>{1, 2, 3, 10, 24}));

    // Another category keeps the SDI view in front.
    m_frame->m_wndRibbonBar.SetActiveCategory(m_frame->m_pCategories[2], false);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_doc->GetViewIndex(), 1);
    m_frame->m_wndRibbonBar.SetActiveCategory(m_frame->m_pCategories[0], false);
    EXPECT_EQ(m_doc->GetViewIndex(), 1);

    // A wall controller: the wall view, without the SDI commands.
    SelectController(kWallController);
    m_frame->LoadControllerConfig(kWallController);
    EXPECT_EQ(m_doc->GetViewIndex(), 0);
    EXPECT_TRUE(m_doc->GetView(0)->isVisible());
    EXPECT_TRUE(m_doc->GetView(1)->isHidden());
    for (const uint id : {kSdiOneToOne, kSdiToAll, kSdiChannelMap})
        EXPECT_FALSE(OnRibbon(id)) << id;
    m_frame->m_wndRibbonBar.SetActiveCategory(m_frame->m_pCategories[1], false);
    EXPECT_EQ(m_doc->GetViewIndex(), 0);

    // And back.
    SelectController(kSdiController);
    m_frame->LoadControllerConfig(kSdiController);
    EXPECT_EQ(m_doc->GetViewIndex(), 1);
    EXPECT_TRUE(OnRibbon(kSdiToAll));
}

TEST_F(sdiLineView, TheHiddenViewFollowsTheRoutesAndItsCommandsWaitUntilItShows)
{
    SdiClick(Inputs(), SdiPortCentre(Inputs(), 5));
    ASSERT_EQ(SdiPortsIn(Inputs(), kPortSelected), std::vector<int>{5});
    SelectController(kWallController);
    m_frame->LoadControllerConfig(kWallController);
    ASSERT_EQ(m_doc->GetViewIndex(), 0);

    // With the wall in front the SDI commands do nothing.
    ASSERT_TRUE(Send(kSdiToAll));
    EXPECT_EQ(Switches(), 0);
    ASSERT_TRUE(Send(kSdiChannelMap));
    EXPECT_EQ(g_bShowSdiChannelMap, 0);

    // A routing read (the link to the SDI line is still up) lays out the hidden view.
    View().SetPortCounts(8, 8);
    m_frame->ReadSdiMatrixMap();
    EXPECT_EQ(Inputs().GetPorts().size(), 16u);
    EXPECT_EQ(Outputs().GetPorts().size(), 24u);
    EXPECT_EQ(Outputs().GetPortState(4), kPortClosed);
}

class sdiViewCommands : public SdiFrameTest {};

TEST_F(sdiViewCommands, OneToAllPutsTheSelectedInputOnEveryOutput)
{
    ASSERT_TRUE(Send(kSdiToAll));
    EXPECT_EQ(Switches(), 0) << "no input selected";

    SdiClick(Inputs(), SdiPortCentre(Inputs(), 5));
    ASSERT_TRUE(Send(kSdiToAll));
    EXPECT_EQ(Switches(), 1);
    std::vector<int> all(24);
    std::iota(all.begin(), all.end(), 1);
    EXPECT_EQ(CSDIMatrixRouting::GetInstance().GetRoutes(), (CSDIMatrixRouting::RouteMap{{5, all}}));
    EXPECT_EQ(SdiPortsIn(Outputs(), kPortSelected), all);
    // What the processor holds now, read back.
    m_frame->ReadSdiMatrixMap();
    EXPECT_EQ(CSDIMatrixRouting::GetInstance().GetRoutes(), (CSDIMatrixRouting::RouteMap{{5, all}}));
}

TEST_F(sdiViewCommands, OneToOneReadsTheRoutesBackOrPutsTheProgressBackToZero)
{
    m_progress->SetRange(0, 100);
    m_progress->SetPos(40);
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("SDI_MATRIX_One2One")));
    ASSERT_TRUE(Send(kSdiOneToOne));
    EXPECT_EQ(m_progress->GetPos(), 0);

    ASSERT_TRUE(Send(kSdiOneToOne));
    CSDIMatrixRouting::RouteMap expected;
    for (int n = 1; n <= 16; ++n)
        expected[n] = {n};
    EXPECT_EQ(CSDIMatrixRouting::GetInstance().GetRoutes(), expected);
    EXPECT_EQ(SdiPortsIn(Outputs(), kPortClosed).size(), 8u);
}

TEST_F(sdiViewCommands, TheChannelMapIsShownAndHiddenWithItsCheckMark)
{
    for (const int shown : {1, 0}) {
        SCOPED_TRACE(shown);
        ASSERT_TRUE(Send(kSdiChannelMap));
        EXPECT_EQ(g_bShowSdiChannelMap, shown);
        EXPECT_EQ(Outputs().GetShowMapping(), shown != 0);
        EXPECT_EQ(Inputs().GetShowNumber(), shown != 0);
        EXPECT_EQ(m_frame->GetCommandState().bSdiChannelMap, shown != 0);
    }
}

// The SDI line under the connection watcher, one of whose seconds lasts 10 ms here: PollTime 12
// polls every 120 ms.
class linkBackReread : public SdiFrameTest {
protected:
    static constexpr int kWaitMs = 20000;

    void SetUp() override
    {
        SdiFrameTest::SetUp();
        CConnectionWatcher::SetSecondForTests(10);
        m_frame->m_bAutoCheckSourceList = 1;
        m_frame->m_nPollTime = 12;
        m_frame->StartConnectThread();
        ASSERT_TRUE(m_frame->m_hConnectThread);
    }
    void TearDown() override
    {
        m_frame->StopConnectThread();
        CConnectionWatcher::SetSecondForTests(0);
        SdiFrameTest::TearDown();
    }

    static std::vector<int> OutputsBut(std::initializer_list<int> fed)
    {
        std::vector<int> rest;
        for (int o = 1; o <= 24; ++o) {
            if (std::find(fed.begin(), fed.end(), o) == fed.end())
                rest.push_back(o);
        }
        return rest;
    }
};

// The simulator's SDI line with 1 -> 2 gone and 3 -> 5 added.
const QByteArray kChangedSdiLine = R"({"processor": {
    "machine": "sdi_matrix",
    "version": "<The Software Version is 31,DATE is 20231120>",
    "sdiMatrix": {"inputs": 16, "outputs": 24, "map": [
        {"input": 1, "output": 1}, {"input": 2, "output": 3}, {"input": 3, "output": 5},
        {"input": 9, "output": 10}, {"input": 16, "output": 24}]}}})";

TEST_F(linkBackReread, RoutesChangedWhileTheLinkWasDownShowOnceItIsBack)
{
    ASSERT_NO_FATAL_FAILURE(LoseTheLinkUntil([this] { LoadScenario(kChangedSdiLine); }));
    CSDIMatrixRouting& routing = CSDIMatrixRouting::GetInstance();
    ASSERT_TRUE(QTest::qWaitFor([&] { return routing.HasRoute(3, 5) == 1; }, kWaitMs))
        << "the routes are read again when the link is back";
    EXPECT_EQ(routing.GetRoutes(),
              (CSDIMatrixRouting::RouteMap{{1, {1}}, {2, {3}}, {3, {5}}, {9, {10}}, {16, {24}}}));
    EXPECT_EQ(SdiPortsIn(Outputs(), kPortClosed), OutputsBut({1, 3, 5, 10, 24}));
}

TEST_F(linkBackReread, ASwitchAnsweredTooLateShowsOnceTheLinkIsBack)
{
    // The matrix carries the switch out but answers after the call's time-out: the program tells
    // the operator and keeps the old route.
    ASSERT_TRUE(m_sim.Delay(QStringLiteral("SDI_MATRIX_Switch"), 1500));
    CSDIMatrixRouting& routing = CSDIMatrixRouting::GetInstance();
    ASSERT_EQ(routing.SwitchOne(3, 5), 0);
    ASSERT_EQ(routing.HasRoute(3, 5), 0);

    ASSERT_NO_FATAL_FAILURE(LoseTheLinkUntil([] {}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return routing.HasRoute(3, 5) == 1; }, kWaitMs))
        << "the route the matrix holds is read again when the link is back";
    EXPECT_EQ(SdiPortsIn(Outputs(), kPortClosed), OutputsBut({1, 2, 3, 5, 10, 24}));
}

}  // namespace
