// Scene polling of the screen groups: the step that chooses the next scene of a group's list and
// moves the list's flag on, the scene bar following only the group shown, the timers of the
// enabled groups, and the text-overlay history read after a connect.
#include "frame/wall/FrameWallView.h"
#include "link/ConnectFixture.h"

#include "matrix/SDIMatrixRouting.h"
#include "matrix/sdi/SDIMatrixScenes.h"
#include "scenes/SceneStore.h"

#include <QJsonArray>
#include <QTest>

#include <utility>
#include <vector>

namespace {

using Calls = std::vector<std::pair<int, int>>;

// The wall view's scene calls, kept instead of made.
class RecordingSceneView : public CFrameWallView {
public:
    // Keeps the scene id with the group's index and returns 1 without reaching a processor, so a
    // case can compare the calls and their order with plain pairs such as {9, 0}.
    int CallSceneAndRebuild(int sceneId, int, int, ScreenGroup group, IWallFrame*) override
    {
        calls.emplace_back(sceneId, group.Index());
        return 1;
    }
    Calls calls;
};

// Drives the frame's polling step directly against the recording view and scene bar. The poll
// settings live in the singleton store and outlast a case, so the fixture saves them, empties them
// and puts them back.
class scenepoll : public ConnectTest {
protected:
    void SetUp() override
    {
        ConnectTest::SetUp();
        for (int g = 0; g < 4; ++g)
            Store()->GetPollSettings(&m_saved[g], g);
        // Every group starts with an empty list, so a case polls just the scenes it sets itself.
        SetPolling(-1, {});
        SetMainWindow(m_frame.get());
        m_frame->SetActiveView(&m_view);
        m_frame->SetScenesBar(&m_scenes);
        g_nProcessorType = 4;
        // Group 0 is the one shown. The scene bar follows steps of this group, while steps of
        // another group leave it alone.
        g_nPanel = 0;
    }

    void TearDown() override
    {
        // Comes before the settings are put back, because it also sets each group's enabled to 0
        // in the store and would overwrite the restored values. The frame then lets go of the bar
        // and the view, which are members of this fixture.
        m_frame->KillAllScenePolling();
        m_frame->SetScenesBar(nullptr);
        m_frame->SetActiveView(nullptr);
        SetMainWindow(nullptr);
        for (int g = 0; g < 4; ++g)
            Store()->SetPollSettings(g, &m_saved[g]);
        g_nPanel = 0;
        CMainFrame::g_nCurSceneId = 0;
        ConnectTest::TearDown();
    }

    static CSceneStore* Store() { return CSceneStore::GetInstance(); }

    // Group g polls these (flag, scene id) pairs every `interval` seconds; g -1 empties every group.
    static void SetPolling(int g, const std::vector<std::pair<int, int>>& items, int interval = 10)
    {
        tagScenePoll poll;
        for (const auto& [flag, id] : items)
            poll.vecItems.push_back({flag, id});
        poll.interval = interval;
        if (g >= 0) {
            Store()->SetPollSettings(g, &poll);
            return;
        }
        for (int group = 0; group < 4; ++group)
            Store()->SetPollSettings(group, &poll);
    }

    // Reads the list back from the store, so it shows the flags a step has written there and not
    // those the case passed in.
    static std::vector<int> Flags(int g)
    {
        tagScenePoll poll;
        Store()->GetPollSettings(&poll, g);
        std::vector<int> flags;
        for (const tagScenePollItem& item : poll.vecItems)
            flags.push_back(item.flag);
        return flags;
    }

    // An SDI matrix of 16 x 24 whose scene 4 routes input 7 to output 1.
    void LoadScenarioFile()
    {
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario("processor-sdi.json")));
        // The starting map sends input 1 to output 2 and the scene sends input 7 to output 1, so
        // the two can be told apart once the scene is called.
        LoadScenario(R"({"processor": {"machine": "sdi_matrix",
            "version": "<The Software Version is 31,DATE is 20231120>",
            "sdiMatrix": {"inputs": 16, "outputs": 24, "map": [{"input": 1, "output": 2}],
                          "scenes": [{"index": 4, "map": [{"input": 7, "output": 1}]}]}}})");
    }

    RecordingSceneView m_view;
    RecordingScenesBar m_scenes;

private:
    tagScenePoll m_saved[4];
};

}  // namespace

TEST_F(scenepoll, TheFlaggedSceneIsCalledAndTheFlagMovesOnWrappingAtTheEnd)
{
    SetPolling(0, {{0, 5}, {0, 7}, {1, 9}});
    m_frame->PollSceneStep(0);
    EXPECT_EQ(CMainFrame::g_nCurSceneId, 9);
    // After the last scene the first is next; the last keeps its flag until then.
    EXPECT_EQ(Flags(0), (std::vector<int>{1, 0, 1}));
    tagScenePoll poll;
    EXPECT_EQ(Store()->GetPollSettings(&poll, 0)->nLastSceneId, 9);

    m_frame->PollSceneStep(0);
    EXPECT_EQ(CMainFrame::g_nCurSceneId, 5);
    // After the first step both 5 and 9 carry a flag, and the second step calls 5: the first
    // flagged entry in list order wins. Its flag is cleared and 7 gets one, while 9 still has its
    // own.
    EXPECT_EQ(Flags(0), (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(m_view.calls, (Calls{{9, 0}, {5, 0}}));
    EXPECT_EQ(m_scenes.calls, (QStringList{QStringLiteral("select 9 0"), QStringLiteral("select 5 0")}));
}

TEST_F(scenepoll, AListWithoutFlagCallsItsFirstSceneEveryStepAndOneSceneNone)
{
    SetPolling(0, {{0, 5}, {0, 7}, {0, 9}});
    m_frame->PollSceneStep(0);
    m_frame->PollSceneStep(0);
    EXPECT_EQ(m_view.calls, (Calls{{5, 0}, {5, 0}}));
    // With no flag to move, the step writes none, which is why the second step calls 5 again
    // instead of 7.
    EXPECT_EQ(Flags(0), (std::vector<int>{0, 0, 0}));

    m_view.calls.clear();
    // The single entry is flagged, yet the step calls nothing: the length of the list decides
    // here, not the flag.
    SetPolling(1, {{1, 3}});
    m_frame->PollSceneStep(1);
    EXPECT_TRUE(m_view.calls.empty());
}

TEST_F(scenepoll, AGroupNotShownCallsItsSceneWithoutTheSceneBar)
{
    SetPolling(2, {{1, 4}, {0, 6}});
    m_frame->PollSceneStep(2);
    // The wall call is made for group 2 although group 0 is shown.
    EXPECT_EQ(m_view.calls, (Calls{{4, 2}}));
    EXPECT_TRUE(m_scenes.calls.isEmpty());
}

TEST_F(scenepoll, PollingArmsTheEnabledGroupsAndStopsThemAll)
{
    SetPolling(0, {{0, 1}, {0, 2}}, 10);
    SetPolling(1, {{0, 3}}, 10);  // one scene: not polled
    SetPolling(2, {{0, 1}, {0, 2}, {0, 3}}, 30);

    m_frame->StartScenePolling(0);
    // Group g has timer 2022 + g, and a period of 0 means it is not running. Argument 0 gives a
    // first period of 2000 ms whatever the interval; groups 1 (one scene) and 3 (empty) get no
    // timer.
    EXPECT_EQ((std::vector<int>{TimerPeriod(2022), TimerPeriod(2023), TimerPeriod(2024), TimerPeriod(2025)}),
              (std::vector<int>{2000, 0, 2000, 0}));
    m_frame->StartScenePolling(1);
    // Argument 1 gives the group's own interval in milliseconds: 10 s becomes 10000 and 30 s
    // becomes 30000, replacing the 2000 of the same timers.
    EXPECT_EQ((std::vector<int>{TimerPeriod(2022), TimerPeriod(2023), TimerPeriod(2024), TimerPeriod(2025)}),
              (std::vector<int>{10000, 0, 30000, 0}));
    m_frame->StopScenePolling();
    EXPECT_EQ(TimerPeriod(2022) + TimerPeriod(2024), 0);

    m_frame->StartScenePolling(1);
    // The result is 4 although just groups 0 and 2 had a timer running, so it does not count the
    // timers stopped.
    EXPECT_EQ(m_frame->KillAllScenePolling(), 4);
    for (int g = 0; g < 4; ++g) {
        tagScenePoll poll;
        EXPECT_EQ(Store()->GetPollSettings(&poll, g)->enabled, 0) << g;
        EXPECT_EQ(TimerPeriod(2022 + static_cast<uint>(g)), 0) << g;
    }

    // The upper platform polls nothing of this client's.
    SetPolling(0, {{0, 1}, {0, 2}}, 10);
    theApp.g_PlatformLogin.nEnable = 1;
    m_frame->StartScenePolling(0);
    // A two-scene list in this group got 2000 from the same call above, so the 0 here comes from
    // nEnable.
    EXPECT_EQ(TimerPeriod(2022), 0);
}

TEST_F(scenepoll, TheOverlayHistoryAsksEveryInputAndEachQuarterOfAQuadCard)
{
    ASSERT_TRUE(m_sim.Start(testsupport::SimScenario("processor-basic.json")));
    UseSimController(4);
    ASSERT_EQ(Connect(), 1);
    m_frame->ReadFontOverlayHistory();
    QStringList asked;
    for (const QJsonValue& request : m_sim.OverlayRequests()) {
        const QJsonArray r = request.toArray();
        asked << QStringLiteral("%1:%2:%3").arg(r.at(0).toInt()).arg(r.at(1).toInt()).arg(r.at(2).toInt());
    }
    // Input 3 is asked four times, with 1 to 4 as the last number; the other inputs are asked
    // once, with 0. The comparison also fixes the order of the requests.
    EXPECT_EQ(asked, (QStringList{"1:1:0", "1:2:0", "1:3:1", "1:3:2", "1:3:3", "1:3:4", "1:5:0", "1:13:0", "1:65:0"}));
}

TEST_F(scenepoll, TheSdiMatrixsSceneIsCalledOnAWorkerAndItsRoutesFollow)
{
    LoadScenarioFile();
    UseSimController(6);
    ASSERT_EQ(Connect(), 1);
    CSDIMatrixScenes& scenes = CSDIMatrixScenes::GetInstance();
    ASSERT_EQ(scenes.SaveScene(5, "five", CSDIMatrixRouting::GetInstance()), 1);
    SetPolling(0, {{1, 5}, {0, 6}});
    g_bScenePolling = 1;

    m_frame->PollSceneStep(0);
    // The processor's scene 4 (ids count from 1 here) routes input 7 to output 1 alone.
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return CSDIMatrixRouting::GetInstance().GetRoutes() == CSDIMatrixRouting::RouteMap{{7, {1}}}; }, 3000));
    EXPECT_TRUE(m_view.calls.empty()) << "the wall's scenes are not called";
    // This case never calls StartScenePolling, so the 10000 ms timer, from the default interval of
    // 10 s, is armed as a result of the step itself.
    ASSERT_TRUE(QTest::qWaitFor([this] { return TimerPeriod(2022) == 10000; }, 2000)) << "polling goes on";
    g_bScenePolling = 0;
    scenes.Load(m_folder.File(QStringLiteral("no-scenes.xml")));
}
