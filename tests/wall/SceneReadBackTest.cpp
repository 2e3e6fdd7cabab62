// A remote or alarm scene call of a scene only the processor holds: the wall shows the windows the
// processor lists after the call, read on the calling worker and taken on the user-interface
// thread, not an empty panel (on the matrices panel 0, in whole screens); a scene the program
// holds is still rebuilt from its store; a level-triggered alarm that calls again reads back again
// and adds nothing.
#include "SendDropFixture.h"

#include "app/Globals.h"
#include "app/Log.h"
#include "frame/MainFrame.h"
#include "support/ProcessorLink.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"
#include "wall/commands/SceneCallContext.h"
#include "wall/commands/WallChanges.h"
#include "wall/view/WallPaintContext.h"
#include "wall/WorkerCall.h"

#include <QJsonArray>
#include <QJsonObject>

#include <map>
#include <memory>
#include <vector>

namespace scenereadbacktest {

using walltest::SendDropFixture;

// Scene 10 (index 9) lives on the processor only, for group 1; scene 3 (index 2) on both.
constexpr int kProcessorOnlyScene = 10;
constexpr int kSharedScene = 3;
constexpr int kUnknownScene = 12;

// The hit-test wall without gaps (4 x 2 screens of 1920 x 1080 per panel) on the simulated
// splicing processor.
class sceneReadBack : public SendDropFixture {
protected:
    void SetUp() override
    {
        SendDropFixture::SetUp();
        SetLogDir(m_folder.Path() + QStringLiteral("/Log"));
        m_appDir = std::make_unique<testsupport::ScopedAppDir>(m_folder.Path());
        m_frame = std::make_unique<CMainFrame>();
        for (tagPanelConfig& cfg : context.panelConfig)
            cfg.nGapH = 0;
        calls.store.SetFolder(m_folder.Path() + QStringLiteral("Controllers/1/Layouts/"));
        calls.registerWindow = [this](tagWallWindow& item) { view.m_wall.PlaceFromWallRect(item, item.nGroup); };
        view.SetSceneCallContext(&calls);
        view.SetPaintContext(&paint);
        const QString scenario = QStringLiteral(R"({"processor": {"machine": "dual_mode", "groups": [
            {"group": 0, "cols": 4, "rows": 2, "windows": [
                {"id": 7, "card": 3, "cut": [0, 0, 0, 0], "rect": [0, 0, 1919, 1079]}]},
            {"group": 1, "cols": 4, "rows": 2, "windows": []}],
            "scenes": [
                {"index": 9, "group": 1, "windows": [
                    {"id": 40, "card": 1, "cut": [0, 0, 0, 0], "rect": [0, 0, 3839, 1079]},
                    {"id": 41, "card": 3, "cut": [0, 0, 0, 0], "rect": [3840, 1080, 7679, 2159]}]},
                {"index": 2, "group": 1, "windows": [
                    {"id": 30, "card": 1, "cut": [0, 0, 0, 0], "rect": [0, 0, 1919, 1079]}]}]}})");
        ASSERT_NO_FATAL_FAILURE(StartSim(scenario));
    }
    void StartSim(const QString& scenario)
    {
        m_link.reset();
        if (m_sim.IsRunning())
            m_sim.Stop();
        ASSERT_TRUE(m_folder.Write(QStringLiteral("scenario.json"), scenario.toUtf8()));
        ASSERT_TRUE(m_sim.Start(m_folder.File(QStringLiteral("scenario.json"))));
        m_link = std::make_unique<testsupport::ProcessorLink>(m_sim.Port());
        ASSERT_TRUE(m_link->Connected());
        commands.pDevice = &m_processor;
    }
    void TearDown() override
    {
        m_frame.reset();
        m_link.reset();
        // A group left unread belongs to this test's link.
        CWallChanges::Get().NewLink();
    }

    // Scene 3 as the program keeps it for group 1.
    void StoreSharedScene()
    {
        tagSceneGroup header;
        header.no = kSharedScene;
        header.columncount = 4;
        header.rowcount = 2;
        header.HResolute = 1920;
        header.VResolute = 1080;
        tagSceneWindow w;
        w.nPos = 30;
        w.signalsource = 1;
        w.mediatype = 2;
        w.RealDataRight = 1919;
        w.RealDataBottom = 1079;
        ASSERT_TRUE(calls.store.SaveSceneGroup(4, 1, header, {w}));
    }

    int CallOnWorker(int panel, int sceneId)
    {
        return RunOnWorkerThread([&] { return view.CallSceneOnDevice(m_frame.get(), panel, sceneId); });
    }

    // window number -> (input, rectangle), of the view's panel and of the simulator's group.
    std::map<int, std::vector<int>> ViewWindows(int panel) const
    {
        std::map<int, std::vector<int>> out;
        for (const tagWallWindow& w : view.m_wall.windows[panel])
            out[w.nPos] = {w.nSource, w.rcWall.left, w.rcWall.top, w.rcWall.right, w.rcWall.bottom};
        return out;
    }
    std::map<int, std::vector<int>> SimWindows(int group) { return m_sim.WindowsById(group); }
    // window number -> (input, wall rectangle, screens) of the view's panel, and of the simulator's
    // group, whose rectangles are whole screens or wall pixels (no gaps here) by `screens`.
    std::map<int, std::vector<int>> ViewScreenWindows(int panel) const
    {
        std::map<int, std::vector<int>> out;
        for (const tagWallWindow& w : view.m_wall.windows[panel]) {
            out[w.nPos] = {w.nSource,     w.rcWall.left, w.rcWall.top, w.rcWall.right, w.rcWall.bottom,
                           w.unitSpan[0], w.unitSpan[1], w.unitSpan[2], w.unitSpan[3]};
        }
        return out;
    }
    std::map<int, std::vector<int>> SimScreenWindows(int group, bool screens)
    {
        constexpr int kWidth = 1920;
        constexpr int kHeight = 1080;
        std::map<int, std::vector<int>> out;
        for (const QJsonValue& v : m_sim.Windows(group)) {
            const QJsonObject w = v.toObject();
            const QJsonArray r = w.value(QStringLiteral("rect")).toArray();
            const int c0 = screens ? r[0].toInt() : r[0].toInt() / kWidth;
            const int r0 = screens ? r[1].toInt() : r[1].toInt() / kHeight;
            const int c1 = screens ? r[2].toInt() : r[2].toInt() / kWidth;
            const int r1 = screens ? r[3].toInt() : r[3].toInt() / kHeight;
            out[w.value(QStringLiteral("id")).toInt()] = {w.value(QStringLiteral("card")).toInt(),
                                                          c0 * kWidth,
                                                          r0 * kHeight,
                                                          (c1 + 1) * kWidth - 1,
                                                          (r1 + 1) * kHeight - 1,
                                                          c0,
                                                          r0,
                                                          c1,
                                                          r1};
        }
        return out;
    }
    std::vector<int> EntryIds(int panel) const
    {
        std::vector<int> ids;
        for (const tagDeviceWindow& e : calls.sceneWindows[panel])
            ids.push_back(e.nWindowId);
        return ids;
    }
    int ListReads() { return m_sim.CallCount(QStringLiteral("HT_QueryWindowList")); }
    QString Logs() const { return testsupport::DailyLogs(m_folder.Path() + QStringLiteral("/Log")); }

    testsupport::TempFolder m_folder;
    std::unique_ptr<testsupport::ScopedAppDir> m_appDir;
    testsupport::SimProcess m_sim;
    std::unique_ptr<testsupport::ProcessorLink> m_link;
    CProcessorWindowDevice m_processor;
    CSceneCallContext calls{context};
    CWallPaintContext paint;
    std::unique_ptr<CMainFrame> m_frame;
};

// The alarm box holds its input up for three scans: each scan calls scene 10 again, and each call
// reads the group's list once more and shows the processor's two windows, never four or six. The
// other group keeps what it showed.
TEST_F(sceneReadBack, ASceneOnlyTheProcessorHoldsIsReadBackOnEveryCall)
{
    PutWindow(7, 1, 3);
    ASSERT_EQ(view.m_wall.windows[0].size(), 1u);
    ASSERT_TRUE(m_sim.ResetCalls());
    for (int scan = 1; scan <= 3; ++scan) {
        EXPECT_EQ(CallOnWorker(1, kProcessorOnlyScene), 1) << scan;
        ASSERT_EQ(SimWindows(1).size(), 2u);
        EXPECT_EQ(ViewWindows(1), SimWindows(1)) << scan;
        EXPECT_EQ(EntryIds(1), (std::vector<int>{40, 41})) << scan;
        EXPECT_EQ(ListReads(), scan);
    }
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_CallSceneByScrGroupID")), 3);
    EXPECT_EQ(view.m_wall.windows[0].size(), 1u);
    EXPECT_TRUE(Logs().contains(QStringLiteral("调取场景ID=9,成功")));
}

// The matrices show a scene on panel 0 in whole screens, as their stored scenes are rebuilt: a scene
// only the processor holds, called by the alarm on group 1, puts there what group 1 lists after
// the call, on every scan, with nothing opened on the processor; no other panel shows a window but,
// on the simulated matrix, group 1's own.
TEST_F(sceneReadBack, OnTheMatricesPanelZeroShowsTheCalledGroupsListInScreens)
{
    struct Case {
        const char* machine;
        int type;
        bool screens;  // the simulator keeps whole screens, else wall pixels
        const char* scene;
    };
    const Case cases[] = {
        {"sim_matrix", 2, true,
         R"([{"id": 40, "card": 1, "cut": [0, 0, 0, 0], "rect": [0, 0, 1, 0]},
             {"id": 41, "card": 3, "cut": [0, 0, 0, 0], "rect": [2, 1, 3, 1]}])"},
        {"mix_matrix", 5, false,
         R"([{"id": 40, "card": 1, "cut": [0, 0, 0, 0], "rect": [0, 0, 3839, 1079]},
             {"id": 41, "card": 3, "cut": [0, 0, 0, 0], "rect": [3840, 1080, 7679, 2159]}])"},
    };
    const QString resolution = QStringLiteral(R"("resolution": {"mode": 3, "lineRate": 1125, "pixelRate": 2200,
        "refreshRate": 60, "hFrontPorch": 88, "vFrontPorch": 4, "height": 1080, "width": 1920,
        "hSyncWidth": 44, "vSyncWidth": 5, "hPolarity": 1, "vPolarity": 1})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.machine);
        ASSERT_NO_FATAL_FAILURE(StartSim(QStringLiteral(R"({"processor": {"machine": "%1", "groups": [
            {"group": 0, "cols": 4, "rows": 2, %2, "windows": []},
            {"group": 1, "cols": 4, "rows": 2, %2, "windows": []}],
            "scenes": [{"index": 9, "group": 1, "windows": %3}]}})")
                                             .arg(QLatin1String(c.machine), resolution, QLatin1String(c.scene))));
        context.nProcessorType = c.type;
        for (auto& list : view.m_wall.windows)
            list.clear();
        PutWindow(7, 1, 3);
        ASSERT_TRUE(m_sim.ResetCalls());
        for (int scan = 1; scan <= 2; ++scan) {
            EXPECT_EQ(CallOnWorker(1, kProcessorOnlyScene), 1) << scan;
            ASSERT_EQ(SimScreenWindows(1, c.screens).size(), 2u);
            EXPECT_EQ(ViewScreenWindows(0), SimScreenWindows(1, c.screens)) << scan;
            // The frame's list of the group read (the mixed matrix's one wall's).
            EXPECT_EQ(EntryIds(c.type == 2 ? 1 : 0), (std::vector<int>{40, 41})) << scan;
            EXPECT_EQ(ListReads(), scan);
            for (int p = 1; p < 4; ++p) {
                // The simulated matrix shows the called group on its own wall too.
                if (c.type == 2 && p == 1)
                    EXPECT_EQ(ViewScreenWindows(1), SimScreenWindows(1, c.screens)) << scan;
                else
                    EXPECT_TRUE(view.m_wall.windows[p].empty()) << p;
            }
        }
        EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_OpenWindow")), 0);
        EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_MoveWindowEx")), 0);
        EXPECT_TRUE(m_sim.Windows(0).isEmpty());
    }
}

// A scene the program holds comes from its store, with nothing read back; a scene the processor
// does not know is refused and leaves the wall as it was; a list the processor does not give
// after its call is logged.
TEST_F(sceneReadBack, OnlyACalledSceneTheProgramDoesNotHoldIsReadBack)
{
    StoreSharedScene();
    ASSERT_TRUE(m_sim.ResetCalls());
    EXPECT_EQ(CallOnWorker(1, kSharedScene), 1);
    EXPECT_EQ(ListReads(), 0);
    EXPECT_EQ(ViewWindows(1), SimWindows(1));
    EXPECT_EQ(EntryIds(1), std::vector<int>{30});

    EXPECT_EQ(CallOnWorker(1, kUnknownScene), 0);
    EXPECT_EQ(ListReads(), 0);
    EXPECT_EQ(ViewWindows(1).size(), 1u);
    EXPECT_EQ(EntryIds(1), std::vector<int>{30});

    // Not shown, so not a call that took (link.staleReadBack follows it further).
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_QueryWindowList")));
    EXPECT_EQ(CallOnWorker(1, kProcessorOnlyScene), 0);
    EXPECT_EQ(ListReads(), 1);
    EXPECT_TRUE(Logs().contains(QStringLiteral("场景读回: 处理器未答屏组2的窗口列表")));
}

}  // namespace scenereadbacktest
