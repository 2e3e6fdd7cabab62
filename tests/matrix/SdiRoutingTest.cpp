// The SDI matrix routing model: switches followed only when the processor accepts them, block and
// one-to-all links on the grid of eight, the routes rebuilt from the processor's list, and the
// frame reading the processor's routes back.
#include "app/Globals.h"
#include "app/Language.h"
#include "app/Log.h"
#include "devices/contrl/Contrl.h"
#include "frame/MainFrame.h"
#include "matrix/SDIMatrixRouting.h"
#include "matrix/sdi/InputPanel.h"
#include "matrix/sdi/OutputPanel.h"
#include "matrix/sdi/SDIMatrixFormView.h"
#include "support/ContrlFake.h"
#include "support/ProcessorLink.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cstring>
#include <memory>
#include <optional>
#include <atomic>
#include <thread>

namespace {

using RouteMap = CSDIMatrixRouting::RouteMap;

// The routes of sim/scenarios/processor-sdi.json, as the processor lists them.
const std::vector<_SDI_MATRIX_ITEM> kScenarioList = {{1, 1}, {1, 2}, {2, 3}, {9, 10}, {16, 24}};
// The pairs of the list above grouped by input: {1, 1} and {1, 2} become the one entry 1 with
// outputs 1 and 2. Tests compare whole maps with it, so a change to the list must be made here
// too.
const RouteMap kScenarioRoutes = {{1, {1, 2}}, {2, {3}}, {9, {10}}, {16, {24}}};

// Starts at 50, a value the model's reset to 0 cannot produce, so a test can tell a progress that
// was reset from one nobody touched.
class StatusProgress : public ISdiProgressElement {
public:
    void SetProgressPos(int nPos) override { pos = nPos; }
    int pos = 50;
};

// The routing model, the device handle, the language file and the library's timeouts are
// process-wide, so SetUp and TearDown bracket each test's changes to them. A test picks its
// processor itself with UseFake or UseSim; one that only works on the map needs neither.
class sdiRouting : public ::testing::Test {
protected:
    void SetUp() override
    {
        contrl::SetTimeouts(testsupport::ProcessorLink::ShortTimeouts());
        HT_Initialize();
        ASSERT_TRUE(SetLogDir(m_folder.Path() + "Log"));
        m_strLanguageFile = g_strLanguageFile;
        g_strLanguageFile = m_folder.Path() + "Languages\\Chinese.ini";
        // A copy, not a reference: tests overwrite the shared model in place, and TearDown assigns
        // this copy back to it.
        m_savedRouting = CSDIMatrixRouting::GetInstance();
    }

    void TearDown() override
    {
        CSDIMatrixRouting::GetInstance() = m_savedRouting;
        // The frame is destroyed while the library is still initialised and the fake still exists,
        // so whatever its destruction calls finds both in place.
        m_frame.reset();
        HT_Uninitialize();
        m_fake.reset();
        contrl::SetTimeouts(contrl::Timeouts());
        g_lDeviceHandle = 0;
        g_strLanguageFile = m_strLanguageFile;
    }

    // Library calls go to a fake processor that accepts every switch.
    void UseFake()
    {
        m_fake.emplace();
        g_lDeviceHandle = m_fake->OpenHandle();
    }

    // Library calls go to the simulated SDI matrix.
    void UseSim()
    {
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario("processor-sdi.json")));
        tagIPPort address;
        // strncpy fills the rest of the range with zeros, so the nine characters of the address
        // are terminated even though the last byte is left out of the copy.
        std::strncpy(address.szIP, "127.0.0.1", sizeof(address.szIP) - 1);
        address.nPort = m_sim.Port();
        long handle = -1;
        ASSERT_NE(HT_Connect(&address, &handle, 1), 0);
        // Set last, so the global handle keeps its old value if the simulator does not start or
        // the connection fails.
        g_lDeviceHandle = handle;
    }

    // Built on the first call and kept until TearDown. Tests that never ask for the frame run
    // without one, and the others get it after their processor is set up.
    CMainFrame& Frame()
    {
        if (!m_frame)
            m_frame = std::make_unique<CMainFrame>();
        return *m_frame;
    }

    // The switch requests the processor received: input, output, columns, rows.
    std::vector<std::vector<int>> SentSwitches() const
    {
        // Only SDI_MATRIX_Switch is collected, which also carries blocks, disconnects and
        // one-to-all; other library calls are skipped. It reads the fake, so UseFake must have run
        // first.
        std::vector<std::vector<int>> sent;
        for (const auto& call : m_fake->Calls())
            if (call.name == "SDI_MATRIX_Switch")
                sent.push_back(call.Ints());
        return sent;
    }

    testsupport::TempFolder m_folder;
    // Initialised from m_folder, so it has to stay declared after it: members are constructed in
    // declaration order and destroyed in reverse.
    testsupport::ScopedAppDir m_appDir{m_folder.Path()};
    std::optional<testsupport::ContrlFake> m_fake;
    testsupport::SimProcess m_sim;
    std::unique_ptr<CMainFrame> m_frame;
    CSDIMatrixRouting m_savedRouting;
    QString m_strLanguageFile;
};

// Lists sorted and empty ones left out: the processor lists outputs ascending and knows no input
// without outputs.
RouteMap AsProcessorHoldsIt(RouteMap routes)
{
    for (auto it = routes.begin(); it != routes.end();) {
        std::sort(it->second.begin(), it->second.end());
        // erase hands back the next valid iterator; stepping on from an erased entry would be
        // undefined. An entry such as {9, {}} is dropped this way, while {1, {20, 4}} stays as {1,
        // {4, 20}}.
        it = it->second.empty() ? routes.erase(it) : std::next(it);
    }
    return routes;
}

}  // namespace

TEST_F(sdiRouting, AcceptedSwitchesMoveOutputsBetweenInputsAndKeepEmptiedInputs)
{
    UseFake();
    CSDIMatrixRouting routing;
    ASSERT_EQ(routing.Rebuild(16, 24, kScenarioList), 1);

    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<int> sent;  // the switch request, empty for none
        RouteMap after;
    };
    // The steps share one model and each starts from the map the last one left, so they cannot be
    // reordered or removed singly. The 2 x 2 block links 1 to 10 and 2 to 11, then one grid row of
    // eight further on 9 to 18 and 10 to 19. Output 10 thereby leaves input 9, whose list becomes
    // {18}.
    const Step steps[] = {
        {"output 2 moves from input 1 to input 3", [&] { routing.SwitchOne(3, 2); }, {3, 2, 1, 1},
         {{1, {1}}, {2, {3}}, {3, {2}}, {9, {10}}, {16, {24}}}},
        {"the same pair twice keeps one entry", [&] { routing.SwitchOne(3, 2); }, {3, 2, 1, 1},
         {{1, {1}}, {2, {3}}, {3, {2}}, {9, {10}}, {16, {24}}}},
        {"input 2's last output goes, its entry stays", [&] { routing.SwitchOne(1, 3); }, {1, 3, 1, 1},
         {{1, {1, 3}}, {2, {}}, {3, {2}}, {9, {10}}, {16, {24}}}},
        {"a 2 x 2 block from input 1 to output 10", [&] { routing.SwitchBlock(1, 10, 2, 2); }, {1, 10, 2, 2},
         {{1, {1, 3, 10}}, {2, {11}}, {3, {2}}, {9, {18}}, {10, {19}}, {16, {24}}}},
        {"a block without columns is sent and links nothing", [&] { routing.SwitchBlock(4, 5, 0, 2); }, {4, 5, 0, 2},
         {{1, {1, 3, 10}}, {2, {11}}, {3, {2}}, {9, {18}}, {10, {19}}, {16, {24}}}},
        {"a disconnect leaves the map to the caller", [&] { EXPECT_EQ(routing.DisconnectBlock(18, 1, 2), 1); },
         {0, 18, 1, 2}, {{1, {1, 3, 10}}, {2, {11}}, {3, {2}}, {9, {18}}, {10, {19}}, {16, {24}}}},
        {"the caller resets each output", [&] {
             // The first reset takes 18 out of input 9's list and leaves that entry empty. No list
             // holds 26, so it answers 0, as does the second reset of 18, now that it is gone.
             EXPECT_EQ(routing.ResetOutput(18), 1);
             EXPECT_EQ(routing.ResetOutput(26), 0);
             EXPECT_EQ(routing.ResetOutput(18), 0);
         },
         {}, {{1, {1, 3, 10}}, {2, {11}}, {3, {2}}, {9, {}}, {10, {19}}, {16, {24}}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        m_fake->ResetCalls();
        step.act();
        // An empty sent stands for no request at all, so it is compared with an empty list and not
        // with a list holding one empty request.
        EXPECT_EQ(SentSwitches(), step.sent.empty() ? std::vector<std::vector<int>>{}
                                                    : std::vector<std::vector<int>>{step.sent});
        EXPECT_EQ(routing.GetRoutes(), step.after);
    }

    int input = -7;
    EXPECT_EQ(routing.FindInputOfOutput(19, input), 1);
    EXPECT_EQ(input, 10);
    EXPECT_EQ(routing.FindInputOfOutput(18, input), 0) << "nothing feeds output 18";
    EXPECT_EQ(input, 10) << "the out-value stays";
    EXPECT_EQ(routing.HasRoute(1, 3), 1);
    EXPECT_EQ(routing.HasRoute(2, 3), 0);
    // Input 4 has no entry: the block without columns was sent from it but did not create one.
    EXPECT_EQ(routing.HasRoute(4, 1), 0);
}

TEST_F(sdiRouting, ResettingAnOutputTakesOnlyTheFirstOccurrenceOfEachList)
{
    CSDIMatrixRouting routing;
    // The processor's list is not checked for an output under two inputs or twice under one.
    ASSERT_EQ(routing.Rebuild(8, 8, {{1, 4}, {2, 4}, {2, 4}, {2, 5}}), 1);
    EXPECT_EQ(routing.ResetOutput(4), 1);
    // Input 1's {4} becomes empty, and input 2's {4, 4, 5} loses one 4 and keeps the other. The
    // search therefore goes on to further inputs after a hit but stops within a list at the first
    // match.
    EXPECT_EQ(routing.GetRoutes(), (RouteMap{{1, {}}, {2, {4, 5}}}));
}

TEST_F(sdiRouting, OneToAllLeavesTheInputAloneOnEveryOutput)
{
    UseFake();
    CSDIMatrixRouting routing;  // 80 x 80 until the processor reports its counts
    // Gives another input an entry beforehand. One-to-all removes that entry altogether, unlike a
    // single switch, which would leave input 7 with an empty list.
    routing.SwitchOne(7, 3);
    ASSERT_EQ(routing.OneToAll(5), 1);
    // Output 0 in the request stands for all outputs. The last request is checked because the
    // single switch was recorded before it.
    EXPECT_EQ(SentSwitches().back(), (std::vector<int>{5, 0, 1, 1}));
    std::vector<int> all(80);
    for (int o = 0; o < 80; ++o)
        all[static_cast<size_t>(o)] = o + 1;
    EXPECT_EQ(routing.GetRoutes(), (RouteMap{{5, all}}));
}

TEST_F(sdiRouting, RefusedSwitchesChangeNothingAndARefusedOneToOneResetsTheProgress)
{
    UseFake();
    CSDIMatrixRouting routing;
    ASSERT_EQ(routing.Rebuild(16, 24, kScenarioList), 1);
    StatusProgress progress;
    routing.SetProgressElement(&progress);

    ASSERT_EQ(routing.OneToOne(), 1);
    EXPECT_EQ(progress.pos, 50);
    EXPECT_EQ(routing.GetRoutes(), kScenarioRoutes) << "the caller reads the routes again";

    // Both calls have to fail: blocks, disconnects and one-to-all go out as SDI_MATRIX_Switch,
    // while one-to-one has a library call of its own.
    m_fake->Fail("SDI_MATRIX_Switch");
    m_fake->Fail("SDI_MATRIX_One2One");
    routing.SwitchOne(3, 2);
    routing.SwitchBlock(1, 10, 2, 2);
    EXPECT_EQ(routing.OneToAll(5), 0);
    EXPECT_EQ(routing.DisconnectBlock(1, 1, 1), 0);
    EXPECT_EQ(routing.OneToOne(), 0);
    EXPECT_EQ(progress.pos, 0);
    EXPECT_EQ(routing.GetRoutes(), kScenarioRoutes);
}

TEST_F(sdiRouting, RebuildKeepsTheProcessorsOrderAndOnlyPortsInsideTheCounts)
{
    CSDIMatrixRouting routing;
    // Ports count from 1, so {0, 4} and {2, 0} fall out below the range, {17, 6} and {2, 25} above
    // it. Input 3 keeps 9 before 2, as listed, because the model does not sort.
    ASSERT_EQ(routing.Rebuild(16, 24, {{3, 9}, {1, 5}, {3, 2}, {0, 4}, {17, 6}, {2, 25}, {2, 0}, {4, 7}}), 1);
    int inputs = 0, outputs = 0;
    routing.GetCounts(inputs, outputs);
    EXPECT_EQ(inputs, 16);
    EXPECT_EQ(outputs, 24);
    EXPECT_EQ(routing.GetRoutes(), (RouteMap{{1, {5}}, {3, {9, 2}}, {4, {7}}}));

    std::vector<int> list{99};
    EXPECT_EQ(routing.GetOutputs(2, list), 0) << "an input the processor did not list has no entry";
    EXPECT_EQ(list, std::vector<int>{99});
    UseFake();
    // Moves output 7 from input 4 to input 1, where it is appended. That gives {5, 7} for input 1
    // and an empty list for input 4, the state the refused rebuilds below must leave alone.
    routing.SwitchOne(1, 7);
    EXPECT_EQ(routing.GetOutputs(4, list), 1) << "an input emptied by a switch keeps its entry";
    EXPECT_TRUE(list.empty());

    const struct {
        int inputs, outputs;
    } refused[] = {{-1, 8}, {8, -1}, {1025, 8}, {8, 5000}};
    for (const auto& r : refused) {
        EXPECT_EQ(routing.Rebuild(r.inputs, r.outputs, {{1, 1}}), 0);
        routing.GetCounts(inputs, outputs);
        EXPECT_EQ(inputs, 16);
        EXPECT_EQ(routing.GetRoutes(), (RouteMap{{1, {5, 7}}, {3, {9, 2}}, {4, {}}}));
    }
    // Counts of zero are accepted, unlike the negative and oversized ones. The pair {1, 1} then
    // lies outside them, so the old routes go and nothing replaces them.
    EXPECT_EQ(routing.Rebuild(0, 0, {{1, 1}}), 1);
    EXPECT_TRUE(routing.GetRoutes().empty());
}

TEST_F(sdiRouting, SwitchesMadeThroughTheModelAreTheRoutesTheProcessorReadsBack)
{
    UseSim();
    CSDIMatrixRouting& routing = CSDIMatrixRouting::GetInstance();
    // Assigned in place, because the frame reads into this same shared object. Starting from a
    // fresh model means the routes checked below can only come from the read.
    routing = CSDIMatrixRouting();
    CSDIMatrixFormView form;
    Frame().SetActiveView(&form);
    Frame().ReadSdiMatrixMap();
    ASSERT_EQ(routing.GetRoutes(), kScenarioRoutes);
    EXPECT_EQ(form.GetOutputPanel()->GetPortCount(), 24);

    EXPECT_EQ(routing.SwitchOne(3, 2), 1);
    EXPECT_EQ(routing.SwitchOne(1, 20), 1);
    EXPECT_EQ(routing.SwitchOne(1, 4), 1);
    EXPECT_EQ(routing.SwitchBlock(1, 10, 2, 2), 1);
    // Two columns in one row from output 18 cover 18 and 19, the same outputs the two resets then
    // take from the map. Inputs 9 and 10 keep empty entries, which the later read drops.
    ASSERT_EQ(routing.DisconnectBlock(18, 2, 1), 1);
    routing.ResetOutput(18);
    routing.ResetOutput(19);
    // Refused by the processor (beyond its 24 outputs, a 3-column block over a row's end): the
    // model stays.
    const RouteMap made = routing.GetRoutes();
    EXPECT_EQ(routing.SwitchOne(2, 25), 0);
    EXPECT_EQ(routing.SwitchBlock(1, 7, 3, 1), 0);
    EXPECT_EQ(routing.OneToAll(17), 0);
    ASSERT_EQ(routing.GetRoutes(), made);
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("SDI_MATRIX_Switch")));
    EXPECT_EQ(routing.SwitchOne(2, 1), 0);
    ASSERT_EQ(routing.GetRoutes(), made);

    Frame().ReadSdiMatrixMap();
    EXPECT_EQ(routing.GetRoutes(), AsProcessorHoldsIt(made));
    EXPECT_EQ(routing.GetRoutes(),
              (RouteMap{{1, {1, 4, 10, 20}}, {2, {3, 11}}, {3, {2}}, {16, {24}}}));

    // A read that fails leaves the model and the view as they were.
    form.SetPortCounts(8, 8);
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("SDI_MATRIX_GetInputOutputMap")));
    routing.SwitchOne(5, 5);
    // Taken after the switch, so the comparison tests the failed read alone, whatever the switch
    // did to the map.
    const RouteMap before = routing.GetRoutes();
    Frame().ReadSdiMatrixMap();
    EXPECT_EQ(routing.GetRoutes(), before);
    EXPECT_EQ(form.GetOutputPanel()->GetPortCount(), 8);
    // The form is a local while the frame lives on until TearDown, so the frame has to let go of
    // it before it is destroyed.
    Frame().SetActiveView(nullptr);
}

TEST_F(sdiRouting, APolledSceneCallRebuildsWithTheCountsTheModelHas)
{
    UseFake();
    CSDIMatrixRouting& routing = CSDIMatrixRouting::GetInstance();
    routing = CSDIMatrixRouting();
    ASSERT_EQ(routing.Rebuild(16, 24, kScenarioList), 1);
    CSDIMatrixFormView form;
    // The view starts with 8 outputs where the model has 24, so a panel of 24 afterwards shows
    // that it was laid out again from the model.
    form.SetPortCounts(16, 8);
    Frame().SetActiveView(&form);
    m_fake->AnswerList("SDI_MATRIX_GetInputOutputMap", std::vector<_SDI_MATRIX_ITEM>{{4, 1}, {4, 30}, {20, 2}});
    m_fake->ResetCalls();

    // The poller's worker makes the call; the model and the view change on this thread.
    std::atomic<int> result{-1};
    std::thread worker([&] { result = Frame().CallSdiMatrixScene(6); });
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        // Work handed to this thread runs only while its events are processed. Joining the worker
        // straight away would leave that work waiting, so the join comes after the result is in.
        QCoreApplication::processEvents();
        return result != -1;
    }));
    worker.join();
    EXPECT_EQ(result.load(), 1);
    EXPECT_EQ(m_fake->Calls().front().name, "HT_CallScene");
    // The caller's scene 6 goes to the processor as 5: the library call counts scenes from 0.
    EXPECT_EQ(m_fake->Calls().front().Ints(), std::vector<int>{5});
    EXPECT_EQ(m_fake->Count("SDI_MATRIX_GetInputOutputCount"), 0);
    EXPECT_EQ(routing.GetRoutes(), (RouteMap{{4, {1}}})) << "outside the 16 x 24 the model has";
    // The output panel is laid out again with the model's count, the outputs nothing feeds closed.
    EXPECT_EQ(form.GetInputPanel()->GetPortCount(), 16);
    EXPECT_EQ(form.GetOutputPanel()->GetPortCount(), 24);
    EXPECT_EQ(form.GetOutputPanel()->GetPortState(1), kPortNormal);
    EXPECT_EQ(form.GetOutputPanel()->GetPortState(2), kPortClosed);

    m_fake->Fail("HT_CallScene");
    EXPECT_EQ(Frame().CallSdiMatrixScene(6), 0);
    EXPECT_EQ(routing.GetRoutes(), (RouteMap{{4, {1}}}));
    Frame().SetActiveView(nullptr);
}

TEST_F(sdiRouting, AReadASwitchOvertookIsLeftAndTheNextIsTaken)
{
    UseFake();
    CSDIMatrixRouting& routing = CSDIMatrixRouting::GetInstance();
    routing = CSDIMatrixRouting();
    ASSERT_EQ(routing.Rebuild(16, 24, kScenarioList), 1);
    m_fake->AnswerInts("SDI_MATRIX_GetInputOutputCount", {16, 24});
    m_fake->AnswerList("SDI_MATRIX_GetInputOutputMap", std::vector<_SDI_MATRIX_ITEM>{{4, 1}});

    // Read (as on a worker), then a switch taken before the read comes to this thread: the read
    // knows nothing of that switch.
    tagSdiRouteRead read;
    // Reading only fills the struct; the routes are replaced when TakeRead accepts it. That gap is
    // where the switch below comes in, and taking the old read would wipe its link from 3 to 2.
    ASSERT_TRUE(routing.ReadFromDevice(g_lDeviceHandle, &read));
    ASSERT_EQ(routing.SwitchOne(3, 2), 1);
    const RouteMap switched = routing.GetRoutes();
    EXPECT_EQ(routing.TakeRead(read), CSDIMatrixRouting::ReadTaken::Stale);
    EXPECT_EQ(routing.GetRoutes(), switched);

    // The same struct is filled again, this time after the switch, so it is no longer outdated and
    // its single route replaces the whole map.
    ASSERT_TRUE(routing.ReadFromDevice(g_lDeviceHandle, &read));
    EXPECT_EQ(routing.TakeRead(read), CSDIMatrixRouting::ReadTaken::Taken);
    EXPECT_EQ(routing.GetRoutes(), (RouteMap{{4, {1}}}));

    m_fake->Fail("SDI_MATRIX_GetInputOutputMap");
    EXPECT_FALSE(routing.ReadFromDevice(g_lDeviceHandle, &read));
}
