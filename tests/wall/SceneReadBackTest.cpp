// A remote or alarm scene call of a scene only the processor holds: the wall shows the windows the
// processor lists after the call, read on the calling worker and taken on the user-interface
// thread, not an empty panel; a scene the program holds is still rebuilt from its store; a
// level-triggered alarm that calls again reads back again and adds nothing.
#include "SendDropFixture.h"

#include "app/Globals.h"
#include "app/Log.h"
#include "frame/MainFrame.h"
#include "support/ProcessorLink.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"
#include "wall/commands/SceneCallContext.h"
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
        calls.store.SetFolder(m_folder.Path() + QStringLiteral("/"));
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
    std::map<int, std::vector<int>> SimWindows(int group)
    {
        std::map<int, std::vector<int>> out;
        for (const QJsonValue& v : m_sim.Windows(group)) {
            const QJsonObject w = v.toObject();
            std::vector<int> values{w.value(QStringLiteral("card")).toInt()};
            for (const QJsonValue& x : w.value(QStringLiteral("rect")).toArray())
                values.push_back(x.toInt());
            out[w.value(QStringLiteral("id")).toInt()] = values;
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

    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_QueryWindowList")));
    EXPECT_EQ(CallOnWorker(1, kProcessorOnlyScene), 1);
    EXPECT_EQ(ListReads(), 1);
    EXPECT_TRUE(Logs().contains(QStringLiteral("场景读回: 处理器未答屏组1的窗口列表")));
}

}  // namespace scenereadbacktest
